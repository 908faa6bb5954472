// The framing every exchange with the programmer board uses: the power letter, command letters
// and argument bytes with their 1 ms spacing, whole-reply reads, end codes tested at their
// position, the host's "@" acknowledgements on long replies, and bounded waits that wake when
// data arrives. Steps are written on top of this; none of them touches the port directly.
#pragma once

#include "core/serial_port.h"
#include "owed_answer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavrin {

struct Session;
class OperatorUi;
class Clock;

namespace wire {
constexpr std::uint8_t EndCode = '@';       // ends every reply
constexpr std::uint8_t Acknowledge = '@';   // the host's go-ahead on a long reply
constexpr std::uint8_t FailureReport = '*'; // first byte of the board's failure report
constexpr std::uint8_t Identify = '?';
constexpr std::uint8_t Resync = '*'; // sent three times before an identification
constexpr int LetterPauseMs = 1;
// The line's speed: 57600 baud, 8N1, ten bit times a byte.
constexpr int LineBaud = 57600;
constexpr int BitsPerByte = 10;
} // namespace wire

// "n" only for the exact text "VPP"; any other power mode (also "vpp") gives "N".
char powerLetter(const QString& powerMode);

// The reply's byte at pos is the end code; false when the reply is shorter.
bool endCodeAt(const std::vector<std::uint8_t>& reply, std::size_t pos);

// When the host sends "@" while it waits for a long reply.
enum class AckRule {
    None,           // no acknowledgement (PIC18 EEPROM reads, short replies)
    Every16,        // 12-bit and 14-bit replies: each new non-zero multiple of 16 waiting bytes
    Every8,         // PIC18 panels: each new non-zero multiple of 8
    Every8FromZero, // PIC18 reads of the blank check: also once before the first byte
};

// How long a wait may last. A step's own limit runs from the start of the wait; where the board
// protocol gives none, the wait gives up when no further byte came for a block's limit.
// A wait for bytes that may or may not follow what already came (the rest of a report that could
// also be a lone request byte) is a grace: its time-out says only that nothing more came, not
// that the board failed to answer.
// The answer to "?" is awaited with identificationOf(ms): the request has no data, so a board
// that does not answer it is not left inside anything, and its time-out leaves nothing overdue.
//
// A wait that restarts on data is also bounded as a whole: a board that keeps sending a byte now
// and then would otherwise hold it for ever. wholeExchangeUs gives that bound from the bytes it
// expects at the line's speed, with a generous margin: twice the block limit for the board's own
// start, ten times each byte's time on the wire, and a round trip for each acknowledgement.
struct WaitLimit {
    int ms = 10000;
    bool restartOnData = false;
    bool grace = false;
    bool identification = false;
    static constexpr int BlockMs = 10000;
    static constexpr int WholeBaseMs = 2 * BlockMs;
    static constexpr int ByteMarginTimes = 10;
    static constexpr int AckRoundTripMs = 20;
    static WaitLimit total(int ms) { return {ms, false, false, false}; }
    static WaitLimit perBlock(int ms = BlockMs) { return {ms, true, false, false}; }
    static WaitLimit graceOf(int ms) { return {ms, false, true, false}; }
    static WaitLimit identificationOf(int ms) { return {ms, false, false, true}; }
};

// The whole-length bound of a wait for `count` bytes (see WaitLimit).
std::int64_t wholeExchangeUs(qint64 count, AckRule acks);

enum class WaitResult {
    Complete, // the bytes asked for are waiting
    TimedOut, // strictly more than the limit passed
    PortGone, // the port is closed or was lost (already reported)
};

class BoardChannel {
  public:
    BoardChannel(Session& session, OperatorUi& ui, SerialPort& port, Clock& clock);

    Session& session() { return session_; }
    OperatorUi& ui() { return ui_; }
    SerialPort& port() { return port_; }
    Clock& clock() { return clock_; }

    // --- the port ---------------------------------------------------------------------------
    // Opens the port named in the session when it is closed; the result of the open.
    PortStatus openPort();
    // Closes the port when it is open (the end of every operation).
    void closePort();
    // True while the port is open and working. A port that went away is closed here and the
    // loss is reported once (status line, message box, firmware label).
    bool portUsable();
    // True when the port was found gone just now (and reported); a later call is false.
    bool lossFoundNow();
    // True when the port went away (and was reported) since it was last opened: an operation
    // that finds it so ends at once.
    bool lostSinceOpened() const { return lossReported_; }
    // The same, after looking at the port now: a board pulled right after its last reply leaves
    // no further exchange to find it gone, and a verdict built on that reply would be told over
    // a loss nobody mentions. Window events run first, as in every wait, so that the port's own
    // notice of the hang-up is taken in.
    bool lostOnLooking();
    // What the port said when it went away (its system text is for the record, not the box).
    const PortStatus& lossStatus() const { return lossStatus_; }
    // What the loss's box said of the chip after the port's own words (perhaps partly written,
    // the values owed): a program run's record says the same.
    const QStringList& lossNotes() const { return lossNotes_; }
    // Every byte written to the board so far: a run that sent any has reached the board.
    std::uint64_t bytesSent() const { return bytesSent_; }
    // What the person must know should the board go away from here on (an erased chip's
    // calibration values, known then nowhere else): told with the loss. Empty: nothing.
    void setLossNote(QString note) { lossNote_ = std::move(note); }
    // An erase or write command went out since the port was opened (chip_changing_command.h): the
    // channel sees it in the command's letters, so no step has to say so.
    bool chipChangeBegun() const { return chipChanging_; }
    // What the person is told of the chip when the board goes away or a run stops short from
    // here on: that it may be partly written once an erase or write went out; empty before. The
    // loss's box and a stopped run's status line and record all take it from here.
    QString chipChangeNote() const;

    // --- a board that did not answer --------------------------------------------------------
    // A wait that ended without the board's answer leaves the board perhaps still inside that
    // command, where it takes whatever comes next as the command's data (a calibration value
    // sent then becomes program words). From such a time-out on, nothing reaches the board, and
    // a wait for the answer to what was held back ends at once as timed out, until the board is
    // back at rest and identified again (the next operation's re-identification). A later wait
    // in which the late answer does come settles it too.
    // The overdue answer belongs to the port that owes it (OwedAnswer).
    bool answerOverdue() const { return owed_.owed(); }
    // What the rule keeps: another port to the same board (the firmware update window's) keeps
    // the same rule on it.
    OwedAnswerState& owedAnswerState() { return owedState_; }
    // Before the resync and identification letters. A board whose answer is overdue is let
    // finish first by the owed-answer rule (OwedAnswer::awaitRest), told on the status line.
    // Nothing is sent meanwhile. Without an overdue answer nothing waits. From AtRest on the
    // letters go out whatever came before; their own wait decides whether the board answered.
    [[nodiscard]] BoardRest beginIdentification();
    // After Restarted: the board came back as a new device behind the same port name, and the
    // port is opened on it again without a word. One that does not open again is reported as the
    // loss it is; false then.
    bool reopenAfterRestart();
    static constexpr int LateAnswerMs = OwedAnswer::LateAnswerMs;
    static constexpr int RestMarginMs = OwedAnswer::RestMarginMs;

    // --- sending ----------------------------------------------------------------------------
    // Each of these is followed by the 1 ms pause.
    void sendPowerLetter();
    void sendLetter(char letter);
    void sendLetters(const char* letters);
    void sendByte(std::uint8_t value); // SendBuffer becomes that one byte
    void sendCount16(std::int32_t value);
    void sendCount24(std::int32_t value);
    // One byte with no pause after it (the erase code, whose end-code wait follows at once).
    void sendByteNoPause(std::uint8_t value);
    // Several bytes as one write, no pause (a word or a block of a board-paced write).
    void sendData(const QByteArray& bytes);
    // A letter with no pause (the identification request).
    void sendLetterNoPause(char letter);
    // Pause 1 ms, then "@".
    void acknowledge();

    // Empties the input before a request. The board answers a request only once its last byte
    // has come, so whatever arrives from here until the host next looks for a reply is left over
    // from an earlier one (stray bytes behind an end code, the tail of a reply that came late):
    // it is emptied again before each further byte of the request leaves (power letter, letters,
    // argument bytes), so that it cannot pass for the start of the answer. Nothing more goes on
    // the wire.
    // Stray bytes arrive at the line's pace: when some came in before a request byte, or came
    // with the last reply beyond what its wait was for, more of them are still on the way and
    // would come in after the request's last byte, where nothing tells them from the answer.
    // So that byte waits until the line has been silent for SurplusSettleMs, dropping what comes
    // (within StrayLimitMs; a line that keeps talking leaves the board owing, and nothing more
    // goes out). A clean reply, with nothing behind it, waits for nothing.
    void discardInput();
    void discardOutput();

    // --- receiving --------------------------------------------------------------------------
    qint64 bytesWaiting();
    // Waits until at least `count` bytes are waiting, sending acknowledgements by `acks` and
    // reporting each new count to onCount. WaitStartTimeUs is set at the start. Lets pending
    // window events run while it waits, when they have not run for a few milliseconds.
    WaitResult waitForBytes(qint64 count, WaitLimit limit, AckRule acks = AckRule::None,
                            const std::function<void(qint64 waiting)>& onCount = {});
    // Everything waiting, as one reply; kept in ReceiveBuffer.
    const std::vector<std::uint8_t>& takeReply();
    // For a reply of `count` bytes just taken (ReceiveBuffer) that must be the board's whole
    // answer before anything is built on it (a calibration value that is written back): true
    // when more bytes came with it or follow it within SurplusSettleMs. A stray byte in front of
    // a reply shifts every byte after it, so bytes too many mean the reply cannot be trusted.
    bool surplusAfterReply(std::size_t count);
    // Bytes a board sends behind its end code reach the host at once, or with the latency of a
    // USB serial adapter (16 ms by default on the common ones).
    static constexpr int SurplusSettleMs = 20;
    // A gap between the bytes of one reply longer than this is no line's or adapter's latency:
    // the board sends in trickles.
    static constexpr int TrickleGapMs = 200;
    // Stray bytes behind a reply last as long as the board's output buffer takes on the wire; a
    // line that has not fallen silent within this is a board still talking. It is also well
    // within the board's own rest time, so a request whose remaining bytes waited this long is
    // still one request to the board.
    static constexpr int StrayLimitMs = wire::BoardRestMs / 2;

    // --- time -------------------------------------------------------------------------------
    void pauseMs(int ms);
    void pumpEvents();
    // Lets window events run unless they ran within the last few milliseconds: for loops whose
    // waits let them run anyway, so that a board that never keeps the host waiting cannot
    // starve the window either. True when they ran.
    bool pumpEventsIfDue();

  private:
    void write(const QByteArray& bytes);
    // A byte of a request after discardInput(): what came in meanwhile is left over.
    void writeRequestByte(const QByteArray& bytes);
    void reportLoss();
    // A letter of the command being sent: marks the chip change once the letters name an erase
    // or write. Its first argument byte ends the letters.
    void commandLetter(char letter);
    void endCommandLetters() { lettersOpen_ = false; }
    // What a board whose answer is overdue sends meanwhile: the line is not silent then.
    // noteLateBytes() looks whether any waits; lateBytesCame() records some just taken.
    void noteLateBytes();
    void lateBytesCame();
    // Before the first byte of a request: the reply before it came in trickles, so more of it
    // may still be on its way. What comes is dropped until the line has been silent for the
    // board's rest and its margin (as after an owed answer); a line that does not fall silent
    // within the owed answer's bound leaves the board owing, so nothing goes out.
    void waitOutLeftovers();
    // Before a request byte, after stray bytes were seen (see discardInput).
    void waitOutStrayBytes();
    // Reads and drops what comes until the line has been silent for more than quietUs since
    // quietSinceUs (or since the last byte dropped); false when that did not happen by giveUpUs.
    bool dropUntilSilent(std::int64_t quietUs, std::int64_t quietSinceUs, std::int64_t giveUpUs);
    // How long a wait may sleep before window events are due: a whole slice right after they
    // ran (`pumped`), else until they are due.
    std::int64_t sliceMs(bool pumped, std::int64_t nowUs) const;
    WaitResult waitUnlessHeldBack(qint64 count, WaitLimit limit, std::int64_t limitUs, AckRule acks,
                                  const std::function<void(qint64)>& onCount);

    Session& session_;
    OperatorUi& ui_;
    SerialPort& port_;
    Clock& clock_;
    bool lossReported_ = false;
    PortStatus lossStatus_;
    QStringList lossNotes_;
    QString lossNote_;
    bool chipChanging_ = false;
    // The letters of the command being sent, from its power letter on, until its first argument
    // byte: what tells an erase or write apart.
    std::string commandLetters_;
    bool lettersOpen_ = false;
    OwedAnswerState owedState_;
    OwedAnswer owed_;
    // Bytes were held back since the board last answered: nothing will answer them.
    bool heldBack_ = false;
    // The last reply came in trickles (a gap of more than TrickleGapMs between its bytes): its
    // sender may have more behind it. When its last byte came.
    bool trickled_ = false;
    std::int64_t lastByteUs_ = 0;
    // From discardInput() until the host looks for a reply: the input holds nothing of it yet.
    bool requestUnanswered_ = false;
    // Stray bytes came in behind a reply: the next request byte waits for the line's silence.
    bool strayComing_ = false;
    // The count the last completed wait was for, until its reply is taken (else -1).
    qint64 askedCount_ = -1;
    std::uint64_t bytesSent_ = 0;
    std::int64_t lastPumpUs_ = 0;
    bool pumped_ = false;
};

} // namespace tavrin
