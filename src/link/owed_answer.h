// The rule that keeps every byte away from a board that still owes an answer. A wait that gave up
// on the board's answer leaves the board perhaps still inside that command (the data of a paced
// write, an erase), where it takes whatever comes next, "*" and "?" too, as the command's data:
// the chip would get it. Before anything goes out again on that line the host lets the board
// finish: it waits for the answer still owed, then until the line has been silent for longer than
// the board takes to return to rest, reading and dropping what comes. An answer that does not
// come within LateAnswerMs of the time-out cannot be told from a board still at work, so nothing
// is sent and the person is asked to turn the board off and on first; only their explicit yes
// goes on.
//
// The state names the line that owes the answer. The main link's channel keeps it; the firmware
// update window's own port keeps the same rule on the same state, so that a board that owes the
// main link an answer gets nothing from the window either, and a board on another port owes
// nothing.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace tavrin {

class OperatorUi;
class SerialPort;
class Clock;

namespace wire {
// A board left inside a command (its arguments, the data of a paced write, an acknowledgement
// it waits for) goes back to rest after this long without a byte from the host, counted from its
// own last byte. Until then it takes whatever comes as that command's data, "*" and "?" too.
constexpr int BoardRestMs = 2000;
} // namespace wire

// A board whose answer a wait gave up on is perhaps still inside that command.
struct OwedAnswerState {
    bool owed = false;
    QString port;                  // the line whose board owes it
    std::int64_t sinceUs = 0;      // when the wait gave up on it
    bool answerSeen = false;       // bytes came since then
    std::int64_t quietSinceUs = 0; // since when the line is silent, as far as the host watched it
};

// Whether the board may be spoken to.
enum class BoardRest {
    AtRest,       // nothing was owed, or the board finished and the line fell silent
    StillTalking, // the line did not fall silent within the bound: a board not found
    Declined,     // no answer came within the bound and the person did not say to go on
    PortGone,     // the port went away meanwhile (already reported)
    // The person turned the board off and on, and its port went away with it: a USB serial
    // adapter on the board comes back as a new device behind the same port name, and the port
    // open on the old one is dead. Nothing was reported; the board is at rest once the port's
    // owner has opened the port again.
    Restarted,
};

class OwedAnswer {
  public:
    // How the wait is told where the person looks (the main status line, a window's own).
    using Tell = std::function<void(const QString& text)>;
    // True while the port is open and working (a loss is reported by the caller's own rule).
    using Usable = std::function<bool()>;

    OwedAnswer(OwedAnswerState& state, OperatorUi& ui, SerialPort& port, Clock& clock);

    // The board on this port owes an answer.
    bool owed() const;
    // A wait on this port gave up on the board's answer: it is owed from now.
    void timedOut();
    // The owed answer came within a later wait of the same command: nothing is owed.
    void settled();
    // Bytes are waiting on the line now (looked at before a discard or a close): they are the
    // board's late answer, and the line is not silent.
    void lookAtLine();
    // Bytes were just taken from the line.
    void bytesCame();
    // The port was opened again: what came while it was closed went unseen, so the line counts
    // as silent only from now.
    void portOpened();

    // Before anything is sent on the line: without an owed answer at once AtRest. Else waits for
    // the answer and the silence after it, telling the person so once; a line that keeps talking
    // past the bound is StillTalking; an answer that does not come within LateAnswerMs of the
    // time-out asks the person (Declined unless they answer yes; Restarted when the port went away
    // with the board they turned off and on). Nothing is sent meanwhile.
    [[nodiscard]] BoardRest awaitRest(const Tell& tell, const Usable& usable);

    // Until this long after the time-out the board's late answer may still come (the longest
    // wait of the protocol, 10 s without a byte).
    static constexpr int LateAnswerMs = 10000;
    // Silence the host waits for beyond the board's own rest time, for a board whose timer runs
    // a little slow.
    static constexpr int RestMarginMs = 200;

    // What the person is told while the host waits, when they chose not to go on (the status line,
    // red), and what the record of an operation ended so says.
    static const QString& waitingStatus();
    static const QString& declinedStatus();
    static const QString& declinedRecord();
    // The declined status as a window of its own shows it, without the colour prefix.
    static const QString& declinedText();
    // The question: its title and text.
    static const QString& questionTitle();
    static const QString& questionText();

  private:
    OwedAnswerState& state() const { return state_; }
    void clear();
    bool personSaysGoOn();
    // Looks at the port now (a hang-up is noticed only when the port is used): true when it is
    // closed or lost.
    bool portWentAway();

    OwedAnswerState& state_;
    OperatorUi& ui_;
    SerialPort& port_;
    Clock& clock_;
};

} // namespace tavrin
