// Saving the buffer from the real main window, with the chip read from the emulated board first as
// at the bench: a file whose load passed over lines is said to be loaded in part, and a save over
// it asks first, naming what would be lost, with "no" under Enter; a save that fails leaves the
// title, the current file and the save folder as they were; the board emulator takes what the
// program saves.
#include "window_bench.h"

#include <QMessageBox>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The counter program with twelve program lines damaged (their ":" gone), lines 3 to 14.
QByteArray damagedHex() {
    QByteArray text = ":020000040000FA\r\n:020000000528D1\r\n";
    for (int i = 0; i < 12; ++i)
        text += QByteArray("10") + QByteArray::number(0x10 + 16 * i, 16).rightJustified(4, '0') +
                "0086018601860AFF308D008D0B0C28092812\r\n";
    text += ":08000800090083168601831232\r\n:084000000100020003000400AE\r\n:00000001FF\r\n";
    return text;
}

} // namespace

class HexSaveWindow : public QObject {
    Q_OBJECT
  private slots:
    void aPartlyLoadedFileIsToldAndKeptUnlessThePersonSaysSo();
    void aFailedSaveLeavesTitleFileAndFolder();
    void theBoardEmulatorLoadsWhatTheProgramSaves();
};

void HexSaveWindow::aPartlyLoadedFileIsToldAndKeptUnlessThePersonSaysSo() {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("counter.hex"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(damagedHex());
    }
    const QByteArray original = fileBytes(path);
    Bench bench({"--part", "PIC16F84A", "--load",
                 testDataPath(QStringLiteral("counter84a.hex")).toStdString()},
                path);
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F84A"));
    bench.click("Command_read");
    bench.boxes.clear();

    bench.answers = {MessageAnswer::Yes}; // what was read may go
    bench.click("Cmd_open");
    const QString skipped =
        QStringLiteral("ＨＥＸデータでない12行（3、4、5、6、7、8、9、10、11、12行目ほか）");
    QCOMPARE(bench.boxes.size(), std::size_t(2));
    QCOMPARE(bench.boxes[1].title, QStringLiteral("ファイルロード"));
    QVERIFY2(bench.boxes[1].text.contains(skipped), qPrintable(bench.boxes[1].text));
    QCOMPARE(bench.window->windowTitle(), QStringLiteral("TW - ") + path);
    QCOMPARE(bench.session.buffer.ProgramImage[0] * 256 + bench.session.buffer.ProgramImage[1],
             0x2805);

    // Saved over by the File menu's proposal: the question names the loss, and Enter keeps the
    // file.
    bench.saveAs = path;
    bench.window->setMessageBoxAnswer({});
    EnterInBox question;
    question.arm();
    bench.click("Cmd_save");
    QVERIFY2(question.text.contains(skipped) &&
                 question.text.contains(QStringLiteral("失われます")),
             qPrintable(question.text));
    QVERIFY(question.enterSaysNo);
    QCOMPARE(bench.status(), QStringLiteral("ファイル保存をキャンセルしました。  "));
    QCOMPARE(fileBytes(path), original);

    // Told "yes", the save replaces the file, which then holds the whole buffer: the next save
    // over it asks the usual question.
    bench.recordBoxes();
    bench.boxes.clear();
    bench.answers = {MessageAnswer::Yes, MessageAnswer::Cancel};
    bench.click("Cmd_save");
    QVERIFY2(bench.status().startsWith(QStringLiteral("ファイル保存完了。")),
             qPrintable(bench.status()));
    QVERIFY(fileBytes(path) != original);
    bench.click("Cmd_save");
    QCOMPARE(bench.boxes.size(), std::size_t(2));
    QCOMPARE(bench.boxes[1].text, QStringLiteral("ファイルが存在します。上書きしますか？"));
}

void HexSaveWindow::aFailedSaveLeavesTitleFileAndFolder() {
    Bench bench({"--part", "PIC16F84A"});
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F84A"));
    bench.click("Cmd_open");
    QTemporaryDir out;
    const QString kept = out.filePath(QStringLiteral("kept.hex"));
    bench.saveAs = kept;
    bench.click("Cmd_save");
    QVERIFY2(bench.status().startsWith(QStringLiteral("ファイル保存完了。")),
             qPrintable(bench.status()));
    const QString title = bench.window->windowTitle();
    QCOMPARE(title, QStringLiteral("TW - ") + kept);

    const QString lost = out.filePath(QStringLiteral("no such folder/lost.hex"));
    bench.saveAs = lost;
    bench.boxes.clear();
    bench.click("Cmd_save");
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QVERIFY2(bench.boxes[0].text.startsWith(QStringLiteral("ファイルを保存できませんでした。")),
             qPrintable(bench.boxes[0].text));
    QVERIFY(!QFile::exists(lost));
    QCOMPARE(bench.window->windowTitle(), title);
    QCOMPARE(bench.session.app.HexFilePath, kept);
    QCOMPARE(bench.settings->value(QStringLiteral("SAVE_DIR"), QString()), out.path());
}

// A file the program saved for a part with data EEPROM (its words up to 0x200F and the EEPROM's
// second copy at 0x8000 among them) preloads the board emulator's chip, which then holds every
// byte of the file but those two.
void HexSaveWindow::theBoardEmulatorLoadsWhatTheProgramSaves() {
    Bench bench({"--part", "PIC16F877A"}, QString::fromLatin1(kBlink16f877a));
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F877A"));
    bench.click("Cmd_open");
    QTemporaryDir out;
    bench.saveAs = out.filePath(QStringLiteral("saved.hex"));
    bench.click("Cmd_save");
    QVERIFY2(bench.status().startsWith(QStringLiteral("ファイル保存完了。")),
             qPrintable(bench.status()));
    QVERIFY(fileBytes(bench.saveAs).contains("\r\n:10800000"));

    const std::string dump = out.filePath(QStringLiteral("chip.hex")).toStdString();
    EmulatorProcess preloaded({"--part", "PIC16F877A", "--baud", "0", "--load",
                               bench.saveAs.toStdString(), "--dump", dump});
    std::string error;
    QVERIFY2(preloaded.start(&error), error.c_str());
    QCOMPARE(preloaded.stop(), 0);
    const QString difference = srecCompareWithin(bench.saveAs, QString::fromStdString(dump),
                                                 {{0x4010, 0x4020}, {0x8000, 0x8200}});
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(HexSaveWindow)
#include "hex_save_window_qtest.moc"
