/*
 * Tests PortChoice, which takes a typed port name, trims it and opens it through a BoardLink to
 * look for the board. On success it keeps the name in s.link.ComPortName and in settings under
 * "ComNo". Each fixture wires a Session, a recording UI, in-memory settings and an emulated board
 * into one BoardLink and PortChoice, so a test can read back what the choice wrote to the UI, the
 * settings and the port. The cases are: loading the offered name, a good port, a silent board, a
 * refused open, a blank name, leaving an open port, an answer owed by one board, and a second
 * press while the board is looked for.
 */
#include "core/session.h"
#include "core/settings_store.h"
#include "emulator/faults.h"
#include "emusupport/emulated_board.h"
#include "late_erase.h"
#include "link/board_link.h"
#include "link/owed_answer.h"
#include "support/recording_ui.h"
#include "tools/logic/port_choice.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The whole critical message expected when /dev/ttyS9 fails to open, with its ideographic spaces
// and carriage returns kept, because the test compares it exactly.
const QString kFailureText = QStringLiteral(
    "\u3000\u3000/dev/ttyS9\u3000オープンに失敗しました。\u3000\u3000\u3000\u3000\u3000"
    "\r\r\u3000\u3000他のポート番号を指定してください。\u3000\u3000\u3000\u3000\u3000");

// Members are built in declaration order, and link and choice hold references to members declared
// above them, so bench, port and settings must stay above link and choice.
class PortChoiceTest : public ::testing::Test {
  protected:
    // Recorded status lines carry a trailing space (the load test sees an empty status as " "), so
    // the helper adds one before searching the history.
    bool statusShown(const QString& text) const {
        return ui.statusHistory.contains(text + QLatin1Char(' '));
    }

    Session s;
    RecordingUi ui;
    MemorySettingsStore settings;
    EmulatedBoard bench{"PIC16F877A"};
    // A reference to the bench's own port, so refuseOpen, openCount and isOpen in a test act on
    // the port the link uses.
    EmulatedPort& port = bench.port;
    BoardLink link{s, ui, port, bench.clock};
    PortChoice choice{s, ui, settings, link};
};

// Two boards, each behind a port of its own, on one clock: the port name opened says which one
// is reached.
class TwoBoardPorts final : public SerialPort {
  public:
    TwoBoardPorts(EmulatedPort& first, EmulatedPort& second, QString firstName)
        : first_(first), second_(second), firstName_(std::move(firstName)) {}
    void setPortName(const QString& name) override { name_ = name; }
    QString portName() const override { return name_; }
    PortStatus open() override {
        // The name set before open picks the board: exactly firstName_ reaches first, any other
        // name reaches second, and the picked port is given the name so its status and errors
        // carry it.
        on_ = name_ == firstName_ ? &first_ : &second_;
        on_->setPortName(name_);
        return on_->open();
    }
    void close() override { on_->close(); }
    bool isOpen() const override { return on_->isOpen(); }
    qint64 bytesWaiting() override { return on_->bytesWaiting(); }
    QByteArray readAll() override { return on_->readAll(); }
    bool write(const QByteArray& bytes) override { return on_->write(bytes); }
    void discardInput() override { on_->discardInput(); }
    void discardOutput() override { on_->discardOutput(); }
    void setRequestToSend(bool on) override { on_->setRequestToSend(on); }
    bool waitForData(int timeoutMs) override { return on_->waitForData(timeoutMs); }
    PortStatus status() const override { return on_->status(); }

  private:
    EmulatedPort& first_;
    EmulatedPort& second_;
    QString firstName_;
    QString name_;
    // Every call after open goes to whichever port the last open picked; before any open it is
    // first.
    EmulatedPort* on_ = &first_;
};

// What the person presses while a choice lets window events run.
class PressingUi final : public RecordingUi {
  public:
    // The recorded pump runs first, then the test's hook if one is set, so a test can press
    // buttons at the moments the choice lets window events run.
    void pumpEvents() override {
        RecordingUi::pumpEvents();
        if (onPump) onPump();
    }
    std::function<void()> onPump;
};

// The choice on a board with one fault, and what the person presses while it looks for the board.
struct ChoiceOnAFaultyBoard {
    // bench is declared above link and choice, so it is built with the fault before they bind to
    // its port and clock.
    explicit ChoiceOnAFaultyBoard(const char* fault) : bench("PIC16F877A", withFault(fault)) {}
    static emu::BoardOptions withFault(const char* fault) {
        emu::BoardOptions options;
        options.faults.add(*emu::parseFault(fault));
        return options;
    }
    Session s;
    PressingUi ui;
    MemorySettingsStore settings;
    EmulatedBoard bench;
    BoardLink link{s, ui, bench.port, bench.clock};
    PortChoice choice{s, ui, settings, link};
};

} // namespace

TEST_F(PortChoiceTest, LoadOffersThePortInUseElseTheSavedOne) {
    ui.statusText = QStringLiteral("old");
    EXPECT_EQ(choice.load(), QString());
    // The empty status plus the trailing space the recording adds.
    EXPECT_EQ(ui.statusText, QStringLiteral(" ")); // cleared: empty text, blank, empty detail

    settings.setValue(QStringLiteral("ComNo"), QStringLiteral("/dev/ttyUSB1"));
    // A name already in s.link.ComPortName is offered over the saved "ComNo", as the last check
    // shows.
    EXPECT_EQ(choice.load(), QStringLiteral("/dev/ttyUSB1"));
    s.link.ComPortName = QStringLiteral("/run/user/0/tavrin-board");
    EXPECT_EQ(choice.load(), QStringLiteral("/run/user/0/tavrin-board"));
}

TEST_F(PortChoiceTest, AChosenPortIsKeptAndTheBoardLookedForOnIt) {
    // Spaces around the name are trimmed before it is kept in the session and in settings.
    EXPECT_EQ(choice.choose(QStringLiteral(" /dev/pts/7 ")), PortChoice::Outcome::Chosen);
    EXPECT_EQ(s.link.ComPortName, QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(settings.value(QStringLiteral("ComNo"), QString()), QStringLiteral("/dev/pts/7"));
    EXPECT_TRUE(statusShown(QStringLiteral("/dev/pts/7を選択しました。")));
    EXPECT_TRUE(s.link.ProgrammerDetected);
    // The label joins the port name and the board's reported firmware with " : ".
    EXPECT_EQ(ui.texts[Control::Label_FirmwareVersion],
              QStringLiteral("/dev/pts/7 : QZ-WRT400  V6.50"));
    EXPECT_EQ(port.portName(), QStringLiteral("/dev/pts/7"));
    // Once the board is found the port is closed again and busy dropped, so a choice leaves no
    // port held open.
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(ui.busy);
    EXPECT_TRUE(ui.messages.empty());
    choice.cancel(); // a port is chosen: leaving says nothing
    EXPECT_FALSE(statusShown(QStringLiteral("通信ポートを選択しませんでした。")));
}

TEST(PortChoiceSilentBoard, APortWithoutABoardIsStillKept) {
    // With the "silent" fault no answer comes, yet the name is still kept; only detection stays
    // false and the label shows the not-connected text.
    ChoiceOnAFaultyBoard c("silent");
    EXPECT_EQ(c.choice.choose(QStringLiteral("/dev/ttyUSB0")), PortChoice::Outcome::Chosen);
    EXPECT_EQ(c.settings.value(QStringLiteral("ComNo"), QString()), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_FALSE(c.s.link.ProgrammerDetected);
    EXPECT_EQ(c.ui.texts[Control::Label_FirmwareVersion],
              QStringLiteral("/dev/ttyUSB0 : ライター未接続"));
    EXPECT_FALSE(c.bench.port.isOpen());
}

TEST_F(PortChoiceTest, APortThatDoesNotOpenIsReportedAndNothingKept) {
    // Detection and a saved port are set first, so the test shows that a failed open clears
    // detection and ComPortName but leaves the saved setting as it was.
    s.link.ProgrammerDetected = true;
    settings.setValue(QStringLiteral("ComNo"), QStringLiteral("/dev/ttyUSB0"));
    // The detail line maps the in-use error to a fixed sentence of its own, not the system text
    // given here.
    port.refuseOpen(PortError::InUse, QStringLiteral("Device or resource busy"));
    EXPECT_EQ(choice.choose(QStringLiteral("/dev/ttyS9")), PortChoice::Outcome::Failed);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("/dev/ttyS9\u3000エラー"));
    EXPECT_EQ(ui.messages[0].text, kFailureText);
    EXPECT_EQ(choice.failureDetail(),
              QStringLiteral("通信ポート /dev/ttyS9 は、他のソフトウエアが使用しています。"));
    EXPECT_FALSE(s.link.ProgrammerDetected);
    EXPECT_TRUE(s.link.ComPortName.isEmpty());
    EXPECT_EQ(settings.value(QStringLiteral("ComNo"), QString()), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_FALSE(port.isOpen());

    // With no port chosen, cancel posts the "no port chosen" status, unlike the chosen case above,
    // where it says nothing.
    choice.cancel();
    EXPECT_TRUE(statusShown(QStringLiteral("通信ポートを選択しませんでした。")));
}

TEST_F(PortChoiceTest, NoPortGivenIsAFailureWithoutAName) {
    // A blank name trims to empty, so the error title has nothing before its ideographic space, no
    // open is tried and nothing is saved.
    EXPECT_EQ(choice.choose(QStringLiteral("  ")), PortChoice::Outcome::Failed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("\u3000エラー"));
    EXPECT_EQ(port.openCount(), 0);
    EXPECT_FALSE(settings.contains(QStringLiteral("ComNo")));
}

TEST_F(PortChoiceTest, TheOpenPortIsGivenUpBeforeAnotherIsTried) {
    s.link.ComPortName = QStringLiteral("/dev/ttyUSB0");
    // The current port is opened first, so the test can check that choosing another closes it even
    // though the new open then fails.
    ASSERT_TRUE(link.channel().openPort().ok());
    port.refuseOpen(PortError::NotFound, QStringLiteral("No such file or directory"));
    EXPECT_EQ(choice.choose(QStringLiteral("/dev/ttyUSB7")), PortChoice::Outcome::Failed);
    EXPECT_FALSE(port.isOpen());
    // The person's words, never the system's.
    EXPECT_EQ(choice.failureDetail(),
              QStringLiteral("通信ポートのデバイス /dev/ttyUSB7 がありません。"));
}

// A board that owes its port an answer holds back that port only: on another port chosen nothing
// is waited for, and the first port chosen again still waits for the answer (here one that never
// comes: the person is asked, and Enter sends it nothing).
TEST(PortChoiceOwedAnswer, TheWaitStaysWithThePortWhoseBoardOwesTheAnswer) {
    Session s;
    RecordingUi ui;
    MemorySettingsStore settings;
    VirtualClock clock;
    // Both boards are the same part with strict options; only the first gets the extra fault, and
    // mainLinkGivesUpOnAnErase runs while the session names /dev/ttyUSB0, the first board's port.
    emu::BoardOptions owing = strictOptions({});
    owing.faults.add(*emu::parseFault("delay=600000@bd#1"));
    emu::Board first(partOrThrow("PIC16F84A"), owing);
    emu::Board second(partOrThrow("PIC16F84A"), strictOptions({}));
    EmulatedPort firstPort(clock, first), secondPort(clock, second);
    TwoBoardPorts port(firstPort, secondPort, QStringLiteral("/dev/ttyUSB0"));
    BoardLink link(s, ui, port, clock);
    PortChoice choice(s, ui, settings, link);
    s.link.ComPortName = QStringLiteral("/dev/ttyUSB0");
    mainLinkGivesUpOnAnErase(link, 4);
    // What the first board has heard so far; the last checks compare against it to show that
    // returning to its port sends it nothing more.
    const auto firstHeard = first.stats().bytesToBoard;
    const QString waiting = OwedAnswer::waitingStatus() + QLatin1Char(' ');

    // Choosing the other port reaches the second board with no wait status and no question, and
    // bytes do reach it.
    EXPECT_EQ(choice.choose(QStringLiteral("/dev/ttyUSB1")), PortChoice::Outcome::Chosen);
    EXPECT_TRUE(s.link.ProgrammerDetected);
    EXPECT_FALSE(ui.statusHistory.contains(waiting));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_GT(second.stats().bytesToBoard, 0u);

    // Back on the first port the wait status shows and exactly one question is asked, and
    // detection ends false.
    EXPECT_EQ(choice.choose(QStringLiteral("/dev/ttyUSB0")), PortChoice::Outcome::Chosen);
    EXPECT_TRUE(ui.statusHistory.contains(waiting));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, OwedAnswer::questionTitle());
    EXPECT_FALSE(s.link.ProgrammerDetected);
    EXPECT_EQ(first.stats().bytesToBoard, firstHeard);
    // The violations text goes into the failure output, so any rule a board saw broken is shown.
    EXPECT_TRUE(first.violations().empty()) << first.violations().text();
    EXPECT_TRUE(second.violations().empty()) << second.violations().text();
}

// A second OK while the board is looked for is not taken, nor is leaving the window: the window
// holds its controls once, for the first choice, and the board is looked for once.
TEST(PortChoiceBusy, ASecondOkOrCancelWhileTheBoardIsLookedForIsNotTaken) {
    // The fault slows the board's reply, so the choice pumps events while it waits; that is when
    // onPump acts.
    ChoiceOnAFaultyBoard c("delay=1000@?");
    QList<bool> held;
    const auto hold = [&](bool choosing) { held << choosing; };
    int pressed = 0;
    // Only the first pump acts and later pumps just count, so the nested choose and cancel run
    // once, while the outer choice is still looking for the board.
    c.ui.onPump = [&] {
        if (pressed++ > 0) return;
        // The nested choose gives Busy without calling hold, so held records only the outer
        // choice's true, then false.
        EXPECT_EQ(c.choice.choose(QStringLiteral("/dev/ttyUSB5"), hold), PortChoice::Outcome::Busy);
        EXPECT_FALSE(c.choice.cancel());
    };
    EXPECT_EQ(c.choice.choose(QStringLiteral("/dev/ttyUSB0"), hold), PortChoice::Outcome::Chosen);
    EXPECT_GT(pressed, 0);
    EXPECT_EQ(held, (QList<bool>{true, false}));
    EXPECT_EQ(c.s.link.ComPortName, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(c.settings.value(QStringLiteral("ComNo"), QString()), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_TRUE(c.s.link.ProgrammerDetected);
    // One open shows the nested request never reached the port.
    EXPECT_EQ(c.bench.port.openCount(), 1);
    // With the outer choice finished, cancel is taken again.
    EXPECT_TRUE(c.choice.cancel());
}
