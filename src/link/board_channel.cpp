#include "board_channel.h"

#include "chip_changing_command.h"
#include "core/clock.h"
#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "core/utilities.h"
#include "firmware_label.h"
#include "port_messages.h"

#include <algorithm>
#include <climits>

namespace tavrin {

namespace {
// A wait wakes at least this often to let window events run, even with no data.
constexpr int EventSliceMs = 50;
// Window events that ran this recently need not run again before the next wait.
constexpr std::int64_t PumpIntervalUs = 10000;

} // namespace

char powerLetter(const QString& powerMode) {
    return powerMode == QLatin1String("VPP") ? 'n' : 'N';
}

bool endCodeAt(const std::vector<std::uint8_t>& reply, std::size_t pos) {
    return pos < reply.size() && reply[pos] == wire::EndCode;
}

std::int64_t wholeExchangeUs(qint64 count, AckRule acks) {
    const std::int64_t bytes = std::max<qint64>(count, 0);
    const std::int64_t byteUs = std::int64_t(wire::BitsPerByte) * 1000000 / wire::LineBaud + 1;
    std::int64_t us =
        std::int64_t(WaitLimit::WholeBaseMs) * 1000 + bytes * byteUs * WaitLimit::ByteMarginTimes;
    if (acks != AckRule::None) {
        const std::int64_t step = acks == AckRule::Every16 ? 16 : 8;
        us += (bytes / step + 1) * std::int64_t(WaitLimit::AckRoundTripMs) * 1000;
    }
    return us;
}

BoardChannel::BoardChannel(Session& session, OperatorUi& ui, SerialPort& port, Clock& clock)
    : session_(session), ui_(ui), port_(port), clock_(clock), owed_(owedState_, ui, port, clock) {}

PortStatus BoardChannel::openPort() {
    if (port_.isOpen()) return {};
    port_.setPortName(session_.link.ComPortName);
    PortStatus status = port_.open();
    if (status.ok()) {
        lossReported_ = false;
        chipChanging_ = false;
        endCommandLetters();
        ui_.boardPortOpened();
        owed_.portOpened();
        trickled_ = false;
        strayComing_ = false;
    }
    return status;
}

void BoardChannel::closePort() {
    if (!port_.isOpen()) return;
    noteLateBytes();
    port_.close();
}

bool BoardChannel::portUsable() {
    const bool lost = port_.status().error == PortError::Lost;
    if (port_.isOpen() && !lost) return true;
    if (lost && !lossReported_) reportLoss();
    return false;
}

bool BoardChannel::lostOnLooking() {
    if (lossReported_) return true;
    if (!port_.isOpen()) return false;
    pumpEvents();
    port_.waitForData(0);
    portUsable();
    return lossReported_;
}

bool BoardChannel::lossFoundNow() {
    const bool before = lossReported_;
    portUsable();
    return lossReported_ && !before;
}

void BoardChannel::reportLoss() {
    lossReported_ = true;
    lossStatus_ = port_.status();
    port_.close();
    session_.link.ProgrammerDetected = false;
    showFirmwareLabelNoBoard(ui_, session_.link.ComPortName);
    lossNotes_.clear();
    if (const QString chip = chipChangeNote(); !chip.isEmpty()) lossNotes_ << chip;
    if (!lossNote_.isEmpty()) lossNotes_ << lossNote_;
    reportPortLost(ui_, session_.link.ComPortName, lossStatus_, lossNotes_);
    ui_.boardLossTold();
}

QString BoardChannel::chipChangeNote() const {
    return chipChanging_ ? chipPartlyChangedNote() : QString();
}

void BoardChannel::commandLetter(char letter) {
    if (!lettersOpen_) return;
    commandLetters_ += letter;
    // Marked before the letter leaves: a loss found on its way out finds the change begun.
    if (changesChip(commandLetters_)) chipChanging_ = true;
}

BoardRest BoardChannel::beginIdentification() {
    endCommandLetters();
    const BoardWaitLook look(ui_);
    const BoardRest rest = owed_.awaitRest(
        [this](const QString& text) {
            ui_.boardWaitBegins();
            ShowStatusMessage(ui_, text);
            pumpEvents();
        },
        [this] { return portUsable(); });
    if (rest == BoardRest::AtRest || rest == BoardRest::Restarted) heldBack_ = false;
    return rest;
}

bool BoardChannel::reopenAfterRestart() {
    port_.close();
    if (openPort().ok()) return true;
    reportLoss();
    return false;
}

void BoardChannel::noteLateBytes() {
    owed_.lookAtLine();
}

void BoardChannel::lateBytesCame() {
    owed_.bytesCame();
}

void BoardChannel::write(const QByteArray& bytes) {
    if (!port_.isOpen()) return;
    if (owed_.owed()) {
        heldBack_ = true;
        return;
    }
    bytesSent_ += std::uint64_t(bytes.size());
    if (!port_.write(bytes)) portUsable();
}

void BoardChannel::writeRequestByte(const QByteArray& bytes) {
    waitOutLeftovers();
    if (requestUnanswered_ && port_.isOpen()) {
        if (port_.bytesWaiting() > 0) strayComing_ = true;
        waitOutStrayBytes();
        port_.discardInput();
    }
    write(bytes);
}

bool BoardChannel::dropUntilSilent(std::int64_t quietUs, std::int64_t quietSinceUs,
                                   std::int64_t giveUpUs) {
    for (;;) {
        if (!portUsable()) return true; // nothing goes out on a lost port anyway
        if (port_.bytesWaiting() > 0) {
            port_.readAll();
            quietSinceUs = clock_.nowUs();
        }
        const std::int64_t nowUs = clock_.nowUs();
        if (nowUs - quietSinceUs > quietUs) return true;
        if (nowUs > giveUpUs) return false;
        const bool pumped = pumpEventsIfDue();
        port_.waitForData(int(std::clamp<std::int64_t>((quietSinceUs + quietUs - nowUs) / 1000 + 1,
                                                       1, sliceMs(pumped, nowUs))));
    }
}

void BoardChannel::waitOutLeftovers() {
    if (!trickled_) return;
    trickled_ = false;
    if (owed_.owed()) return; // nothing goes out anyway; the owed answer's rule waits
    const std::int64_t quietUs = std::int64_t(wire::BoardRestMs + RestMarginMs) * 1000;
    const std::int64_t giveUpUs = clock_.nowUs() + std::int64_t(LateAnswerMs) * 1000 + quietUs;
    // A board that keeps sending is inside something still: it is sent nothing more.
    if (!dropUntilSilent(quietUs, lastByteUs_, giveUpUs)) owed_.timedOut();
}

void BoardChannel::waitOutStrayBytes() {
    if (!strayComing_) return;
    strayComing_ = false;
    if (owed_.owed()) return;
    const std::int64_t nowUs = clock_.nowUs();
    if (dropUntilSilent(std::int64_t(SurplusSettleMs) * 1000, nowUs,
                        nowUs + std::int64_t(StrayLimitMs) * 1000))
        return;
    // Not stray bytes behind a reply but a board that keeps talking: it is sent nothing more, and
    // the next identification waits for its silence.
    owed_.timedOut();
    lateBytesCame();
}

void BoardChannel::pauseMs(int ms) {
    clock_.sleepMs(ms);
}

void BoardChannel::pumpEvents() {
    ui_.pumpEvents();
    lastPumpUs_ = clock_.nowUs();
    pumped_ = true;
}

std::int64_t BoardChannel::sliceMs(bool pumped, std::int64_t nowUs) const {
    if (pumped) return EventSliceMs;
    return std::clamp<std::int64_t>((lastPumpUs_ + PumpIntervalUs - nowUs) / 1000 + 1, 1,
                                    EventSliceMs);
}

bool BoardChannel::pumpEventsIfDue() {
    if (pumped_ && clock_.nowUs() - lastPumpUs_ < PumpIntervalUs) return false;
    pumpEvents();
    return true;
}

void BoardChannel::sendLetterNoPause(char letter) {
    commandLetter(letter);
    writeRequestByte(QByteArray(1, letter));
}

void BoardChannel::sendLetter(char letter) {
    sendLetterNoPause(letter);
    pauseMs(wire::LetterPauseMs);
}

void BoardChannel::sendLetters(const char* letters) {
    for (const char* p = letters; *p; ++p)
        sendLetter(*p);
}

void BoardChannel::sendPowerLetter() {
    endCommandLetters();
    sendLetter(powerLetter(session_.device.PowerMode));
    // Every command starts with it: the letters that follow name the command.
    commandLetters_.clear();
    lettersOpen_ = true;
}

void BoardChannel::sendByteNoPause(std::uint8_t value) {
    endCommandLetters();
    session_.link.SendBuffer.assign(1, value);
    writeRequestByte(QByteArray(1, char(value)));
}

void BoardChannel::sendByte(std::uint8_t value) {
    sendByteNoPause(value);
    pauseMs(wire::LetterPauseMs);
}

void BoardChannel::sendCount16(std::int32_t value) {
    std::uint8_t hi = 0, lo = 0;
    SplitWordBytes(value, hi, lo);
    sendByte(hi);
    sendByte(lo);
}

void BoardChannel::sendCount24(std::int32_t value) {
    auto& link = session_.link;
    SplitLongBytes(value, link.SplitByte3, link.SplitByte2, link.SplitByte1, link.SplitByte0);
    const std::uint8_t b2 = link.SplitByte2, b1 = link.SplitByte1, b0 = link.SplitByte0;
    sendByte(b2);
    sendByte(b1);
    sendByte(b0);
}

void BoardChannel::sendData(const QByteArray& bytes) {
    endCommandLetters();
    session_.link.SendBuffer.assign(bytes.begin(), bytes.end());
    write(bytes);
}

void BoardChannel::acknowledge() {
    endCommandLetters();
    pauseMs(wire::LetterPauseMs);
    write(QByteArray(1, char(wire::Acknowledge)));
}

void BoardChannel::discardInput() {
    noteLateBytes();
    port_.discardInput();
    requestUnanswered_ = true;
    askedCount_ = -1;
}

void BoardChannel::discardOutput() {
    port_.discardOutput();
}

qint64 BoardChannel::bytesWaiting() {
    requestUnanswered_ = false;
    askedCount_ = -1;
    if (!portUsable()) return 0;
    const qint64 n = port_.bytesWaiting();
    if (n > 0) lateBytesCame();
    portUsable();
    return n;
}

WaitResult BoardChannel::waitForBytes(qint64 count, WaitLimit limit, AckRule acks,
                                      const std::function<void(qint64)>& onCount) {
    requestUnanswered_ = false;
    const std::int64_t limitUs = std::int64_t(limit.ms) * 1000;
    session_.link.WaitStartTimeUs = clock_.nowUs();
    if (heldBack_) {
        if (!portUsable()) return WaitResult::PortGone;
        noteLateBytes();
        return WaitResult::TimedOut;
    }
    const WaitResult result = waitUnlessHeldBack(count, limit, limitUs, acks, onCount);
    askedCount_ = result == WaitResult::Complete ? count : -1;
    if (result == WaitResult::Complete) owed_.settled();
    if (result == WaitResult::TimedOut && !limit.grace && !limit.identification) owed_.timedOut();
    return result;
}

WaitResult BoardChannel::waitUnlessHeldBack(qint64 count, WaitLimit limit, std::int64_t limitUs,
                                            AckRule acks,
                                            const std::function<void(qint64)>& onCount) {
    std::int64_t startUs = session_.link.WaitStartTimeUs;
    const std::int64_t wholeByUs =
        limit.restartOnData ? startUs + wholeExchangeUs(count, acks) : INT64_MAX;
    qint64 seen = -1;
    qint64 ackedAt = acks == AckRule::Every8FromZero ? -1 : 0;
    const int ackStep = acks == AckRule::Every16 ? 16 : 8;
    for (;;) {
        if (!portUsable()) return WaitResult::PortGone;
        const qint64 waiting = port_.bytesWaiting();
        if (!portUsable()) return WaitResult::PortGone;
        if (waiting != seen) {
            if (waiting > seen && waiting > 0) {
                const std::int64_t nowUs = clock_.nowUs();
                if (seen > 0 && nowUs - lastByteUs_ > std::int64_t(TrickleGapMs) * 1000)
                    trickled_ = true;
                lastByteUs_ = nowUs;
            }
            if (limit.restartOnData && waiting > seen) startUs = clock_.nowUs();
            seen = waiting;
            if (onCount) onCount(waiting);
        }
        if (waiting >= count) return WaitResult::Complete;
        if (acks != AckRule::None && waiting % ackStep == 0 && waiting != ackedAt) {
            acknowledge();
            ackedAt = waiting;
            continue; // the board answers the go-ahead at once; look again before sleeping
        }
        // A reply that comes in short pieces (a packet a round trip) would otherwise run the
        // window's events once a piece, which costs more than the piece takes on the wire. They
        // run when due; a slice that follows none ends when they are due.
        const bool pumped = pumpEventsIfDue();
        const std::int64_t nowUs = clock_.nowUs();
        const std::int64_t elapsedUs = nowUs - startUs;
        if (elapsedUs > limitUs || nowUs > wholeByUs) return WaitResult::TimedOut;
        const std::int64_t leftMs = std::min(limitUs - elapsedUs, wholeByUs - nowUs) / 1000 + 1;
        // The next moment this loop has something to do: the count asked for, or the next
        // acknowledgement point, whichever comes first.
        qint64 target = count;
        if (acks != AckRule::None) target = std::min(target, (waiting / ackStep + 1) * ackStep);
        port_.waitForTotal(target, int(std::min(leftMs, sliceMs(pumped, nowUs))));
    }
}

const std::vector<std::uint8_t>& BoardChannel::takeReply() {
    requestUnanswered_ = false;
    auto& reply = session_.link.ReceiveBuffer;
    reply.clear();
    if (portUsable()) {
        const QByteArray bytes = port_.readAll();
        if (!bytes.isEmpty()) lateBytesCame();
        reply.assign(bytes.begin(), bytes.end());
        portUsable();
    }
    // Bytes beyond those the wait was for came with the reply: more may still be on their way.
    if (askedCount_ >= 0 && qint64(reply.size()) > askedCount_) strayComing_ = true;
    askedCount_ = -1;
    return reply;
}

bool BoardChannel::surplusAfterReply(std::size_t count) {
    if (session_.link.ReceiveBuffer.size() > count) return true;
    const std::int64_t endUs = clock_.nowUs() + std::int64_t(SurplusSettleMs) * 1000;
    for (;;) {
        if (!portUsable()) return false;
        if (port_.bytesWaiting() > 0) return true;
        const std::int64_t leftUs = endUs - clock_.nowUs();
        if (leftUs <= 0) return false;
        port_.waitForTotal(1, int(leftUs / 1000) + 1);
    }
}

} // namespace tavrin
