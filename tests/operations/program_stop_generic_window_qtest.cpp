// A program run of the generic sequence that ends before its verdict, one part of every
// programming type it serves, pressed in the real main window on the emulator over a pty
// (program_stop_checks.h): a failed program-memory write is told in its box and logged as this
// run's line, an erase that fails or goes unanswered is told on the red status line and logged,
// both saying the chip may be partly written (a write the board stops answering too, on the status
// line as well), and a lost board ends the run at once with the loss logged.
#include "program_stop_checks.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

#define WRITE_FAILED "プログラムメモリのプログラミングに失敗しました。" PARTLY_WRITTEN
// The 12F6 run had erased the calibration: it is written back before the run ends.
#define WRITTEN_BACK                                                                               \
    WRITE_FAILED "\r\nキャリブレーションデータ（3480、ＢＧ：2）をチップに書き戻しました。"

const ProgramStopPart kGenericParts[] = {
    {"PIC16C54", kBlink508a, "wps", 4, WRITE_FAILED, true},      // 5X18
    {"PIC16C55", kBlink508a, "wpl", 4, WRITE_FAILED, true},      // 5X28
    {"PIC12C672", kCounter14Bit, "wsp", 4, WRITE_FAILED, true},  // 12C6
    {"PIC12F675", kCounter14Bit, "we8", 4, WRITTEN_BACK, true},  // 12F6
    {"PIC16C622A", kCounter14Bit, "wsp", 4, WRITE_FAILED, true}, // EPROM
    {"PIC16C715", kCounter14Bit, "wSp", 4, WRITE_FAILED, true},  // EPROM2
    {"PIC16F84A", kCounter14Bit, "wef", 4, WRITE_FAILED, true},  // FLASH0
    {"PIC16F628A", kCounter14Bit, "we8", 4, WRITE_FAILED, true}, // FLASH1
    {"PIC16F77", kCounter14Bit, "wEe", 4, WRITE_FAILED, true},   // FLASH2
    {"PIC16F819", kCounter14Bit, "wHe", 4, WRITE_FAILED, true},  // FLASH4
    {"PIC16F88", kCounter14Bit, "wHe", 4, WRITE_FAILED, true},   // FLASH4.9
    {"PIC16F876A", kCounter14Bit, "wGe", 4, WRITE_FAILED, true}, // FLASH8
    {"PIC18F242", kCounter14Bit, "Xwep", 0, WRITE_FAILED, true}, // 18F_00
};

} // namespace

class ProgramStopGenericWindow : public QObject {
    Q_OBJECT
  private slots:
    void aFailedWriteIsLogged_data() {
        addFailedWriteRows(kGenericParts, std::size(kGenericParts));
    }
    void aFailedWriteIsLogged() { checkFailedWriteIsLogged(); }
    void aLostBoardEndsTheRunAtOnce_data() {
        addLostBoardRows(kGenericParts, std::size(kGenericParts));
    }
    void aLostBoardEndsTheRunAtOnce() { checkLostBoardEndsTheRunAtOnce(); }
    void anEraseThatFailsIsLogged_data();
    void anEraseThatFailsIsLogged();
    void aWriteThatTimesOutSaysTheChipMayBePartlyWritten();
};

void ProgramStopGenericWindow::anEraseThatFailsIsLogged_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("erase refused") << QStringLiteral("end-code@bd");
    QTest::newRow("erase unanswered") << QStringLiteral("stall=0@bd");
}

// No box: the status line tells, red, and the record says the same, on one line.
void ProgramStopGenericWindow::anEraseThatFailsIsLogged() {
    QFETCH(QString, fault);
    const QString part = QStringLiteral("PIC16F84A");
    Bench bench({"--part", part.toStdString(), "--fault", fault.toStdString()}, kCounter14Bit);
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    bench.session.run.LastResultText = kEarlierResult;
    bench.boxes.clear();

    bench.click("Command_pogram");

    const QString told = QStringLiteral("チップイレース失敗。" PARTLY_WRITTEN);
    QVERIFY2(bench.status().startsWith(told), qPrintable(bench.status()));
    QCOMPARE(bench.status().count(chipPartlyChangedNote()), 1);
    QCOMPARE(bench.find<QLabel>("LabelCmt")->palette().color(QPalette::WindowText),
             QColor(Qt::red));
    QCOMPARE(bench.boxes.size(), std::size_t(0));
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(lineStart(
                 QString(told).replace(QStringLiteral("\r\n"), QStringLiteral("　")), part)),
             qPrintable(lines[0]));
    QCOMPARE(lines[0].count(chipPartlyChangedNote()), 1);
    QCOMPARE(bench.session.run.AttemptCount, 0);
    QCOMPARE(bench.session.run.LastResultText, kEarlierResult);
    QVERIFY(!operationRunning(bench.session));
    QVERIFY(bench.controlsBack());
}

// The board stops asking for words at the first one: the status line keeps the write's own words
// and adds, once, that the chip may be partly written, as the box and the record say.
void ProgramStopGenericWindow::aWriteThatTimesOutSaysTheChipMayBePartlyWritten() {
    const QString part = QStringLiteral("PIC16F84A");
    Bench bench({"--part", part.toStdString(), "--fault", "stall=0@wef#1"}, kCounter14Bit);
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    bench.boxes.clear();

    bench.click("Command_pogram");

    const QString status = bench.status();
    QVERIFY2(status.startsWith(
                 QStringLiteral("プログラムメモリのプログラミングに失敗しました。  "
                                "0x0アドレスでタイムアウトが発生しました。" PARTLY_WRITTEN)),
             qPrintable(status));
    QCOMPARE(status.count(chipPartlyChangedNote()), 1);
    QCOMPARE(bench.find<QLabel>("LabelCmt")->palette().color(QPalette::WindowText),
             QColor(Qt::red));
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QCOMPARE(bench.boxes[0].text,
             QStringLiteral("プログラムメモリのプログラミングに失敗しました。" PARTLY_WRITTEN));
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].count(chipPartlyChangedNote()), 1);
    QVERIFY(!operationRunning(bench.session));
    QVERIFY(bench.controlsBack());
}

QTEST_MAIN(ProgramStopGenericWindow)
#include "program_stop_generic_window_qtest.moc"
