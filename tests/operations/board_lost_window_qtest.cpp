// The board goes away in the middle of an operation started from the main window (its emulator
// ends while the progress bar moves, or while a blank check waits for the reply the board holds
// back): the operation ends with the lost port named, once, and that stays the last status; no
// pass is counted, the buffer keeps what the person had, nothing more goes to the board, the port
// is closed and the buttons come back; once the board is back on the same port the next operation
// works.
#include "board_pull.h"
#include "program_stop_checks.h"

#include <QProgressBar>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

class BoardLostWindow : public QObject {
    Q_OBJECT
  private slots:
    void anOperationEndsCleanlyAndTheNextWorks_data();
    void anOperationEndsCleanlyAndTheNextWorks();
    void aBlankEndsOnTheLoss_data();
    void aBlankEndsOnTheLoss();
    void aBlankPulledAfterItsLastReplyEndsOnTheLoss();
    void theBoxSaysWhatBecameOfThePortAndTheChip_data();
    void theBoxSaysWhatBecameOfThePortAndTheChip();
};

void BoardLostWindow::anOperationEndsCleanlyAndTheNextWorks_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("button");
    // Whether the operation leaves the buffer alone when it succeeds (a 12-bit or 12F6 program
    // puts the calibration word into it, a read fills it).
    QTest::addColumn<bool>("keepsBuffer");
    QTest::newRow("generic 14-bit program") << "PIC16F84A"
                                            << "Command_pogram" << true;
    QTest::newRow("generic 14-bit read") << "PIC16F84A"
                                         << "Command_read" << false;
    QTest::newRow("PIC16F877A program") << "PIC16F877A"
                                        << "Command_pogram" << true;
    QTest::newRow("PIC16F877A verify") << "PIC16F877A"
                                       << "Command_Vrify" << true;
    QTest::newRow("PIC18F452 program") << "PIC18F452"
                                       << "Command_pogram" << true;
    QTest::newRow("PIC18F452 read") << "PIC18F452"
                                    << "Command_read" << false;
    QTest::newRow("PIC12C509A verify") << "PIC12C509A"
                                       << "Command_Vrify" << false;
    QTest::newRow("PIC12F683 program") << "PIC12F683"
                                       << "Command_pogram" << false;
    QTest::newRow("generic 14-bit verify") << "PIC16F84A"
                                           << "Command_Vrify" << true;
    QTest::newRow("PIC12F683 verify") << "PIC12F683"
                                      << "Command_Vrify" << true;
    QTest::newRow("PIC18F452 verify") << "PIC18F452"
                                      << "Command_Vrify" << true;
    // The larger PIC18 part reads its whole memory in one request.
    QTest::newRow("PIC18F8720 read") << "PIC18F8720"
                                     << "Command_read" << false;
    QTest::newRow("PIC18F8720 verify") << "PIC18F8720"
                                       << "Command_Vrify" << true;
}

void BoardLostWindow::anOperationEndsCleanlyAndTheNextWorks() {
    QFETCH(QString, part);
    QFETCH(QString, button);
    QFETCH(bool, keepsBuffer);
    // Paced, so that the transfer lasts; lenient, since a board cut off in mid-command cannot
    // judge the host.
    Bench bench({"--part", part.toStdString(), "--baud", "57600"},
                BenchOptions{testDataPath(QStringLiteral("counter84a.hex")),
                             EmulatorProcess::Strictness::Lenient});
    QVERIFY(bench.started);
    bench.loadFilesThatDoNotFit = true;
    bench.select(part);
    bench.click("Cmd_open");
    const PcBuffer before = bench.session.buffer;
    const int passes = bench.session.run.PassCount;

    auto* progress = bench.find<QProgressBar>("P_Bar");
    {
        const PullBoardWhen pull(bench,
                                 [progress] { return progress->value() > progress->minimum(); });
        bench.answerHint({"CmdOk"});
        bench.click(qPrintable(button));
        QVERIFY(pull.pulled());
    }

    const QString lost = lostPortText(bench);
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QVERIFY2(bench.boxes[0].text.startsWith(lost), qPrintable(bench.boxes[0].text));
    QVERIFY2(bench.status().startsWith(lost), qPrintable(bench.status()));
    QCOMPARE(bench.session.run.PassCount, passes);
    QVERIFY(!operationRunning(bench.session));
    QVERIFY(bench.controlsBack());
    if (keepsBuffer) {
        QVERIFY(bench.session.buffer.ProgramImage == before.ProgramImage);
        QVERIFY(bench.session.buffer.EepromImage == before.EepromImage);
        QVERIFY(bench.session.buffer.ConfigIdImage == before.ConfigIdImage);
    }

    // The board is back on the same port, with a fresh chip.
    bench.emu = std::make_unique<EmulatorProcess>(
        std::vector<std::string>{"--part", part.toStdString(), "--baud", "0", "--link",
                                 bench.session.link.ComPortName.toStdString()});
    QVERIFY(bench.emu->start());
    bench.boxes.clear();
    bench.click("Command_blank");
    QVERIFY2(bench.status().contains(QStringLiteral("消去されています")),
             qPrintable(bench.status()));
    QVERIFY(bench.boxes.empty());
    QVERIFY(bench.controlsBack());
}

void BoardLostWindow::aBlankEndsOnTheLoss_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("letters"); // the area check's command that goes unanswered
    // A part of each module and of the generic sequence, lost at its first area and at a later
    // one (whose checks after it would only fail on the closed port).
    QTest::newRow("PIC12C508A program memory") << "PIC12C508A"
                                               << "bs";
    QTest::newRow("PIC12C508A configuration") << "PIC12C508A"
                                              << "rsc";
    QTest::newRow("PIC12F683 program memory") << "PIC12F683"
                                              << "bs";
    QTest::newRow("PIC12F683 EEPROM") << "PIC12F683"
                                      << "rsd";
    QTest::newRow("PIC16F877A program memory") << "PIC16F877A"
                                               << "bs";
    QTest::newRow("PIC16F877A EEPROM") << "PIC16F877A"
                                       << "rsd";
    QTest::newRow("PIC18F452 program memory") << "PIC18F452"
                                              << "Xbs";
    QTest::newRow("PIC18F452 EEPROM") << "PIC18F452"
                                      << "Xrsd";
    QTest::newRow("generic PIC16F84A program memory") << "PIC16F84A"
                                                      << "bs";
    QTest::newRow("generic PIC16F628A EEPROM") << "PIC16F628A"
                                               << "rsd";
}

// The Blank ends on the loss as every other operation does: no verdict or failure of its own over
// it (the chip was not judged), no second box, and its end line in the log all the same, which
// names the loss.
void BoardLostWindow::aBlankEndsOnTheLoss() {
    QFETCH(QString, part);
    QFETCH(QString, letters);
    QTemporaryDir logDir;
    const QString received = logDir.filePath(QStringLiteral("board.log"));
    // Lenient: a board cut off in mid-command cannot judge the host.
    Bench bench(stalledAtCommand(part, letters, received),
                BenchOptions{testDataPath(QStringLiteral("counter84a.hex")),
                             EmulatorProcess::Strictness::Lenient});
    QVERIFY(bench.started);
    bench.select(part);
    bench.boxes.clear();

    // Pulled once the board has taken the command: the host is then waiting for the reply.
    const auto sentAtLoss = pressAndPullAtCommand(bench, "Command_blank", received, letters);
    QVERIFY(sentAtLoss);

    QStringList lines;
    checkEndedOnTheLoss(bench, lines);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(bench.link->channel().bytesSent(), *sentAtLoss);
    QVERIFY2(lines[0].startsWith(lostPortRecord(bench) + QStringLiteral("\tﾌﾞﾗﾝｸﾁｪｯｸ操作終了\t")),
             qPrintable(lines[0]));
}

// A 12-bit part has no device-ID word: the configuration read is the last exchange of its Blank.
// A board pulled right after that reply leaves nothing more sent to notice it by; the Blank looks
// at the port before its verdict all the same and ends on the loss, instead of calling the
// written chip not blank.
void BoardLostWindow::aBlankPulledAfterItsLastReplyEndsOnTheLoss() {
    // Lenient: the board's strict record goes with its process.
    Bench bench(
        {"--part", "PIC12C509A", "--load", kBlink508a},
        BenchOptions{QString::fromLatin1(kBlink508a), EmulatorProcess::Strictness::Lenient});
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC12C509A"));
    bench.boxes.clear();
    // No reply gives this high byte: a 12-bit configuration word has none. Once it changes, the
    // host has taken the configuration read's whole reply.
    constexpr std::uint8_t kNotRead = 0xAB;
    bench.session.run.ConfigAndHigh = kNotRead;
    {
        const PullBoardWhen pull(bench,
                                 [&] { return bench.session.run.ConfigAndHigh != kNotRead; });
        bench.click("Command_blank");
        QVERIFY(pull.pulled());
    }
    QStringList lines;
    checkEndedOnTheLoss(bench, lines);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(!bench.status().contains(QStringLiteral("消去されてません")),
             qPrintable(bench.status()));
    QVERIFY2(lines[0].startsWith(lostPortRecord(bench) + QStringLiteral("\tﾌﾞﾗﾝｸﾁｪｯｸ操作終了\t")),
             qPrintable(lines[0]));
}

void BoardLostWindow::theBoxSaysWhatBecameOfThePortAndTheChip_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("letters");  // the command whose reply never comes
    QTest::addColumn<bool>("chipChanged"); // the chip was being erased or written then
    QTest::addColumn<bool>("calibration"); // the calibration values are owed then
    QTest::newRow("PIC16F84A verify") << "PIC16F84A"
                                      << "Command_Vrify"
                                      << "rsp" << false << false;
    QTest::newRow("PIC16F84A program at its blank check") << "PIC16F84A"
                                                          << "Command_pogram"
                                                          << "bs" << false << false;
    QTest::newRow("PIC16F84A program after the erase") << "PIC16F84A"
                                                       << "Command_pogram"
                                                       << "wef" << true << false;
    QTest::newRow("PIC16F877A program after the erase") << "PIC16F877A"
                                                        << "Command_pogram"
                                                        << "wed" << true << false;
    QTest::newRow("PIC12F675 program after the erase") << "PIC12F675"
                                                       << "Command_pogram"
                                                       << "we8" << true << true;
}

// The board's emulator ends inside a command: the box says in the person's words what became of
// the port (its device is gone) where the system's text stood, and, when the run had begun to
// erase or write the chip, that the chip may be partly written and is to be programmed again (a
// 12F6 part's calibration values after it, as before). The system's own text is kept for whoever
// traces the fault: on the status line, and in a program run's record.
void BoardLostWindow::theBoxSaysWhatBecameOfThePortAndTheChip() {
    QFETCH(QString, part);
    QFETCH(QString, button);
    QFETCH(QString, letters);
    QFETCH(bool, chipChanged);
    QFETCH(bool, calibration);
    QTemporaryDir logDir;
    const QString received = logDir.filePath(QStringLiteral("board.log"));
    // Lenient: a board cut off in mid-command cannot judge the host.
    Bench bench(
        stalledAtCommand(part, letters, received),
        BenchOptions{QString::fromLatin1(kCounter14Bit), EmulatorProcess::Strictness::Lenient});
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    bench.boxes.clear();
    QVERIFY(pressAndPullAtCommand(bench, qPrintable(button), received, letters));

    QStringList lines;
    checkEndedOnTheLoss(bench, lines);
    if (QTest::currentTestFailed()) return;
    const QString& box = bench.boxes[0].text;
    const QString port = bench.session.link.ComPortName;
    const QString system = bench.link->channel().lossStatus().detail;
    QVERIFY(!system.isEmpty());
    QVERIFY2(!box.contains(system), qPrintable(box));
    QVERIFY2(bench.status().contains(system), qPrintable(bench.status()));
    QStringList boxLines = box.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QString cause = portLossCauseText(port, PortLossCause::Removed);
    QVERIFY2(boxLines.contains(cause), qPrintable(box));
    QCOMPARE(box.contains(chipPartlyChangedNote()), chipChanged);
    QCOMPARE(box.contains(QStringLiteral("キャリブレーションデータ")), calibration);
    // Whatever follows the loss's own lines is the program's Japanese.
    if (!chipChanged) QCOMPARE(boxLines.last(), cause);
    if (calibration)
        QVERIFY2(box.indexOf(chipPartlyChangedNote()) <
                     box.indexOf(QStringLiteral("キャリブレーションデータ")),
                 qPrintable(box));
    if (button == QLatin1String("Command_pogram"))
        QVERIFY2(lines[0].contains(system), qPrintable(lines[0]));
}

QTEST_MAIN(BoardLostWindow)
#include "board_lost_window_qtest.moc"
