// The factory calibration of a chip through the Program button of the real main window, on the
// strict emulator over a pty: a PIC12F675 run that ends between the chip erase and its own write
// of the calibration puts the calibration word and band-gap bits back before it ends and says so;
// a board pulled there leaves the person the values and where to type them (the loss's box and
// status, the run's one record). A one-time part is never given a typed calibration word its cell
// cannot become, and a refusal to go on without the chip's word says why and how to go on.
#include "program_stop_checks.h"

#include "support/intel_hex.h"

#include <QCheckBox>

#include <map>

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
    void nothingIsSentIntoACommandThatTimedOut_data();
    void nothingIsSentIntoACommandThatTimedOut();
    void aTypedWordKeepsTheChipsBandgapBitsUnlessTheyAreTyped_data();
    void aTypedWordKeepsTheChipsBandgapBitsUnlessTheyAreTyped();
    void aFailedWriteBackNamesWhatDidNotGoBack_data();
    void aFailedWriteBackNamesWhatDidNotGoBack();
    void aLaterLossNamesNoValuesOfAPassedRun_data();
    void aLaterLossNamesNoValuesOfAPassedRun();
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
    const QString writeFailed = QStringLiteral("プログラムメモリのプログラミングに失敗しました。") +
                                kCrLf + chipPartlyChangedNote();
    const QString eraseFailed =
        QStringLiteral("チップイレース失敗。") + kCrLf + chipPartlyChangedNote();
    QTest::newRow("program write aborted") << "abort-at=20@we8" << writeFailed << true << true;
    QTest::newRow("program write failed") << "fail-at=5@we8" << writeFailed << true << true;
    QTest::newRow("erase end code wrong") << "end-code@bd" << eraseFailed << false << false;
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
// go with the loss, after the note that the chip may be partly written, in the box and the record.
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
    QVERIFY2(bench.status().contains(kCrLf + kTypeAtTheNextRun + QLatin1Char(' ')),
             qPrintable(bench.status()));
    QVERIFY2(bench.boxes[0].text.endsWith(kCrLf + kTypeAtTheNextRun + kCrLf),
             qPrintable(bench.boxes[0].text));
    QVERIFY2(lines[0].startsWith(
                 lineStart(asRecorded(lostPortRecord(bench) + kCrLf + chipPartlyChangedNote() +
                                      kCrLf + kTypeAtTheNextRun),
                           part)),
             qPrintable(lines[0]));
    // The chip as the erase left it: the values exist only in what the person was told.
    QCOMPARE(bench.chipWords(kCalibration675, 1)[0], 0x3FFF);
}

void ErasedCalibrationWindow::nothingIsSentIntoACommandThatTimedOut_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("told"); // what ended the run
    QTest::addColumn<QString>("owed"); // the values the run had not written itself
    QTest::newRow("erase") << "delay=3100@bd#1" << QStringLiteral("チップイレース失敗。")
                           << QStringLiteral("3480、ＢＧ：2");
    QTest::newRow("program memory write")
        << "delay=10100@we8#1" << QStringLiteral("プログラムメモリのプログラミングに失敗しました。")
        << QStringLiteral("3480、ＢＧ：2");
    QTest::newRow("EEPROM write") << "delay=10100@wed#1"
                                  << QStringLiteral(
                                         "ＥＥＰＲＯＭデータメモリのプログラミングに失敗しました。")
                                  << QStringLiteral("ＢＧ：2");
    QTest::newRow("configuration write")
        << "delay=10100@wec#1"
        << QStringLiteral("コンフィグレーションのプログラミングに失敗しました。")
        << QStringLiteral("ＢＧ：2");
}

// The board answers a command of the run only after the host has given up on it: the board is
// then still inside that command and would take whatever comes next as its data. Nothing more is
// sent in the run (the strict board records nothing, the chip holds the file's words or erased
// ones), and the values the chip no longer holds are told, with where to type them.
void ErasedCalibrationWindow::nothingIsSentIntoACommandThatTimedOut() {
    QFETCH(QString, fault);
    QFETCH(QString, told);
    QFETCH(QString, owed);
    Bench bench({"--part", "PIC12F675", "--fault", fault.toStdString()}, kCounter14Bit);
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC12F675"));
    bench.click("Cmd_open");
    bench.boxes.clear();

    bench.click("Command_pogram");

    const QString note = QStringLiteral("このチップのキャリブレーションデータ（") + owed +
                         kTypeAtTheNextRun.mid(kTypeAtTheNextRun.indexOf(
                             QStringLiteral("）を書き戻せませんでした。")));
    // Timed out after the erase began, the chip may be partly written: the status line and the
    // record say so first, once, then the values owed. A write that fails has its box saying the
    // same; the erase tells on the status line alone.
    const QString partly = told + kCrLf + chipPartlyChangedNote() + kCrLf;
    QVERIFY2(bench.status().startsWith(partly), qPrintable(bench.status()));
    QCOMPARE(bench.status().count(chipPartlyChangedNote()), 1);
    QVERIFY2(bench.status().contains(kCrLf + note), qPrintable(bench.status()));
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(asRecorded(partly)), qPrintable(lines[0]));
    QCOMPARE(lines[0].count(chipPartlyChangedNote()), 1);
    QVERIFY2(lines[0].contains(asRecorded(note)), qPrintable(lines[0]));
    if (!bench.boxes.empty())
        QVERIFY2(bench.boxes.back().text.startsWith(partly) &&
                     bench.boxes.back().text.endsWith(kCrLf + note),
                 qPrintable(bench.boxes.back().text));
    QVERIFY(bench.controlsBack());

    // Stopping the strict board fails the test on any violation it recorded.
    const auto file = hexWordsBySrecCat(kCounter14Bit, 0, kCalibration675);
    const auto chip = bench.chipWords(0, kCalibration675 + 1);
    for (std::uint32_t a = 0; a < kCalibration675; ++a)
        QVERIFY2(chip[a] == 0x3FFF || chip[a] == (file[a] & 0x3FFF),
                 qPrintable(QStringLiteral("word %1: %2").arg(a).arg(chip[a], 4, 16)));
    // Not written back, so not written anywhere: the calibration cell is erased or the run's.
    QVERIFY(chip[kCalibration675] == 0x3FFF || chip[kCalibration675] == kFactory675);
}

void ErasedCalibrationWindow::aTypedWordKeepsTheChipsBandgapBitsUnlessTheyAreTyped_data() {
    QTest::addColumn<QString>("typedBandgap"); // empty: the field left as the program filled it
    QTest::addColumn<int>("bandgap");          // the chip's band-gap bits afterwards
    QTest::newRow("field untouched") << QString() << kFactoryBandgap675;
    QTest::newRow("typed by the person") << QStringLiteral("1") << 1;
}

// The person types an OSCCAL value and, or not, the band-gap bits over a chip whose own bits are
// 2 (the field shows the part's default, 3): bits nobody typed are not written over the chip's.
void ErasedCalibrationWindow::aTypedWordKeepsTheChipsBandgapBitsUnlessTheyAreTyped() {
    QFETCH(QString, typedBandgap);
    QFETCH(int, bandgap);
    Bench bench({"--part", "PIC12F675"}, kCounter14Bit);
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC12F675"));
    bench.click("Cmd_open");
    auto* keep = bench.find<QCheckBox>("Chk_12F_CalibData_Select");
    if (keep->isChecked()) QTest::mouseClick(keep, Qt::LeftButton);
    QVERIFY(!keep->isChecked());
    auto type = [&](const char* field, const QString& text) {
        auto* edit = bench.find<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    type("Text_Calib_Data", QStringLiteral("4A"));
    if (!typedBandgap.isEmpty()) type("Text_BG", typedBandgap);
    QVERIFY(bench.find<QLineEdit>("Text_BG")->text() != QString::number(kFactoryBandgap675));

    bench.click("Command_pogram");

    QCOMPARE(bench.session.run.PassCount, 1);
    QCOMPARE(bench.find<QLineEdit>("Text_BG")->text(), QString::number(bandgap));
    QCOMPARE(bench.chipWords(kCalibration675, 1)[0], 0x344A);
    QCOMPARE(bandgapOf(bench.chipWords(0x2007, 1)[0]), bandgap);
}

void ErasedCalibrationWindow::aFailedWriteBackNamesWhatDidNotGoBack_data() {
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("told");       // what ended the run
    QTest::addColumn<QString>("named");      // the values that did not go back
    QTest::addColumn<std::uint16_t>("word"); // the chip's calibration word afterwards
    QTest::addColumn<int>("bandgap");        // and its band-gap bits
    QTest::addColumn<bool>("typed");         // the factory values typed, not taken from the chip
    // Every row fails a write after the erase: the chip may be partly written.
    const QString partly = kCrLf + chipPartlyChangedNote();
    // Each value goes back on its own: a word the board does not take leaves the band-gap
    // bits to go back all the same.
    // (The board wrote the word but answered a wrong end code: the host cannot know it is
    // there, and names it.)
    QTest::newRow("the word's write-back fails")
        << QStringList{"abort-at=20@we8", "end-code=0x00@bw"}
        << QStringLiteral("プログラムメモリのプログラミングに失敗しました。") + partly << "3480"
        << kFactory675 << kFactoryBandgap675 << false;
    // The run wrote the word itself; only the band-gap bits were owed.
    QTest::newRow("the band-gap bits' write-back fails")
        << QStringList{"fail-at=3@wec"}
        << QStringLiteral("コンフィグレーションのプログラミングに失敗しました。") + partly
        << "ＢＧ：2" << kFactory675 << 3 << false;
    // The board answers the word's write, but the word does not read back (its read fails):
    // the "@" alone, perhaps the late answer of another command, does not count. (The values
    // are typed: the same fault fails the read before the erase.)
    QTest::newRow("the word does not read back")
        << QStringList{"abort-at=20@we8", "end-code=0x00@br"}
        << QStringLiteral("プログラムメモリのプログラミングに失敗しました。") + partly << "3480"
        << kFactory675 << kFactoryBandgap675 << true;
}

void ErasedCalibrationWindow::aFailedWriteBackNamesWhatDidNotGoBack() {
    QFETCH(QStringList, faults);
    QFETCH(QString, told);
    QFETCH(QString, named);
    QFETCH(std::uint16_t, word);
    QFETCH(int, bandgap);
    QFETCH(bool, typed);
    std::vector<std::string> board{"--part", "PIC12F675"};
    for (const QString& f : faults)
        board.insert(board.end(), {"--fault", f.toStdString()});
    Bench bench(board, kCounter14Bit);
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC12F675"));
    bench.click("Cmd_open");
    if (typed) {
        auto* keep = bench.find<QCheckBox>("Chk_12F_CalibData_Select");
        if (keep->isChecked()) QTest::mouseClick(keep, Qt::LeftButton);
        QVERIFY(!keep->isChecked());
        bench.find<QLineEdit>("Text_Calib_Data")->setText(QStringLiteral("80"));
        bench.find<QLineEdit>("Text_BG")->setText(QStringLiteral("2"));
    }
    bench.boxes.clear();

    bench.click("Command_pogram");

    // The typing names both values: the two fields are typed together.
    const QString ending =
        told + kCrLf + QStringLiteral("このチップのキャリブレーションデータ（") + named +
        kTypeAtTheNextRun.mid(
            kTypeAtTheNextRun.indexOf(QStringLiteral("）を書き戻せませんでした。")));
    QVERIFY2(bench.status().startsWith(ending), qPrintable(bench.status()));
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QCOMPARE(bench.boxes[0].text, ending);
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(lineStart(asRecorded(ending), QStringLiteral("PIC12F675"))),
             qPrintable(lines[0]));
    QVERIFY(bench.controlsBack());

    QCOMPARE(bench.chipWords(kCalibration675, 1)[0], word);
    QCOMPARE(bandgapOf(bench.chipWords(0x2007, 1)[0]), bandgap);
}

void ErasedCalibrationWindow::aLaterLossNamesNoValuesOfAPassedRun_data() {
    QTest::addColumn<QString>("part"); // chosen after the run
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("Verify of the same part") << "PIC12F675" << QByteArray("Command_Vrify");
    QTest::newRow("Read of another part") << "PIC16F877A" << QByteArray("Command_read");
}

// A run that wrote its calibration owes nothing: a board lost at any later operation is told
// without values that were never lost.
void ErasedCalibrationWindow::aLaterLossNamesNoValuesOfAPassedRun() {
    QFETCH(QString, part);
    QFETCH(QByteArray, button);
    // Lenient: a board cut off in mid-command cannot judge the host. Paced, so that the pull
    // comes in the middle of the operation's exchange.
    Bench bench({"--part", "PIC12F675", "--baud", "19200"},
                BenchOptions{kCounter14Bit, EmulatorProcess::Strictness::Lenient});
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC12F675"));
    bench.click("Cmd_open");
    bench.click("Command_pogram");
    QCOMPARE(bench.session.run.PassCount, 1);
    bench.select(part);
    bench.boxes.clear();

    {
        const std::uint64_t before = bench.link->channel().bytesSent();
        const PullBoardWhen pull(bench, [&] {
            return bench.port.isOpen() && bench.link->channel().bytesSent() > before + 30;
        });
        bench.click(button.constData());
        QVERIFY(pull.pulled());
    }

    // The other part is asked about first (the socket holds the PIC12F675): the loss is the
    // last box.
    QVERIFY(!bench.boxes.empty());
    const QString& box = bench.boxes.back().text;
    QVERIFY2(box.startsWith(lostPortText(bench)), qPrintable(box));
    QVERIFY2(!box.contains(QStringLiteral("キャリブレーション")), qPrintable(box));
    QVERIFY2(!bench.status().contains(QStringLiteral("キャリブレーション")),
             qPrintable(bench.status()));
}

// Why a typed word is refused on a one-time part.
enum class Refused { Held, Unread, Protected };

QString oneTimeRefusal(Refused why, std::uint16_t held, const QString& wanted) {
    const QString unweighed = QStringLiteral("ワンタイム品のため、入力された値の ") + wanted +
                              QStringLiteral(" に書き換えられるかを確かめられません。"
                                             "書込みを中止しました。");
    switch (why) {
    case Refused::Held:
        return QStringLiteral("ＰＩＣ内部のキャリブレーションデータは ") +
               QStringLiteral("%1").arg(held, 4, 16, QLatin1Char('0')).toUpper() +
               QStringLiteral(" です。ワンタイム品のため、入力された値の ") + wanted +
               QStringLiteral(" には書き換えられません。書込みを中止しました。");
    case Refused::Unread:
        return QStringLiteral("ＰＩＣ内部のキャリブレーションデータを読み出せませんでした。") +
               unweighed +
               QStringLiteral("\r\nＰＩＣの装着とライターの接続を確かめて、"
                              "もう一度実行してください。");
    case Refused::Protected:
        return kProtected + unweighed;
    }
    return {};
}

void ErasedCalibrationWindow::aTypedWordTheOneTimeCellCannotTakeIsRefused_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<std::uint32_t>("address"); // of the calibration word
    QTest::addColumn<std::uint16_t>("held");
    QTest::addColumn<QString>("wanted"); // the word the typed value makes
    QTest::addColumn<std::uint16_t>("erased");
    QTest::addColumn<bool>("written");                // the chip holds two program words
    QTest::addColumn<std::uint32_t>("configAddress"); // in the emulator's HEX layout
    QTest::addColumn<std::uint16_t>("config");        // 0: the chip's configuration word erased
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("why");
    QTest::addColumn<bool>("asked"); // the written chip's question comes first (and is agreed)
    // 12C5: the module's blank scans read the word, or its read of a written chip; 12C6: the
    // generic sequence's word read.
    QTest::newRow("PIC12C509A, no MOVLW in the cell")
        << "PIC12C509A" << kBlink508a << 0x3FFu << std::uint16_t(0x0A55) << "0C80"
        << std::uint16_t(0x0FFF) << false << 0u << std::uint16_t(0) << "" << int(Refused::Held)
        << false;
    QTest::newRow("PIC12C509A, a factory word without the typed bits")
        << "PIC12C509A" << kBlink508a << 0x3FFu << std::uint16_t(0x0C5A) << "0C80"
        << std::uint16_t(0x0FFF) << false << 0u << std::uint16_t(0) << "" << int(Refused::Held)
        << false;
    QTest::newRow("PIC12C672, a factory word without the typed bits")
        << "PIC12C672" << kCounter14Bit << 0x7FFu << std::uint16_t(0x3455) << "3480"
        << std::uint16_t(0x3FFF) << false << 0u << std::uint16_t(0) << "" << int(Refused::Held)
        << false;
    // The word is not known: whether the cell can become the typed word cannot be weighed.
    QTest::newRow("PIC12C509A written, the read of its word fails")
        << "PIC12C509A" << kBlink508a << 0x3FFu << std::uint16_t(0x0C5A) << "0C80"
        << std::uint16_t(0x0FFF) << true << 0u << std::uint16_t(0) << "end-code=0x00@rsp"
        << int(Refused::Unread) << false;
    QTest::newRow("PIC12C672, the read of its word fails")
        << "PIC12C672" << kCounter14Bit << 0x7FFu << std::uint16_t(0x3455) << "3480"
        << std::uint16_t(0x3FFF) << false << 0u << std::uint16_t(0) << "end-code=0x00@br"
        << int(Refused::Unread) << false;
    // CP (bit 3 of the 12-bit word, bits 13:4 of the PIC12C672's) cleared: the word reads as
    // the protection leaves it.
    QTest::newRow("PIC12C509A protected")
        << "PIC12C509A" << kBlink508a << 0x3FFu << std::uint16_t(0x0C5A) << "0C80"
        << std::uint16_t(0x0FFF) << true << 0xFFFu << std::uint16_t(0x0FF2) << ""
        << int(Refused::Protected) << false;
    QTest::newRow("PIC12C672 protected")
        << "PIC12C672" << kCounter14Bit << 0x7FFu << std::uint16_t(0x3455) << "3480"
        << std::uint16_t(0x3FFF) << false << 0x2007u << std::uint16_t(0x009F) << ""
        << int(Refused::Protected) << true;
}

void ErasedCalibrationWindow::aTypedWordTheOneTimeCellCannotTakeIsRefused() {
    QFETCH(QString, part);
    QFETCH(QString, hex);
    QFETCH(std::uint32_t, address);
    QFETCH(std::uint16_t, held);
    QFETCH(QString, wanted);
    QFETCH(std::uint16_t, erased);
    QFETCH(bool, written);
    QFETCH(std::uint32_t, configAddress);
    QFETCH(std::uint16_t, config);
    QFETCH(QString, fault);
    QFETCH(int, why);
    QFETCH(bool, asked);
    std::map<std::uint32_t, std::uint16_t> chip;
    if (written) chip = {{0, 0x0A01}, {1, 0x0A02}};
    if (config != 0) chip[configAddress] = config;
    QTemporaryDir folder;
    const QString chipFile = folder.filePath(QStringLiteral("chip.hex"));
    std::vector<std::string> board{"--part", part.toStdString(), "--set",
                                   "calibration=" + std::to_string(held)};
    if (!chip.empty()) {
        QVERIFY(writeIntelHexWords(chipFile, chip));
        board.insert(board.end(), {"--load", chipFile.toStdString()});
    }
    if (!fault.isEmpty()) board.insert(board.end(), {"--fault", fault.toStdString()});
    Bench bench(board, hex);
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    auto* keep = bench.find<QCheckBox>("Chk_12F_CalibData_Select");
    if (keep->isChecked()) QTest::mouseClick(keep, Qt::LeftButton);
    QVERIFY(!keep->isChecked());
    bench.find<QLineEdit>("Text_Calib_Data")->setText(QStringLiteral("80"));
    bench.session.run.LastResultText = kEarlierResult;
    bench.boxes.clear();
    if (asked) bench.answerHint({QStringLiteral("CmdOk")});

    bench.click("Command_pogram");

    QCOMPARE(bench.hintsSeen.size(), asked ? 1 : 0);
    const QString refusal = oneTimeRefusal(Refused(why), held, wanted);
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QCOMPARE(bench.boxes[0].text, refusal);
    QVERIFY2(bench.status().startsWith(refusal), qPrintable(bench.status()));
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(lineStart(asRecorded(refusal), part)), qPrintable(lines[0]));
    QCOMPARE(bench.session.run.AttemptCount, 0);
    QVERIFY(!operationRunning(bench.session));
    QVERIFY(bench.controlsBack());

    // Nothing was written: the cell as it was, the rest of program memory as the chip held it.
    const auto program = bench.chipWords(0, address + 1);
    QCOMPARE(program[address], held);
    for (std::uint32_t a = 0; a < address; ++a)
        QCOMPARE(program[a], chip.count(a) ? chip[a] : erased);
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
