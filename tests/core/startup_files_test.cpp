#include "core/command_line.h"
#include "core/log_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavrin;

namespace {
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

TEST(CommandLine, PathAndDeviceOption) {
    QTemporaryDir dir;
    const QString hex = dir.filePath(QStringLiteral("My Code/Blink.hex"));
    QDir().mkpath(dir.filePath(QStringLiteral("My Code")));
    writeFile(hex, ":00000001FF\r\n");
    // Names the old one-field reading could not open: a quote, a TAB, ".hex" in a folder name.
    const QString quoted = dir.filePath(QStringLiteral("Tom's \"best\" code.hex"));
    const QString tabbed = dir.filePath(QStringLiteral("tab\there.HEX"));
    QDir().mkpath(dir.filePath(QStringLiteral("old.hex files")));
    const QString inHexFolder = dir.filePath(QStringLiteral("old.hex files/Blink.hex"));
    for (const QString& path : {quoted, tabbed, inHexFolder})
        writeFile(path, ":00000001FF\r\n");
    const QString second = QStringLiteral("dir/b.hex");

    struct Case {
        QStringList args;
        QString path, option1, option2;
        bool refused;
    };
    const Case cases[] = {
        // the shell splits at blanks; the program joins them again, so blanks stay in the path
        {{hex, QStringLiteral("/pic16f877a")}, hex, QStringLiteral("PIC16F877A"), {}, false},
        {{QLatin1Char('"') + hex + QLatin1Char('"') + QStringLiteral(" /PIC16F84A/X")},
         hex,
         QStringLiteral("PIC16F84A"),
         QStringLiteral("X"),
         false},
        {{hex}, hex, {}, {}, false},
        // "/" right after ".hex" stays in the path, which then cannot be opened
        {{hex + QStringLiteral("/PIC16F84A")}, {}, {}, {}, true},
        {{dir.filePath(QStringLiteral("notes.txt"))}, {}, {}, {}, false},
        {{}, {}, {}, {}, false},
        {{dir.filePath(QStringLiteral("missing.HEX"))}, {}, {}, {}, true},
        // The file as one argument, the part as another, whatever the file's name holds.
        {{quoted, QStringLiteral("/PIC16F84A")}, quoted, QStringLiteral("PIC16F84A"), {}, false},
        {{tabbed}, tabbed, {}, {}, false},
        {{inHexFolder, QStringLiteral("/pic16f877a/x")},
         inHexFolder,
         QStringLiteral("PIC16F877A"),
         QStringLiteral("X"),
         false},
        // A second path is no device name, relative or whole.
        {{hex, second}, hex, {}, {}, false},
        {{hex, inHexFolder, QStringLiteral("/PIC16F84A")},
         hex,
         QStringLiteral("PIC16F84A"),
         {},
         false},
        // What the one field read stays as it was: a TAB still ends it.
        {{hex + QStringLiteral("\t/PIC16F84A")}, hex, {}, {}, false},
    };
    for (const auto& c : cases) {
        const CommandLineArgs got = ParseCommandLine(c.args);
        EXPECT_EQ(got.hexPath, c.path) << c.args.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(got.option1, c.option1);
        EXPECT_EQ(got.option2, c.option2);
        EXPECT_EQ(got.refusedUnopenable, c.refused);
    }
}

TEST(LogRotation, GenerationsShiftAndNothingIsLost) {
    struct Case {
        const char* name;
        QByteArray current; // content of LOG_NEW0.txt; empty = empty file
        int oldLogs;        // LOG_OLD1..n present with content "old<n>"
        bool rotated;
    };
    const Case cases[] = {
        {"none", {}, 0, false}, {"one", "run 1\r\n", 1, true}, {"nine", "run 10\r\n", 9, true}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        if (!c.current.isEmpty()) writeFile(dir.filePath(currentLogName()), c.current);
        for (int n = 1; n <= c.oldLogs; ++n)
            writeFile(dir.filePath(oldLogName(n)), "old" + QByteArray::number(n));
        const RotationResult r = EnsureAndRotateLogs(dir.path());
        EXPECT_TRUE(r.error.isEmpty()) << c.name;
        EXPECT_EQ(r.rotated, c.rotated) << c.name;
        for (int n = 1; n <= kOldLogCount; ++n)
            EXPECT_TRUE(QFile::exists(dir.filePath(oldLogName(n))));
        if (c.rotated) {
            EXPECT_FALSE(QFile::exists(dir.filePath(currentLogName()))) << c.name;
            EXPECT_EQ(readFile(dir.filePath(oldLogName(1))), c.current) << c.name;
            for (int n = 2; n <= std::min(c.oldLogs + 1, kOldLogCount); ++n)
                EXPECT_EQ(readFile(dir.filePath(oldLogName(n))), "old" + QByteArray::number(n - 1));
        } else {
            EXPECT_EQ(readFile(dir.filePath(currentLogName())), QByteArray());
        }
    }
}

// The generations as a test lays them out: the current log and LOG_OLD1..9, each its own text.
struct Generations {
    explicit Generations(const QString& dir) : dir(dir) {
        for (const QString& name : logFileNames())
            writeFile(path(name), name.toUtf8() + " records\r\n");
    }
    QString path(const QString& name) const { return QDir(dir).filePath(name); }
    // Every file as it was laid out, and nothing else in the folder.
    void expectUntouched(const char* row) const {
        for (const QString& name : logFileNames())
            EXPECT_EQ(readFile(path(name)), name.toUtf8() + " records\r\n") << row;
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(),
                  logFileNames().size())
            << row;
    }
    QString dir;
};

// The rotation moves LOG_OLD9 aside, then LOG_OLD8 .. LOG_OLD1 and the current log each one place
// down. Whichever move fails, every generation is where it was, the current log included, and
// the warning names that file and the folder.
TEST(LogRotation, AFailedMoveAtAnyStepUndoesTheRotation) {
    QStringList moved;
    for (int n = kOldLogCount; n >= 1; --n)
        moved << oldLogName(n);
    moved << currentLogName();
    for (const QString& failing : moved) {
        QTemporaryDir dir;
        const Generations logs(dir.path());
        const RotationResult r =
            EnsureAndRotateLogs(dir.path(), [&](const QString& from, const QString& to) {
                return QFileInfo(from).fileName() != failing && moveToFreeName(from, to);
            });
        const std::string row = failing.toStdString();
        EXPECT_FALSE(r.rotated) << row;
        EXPECT_TRUE(r.error.startsWith(failing)) << row << ": " << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QDir::toNativeSeparators(dir.path()))) << row;
        logs.expectUntouched(row.c_str());
    }
}

// Something other than a file under a generation's name, start after start: nothing moves, so
// no generation is lost or held twice, and the current log keeps every record.
TEST(LogRotation, AGenerationThatIsAFolderStopsItBeforeAnyMove) {
    for (int n : {1, 5, kOldLogCount}) {
        QTemporaryDir dir;
        const Generations logs(dir.path());
        QFile::remove(logs.path(oldLogName(n)));
        QDir().mkpath(logs.path(oldLogName(n) + QStringLiteral("/x")));
        for (int start = 1; start <= 3; ++start) {
            const RotationResult r = EnsureAndRotateLogs(dir.path());
            EXPECT_FALSE(r.rotated) << n;
            EXPECT_TRUE(r.error.startsWith(oldLogName(n))) << r.error.toStdString();
        }
        for (const QString& name : logFileNames()) {
            if (name != oldLogName(n)) {
                EXPECT_EQ(readFile(logs.path(name)), name.toUtf8() + " records\r\n") << n;
            }
        }
    }
}

// What a rotation stopped half-way by the end of the program leaves aside is no generation.
TEST(LogRotation, ALeftoverOfAnEarlierRotationGoes) {
    QTemporaryDir dir;
    const Generations logs(dir.path());
    writeFile(logs.path(oldLogName(kOldLogCount) + QStringLiteral(".leaving")), "stale");
    const RotationResult r = EnsureAndRotateLogs(dir.path());
    EXPECT_TRUE(r.rotated);
    EXPECT_EQ(readFile(logs.path(oldLogName(1))), currentLogName().toUtf8() + " records\r\n");
    EXPECT_EQ(readFile(logs.path(oldLogName(kOldLogCount))),
              oldLogName(kOldLogCount - 1).toUtf8() + " records\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), kOldLogCount);
}
