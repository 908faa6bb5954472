// Settings that cannot be put on disk, with the real windows offscreen: the old settings file
// stays as it was (or there is none), so a part chosen or a folder opened would be missing at the
// next start; the person is told when it first happens, once in the run, and at the end only of
// what changed after that. The notice claims no earlier settings, which a fresh home has not.
#include "support/app_bench.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace tavrin;

namespace {

struct Bench : test::AppBench {
    // `writable`: false for a home where the settings could never be written.
    explicit Bench(bool writable = true) {
        if (writable) {
            QDir().mkpath(settingsFolder());
        } else {
            QFile blocker(settingsFolder());
            if (!blocker.open(QIODevice::WriteOnly)) qFatal("no blocker");
        }
        start();
    }
    void start() {
        open({.settingsFile = settingsFile()})
            .setFileDialogAnswer([this](const FileDialogRequest&, bool) { return hexFile; });
        showWithParts();
    }
    // ファイル → 終了, then the end of the program.
    void exitProgram() {
        trigger("exit");
        QCoreApplication::processEvents();
        QVERIFY(!window().isVisible());
        app->shutdown();
    }
    QString settingsFolder() const { return dir.filePath(QStringLiteral("settings")); }
    QString settingsFile() const { return settingsFolder() + QStringLiteral("/settings.ini"); }
    // The box that says so, naming the file the person would look for.
    QString notKept() const {
        return QStringLiteral("設定ファイル|設定を保存できませんでした。今回の変更は、次回の起動時"
                              "には残りません。\r\n\r\n設定ファイル：") +
               QDir::toNativeSeparators(settingsFile());
    }
    QString saved(const char* key) const {
        return QSettings(settingsFile(), QSettings::IniFormat)
            .value(QStringLiteral("Settings6/") + QLatin1String(key))
            .toString();
    }
    // Nothing can be written where the settings are kept any more.
    void loseTheSettingsFolder() {
        QVERIFY(QDir(settingsFolder()).removeRecursively());
        QFile blocker(settingsFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    QString hexFile;
};

} // namespace

class SettingsNotKept : public QObject {
    Q_OBJECT
  private slots:
    void aChangeThatIsNotKeptIsSaidOnceInTheRun();
    void aFreshHomeIsToldNothingOfEarlierSettings();
    void theEndOfTheProgramSaysItOnce();
    void theEndSaysNothingMoreWhenNothingChangedSince();
};

// Told at the first change not kept; the part chosen again and the file opened after it (many
// keys: the folder, the history) are not told again. The end of the program tells once more, as
// those changes came after the notice.
void SettingsNotKept::aChangeThatIsNotKeptIsSaidOnceInTheRun() {
    Bench bench;
    bench.select("PIC16F84A");
    QCoreApplication::processEvents();
    QCOMPARE(bench.saved("deviceNewName"), QStringLiteral("PIC16F84A"));
    QVERIFY(bench.boxes.isEmpty());

    QTemporaryDir hexFolder;
    bench.hexFile = hexFolder.filePath(QStringLiteral("one_word.hex"));
    QFile hex(bench.hexFile);
    QVERIFY(hex.open(QIODevice::WriteOnly));
    hex.write(":020000000000FE\r\n:00000001FF\r\n");
    hex.close();

    bench.loseTheSettingsFolder();
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"a part chosen", [&] { bench.select("PIC16F877A"); }},
        {"a file opened from a folder",
         [&] {
             bench.app->window().findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
         }},
        {"another part chosen", [&] { bench.select("PIC16F84A"); }},
        {"a file opened again",
         [&] {
             bench.app->window().findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
         }},
    };
    for (const auto& [what, act] : actions) {
        act();
        QCoreApplication::processEvents();
        QVERIFY2(bench.boxes == QStringList{bench.notKept()},
                 qPrintable(QLatin1String(what) + QStringLiteral(": ") +
                            bench.boxes.join(QStringLiteral(" / "))));
    }
    QCOMPARE(bench.app->session().app.HexFilePath, bench.hexFile);
    bench.boxes.clear();
    bench.exitProgram();
    QCOMPARE(bench.boxes, QStringList{bench.notKept()});
}

// Nothing could ever be written: the first part chosen is told, in the same true words.
void SettingsNotKept::aFreshHomeIsToldNothingOfEarlierSettings() {
    Bench bench(false);
    bench.select("PIC16F877A");
    QCoreApplication::processEvents();
    QCOMPARE(bench.boxes, QStringList{bench.notKept()});
    QVERIFY(!bench.boxes[0].contains(QStringLiteral("前回")));
    bench.select("PIC16F84A");
    QCoreApplication::processEvents();
    QCOMPARE(bench.boxes.size(), 1);
}

// ファイル → 終了: the window saves its place as it closes, which cannot be kept either; the end of
// the program says so once, for everything, and nothing is said while the window closes (a box
// then would be the only window left, holding the program up).
void SettingsNotKept::theEndOfTheProgramSaysItOnce() {
    Bench bench;
    bench.select("PIC16F84A");
    QCoreApplication::processEvents();
    bench.loseTheSettingsFolder();
    bench.boxes.clear();
    bench.trigger("exit");
    QCoreApplication::processEvents();
    QVERIFY(!bench.window().isVisible());
    QVERIFY2(bench.boxes.isEmpty(), qPrintable(bench.boxes.join(QStringLiteral(" / "))));
    bench.app->shutdown();
    QCOMPARE(bench.boxes, QStringList{bench.notKept()});
}

// The person was told and changed nothing after it: the window closes where it was opened, at the
// place kept from the run before, and the end of the program says nothing more.
void SettingsNotKept::theEndSaysNothingMoreWhenNothingChangedSince() {
    Bench bench;
    bench.select("PIC16F84A");
    bench.exitProgram();
    QVERIFY(bench.boxes.isEmpty());
    bench.app.reset();

    bench.start();
    bench.loseTheSettingsFolder();
    bench.select("PIC16F877A");
    QCoreApplication::processEvents();
    QCOMPARE(bench.boxes, QStringList{bench.notKept()});
    bench.exitProgram();
    QCOMPARE(bench.boxes, QStringList{bench.notKept()});
}

QTEST_MAIN(SettingsNotKept)
#include "settings_not_kept_qtest.moc"
