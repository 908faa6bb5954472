// Opening HEX files through the real main window onto the strict emulator over a pty, answered
// with Enter at every box unless a test says otherwise: compiler output whose words carry the
// bits above the core set, and a file on the part it was made for, open without a question and
// program the core's words; a file that does not fit (a configuration setting the part does not
// offer among the reasons), or was cut short, is asked about once, and Enter keeps the buffer; a
// load that also changes the part changes nothing when it is declined; the question counts every
// word the load strips and names the lowest.
#include "hex_oracle.h"
#include "window_bench.h"

#include "support/intel_hex.h"

#include <QTableWidget>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kDoesNotFit = QStringLiteral("に合いません。");
// A PIC16F877A program small enough for PIC16F84A, configuration word 0x3F72.
constexpr const char* kSmall877aFile = TAVRIN_SOURCE_DIR "/tests/mainwindow/data/blink877a.hex";
const QString kCutShort = QStringLiteral("途中で切れています");
const QString kDeclined =
    QStringLiteral("ファイルのロードを中止しました。 ＰＣバッファは変更していません。");

// A PIC18F452 program that fills program memory, 0x0000-0x7FFF, with no configuration records, as
// a program built to sit under a boot loader is written; with the address record of page 0 or
// without it.
QByteArray fullPic18F452Program(bool page0Record) {
    std::map<std::uint32_t, std::uint8_t> bytes;
    for (std::uint32_t a = 0; a < 0x8000; ++a)
        bytes[a] = std::uint8_t(a * 7 + (a >> 8));
    const QByteArray text = intelHexText(bytes);
    return page0Record ? text : text.mid(text.indexOf('\n') + 1);
}

// One Intel HEX line with its checksum.
QByteArray record(int type, int address, const QByteArray& data) {
    return intelHexRecord(std::uint16_t(address), std::uint8_t(type), data);
}

QByteArray endOfFile() {
    return record(1, 0, {});
}

// A 14-bit program as a C compiler writes it: the configuration word in 16 bits, the bits above
// the core set (0xFF32 for 0x3F32).
QByteArray compilerOutput() {
    return record(0, 0, QByteArray("\x05\x28\x00\x00", 4)) +
           record(0, 0x400E, QByteArray("\x32\xFF", 2)) + endOfFile();
}

// The counter program without its end record and its last data record, or with the first
// characters of that record.
QByteArray cutShort(const QByteArray& whole, bool midLine) {
    const QByteArray text = whole.left(whole.indexOf(":00000001FF"));
    const qsizetype lastRecord = text.lastIndexOf(':');
    return text.left(midLine ? lastRecord + 5 : lastRecord);
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// What the window shows of the part, the buffer and its file.
struct Held {
    QString part;
    QString listed;
    QString view;
    QString title;
    QString file;
    QString id;
};
Held held(const Bench& bench) {
    return {bench.session.device.SelectedDevice,
            bench.find<QComboBox>("Combo_device")->currentText(),
            bench.programView(),
            bench.window->windowTitle(),
            bench.session.app.HexFilePath,
            bench.find<QLineEdit>("Text_ID")->text()};
}

void checkHeldAsBefore(const Bench& bench, const Held& before) {
    const Held now = held(bench);
    QCOMPARE(now.part, before.part);
    QCOMPARE(now.listed, before.listed);
    QCOMPARE(now.view, before.view);
    QCOMPARE(now.title, before.title);
    QCOMPARE(now.file, before.file);
    QCOMPARE(now.id, before.id);
}

// A PIC18 program as its tools write it for the PIC16F877A's question: a goto at the reset vector
// (0xEF16 0xF000, both bits above a 14-bit core set), code with one of those bits set and with
// none, and a configuration byte.
std::map<std::uint32_t, std::uint16_t> pic18ProgramWords() {
    return {{0x0000, 0xEF16}, {0x0001, 0xF000}, {0x0016, 0x6A94}, {0x0017, 0x0E55},
            {0x0018, 0x6E81}, {0x0019, 0xD7FF}, {0x001A, 0x0012}, {0x001B, 0xEF16},
            {0x001C, 0xF000}, {0x001D, 0x9015}};
}
QByteArray pic18Program() {
    std::map<std::uint32_t, std::uint8_t> bytes{{0x300001, 0x22}, {0x300002, 0x0F}};
    for (const auto& [word, value] : pic18ProgramWords()) {
        bytes[2 * word] = std::uint8_t(value);
        bytes[2 * word + 1] = std::uint8_t(value >> 8);
    }
    return intelHexText(bytes);
}

// The one box seen, with Enter keeping the buffer; its text.
QString onlyQuestion(const EnterAtEveryBox& enter) {
    if (enter.seen.size() != 1) return QStringLiteral("%1 boxes").arg(enter.seen.size());
    if (!enter.seen[0].enterKeeps) return QStringLiteral("Enter loads");
    return enter.seen[0].text;
}

} // namespace

class HexLoadWindow : public QObject {
    Q_OBJECT
  private slots:
    void aFileThatFitsOpensWithoutAQuestion_data();
    void aFileThatFitsOpensWithoutAQuestion();
    void aFileThatDoesNotFitOrWasCutShortIsAskedAboutOnce_data();
    void aFileThatDoesNotFitOrWasCutShortIsAskedAboutOnce();
    void aDeclinedLoadThatWouldChangeThePartChangesNothing_data();
    void aDeclinedLoadThatWouldChangeThePartChangesNothing();
    void theQuestionCountsEveryWordTheLoadStrips();
};

// Files that fit their part open with no question, and the chip gets the core's words from the
// strict board's point of view: a PIC16F876A file whose configuration word is written 0xFF32 gets
// 0x3F32; the PIC16F877A file that PIC16F84A asks about for its CP setting gets 0x3F72 on
// PIC16F877A, whose options it selects; a PIC18F452 program through 0x4000 without
// configuration records (config -1) is on the chip byte for byte.
void HexLoadWindow::aFileThatFitsOpensWithoutAQuestion_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("config");
    QTest::newRow("compiler output") << QStringLiteral("PIC16F876A") << compilerOutput() << 0x3F32;
    QTest::newRow("a PIC16F877A file on its part")
        << QStringLiteral("PIC16F877A") << fileBytes(QString::fromUtf8(kSmall877aFile)) << 0x3F72;
    QTest::newRow("a PIC18F452 program of 32 KB")
        << QStringLiteral("PIC18F452") << fullPic18F452Program(true) << -1;
    QTest::newRow("a PIC18F452 program of 32 KB without the page 0 record")
        << QStringLiteral("PIC18F452") << fullPic18F452Program(false) << -1;
}

void HexLoadWindow::aFileThatFitsOpensWithoutAQuestion() {
    QFETCH(QString, part);
    QFETCH(QByteArray, file);
    QFETCH(int, config);
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("fits.hex"));
    QVERIFY(writeBytes(path, file));
    Bench bench({"--part", part.toStdString()}, path);
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    QCOMPARE(bench.boxes.size(), std::size_t(0));
    QCOMPARE(bench.status(), QStringLiteral("ファイルロード完了 "));
    QCOMPARE(bench.window->windowTitle(), QStringLiteral("TW - ") + path);

    bench.click("Command_pogram");
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("プログラミング成功。")), qPrintable(lines[0]));
    QCOMPARE(bench.boxes.size(), std::size_t(0));
    if (config < 0) {
        bench.chipWords(0, 0); // stops the board, which writes the chip
        const QString differences =
            srecCompareWithin(path, QString::fromStdString(bench.dumpPath()));
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
        return;
    }
    const auto words = bench.chipWords(0x2007, 1); // stops the board: any refused word fails
    QCOMPARE(words.size(), std::size_t(1));
    QCOMPARE(words[0], std::uint16_t(config));
    QCOMPARE(bench.chipProgram(1).at(0), std::uint16_t(0x2805));
}

// Each opened onto a buffer that holds its file: one question names the file as not fitting the
// part or as cut short, and Enter keeps part, buffer, views, ID, title and file name; told yes,
// the file loads with no second box repeating the question. Where a row gives the configuration
// word, Program then Read of the file loaded anyway: the chip holds that word, unprotected, and
// the grid shows the CP option the erased chip has.
void HexLoadWindow::aFileThatDoesNotFitOrWasCutShortIsAskedAboutOnce_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("heldFile");
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("config"); // -1: not programmed
    const QString counter = QString::fromUtf8(kCounter14Bit);
    const QString blink877a = QString::fromUtf8(kBlink16f877a);
    QTest::newRow("a PIC18 file for PIC16F84A")
        << QStringLiteral("PIC16F84A") << counter << pic18ToolOutput() << QStringList{kDoesNotFit}
        << -1;
    QTest::newRow("a PIC18 file for PIC16F877A")
        << QStringLiteral("PIC16F877A") << blink877a << pic18ToolOutput()
        << QStringList{kDoesNotFit} << -1;
    // Made for PIC16F877A, whose options its configuration word 0x3F72 selects; on PIC16F84A the
    // CP bits 13:4 read 0x3F70, neither of its CP options, and would protect part of the chip.
    QTest::newRow("a PIC16F877A file whose CP setting PIC16F84A does not offer")
        << QStringLiteral("PIC16F84A") << counter << fileBytes(QString::fromUtf8(kSmall877aFile))
        << QStringList{QStringLiteral("・コンフィグレーションの0x2007番地（ファイルの0x400E番地）"
                                      "の3F72：CPの値 0x3F70はこのデバイスの選択肢にありません。"),
                       QStringLiteral("ロードするとCPは消去状態のOFFになります")}
        << 0x3FF2;
    QTest::newRow("cut after a record")
        << QStringLiteral("PIC16F84A") << counter << cutShort(fileBytes(counter), false)
        << QStringList{kCutShort} << -1;
    QTest::newRow("cut in the middle of a record")
        << QStringLiteral("PIC16F84A") << counter << cutShort(fileBytes(counter), true)
        << QStringList{kCutShort} << -1;
}

void HexLoadWindow::aFileThatDoesNotFitOrWasCutShortIsAskedAboutOnce() {
    QFETCH(QString, part);
    QFETCH(QString, heldFile);
    QFETCH(QByteArray, other);
    QFETCH(QStringList, told);
    QFETCH(int, config);
    QTemporaryDir files;
    const QString otherPath = files.filePath(QStringLiteral("other.hex"));
    QVERIFY(writeBytes(otherPath, other));
    Bench bench({"--part", part.toStdString()}, heldFile);
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    const Held before = held(bench);
    QCOMPARE(before.title, QStringLiteral("TW - ") + heldFile);

    bench.hex = otherPath;
    bench.window->setMessageBoxAnswer({});
    {
        EnterAtEveryBox enter;
        bench.click("Cmd_open");
        const QString question = onlyQuestion(enter);
        for (const QString& text : told)
            QVERIFY2(question.contains(text), qPrintable(question));
    }
    QCOMPARE(bench.status(), kDeclined);
    checkHeldAsBefore(bench, before);

    bench.recordBoxes();
    bench.boxes.clear();
    bench.answers = {MessageAnswer::Yes};
    bench.click("Cmd_open");
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    for (const QString& text : told)
        QVERIFY2(bench.boxes[0].text.contains(text), qPrintable(bench.boxes[0].text));
    QCOMPARE(bench.session.run.HexLoadResult, QStringLiteral("OK"));
    // A setting the load changed is no longer the file's: the buffer holds the file as edited.
    const bool settingChanged = config >= 0;
    QCOMPARE(bench.window->windowTitle(), QStringLiteral("TW - ") + otherPath +
                                              (settingChanged ? QStringLiteral("*") : QString()));
    if (config < 0) return;

    bench.boxes.clear();
    bench.click("Command_pogram");
    const QStringList lines = bench.logLines();
    QVERIFY2(!lines.isEmpty() && lines.last().startsWith(QStringLiteral("プログラミング成功。")),
             qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(
        lines.last()
            .section(QLatin1Char('\t'), 0, 0)
            .endsWith(otherPath + QStringLiteral("  ファイルと異なる領域：コンフィグレーション")),
        qPrintable(lines.last()));
    // The changed setting is in no file: the Read asks before it replaces it.
    bench.answers = {MessageAnswer::Yes};
    bench.click("Command_read");
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QVERIFY2(bench.boxes[0].text.contains(QStringLiteral("・コンフィグレーションの変更")),
             qPrintable(bench.boxes[0].text));
    QVERIFY2(!bench.status().contains(QStringLiteral("コードプロテクト")),
             qPrintable(bench.status()));
    QVERIFY2(!bench.window->windowTitle().contains(QStringLiteral("コードプロテクト")),
             qPrintable(bench.window->windowTitle()));
    QCOMPARE(bench.session.device.ConfigValue[1], config);
    auto* grid = bench.find<QTableWidget>("HFGrid1");
    QString cp;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == QLatin1String("CP"))
            cp = grid->item(r, 1)->text();
    QCOMPARE(cp, QStringLiteral("OFF"));
    const auto words = bench.chipWords(0x2007, 1); // stops the board: any refused word fails
    QCOMPARE(words.size(), std::size_t(1));
    QCOMPARE(words[0], std::uint16_t(config));
}

// PIC16F84A holding its file; a PIC18 file whose text names PIC16F877A is opened with
// CCSC_option=1, or through the folder history entry of PIC16F877A. Judged for PIC16F877A it does
// not fit: Enter at every box leaves the part, the list, the buffer and the title as they were.
void HexLoadWindow::aDeclinedLoadThatWouldChangeThePartChangesNothing_data() {
    QTest::addColumn<bool>("byHistory");
    QTest::newRow("the part the file names") << false;
    QTest::newRow("the folder history entry of another part") << true;
}

void HexLoadWindow::aDeclinedLoadThatWouldChangeThePartChangesNothing() {
    QFETCH(bool, byHistory);
    QTemporaryDir files;
    const QString counter = files.filePath(QStringLiteral("counter.hex"));
    const QString blink = files.filePath(QStringLiteral("blink877a.hex"));
    const QString other = files.filePath(QStringLiteral("other.hex"));
    QVERIFY(writeBytes(counter, fileBytes(QString::fromUtf8(kCounter14Bit))));
    QVERIFY(writeBytes(blink, fileBytes(QString::fromUtf8(kBlink16f877a))));
    QVERIFY(writeBytes(other, pic18ToolOutput() + ";PIC16F877A\r\n"));
    Bench bench({"--part", "PIC16F84A"}, counter);
    QVERIFY(bench.started);
    if (byHistory) {
        // The folder is remembered with PIC16F877A, then with PIC16F84A: the second entry is
        // PIC16F877A's.
        bench.select(QStringLiteral("PIC16F877A"));
        bench.hex = blink;
        bench.click("Cmd_open");
        bench.hex = counter;
    } else {
        bench.settings->setValue(QStringLiteral("CCSC_option"), QStringLiteral("1"));
    }
    bench.select(QStringLiteral("PIC16F84A"));
    bench.click("Cmd_open");
    const Held before = held(bench);
    QCOMPARE(before.part, QStringLiteral("PIC16F84A"));
    QCOMPARE(before.title, QStringLiteral("TW - ") + counter);
    QAction* entry = bench.find<QAction>("nmuFile2");
    if (byHistory)
        QVERIFY2(entry->text().endsWith(QLatin1String("PIC16F877A")), qPrintable(entry->text()));

    bench.hex = other;
    bench.window->setMessageBoxAnswer({});
    {
        EnterAtEveryBox enter;
        if (byHistory)
            entry->trigger();
        else
            bench.click("Cmd_open");
        const QString question = onlyQuestion(enter);
        QVERIFY2(question.contains(QStringLiteral("（PIC16F877A）") + kDoesNotFit),
                 qPrintable(question));
    }
    QCOMPARE(bench.status(), kDeclined);
    checkHeldAsBefore(bench, before);
    QCOMPARE(bench.session.app.LastHexFilePath, counter);
}

// A PIC18 program opened for PIC16F877A: the question counts every word whose bits the load
// strips, the goto words with both bits above the core set among them, and names the lowest of
// them as the program view does; told yes, exactly that many words of the buffer differ from the
// file, and the lowest is the one named.
void HexLoadWindow::theQuestionCountsEveryWordTheLoadStrips() {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("pic18.hex"));
    QVERIFY(writeBytes(path, pic18Program()));
    Bench bench({"--part", "PIC16F877A"}, path);
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F877A"));
    bench.recordBoxes();
    bench.answers = {MessageAnswer::Yes};
    bench.click("Cmd_open");
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QCOMPARE(bench.session.run.HexLoadResult, QStringLiteral("OK"));
    const QString question = bench.boxes[0].text;
    const QRegularExpressionMatch told =
        QRegularExpression(
            QStringLiteral(
                "・デバイスにないビットを含むワード：(\\d+)ワード、最初は"
                "プログラムメモリの0x([0-9A-F]{4})番地（ファイルの0x([0-9A-F]{4})番地）の"
                "([0-9A-F]{4})、"))
            .match(question);
    QVERIFY2(told.hasMatch(), qPrintable(question));

    // The words of the file the buffer holds otherwise, read back from the program view.
    std::vector<std::uint32_t> stripped;
    const QStringList lines = bench.programView().split(QLatin1Char('\n'));
    for (const auto& [word, value] : pic18ProgramWords()) {
        const QString line = lines.value(int(word / 8));
        const QString cell = line.mid(5 + 5 * int(word % 8), 4);
        if (cell.toUInt(nullptr, 16) != value) stripped.push_back(word);
    }
    QCOMPARE(told.captured(1).toUInt(), std::uint32_t(stripped.size()));
    const std::uint32_t lowest = *std::min_element(stripped.begin(), stripped.end());
    QCOMPARE(told.captured(2).toUInt(nullptr, 16), lowest);
    QCOMPARE(told.captured(3).toUInt(nullptr, 16), 2 * lowest);
    QCOMPARE(told.captured(4).toUInt(nullptr, 16), std::uint32_t(pic18ProgramWords().at(lowest)));
}

QTEST_MAIN(HexLoadWindow)
#include "hex_load_window_qtest.moc"
