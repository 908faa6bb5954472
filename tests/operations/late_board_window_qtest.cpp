// A board that answers a program run's first board-paced write only after the program gave up on
// it, pressed in the real main window on the strict emulator over a pty: the run fails on its
// time-out, and a Read pressed two seconds after the box was answered lets the board finish that
// write before it identifies it. The Read succeeds and leaves its one record, the chip is as the
// failed run left it, and the board is sent nothing it could take for data of the abandoned write.
// A board still silent past the bound is sent nothing at all: the Read asks the person, and Enter
// ends it with its one record; はい after the board was turned off and on, its port gone and back
// with it, reads.
#include "program_stop_checks.h"

#include "link/owed_answer.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// A part, the file it is programmed with, and the letters of the run's first board-paced write.
struct LatePart {
    const char* part;
    const char* hex;
    const char* pacedWrite;
};

const LatePart kParts[] = {
    {"PIC16C54", kBlink508a, "wps"},      // the generic 12-bit stream
    {"PIC12C508A", kBlink508a, "wsp"},    // the 12C5xx module
    {"PIC16F84A", kCounter14Bit, "wef"},  // the generic 14-bit write
    {"PIC12F675", kCounter14Bit, "we8"},  // a calibrated generic part
    {"PIC12F683", kBlink683, "we8"},      // its own module
    {"PIC16F877A", kBlink16f877a, "wGe"}, // the PIC16F87x modules
    {"QZ-WRT400A", kBlink16f877a, "w7e"}, // the board's own module part
    {"PIC18F452", kCounter14Bit, "Xwep"}, // a PIC18 module, a block a request
};

// Just past the program's 10 s limit, and so late that the board is still silent when the next
// operation starts.
constexpr int kLateMs[] = {10100, 17000};

// How long after the failed run showed its failure the person presses Read: after the board's
// late answer, but before the board gave up on the write by itself.
constexpr int kReadAfterMs = 2000;

// When the status line first told the run's failure, looked at every few milliseconds.
class FailureShown {
  public:
    FailureShown() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (!shown.isValid() && window_ && window_->text().contains(kFailed)) shown.start();
        });
        timer_.start(2);
    }
    void watch(QLabel* status) { window_ = status; }
    QElapsedTimer shown;

  private:
    const QString kFailed = QStringLiteral("プログラミングに失敗しました。");
    QLabel* window_ = nullptr;
    QTimer timer_;
};

// The Read's own verdict: the generic sequences' and the modules', or the PIC18 modules'.
bool readSucceeded(const QString& status) {
    return status.startsWith(QStringLiteral("読み出し完了。")) ||
           status.startsWith(QStringLiteral("リード..........リード終了。"));
}

} // namespace

class LateBoardWindow : public QObject {
    Q_OBJECT
  private slots:
    void theNextOperationLetsTheBoardFinish_data();
    void theNextOperationLetsTheBoardFinish();
    void aBoardLaterThanTheBoundIsSentNothing_data();
    void aBoardLaterThanTheBoundIsSentNothing();
    void aYesAfterTheBoardWasTurnedOffAndOnReads();
    void theWaitForTheBoardLooksLikeAWait();

  private:
    // Program pressed, its failure answered with Enter: the chip as the run left it.
    std::optional<std::string> programFails(Bench& bench, FailureShown& failure);
};

std::optional<std::string> LateBoardWindow::programFails(Bench& bench, FailureShown& failure) {
    bench.loadFilesThatDoNotFit = true;
    bench.click("Cmd_open");
    bench.boxes.clear();
    bench.window->setMessageBoxAnswer({});
    failure.watch(bench.find<QLabel>("LabelCmt"));
    {
        EnterAtEveryBox enter;
        bench.click("Command_pogram");
        if (!failure.shown.isValid()) return std::nullopt;
    }
    if (bench.logLines().size() != 1) return std::nullopt;
    return bench.emu->dumpSoFar();
}

void LateBoardWindow::theNextOperationLetsTheBoardFinish_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("fault");
    for (const LatePart& p : kParts)
        for (int late : kLateMs)
            QTest::addRow("%s %d ms", p.part, late)
                << QString::fromLatin1(p.part) << QString::fromLatin1(p.hex)
                << QStringLiteral("delay=%1@%2#1").arg(late).arg(QLatin1String(p.pacedWrite));
}

void LateBoardWindow::theNextOperationLetsTheBoardFinish() {
    QFETCH(QString, part);
    QFETCH(QString, hex);
    QFETCH(QString, fault);
    Bench bench({"--part", part.toStdString(), "--fault", fault.toStdString()}, hex);
    QVERIFY(bench.started);
    bench.loadFilesThatDoNotFit = true;
    bench.select(part);
    bench.click("Cmd_open");
    bench.boxes.clear();

    bench.window->setMessageBoxAnswer({});
    FailureShown failure;
    failure.watch(bench.find<QLabel>("LabelCmt"));
    {
        EnterAtEveryBox enter;
        bench.click("Command_pogram");
        QVERIFY(failure.shown.isValid());
        QVERIFY2(bench.status().contains(QStringLiteral("プログラミングに失敗しました。")),
                 qPrintable(bench.status()));
        QVERIFY(enter.seen.size() <= 1);
    }
    QCOMPARE(bench.logLines().size(), 1);
    QVERIFY2(bench.logLines()[0].contains(QStringLiteral("失敗")), qPrintable(bench.log()));
    const std::optional<std::string> failedRunLeft = bench.emu->dumpSoFar();
    QVERIFY(failedRunLeft);

    bench.recordBoxes();
    bench.boxAnswer = MessageAnswer::Yes;
    QTest::qWait(std::max<int>(0, kReadAfterMs - int(failure.shown.elapsed())));
    bench.click("Command_read");

    QVERIFY2(readSucceeded(bench.status()), qPrintable(bench.status()));
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[1].contains(QStringLiteral("\tリード 操作終了\t")), qPrintable(lines[1]));
    QVERIFY(bench.controlsBack());

    // The write the program gave up on is abandoned by the board; nothing else is a violation.
    bench.emu->expectViolations();
    bench.emu->stop();
    for (const QString& v : QString::fromStdString(bench.emu->violations())
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(
            v.simplified().section(QLatin1Char(' '), 1).startsWith(QStringLiteral("missing-ack:")),
            qPrintable(v));
    const std::optional<std::string> afterRead = bench.emu->dumpText();
    QVERIFY(afterRead);
    const QStringList was = QString::fromStdString(*failedRunLeft).split(QLatin1Char('\n'));
    const QStringList is = QString::fromStdString(*afterRead).split(QLatin1Char('\n'));
    for (qsizetype k = 0; k < std::max(was.size(), is.size()); ++k)
        QVERIFY2(was.value(k) == is.value(k),
                 qPrintable(QStringLiteral("the chip changed in the Read: %1 became %2")
                                .arg(was.value(k), is.value(k))));
}

void LateBoardWindow::aBoardLaterThanTheBoundIsSentNothing_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("fault");
    QTest::addRow("PIC16C54 25000 ms")
        << QStringLiteral("PIC16C54") << QString::fromLatin1(kBlink508a)
        << QStringLiteral("delay=25000@wps#1");
    QTest::addRow("PIC16F84A 25000 ms")
        << QStringLiteral("PIC16F84A") << QString::fromLatin1(kCounter14Bit)
        << QStringLiteral("delay=25000@wef#1");
}

// The write's first request comes 15 s after the program gave up on it, and the Read is pressed at
// once: no answer by the bound, 10 s after the time-out, so the Read sends nothing and asks; Enter
// ends it. The chip is as the failed run left it (the 12-bit configuration word too) and the Read
// leaves one record that says why.
void LateBoardWindow::aBoardLaterThanTheBoundIsSentNothing() {
    QFETCH(QString, part);
    QFETCH(QString, hex);
    QFETCH(QString, fault);
    Bench bench({"--part", part.toStdString(), "--fault", fault.toStdString()}, hex);
    QVERIFY(bench.started);
    bench.select(part);
    FailureShown failure;
    const std::optional<std::string> failedRunLeft = programFails(bench, failure);
    QVERIFY(failedRunLeft);

    {
        EnterAtEveryBox enter;
        bench.click("Command_read");
        QCOMPARE(int(enter.seen.size()), 1);
        QVERIFY2(enter.seen[0].text.startsWith(OwedAnswer::questionText().left(20)),
                 qPrintable(enter.seen[0].text));
        QVERIFY(enter.seen[0].enterKeeps);
    }
    QVERIFY2(bench.status().startsWith(OwedAnswer::declinedRecord()), qPrintable(bench.status()));
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(
        lines[1].startsWith(OwedAnswer::declinedRecord() + QStringLiteral("\tリード 操作終了\t")),
        qPrintable(lines[1]));
    QVERIFY(bench.controlsBack());

    bench.emu->expectViolations();
    bench.emu->stop();
    for (const QString& v : QString::fromStdString(bench.emu->violations())
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(
            v.simplified().section(QLatin1Char(' '), 1).startsWith(QStringLiteral("missing-ack:")),
            qPrintable(v));
    const std::optional<std::string> afterRead = bench.emu->dumpText();
    QVERIFY(afterRead);
    QCOMPARE(QString::fromStdString(*afterRead), QString::fromStdString(*failedRunLeft));
}

// The board that never answered is turned off and on while the question is open, and its adapter
// comes back as a new device behind the same port name (the emulator restarted on the same link):
// はい opens the port on it again, and the Read goes on to its verdict with its one record.
void LateBoardWindow::aYesAfterTheBoardWasTurnedOffAndOnReads() {
    Bench bench({"--part", "PIC16F84A", "--fault", "delay=600000@wef#1"},
                QString::fromLatin1(kCounter14Bit));
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F84A"));
    FailureShown failure;
    QVERIFY(programFails(bench, failure));

    std::string firstBoardsViolations;
    bool restarted = false;
    bench.boxes.clear();
    bench.window->setMessageBoxAnswer(
        [&](MessageIcon, MessageButtons, const QString& title, const QString& text) {
            bench.boxes.push_back({title, text});
            if (title != OwedAnswer::questionTitle() || restarted) return MessageAnswer::Ok;
            bench.emu->expectViolations();
            bench.emu->stop();
            firstBoardsViolations = bench.emu->violations();
            restarted = bench.emu->start();
            // The person takes a moment: window events run while the box is open.
            QTest::qWait(300);
            return MessageAnswer::Yes;
        });
    bench.click("Command_read");

    QVERIFY(restarted);
    QCOMPARE(int(bench.boxes.size()), 1);
    QVERIFY2(readSucceeded(bench.status()), qPrintable(bench.status()));
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[1].contains(QStringLiteral("\tリード 操作終了\t")), qPrintable(lines[1]));
    QVERIFY(bench.controlsBack());
    for (const QString& v :
         QString::fromStdString(firstBoardsViolations).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(
            v.simplified().section(QLatin1Char(' '), 1).startsWith(QStringLiteral("missing-ack:")),
            qPrintable(v));
    bench.emu->stop();
    QVERIFY2(bench.emu->violations().empty(), bench.emu->violations().c_str());
}

// The board answers the abandoned write 7 s after the program gave up on it, and Read is pressed
// 2 s after: the Read waits some 7 s for that answer and the silence after it. Meanwhile every
// operation control is off, as during an operation, and a click on ベリファイ does nothing: the
// waiting text stays until the wait ends, and the Read then goes on and reads the chip.
void LateBoardWindow::theWaitForTheBoardLooksLikeAWait() {
    Bench bench({"--part", "PIC16F84A", "--fault", "delay=17000@wef#1"}, kCounter14Bit);
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F84A"));
    FailureShown failure;
    QVERIFY(programFails(bench, failure));
    bench.recordBoxes();
    QTest::qWait(std::max<int>(0, kReadAfterMs - int(failure.shown.elapsed())));

    const char* const controls[] = {"Command_pogram", "Command_read", "Command_Vrify",
                                    "Command_blank",  "Cmd_open",     "Cmd_save",
                                    "Combo_device",   "Text_ID",      "SSTab_Config"};
    auto* line = bench.find<QLabel>("LabelCmt");
    const QString waiting = OwedAnswer::waitingStatus();
    QStringList shown;   // every status text seen from the wait on, in order
    QStringList offered; // controls offered while the wait's text showed
    bool clicked = false;
    QElapsedTimer waited;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        const QString now = line->text();
        if (!now.startsWith(waiting) && shown.isEmpty()) return;
        if (shown.isEmpty() || shown.last() != now) shown << now;
        if (!now.startsWith(waiting)) return;
        if (!waited.isValid()) waited.start();
        for (const char* name : controls)
            if (bench.find<QWidget>(name)->isEnabled() && !offered.contains(QLatin1String(name)))
                offered << QLatin1String(name);
        if (!clicked && waited.elapsed() > 500) {
            clicked = true;
            QTest::mouseClick(bench.find<QPushButton>("Command_Vrify"), Qt::LeftButton);
        }
    });
    look.start(5);
    bench.click("Command_read");
    look.stop();

    QVERIFY(clicked);
    QVERIFY2(offered.isEmpty(), qPrintable(offered.join(QLatin1Char(' '))));
    // The wait's text went only when the wait ended, after some seconds, to the Read's own.
    QVERIFY2(waited.isValid() && shown.size() >= 2, qPrintable(shown.join(QLatin1Char('|'))));
    QVERIFY2(!shown.join(QLatin1Char('|')).contains(kOperationRunningText),
             qPrintable(shown.join(QLatin1Char('|'))));
    QVERIFY2(readSucceeded(bench.status()), qPrintable(bench.status()));
    QCOMPARE(bench.logLines().size(), 2);
    QVERIFY(bench.controlsBack());
    bench.emu->expectViolations();
}

QTEST_MAIN(LateBoardWindow)
#include "late_board_window_qtest.moc"
