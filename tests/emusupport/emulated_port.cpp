/*
 * Serves the SerialPort calls from an in-process board emulator on virtual time. Each call that
 * touches data first runs pump(), which brings the board up to the clock's current time, moves
 * what it sent to the host into input_ while the port is open, and then checks the pull hook.
 * seen_ counts the bytes the host has already been told about, so waitForData can tell new bytes
 * from ones it reported before.
 */
#include "emusupport/emulated_port.h"

namespace tavrin::test {

EmulatedPort::EmulatedPort(tavrin::VirtualClock& clock, emu::Board& board)
    : clock_(clock), board_(board) {}

PortStatus EmulatedPort::open() {
    if (!refuse_.ok()) {
        status_ = refuse_;
        return status_;
    }
    // While open_ is still false, pump takes the board's pending host bytes without keeping them,
    // so nothing sent before the open can show up after it.
    pump(); // whatever arrived while closed is gone
    input_.clear();
    seen_ = 0;
    open_ = true;
    ++opens_;
    status_ = {};
    return status_;
}

void EmulatedPort::close() {
    pump();
    open_ = false;
    input_.clear();
    seen_ = 0;
}

void EmulatedPort::pump() {
    const auto now = boardNow();
    board_.runUntil(now);
    const auto arrived = board_.takeForHost(now);
    if (open_)
        input_.append(reinterpret_cast<const char*>(arrived.data()), qsizetype(arrived.size()));
    // The hook is checked only after this pump's bytes have arrived, and it is cleared when it
    // fires, so it fires at most once until pullWhen is called again.
    if (open_ && pullWhen_ && pullWhen_()) {
        pullWhen_ = nullptr;
        pulled_ = true;
        open_ = false;
        input_.clear();
        seen_ = 0;
        status_ = {PortError::Lost, QStringLiteral("Input/output error")};
        // A pulled adapter is not there to be opened again until it is plugged back in.
        refuse_ = {PortError::NotFound, QStringLiteral("No such file or directory")};
    }
}

qint64 EmulatedPort::bytesWaiting() {
    pump();
    // Reporting the count marks these bytes as seen, so a later waitForData waits for more than
    // these.
    seen_ = input_.size();
    return seen_;
}

QByteArray EmulatedPort::readAll() {
    pump();
    QByteArray out;
    // The swap hands the buffer over and leaves input_ empty.
    out.swap(input_);
    seen_ = 0;
    return out;
}

bool EmulatedPort::write(const QByteArray& bytes) {
    if (!open_) return false;
    pump();
    // The pump may have pulled the port, so open_ is checked again before anything reaches the
    // board.
    if (!open_) return false;
    board_.hostWrite(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               std::size_t(bytes.size())),
                     boardNow());
    return true;
}

void EmulatedPort::discardInput() {
    pump();
    input_.clear();
    seen_ = 0;
}

void EmulatedPort::discardOutput() {
    pump();
    board_.dropBytesFromHost();
}

bool EmulatedPort::waitForData(int timeoutMs) {
    if (!open_) return false;
    // Bytes that came in since the host last looked count as new, as with a real port whose
    // driver already holds them.
    const auto before = seen_;
    pump();
    if (!open_) return false;
    const std::int64_t deadlineUs = clock_.nowUs() + std::max(timeoutMs, 0) * std::int64_t(1000);
    // Each pass jumps the clock straight to the board's next event rather than stepping through
    // time.
    while (input_.size() <= before) {
        const auto next = board_.nextEvent();
        // With no event, or one past the deadline (compared in board nanoseconds), the whole
        // time-out is used up and one last pump runs.
        if (!next || *next > deadlineUs * emu::kMicrosecond) {
            clock_.advanceTo(deadlineUs);
            pump();
            break;
        }
        // Rounds the event up to whole microseconds so the clock never stops short of it: with
        // kMicrosecond at 1000, an event at 2500 ns moves the clock to 3 µs.
        clock_.advanceTo((*next + emu::kMicrosecond - 1) / emu::kMicrosecond);
        pump();
        if (!open_) return false;
    }
    seen_ = input_.size();
    return seen_ > before;
}

} // namespace tavrin::test
