// The factory calibration of a chip through the Program button of the real main window, on the
// strict emulator over a pty: a PIC12F675 run that ends between the chip erase and its own write
// of the calibration puts the calibration word and band-gap bits back before it ends and says so;
// a board pulled there leaves the person the values and where to type them (the loss's box and
// status, the run's one record). A one-time part is never given a typed calibration word its cell
// cannot become, and a refusal to go on without the chip's word says why and how to go on.
#include "program_stop_checks.h"

#include "support/intel_hex.h"

#include <QCheckBox>

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr std::uint32_t kCalibration675 = 0x3FF;
constexpr std::uint16_t kFactory675 = 0x3480; // the emulated PIC12F675's RETLW 0x80
constexpr int kFactoryBandgap675 = 2;

const QString kWrittenBack =
    QStringLiteral("キャリブレーションデータ（3480、ＢＧ：2）をチップに書き戻しました。");
const QString kTypeAtTheNextRun = QStringLiteral(
    "このチップのキャリブレーションデータ（3480、ＢＧ：2）を書き戻せませんでした。"
    "次に書き込むときは、メインウインドウの「ＰＩＣ内部のｷｬﾘﾌﾞﾚｰｼｮﾝﾃﾞｰﾀを使用する。」"
    "のチェックを外し、「OSCCALデータ(16進数)」に 80、「BGデータ(範囲：０～３)」に 2 "
    "を入力してください。");
const QString kUnreadable = QStringLiteral(
    "ＰＩＣ内部のキャリブレーションデータを読み出せませんでした。書込みを中止しました。");
const QString kProtected = QStringLiteral(
    "このデバイスはコードプロテクトされているため、キャリブレーションデータを読み出せません。");
const QString kTypeIt12C5 = QStringLiteral(
    "値がわかっているときは、メインウインドウの「ＰＩＣ内部のｷｬﾘﾌﾞﾚｰｼｮﾝﾃﾞｰﾀを使用する。」の"
    "チェックを外し、「OSCCALデータ(16進数)」に入力して、もう一度実行してください。");
const QString kTypeIt12F6 = QStringLiteral(
    "値がわかっているときは、メインウインドウの「ＰＩＣ内部のｷｬﾘﾌﾞﾚｰｼｮﾝﾃﾞｰﾀを使用する。」の"
    "チェックを外し、「OSCCALデータ(16進数)」と「BGデータ(範囲：０～３)」に入力して、もう一度"
    "実行してください。");
const QString kCrLf = QStringLiteral("\r\n");

// A text as the result log holds it: one line.
QString asRecorded(QString text) {
    return text.replace(kCrLf, QStringLiteral("　"));
}

int bandgapOf(std::uint16_t configWord) {
    return (configWord >> 12) & 3;
}

} // namespace

class ErasedCalibrationWindow : public QObject {
    Q_OBJECT
  private slots:
    void anEndAfterTheEraseWritesTheCalibrationBack_data();
    void anEndAfterTheEraseWritesTheCalibrationBack();
    void aBoardPulledAfterTheEraseTellsTheValues();
    void aTypedWordTheOneTimeCellCannotTakeIsRefused_data();
    void aTypedWordTheOneTimeCellCannotTakeIsRefused();
    void aProtectedChipIsNamedAsTheReason_data();
    void aProtectedChipIsNamedAsTheReason();
};

void ErasedCalibrationWindow::anEndAfterTheEraseWritesTheCalibrationBack_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("told"); // what ended the run
    QTest::addColumn<bool>("boxed");
    QTest::addColumn<bool>("attempted"); // the run got past the erase
    const QString writeFailed = QStringLiteral("プログラムメモリのプログラミングに失敗しました。");
    const QString eraseFailed = QStringLiteral("チップイレース失敗。");
    QTest::newRow("program write aborted") << "abort-at=20@we8" << writeFailed << true << true;
    QTest::newRow("program write failed") << "fail-at=5@we8" << writeFailed << true << true;
    QTest::newRow("erase end code wrong") << "end-code@bd" << eraseFailed << false << false;
    QTest::newRow("erase answered past its wait")
        << "delay=3100@bd" << eraseFailed << false << false;
}

void ErasedCalibrationWindow::anEndAfterTheEraseWritesTheCalibrationBack() {
    QFETCH(QString, fault);
    QFETCH(QString, told);
    QFETCH(bool, boxed);
    QFETCH(bool, attempted);
    Bench bench({"--part", "PIC12F675", "--fault", fault.toStdString()}, kCounter14Bit);
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC12F675"));
    bench.click("Cmd_open");
    bench.session.run.LastResultText = kEarlierResult;
    bench.boxes.clear();

    bench.click("Command_pogram");

    const QString ending = told + kCrLf + kWrittenBack;
    QVERIFY2(bench.status().startsWith(ending), qPrintable(bench.status()));
    QCOMPARE(bench.find<QLabel>("LabelCmt")->palette().color(QPalette::WindowText),
             QColor(Qt::red));
    QCOMPARE(bench.boxes.size(), std::size_t(boxed ? 1 : 0));
    if (boxed) QCOMPARE(bench.boxes[0].text, ending);
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(lineStart(asRecorded(ending), QStringLiteral("PIC12F675"))),
             qPrintable(lines[0]));
    QCOMPARE(bench.session.run.AttemptCount, attempted ? 1 : 0);
    QCOMPARE(bench.session.run.LastResultText, kEarlierResult);
    QVERIFY(!operationRunning(bench.session));
    QVERIFY(bench.controlsBack());

    QCOMPARE(bench.chipWords(kCalibration675, 1)[0], kFactory675);
    QCOMPARE(bandgapOf(bench.chipWords(0x2007, 1)[0]), kFactoryBandgap675);
}

// The board goes away once it has taken the program write that follows the erase (it holds back
// its reply, so that the loss comes exactly there): nothing can be written back, and the values
// go with the loss.
void ErasedCalibrationWindow::aBoardPulledAfterTheEraseTellsTheValues() {
    const QString part = QStringLiteral("PIC12F675");
    QTemporaryDir logDir;
    const QString received = logDir.filePath(QStringLiteral("board.log"));
    // Lenient: a board cut off in mid-command cannot judge the host.
    Bench bench(stalledAtCommand(part, QStringLiteral("we8"), received),
                BenchOptions{kCounter14Bit, EmulatorProcess::Strictness::Lenient});
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    bench.session.run.LastResultText = kEarlierResult;
    bench.boxes.clear();

    QVERIFY(pressAndPullAtCommand(bench, "Command_pogram", received, QStringLiteral("we8")));

    QStringList lines;
    checkEndedOnTheLoss(bench, lines);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(bench.status().endsWith(kCrLf + kTypeAtTheNextRun + QLatin1Char(' ')),
             qPrintable(bench.status()));
    QVERIFY2(bench.boxes[0].text.endsWith(kCrLf + kTypeAtTheNextRun + kCrLf),
             qPrintable(bench.boxes[0].text));
    QVERIFY2(lines[0].startsWith(
                 lineStart(asRecorded(lostPortText(bench) + kCrLf + kTypeAtTheNextRun), part)),
             qPrintable(lines[0]));
    // The chip as the erase left it: the values exist only in what the person was told.
    QCOMPARE(bench.chipWords(kCalibration675, 1)[0], 0x3FFF);
}

void ErasedCalibrationWindow::aTypedWordTheOneTimeCellCannotTakeIsRefused_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<std::uint32_t>("address"); // of the calibration word
    QTest::addColumn<std::uint16_t>("held");
    QTest::addColumn<QString>("wanted"); // the word the typed value makes
    QTest::addColumn<std::uint16_t>("erased");
    // 12C5: the module's blank scans read the word; 12C6: the generic sequence's word read.
    QTest::newRow("PIC12C509A, no MOVLW in the cell")
        << "PIC12C509A" << kBlink508a << 0x3FFu << std::uint16_t(0x0A55) << "0C80"
        << std::uint16_t(0x0FFF);
    QTest::newRow("PIC12C509A, a factory word without the typed bits")
        << "PIC12C509A" << kBlink508a << 0x3FFu << std::uint16_t(0x0C5A) << "0C80"
        << std::uint16_t(0x0FFF);
    QTest::newRow("PIC12C672, a factory word without the typed bits")
        << "PIC12C672" << kCounter14Bit << 0x7FFu << std::uint16_t(0x3455) << "3480"
        << std::uint16_t(0x3FFF);
}

void ErasedCalibrationWindow::aTypedWordTheOneTimeCellCannotTakeIsRefused() {
    QFETCH(QString, part);
    QFETCH(QString, hex);
    QFETCH(std::uint32_t, address);
    QFETCH(std::uint16_t, held);
    QFETCH(QString, wanted);
    QFETCH(std::uint16_t, erased);
    Bench bench({"--part", part.toStdString(), "--set", "calibration=" + std::to_string(held)},
                hex);
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    auto* keep = bench.find<QCheckBox>("Chk_12F_CalibData_Select");
    if (keep->isChecked()) QTest::mouseClick(keep, Qt::LeftButton);
    QVERIFY(!keep->isChecked());
    bench.find<QLineEdit>("Text_Calib_Data")->setText(QStringLiteral("80"));
    bench.session.run.LastResultText = kEarlierResult;
    bench.boxes.clear();

    bench.click("Command_pogram");

    const QString refusal = QStringLiteral("ＰＩＣ内部のキャリブレーションデータは ") +
                            QStringLiteral("%1").arg(held, 4, 16, QLatin1Char('0')).toUpper() +
                            QStringLiteral(" です。ワンタイム品のため、入力された値の ") + wanted +
                            QStringLiteral(" には書き換えられません。書込みを中止しました。");
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QCOMPARE(bench.boxes[0].text, refusal);
    QVERIFY2(bench.status().startsWith(refusal), qPrintable(bench.status()));
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(lineStart(refusal, part)), qPrintable(lines[0]));
    QCOMPARE(bench.session.run.AttemptCount, 0);
    QVERIFY(!operationRunning(bench.session));
    QVERIFY(bench.controlsBack());

    // Nothing was written: the cell as it was, the rest of program memory blank.
    const auto program = bench.chipWords(0, address + 1);
    QCOMPARE(program[address], held);
    for (std::uint32_t a = 0; a < address; ++a)
        QCOMPARE(program[a], erased);
}

// A protected chip reads its calibration word as zeros: the refusal says so, before the
// protection is released by an erase that would take the word with it.
void ErasedCalibrationWindow::aProtectedChipIsNamedAsTheReason_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<std::uint32_t>("configAddress"); // in the emulator's HEX layout
    QTest::addColumn<std::uint16_t>("config");
    QTest::addColumn<std::uint32_t>("calibration");
    QTest::addColumn<std::uint16_t>("factory");
    QTest::addColumn<QString>("typeIt");
    // The generic sequence asks about the written chip before it weighs the calibration; the
    // 12-bit module weighs it first.
    QTest::addColumn<bool>("asked");
    // CP (bit 3 of the 12-bit word, bit 7 of the PIC12F675's) cleared.
    QTest::newRow("PIC12C509A") << "PIC12C509A" << 0xFFFu << std::uint16_t(0x0FF2) << 0x3FFu
                                << std::uint16_t(0x0C5A) << kTypeIt12C5 << false;
    QTest::newRow("PIC12F675") << "PIC12F675" << 0x2007u << std::uint16_t(0x2174) << 0x3FFu
                               << kFactory675 << kTypeIt12F6 << true;
}

void ErasedCalibrationWindow::aProtectedChipIsNamedAsTheReason() {
    QFETCH(QString, part);
    QFETCH(std::uint32_t, configAddress);
    QFETCH(std::uint16_t, config);
    QFETCH(std::uint32_t, calibration);
    QFETCH(std::uint16_t, factory);
    QFETCH(QString, typeIt);
    QFETCH(bool, asked);
    QTemporaryDir folder;
    const QString chip = folder.filePath(QStringLiteral("protected.hex"));
    QVERIFY(writeIntelHexWords(chip, {{0, 0x0A01}, {1, 0x0A02}, {configAddress, config}}));
    Bench bench({"--part", part.toStdString(), "--load", chip.toStdString()}, kCounter14Bit);
    QVERIFY(bench.started);
    bench.select(part);
    QVERIFY(bench.find<QCheckBox>("Chk_12F_CalibData_Select")->isChecked());
    bench.boxes.clear();
    if (asked) bench.answerHint({QStringLiteral("CmdOk")});

    bench.click("Command_pogram");

    QCOMPARE(bench.hintsSeen.size(), asked ? 1 : 0);
    const QString refusal = kUnreadable + kCrLf + kProtected + kCrLf + typeIt;
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QCOMPARE(bench.boxes[0].text, refusal);
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(lineStart(asRecorded(refusal), part)), qPrintable(lines[0]));
    QCOMPARE(bench.session.run.AttemptCount, 0);
    QVERIFY(bench.controlsBack());
    // Neither erased nor written.
    QCOMPARE(bench.chipWords(calibration, 1)[0], factory);
    QCOMPARE(bench.chipWords(configAddress, 1)[0] & 0x0FFF, config & 0x0FFF);
}

QTEST_MAIN(ErasedCalibrationWindow)
#include "erased_calibration_window_qtest.moc"
