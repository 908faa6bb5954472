// Every way out of a program run that reached the board leaves exactly one line in the result log
// naming how the run ended: pressed in the real main window on the strict emulator over a pty,
// for a part of each device module and of the generic sequence of each core. A refused or failed
// chip erase may have left the chip half erased, a blank check that failed has been talking to
// it: a run without its line would be a chip without a record. A read that stops at an area
// keeps its end line alike.
#include "program_stop_checks.h"

#include <functional>

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr const char* kTwoPic18Bytes =
    TAVRIN_SOURCE_DIR "/tests/operations/data/two_pic18_bytes.hex";

const QString kStep = QStringLiteral("プログラミング..........");
const QString kCancelled = QStringLiteral("上書き操作をキャンセルしました。");
const QString kPassed = QStringLiteral("プログラミング成功。");
const QString kWriteFailed = QStringLiteral("プログラムメモリのプログラミングに失敗しました。");
const QString kFlashWriteFailed =
    QStringLiteral("ＦＬＡＳＨプログラムメモリーのプログラミングに失敗しました。");
const QString kEraseFailed = QStringLiteral("チップイレース失敗。");
const QString kEmptySocket = QStringLiteral("マイコンがソケットに正しくセットされていません。");
const QString kProgramBlankFailed =
    QStringLiteral("プログラムメモリブランクチェック失敗。　　終了コードを受信できませんでした。");

// A part and, for each way out, what makes the run take it and the result its line names. An
// empty fault: the part has no such way out (a 12-bit part has no erase and no ID to check; a
// PIC18 of the generic sequence has no ID to check).
struct PartWays {
    const char* part;
    const char* hex;
    const char* written; // what the chip holds for the overwrite question
    const char* programRead;
    QString writeFault; // "fail-at" or "abort-at" goes in front
    QString writeFailed;
    QString eraseFault;
    QString eraseFailed;
    QString emptySocket; // the line of a run on an empty socket
    QString blankFault;
    QString blankFailed;
    QString cancelled;
};

const PartWays kParts[] = {
    {"PIC12C508A", kBlink508a, kBlink508a, "rsp", "4@wsp", kWriteFailed, QString(), QString(),
     QString(), "end-code=0x21@bs",
     QStringLiteral("ブランクチェック中に通信エラーが発生しました。"), kCancelled},
    {"PIC12F683", kBlink683, kBlink683, "rsp", "4@we8", kStep + kFlashWriteFailed,
     "end-code=0x21@bd", kStep + QStringLiteral("チップイレース(コードプロテクト解除)　失敗。"),
     kEmptySocket, "end-code=0x21@rsd",
     kStep + QStringLiteral("ブランクチェック終了（ＥＥＰＲＯＭデータメモリー）通信エラー。"),
     kStep + kCancelled},
    {"PIC12F675", kCounter14Bit, kCounter14Bit, "rsp", "4@we8", kWriteFailed, "end-code=0x21@bd",
     kEraseFailed, kEmptySocket, "end-code=0x21@bs", kProgramBlankFailed, kCancelled},
    {"PIC16F84A", kCounter14Bit, kCounter14Bit, "rsp", "4@wef", kWriteFailed, "end-code=0x21@bd",
     kEraseFailed, kEmptySocket, "end-code=0x21@bs", kProgramBlankFailed, kCancelled},
    {"PIC16F877A", kBlink16f877a, kBlink16f877a, "rsp", "4@wGe", kWriteFailed, "end-code=0x21@bd",
     kEraseFailed, kEmptySocket, "end-code=0x21@bs", kProgramBlankFailed, kCancelled},
    // The module check reads the module's own word.
    {"QZ-WRT400A", kBlink16f877a, kBlink16f877a, "r8p", "4@w7e", kWriteFailed, "end-code=0x21@bD",
     kEraseFailed, QStringLiteral("モジュールががソケットに正しくセットされていません。"),
     "end-code=0x21@b8", kProgramBlankFailed, kCancelled},
    {"PIC18F452", kCounter14Bit, kTwoPic18Bytes, "Xrsp", "0@Xwep", kStep + kFlashWriteFailed,
     "end-code=0x21@Xbd", kStep + QStringLiteral("チップイレース(コードプロテクト解除)　失敗。"),
     kEmptySocket, "end-code=0x21@Xbs",
     kStep + QStringLiteral("ブランクチェック終了（ＦＳＬＡＨプログラムメモリー）通信エラー。"),
     kStep + kCancelled},
    {"PIC18F242", kCounter14Bit, kTwoPic18Bytes, "Xrsp", "0@Xwep", kWriteFailed,
     "end-code=0x21@Xbd", kEraseFailed, QString(), "end-code=0x21@Xbs", kProgramBlankFailed,
     kCancelled},
};

std::vector<std::string> strings(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

} // namespace

class RunLogLineWindow : public QObject {
    Q_OBJECT
  private slots:
    void everyWayOutLeavesOneLine_data();
    void everyWayOutLeavesOneLine();
    void aLostBoardLeavesOneLine_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("during");
        for (const PartWays& p : kParts)
            QTest::addRow("%s", p.part) << QString::fromLatin1(p.part) << QString::fromUtf8(p.hex)
                                        << QStringLiteral("プログラミング");
    }
    void aLostBoardLeavesOneLine() { checkLostBoardEndsTheRunAtOnce(); }
    void aFailedReadLeavesItsEndLine_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("fault");
        for (const PartWays& p : kParts)
            QTest::addRow("%s", p.part)
                << QString::fromLatin1(p.part)
                << QStringLiteral("end-code=0x21@") + QString::fromLatin1(p.programRead);
    }
    void aFailedReadLeavesItsEndLine();
    void aFailedBlankCheckLeavesItsEndLine_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("fault");
        for (const PartWays& p : kParts)
            QTest::addRow("%s", p.part) << QString::fromLatin1(p.part) << p.blankFault;
        // The program memory's reply, as the EEPROM's above.
        QTest::newRow("PIC12F683 program memory") << "PIC12F683"
                                                  << "end-code=0x21@bs";
    }
    void aFailedBlankCheckLeavesItsEndLine();
    void aBoardLostAtTheBlankCheckEndsTheRun_data();
    void aBoardLostAtTheBlankCheckEndsTheRun();
    void aRunLostAfterItsEraseBeganRecordsAPartlyWrittenChip_data();
    void aRunLostAfterItsEraseBeganRecordsAPartlyWrittenChip();
};

// One area's reply lacks its end code: the Blank ends with its end line all the same, on a written
// chip as on a blank one.
void RunLogLineWindow::aFailedBlankCheckLeavesItsEndLine() {
    QFETCH(QString, part);
    QFETCH(QString, fault);
    Bench bench({"--part", part.toStdString(), "--fault", fault.toStdString()});
    QVERIFY(bench.started);
    bench.select(part);

    bench.click("Command_blank");

    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    // With what stopped it in front: never the plain line of a good one.
    QVERIFY2(lines[0].startsWith(bench.window->lastStatusMessage().trimmed() +
                                 QStringLiteral("\tﾌﾞﾗﾝｸﾁｪｯｸ操作終了\t")),
             qPrintable(lines[0]));
    QVERIFY2(!lines[0].startsWith(QLatin1Char('\t')), qPrintable(lines[0]));
    QVERIFY2(!bench.status().contains(QStringLiteral("消去されています")),
             qPrintable(bench.status()));
    QVERIFY(!operationRunning(bench.session));
    QVERIFY(bench.controlsBack());
}

void RunLogLineWindow::aBoardLostAtTheBlankCheckEndsTheRun_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("letters"); // the blank check's command that goes unanswered
    const QString counter = QString::fromUtf8(kCounter14Bit);
    const QString blink683 = QString::fromUtf8(kBlink683);
    QTest::newRow("PIC16F628A program memory") << "PIC16F628A" << counter << "bs";
    QTest::newRow("PIC16F628A EEPROM") << "PIC16F628A" << counter << "rsd";
    QTest::newRow("PIC16C715 program memory") << "PIC16C715" << counter << "bS";
    QTest::newRow("PIC12F683 program memory") << "PIC12F683" << blink683 << "bs";
    QTest::newRow("PIC12F683 EEPROM") << "PIC12F683" << blink683 << "rsd";
    QTest::newRow("PIC12C508A program memory")
        << "PIC12C508A" << QString::fromUtf8(kBlink508a) << "bs";
    QTest::newRow("PIC16F877A program memory")
        << "PIC16F877A" << QString::fromUtf8(kBlink16f877a) << "bs";
    QTest::newRow("QZ-WRT400A program memory")
        << "QZ-WRT400A" << QString::fromUtf8(kBlink16f877a) << "b8";
    QTest::newRow("PIC18F452 program memory") << "PIC18F452" << counter << "Xbs";
    QTest::newRow("PIC18F242 program memory") << "PIC18F242" << counter << "Xbs";
}

// The program run is pressed on a board that holds back its reply to the command of `letters`
// and is pulled once it has taken it, so that the loss comes exactly there: the run ends at the
// loss, which stays the last status and the only box, nothing is sent after it, no pass or
// failure is counted, and the run leaves one record, which begins with `told` (the loss, then
// what the box said of the chip).
namespace {
void checkRunLostAtCommand(EmulatorProcess::Strictness strictness,
                           const std::function<QString(const Bench&)>& told) {
    QFETCH(QString, part);
    QFETCH(QString, hex);
    QFETCH(QString, letters);
    QTemporaryDir logDir;
    const QString received = logDir.filePath(QStringLiteral("board.log"));
    Bench bench(stalledAtCommand(part, letters, received), BenchOptions{hex, strictness});
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    bench.session.run.LastResultText = kEarlierResult;
    bench.boxes.clear();

    const auto sentAtLoss = pressAndPullAtCommand(bench, "Command_pogram", received, letters);
    QVERIFY(sentAtLoss);

    QStringList lines;
    checkEndedOnTheLoss(bench, lines);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(bench.link->channel().bytesSent(), *sentAtLoss);
    QVERIFY2(lines[0].startsWith(lineStart(told(bench), part)), qPrintable(lines[0]));
    QCOMPARE(bench.session.run.PassCount, 0);
    QCOMPARE(bench.session.run.FailCount, 0);
}
} // namespace

// Lost while the blank check waits for its reply: the record is the loss alone.
void RunLogLineWindow::aBoardLostAtTheBlankCheckEndsTheRun() {
    // Lenient: a board cut off in mid-command cannot judge the host.
    checkRunLostAtCommand(EmulatorProcess::Strictness::Lenient,
                          [](const Bench& bench) { return lostPortRecord(bench); });
}

void RunLogLineWindow::aRunLostAfterItsEraseBeganRecordsAPartlyWrittenChip_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("letters"); // the command after the erase that goes unanswered
    QTest::newRow("PIC16F84A at its erase")
        << "PIC16F84A" << QString::fromUtf8(kCounter14Bit) << "bd";
    QTest::newRow("PIC16F84A at its program-memory write")
        << "PIC16F84A" << QString::fromUtf8(kCounter14Bit) << "wef";
    QTest::newRow("PIC16F877A at its EEPROM write")
        << "PIC16F877A" << QString::fromUtf8(kBlink16f877a) << "wed";
}

// Lost once the run has begun to erase the chip: the record says what the box says, that the
// chip may be partly written, after the loss and the system's text of it (one record is one line:
// the box's line break is an ideographic space there).
void RunLogLineWindow::aRunLostAfterItsEraseBeganRecordsAPartlyWrittenChip() {
    checkRunLostAtCommand(EmulatorProcess::Strictness::Strict, [](const Bench& bench) {
        return lostPortRecord(bench) + QStringLiteral("　") + chipPartlyChangedNote();
    });
}

// The program memory's reply lacks its end code: the read stops there, its end line written.
void RunLogLineWindow::aFailedReadLeavesItsEndLine() {
    QFETCH(QString, part);
    QFETCH(QString, fault);
    Bench bench({"--part", part.toStdString(), "--fault", fault.toStdString()});
    QVERIFY(bench.started);
    bench.select(part);

    bench.click("Command_read");

    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(bench.window->lastStatusMessage().trimmed() +
                                 QStringLiteral("\tリード 操作終了\t")),
             qPrintable(lines[0]));
    QVERIFY2(!lines[0].startsWith(QLatin1Char('\t')), qPrintable(lines[0]));
    QVERIFY2(!bench.status().startsWith(QStringLiteral("読み出し完了")),
             qPrintable(bench.status()));
    QVERIFY(!operationRunning(bench.session));
    QVERIFY(bench.controlsBack());
}

void RunLogLineWindow::everyWayOutLeavesOneLine_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QStringList>("board"); // the emulator's arguments after the part
    QTest::addColumn<bool>("cancel");       // the overwrite question is answered "いいえ"
    QTest::addColumn<QString>("logged");    // how the line begins
    for (const PartWays& p : kParts) {
        const QString part = QString::fromLatin1(p.part);
        const QString hex = QString::fromUtf8(p.hex);
        auto row = [&](const char* way, const QStringList& board, bool cancel,
                       const QString& logged) {
            QTest::addRow("%s %s", p.part, way)
                << part << hex << (QStringList{"--part", part} + board) << cancel << logged;
        };
        row("passed", {}, false, kPassed);
        row("write failed", {"--fault", "fail-at=" + p.writeFault}, false, p.writeFailed);
        row("write aborted", {"--fault", "abort-at=" + p.writeFault}, false, p.writeFailed);
        if (!p.eraseFault.isEmpty())
            row("erase refused", {"--fault", p.eraseFault}, false, p.eraseFailed);
        if (!p.emptySocket.isEmpty())
            QTest::addRow("%s empty socket", p.part)
                << part << hex << QStringList{"--part", "none"} << false << p.emptySocket;
        row("blank check failed", {"--fault", p.blankFault}, false, p.blankFailed);
        row("overwrite cancelled", {"--load", QString::fromUtf8(p.written)}, true, p.cancelled);
    }
}

void RunLogLineWindow::everyWayOutLeavesOneLine() {
    QFETCH(QString, part);
    QFETCH(QString, hex);
    QFETCH(QStringList, board);
    QFETCH(bool, cancel);
    QFETCH(QString, logged);
    Bench bench(strings(board), hex);
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    bench.session.run.LastResultText = kEarlierResult;
    bench.boxAnswer = MessageAnswer::Cancel; // another part is not to be written
    if (cancel) bench.answerHint({QStringLiteral("CmdCancel")});

    bench.click("Command_pogram");

    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(logged), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(QStringLiteral("  ") + part + QStringLiteral("  ID:")),
             qPrintable(lines[0]));
    if (logged != kPassed) QVERIFY2(!lines[0].startsWith(kEarlierResult), qPrintable(lines[0]));
    if (cancel) QCOMPARE(bench.hintsSeen.size(), 1);
    QVERIFY(!operationRunning(bench.session));
    QVERIFY(bench.controlsBack());
}

QTEST_MAIN(RunLogLineWindow)
#include "run_log_line_window_qtest.moc"
