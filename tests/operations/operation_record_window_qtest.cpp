// The record of a Verify or Read tells how it ended, pressed in the real main window on the strict
// emulator over a pty: one line in LOG_NEW0.txt, the plain end line for a Verify that passed, and
// for one the board left in the middle, or a Read the person refused at the device check, the
// same line with its outcome in front. A person who reads the log after a tray of chips tells
// every failed operation from a good one.
#include "board_pull.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kVerifyEnd = QStringLiteral("\tﾍﾞﾘﾌｧｲ 操作終了\t");
const QString kReadEnd = QStringLiteral("\tリード 操作終了\t");

// The line's date and time after the operation text, and nothing more.
bool endsOnDateTime(const QString& line, const QString& end) {
    const qsizetype at = line.indexOf(end);
    return at >= 0 && !line.mid(at + end.size()).contains(QLatin1Char('\t'));
}

} // namespace

class OperationRecordWindow : public QObject {
    Q_OBJECT
  private slots:
    void aPassedVerifyLeavesThePlainLine();
    void aVerifyLostMidwayNamesTheLoss();
    void aReadRefusedAtTheDeviceCheckNamesWhy();
};

void OperationRecordWindow::aPassedVerifyLeavesThePlainLine() {
    Bench bench({"--part", "PIC16F84A"});
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F84A"));
    bench.click("Cmd_open");
    bench.click("Command_pogram");
    QVERIFY2(bench.status().startsWith(QStringLiteral("プログラミング成功")),
             qPrintable(bench.status()));

    bench.click("Command_Vrify");

    QVERIFY2(bench.status().startsWith(QStringLiteral("ベリファイは正常終了しました。")),
             qPrintable(bench.status()));
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 2); // the program run's record, then the Verify's
    QVERIFY2(lines[1].startsWith(kVerifyEnd) && endsOnDateTime(lines[1], kVerifyEnd),
             qPrintable(lines[1]));
    QVERIFY(bench.controlsBack());
}

// The board goes while the host waits for the program memory it reads back to compare.
void OperationRecordWindow::aVerifyLostMidwayNamesTheLoss() {
    QTemporaryDir logDir;
    const QString received = logDir.filePath(QStringLiteral("board.log"));
    Bench bench(stalledAtCommand(QStringLiteral("PIC16F84A"), QStringLiteral("rsp"), received),
                BenchOptions{});
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F84A"));

    QVERIFY(pressAndPullAtCommand(bench, "Command_Vrify", received, QStringLiteral("rsp")));

    QVERIFY2(bench.status().startsWith(lostPortText(bench)), qPrintable(bench.status()));
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(lostPortRecord(bench) + kVerifyEnd), qPrintable(lines[0]));
    QVERIFY2(endsOnDateTime(lines[0], kVerifyEnd), qPrintable(lines[0]));
    QVERIFY(bench.controlsBack());
}

// Another part in the socket, and the person cancels at the question.
void OperationRecordWindow::aReadRefusedAtTheDeviceCheckNamesWhy() {
    Bench bench({"--part", "PIC16F628A"});
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F84A"));
    bench.answers = {MessageAnswer::Cancel};

    bench.click("Command_read");

    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QCOMPARE(bench.boxes[0].title, QStringLiteral("書込みマイコンの種類の確認"));
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(
                 QStringLiteral(
                     "指定しているマイコンとソケットにセットしているマイコンの種類が違います。") +
                 kReadEnd),
             qPrintable(lines[0]));
    QVERIFY2(endsOnDateTime(lines[0], kReadEnd), qPrintable(lines[0]));
    QVERIFY(bench.controlsBack());
}

QTEST_MAIN(OperationRecordWindow)
#include "operation_record_window_qtest.moc"
