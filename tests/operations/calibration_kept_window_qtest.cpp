// A program run of a part that carries its factory calibration, pressed in the real main window on
// the emulator over a pty, with a board that sends stray bytes or loses some: the calibration word
// (and on the 12F6 parts the band-gap bits) is on the chip as the factory left it after every
// run. A value that was not read cleanly is never written: the run stops before anything reaches
// the chip, says that the calibration could not be read and where a value can be typed instead,
// and leaves one line in the result log.
// Bytes left over from an earlier reply are not taken for the calibration reply: such a run
// programs the chip and keeps the factory word.
#include "program_stop_checks.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kUnreadable = QStringLiteral(
    "ＰＩＣ内部のキャリブレーションデータを読み出せませんでした。書込みを中止しました。\r\n"
    "値がわかっているときは、メインウインドウの「ＰＩＣ内部のｷｬﾘﾌﾞﾚｰｼｮﾝﾃﾞｰﾀを使用する。」の"
    "チェックを外し、「OSCCALデータ(16進数)」");
// Where the value is typed: the 12F6 parts' band-gap bits go into a field of their own.
QString unreadable(int bandgapBits) {
    return kUnreadable +
           (bandgapBits >= 0 ? QStringLiteral("と「BGデータ(範囲：０～３)」") : QString()) +
           QStringLiteral("に入力して、もう一度実行してください。");
}
const QRegularExpression kPassed(QStringLiteral("^プログラミング成功。"));

// Where a part keeps its calibration and what the emulated chip's factory put there.
struct CalibratedPart {
    const char* part;
    const char* hex;
    std::uint32_t calibrationWord; // word address
    std::uint16_t factoryWord;
    int bandgapBits; // the factory's bits 13:12 of configuration word 1; -1: none
};

constexpr CalibratedPart kPic12C508A{"PIC12C508A", kBlink508a, 0x1FF, 0x0C5A, -1};
constexpr CalibratedPart kPic12C509A{"PIC12C509A", kBlink508a, 0x3FF, 0x0C5A, -1};
constexpr CalibratedPart kPic12C672{"PIC12C672", kCounter14Bit, 0x7FF, 0x3480, -1};
constexpr CalibratedPart kPic12F675{"PIC12F675", kCounter14Bit, 0x3FF, 0x3480, 2};
// The PIC12F683 keeps its calibration in 0x2008, which a program run never writes.
constexpr CalibratedPart kPic12F683{"PIC12F683", kBlink683, 0x2008, 0x1A2B, -1};

struct Row {
    const char* name;
    const CalibratedPart* part;
    const char* board; // the emulator's arguments after the part, blank-separated
    // What the run ends with: "passed", or (null) that the calibration could not be read.
    const char* told;
};

// The command that reads the calibration: on the 12C5 parts the board's second blank scan (the
// calibration word alone over an otherwise blank chip), on the 12C6 and 12F6 parts the
// single-word read "b r"; the 12F6 band-gap bits come with the second configuration-area read of
// the run (after the socket check's).
const Row kRows[] = {
    {"12C508A stray bytes behind the calibration word", &kPic12C508A, "--fault extra@bs#2",
     nullptr},
    {"12C508A one stray byte behind it", &kPic12C508A, "--fault extra=1@bs#2", nullptr},
    {"12C508A bytes left over in front of it", &kPic12C508A, "--fault extra@bs#1", "passed"},
    {"12C508A the calibration reply cut short", &kPic12C508A, "--fault stall=2@bs#2", nullptr},
    {"12C508A a calibration word that is no MOVLW", &kPic12C508A, "--set calibration=4095",
     nullptr},
    {"12C509A stray bytes behind the calibration word", &kPic12C509A, "--fault extra@bs#2",
     nullptr},
    {"12C509A bytes left over in front of it", &kPic12C509A, "--fault extra@bs#1", "passed"},
    {"12C672 stray bytes behind the calibration word", &kPic12C672, "--fault extra@br", nullptr},
    {"12C672 the calibration reply cut short", &kPic12C672, "--fault stall=2@br", nullptr},
    {"12C672 stray bytes behind every reply", &kPic12C672, "--fault extra", nullptr},
    {"12F675 stray bytes behind the calibration word", &kPic12F675, "--fault extra@br", nullptr},
    {"12F675 the calibration reply cut short", &kPic12F675, "--fault stall=2@br", nullptr},
    {"12F675 a calibration word that is no RETLW", &kPic12F675, "--set calibration=16383", nullptr},
    {"12F675 stray bytes behind the band-gap bits", &kPic12F675, "--fault extra@rsc#2", nullptr},
    {"12F675 the band-gap reply cut short", &kPic12F675, "--fault stall=16@rsc#2", nullptr},
    {"12F675 stray bytes behind every reply", &kPic12F675, "--fault extra", nullptr},
    {"12F683 stray bytes behind every reply", &kPic12F683, "--fault extra", "passed"},
};

} // namespace

class CalibrationKeptWindow : public QObject {
    Q_OBJECT
  private slots:
    void strayBytesNeverReachTheCalibrationWord_data();
    void strayBytesNeverReachTheCalibrationWord();
    void aCalibrationReadThatIsNotWholeWritesNothing_data();
    void aCalibrationReadThatIsNotWholeWritesNothing();

  private:
    void runAndCheck(const CalibratedPart& part, const QStringList& board, const QString& told);
};

// The run of a blank chip on a board that sends two stray bytes behind every reply.
void CalibrationKeptWindow::strayBytesNeverReachTheCalibrationWord_data() {
    QTest::addColumn<int>("part");
    QTest::newRow("PIC12C509A") << 0;
    QTest::newRow("PIC12C508A") << 1;
}

void CalibrationKeptWindow::strayBytesNeverReachTheCalibrationWord() {
    QFETCH(int, part);
    runAndCheck(part == 0 ? kPic12C509A : kPic12C508A, {"--fault", "extra"}, unreadable(-1));
}

void CalibrationKeptWindow::aCalibrationReadThatIsNotWholeWritesNothing_data() {
    QTest::addColumn<int>("row");
    for (std::size_t k = 0; k < std::size(kRows); ++k)
        QTest::newRow(kRows[k].name) << int(k);
}

void CalibrationKeptWindow::aCalibrationReadThatIsNotWholeWritesNothing() {
    QFETCH(int, row);
    const Row& r = kRows[row];
    runAndCheck(*r.part, QString::fromLatin1(r.board).split(QLatin1Char(' ')),
                r.told ? QString::fromUtf8(r.told) : unreadable(r.part->bandgapBits));
}

void CalibrationKeptWindow::runAndCheck(const CalibratedPart& p, const QStringList& board,
                                        const QString& told) {
    const QString part = QString::fromLatin1(p.part);
    // Paced as the board's wire is, so that stray bytes trail the reply they follow.
    std::vector<std::string> args{"--part", p.part, "--baud", "57600"};
    for (const QString& a : board)
        args.push_back(a.toStdString());
    Bench bench(args, QString::fromLatin1(p.hex));
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    bench.session.run.LastResultText = kEarlierResult;
    bench.boxes.clear();
    // A blank chip is never asked about; a question would mean a shifted reply was taken for the
    // chip's words. It is cancelled and counted, so that such a run ends.
    int questions = 0;
    QTimer cancelQuestion;
    cancelQuestion.setInterval(10);
    QObject::connect(&cancelQuestion, &QTimer::timeout, [&questions] {
        auto* hint = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!hint || hint->objectName() != QLatin1String("frmHint")) return;
        ++questions;
        QTest::mouseClick(hint->findChild<QPushButton*>(QStringLiteral("CmdCancel")),
                          Qt::LeftButton);
    });
    cancelQuestion.start();

    bench.click("Command_pogram");
    cancelQuestion.stop();
    QCOMPARE(questions, 0);

    const bool passes = told == QLatin1String("passed");
    // The factory's word, unless the row sets another.
    std::uint16_t factoryWord = p.factoryWord;
    const qsizetype set = board.indexOf(QStringLiteral("--set"));
    if (set >= 0 && board[set + 1].startsWith(QLatin1String("calibration=")))
        factoryWord = std::uint16_t(board[set + 1].section(QLatin1Char('='), 1).toUInt());
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    if (passes) {
        QVERIFY2(kPassed.match(bench.status()).hasMatch(), qPrintable(bench.status()));
        QVERIFY2(kPassed.match(lines[0]).hasMatch(), qPrintable(lines[0]));
        QVERIFY(bench.boxes.empty());
        QCOMPARE(bench.session.run.PassCount, 1);
    } else {
        QVERIFY2(bench.status().startsWith(told), qPrintable(bench.status()));
        QVERIFY2(lines[0].startsWith(lineStart(
                     QString(told).replace(QStringLiteral("\r\n"), QStringLiteral("　")), part)),
                 qPrintable(lines[0]));
        QCOMPARE(bench.boxes.size(), std::size_t(1));
        QCOMPARE(bench.boxes[0].text, told);
        // Nothing was written: the attempt was never made.
        QCOMPARE(bench.session.run.AttemptCount, 0);
        QCOMPARE(bench.session.run.LastResultText, kEarlierResult);
    }
    QVERIFY(!operationRunning(bench.session));
    QVERIFY(bench.controlsBack());

    QCOMPARE(bench.chipWords(p.calibrationWord, 1)[0], factoryWord);
    if (p.bandgapBits >= 0) QCOMPARE((bench.chipWords(0x2007, 1)[0] >> 12) & 3, p.bandgapBits);
    if (!passes) {
        // The rest of program memory as blank as it was.
        const auto program = bench.chipWords(0, p.calibrationWord);
        const std::uint16_t erased = p.factoryWord < 0x1000 ? 0x0FFF : 0x3FFF; // 12 or 14 bits
        for (std::uint32_t a = 0; a < p.calibrationWord; ++a)
            QCOMPARE(program[a], erased);
    }
}

QTEST_MAIN(CalibrationKeptWindow)
#include "calibration_kept_window_qtest.moc"
