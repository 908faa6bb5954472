// The SerialPort seam served by the board emulator in process, on virtual time: a wait advances
// the virtual clock to the moment the next byte reaches the host (the line paced at the board's
// baud rate), or by the whole time-out when nothing comes; writes reach the board at the virtual
// time they are made. The board's own delays (erase time, programming time) pass in virtual
// time too, so a test of a 10 s time-out runs at once.
#pragma once

#include "core/clock.h"
#include "core/serial_port.h"
#include "emulator/board.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace tavrin::test {

class EmulatedPort final : public tavrin::SerialPort {
  public:
    EmulatedPort(tavrin::VirtualClock& clock, emu::Board& board);

    void setPortName(const QString& name) override { name_ = name; }
    QString portName() const override { return name_; }
    PortStatus open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    qint64 bytesWaiting() override;
    QByteArray readAll() override;
    bool write(const QByteArray& bytes) override;
    void discardInput() override;
    void discardOutput() override;
    void setRequestToSend(bool on) override { requestToSend_ = on; }
    bool waitForData(int timeoutMs) override;
    PortStatus status() const override { return status_; }

    // Test hooks: make the next opens fail (e.g. PortError::InUse), see what was asked of the port.
    void refuseOpen(PortError error, QString detail = {}) { refuse_ = {error, std::move(detail)}; }
    int openCount() const { return opens_; }
    // Test hook: the port goes away, as a pulled adapter does, the first time `when` holds as the
    // host uses it (looked at on every call, after the board's bytes came in); from then on it is
    // closed with a lost status, what had come in is gone, and it cannot be opened again until
    // refuseOpen(PortError::None) plugs it back in.
    void pullWhen(std::function<bool()> when) { pullWhen_ = std::move(when); }
    bool pulled() const { return pulled_; }
    // What the host has in the port's input, not yet read.
    qsizetype unread() const { return input_.size(); }
    bool requestToSend() const { return requestToSend_; }
    emu::Board& board() { return board_; }

  private:
    void pump();
    emu::Nanos boardNow() const { return clock_.nowUs() * emu::kMicrosecond; }

    tavrin::VirtualClock& clock_;
    emu::Board& board_;
    QString name_;
    bool open_ = false;
    bool requestToSend_ = false;
    int opens_ = 0;
    PortStatus status_;
    PortStatus refuse_;
    std::function<bool()> pullWhen_;
    bool pulled_ = false;
    QByteArray input_;
    qint64 seen_ = 0; // waiting bytes the host has been told about
};

} // namespace tavrin::test
