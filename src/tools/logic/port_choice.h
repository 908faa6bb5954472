// frmOption's decisions: which ports are offered, and a chosen port opened, kept in the settings
// and tested by looking for the board on it. A port that does not open is reported and the
// window stays for another choice.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tavrin {

struct Session;
class OperatorUi;
class SettingsStore;
class BoardLink;

// The machine's serial ports by the name the port is opened with (/dev/ttyUSB0, COM3), sorted.
// A pseudo-terminal is never among them; it is typed in.
QStringList availableSerialPorts();

class PortChoice {
  public:
    PortChoice(Session& session, OperatorUi& ui, SettingsStore& settings, BoardLink& link);

    // Form_Load: clears the status line and returns the port to offer first: the port in use,
    // else the saved one ("" when there is none). That port stays the one in use until another
    // is chosen.
    QString load();

    enum class Outcome { Chosen, Failed, Busy };
    // What the window holds while a choice runs: called with true as it begins, false as it ends.
    using WhileChoosing = std::function<void(bool choosing)>;
    // Command_Ok_Click. The board search lets window events run: a choice asked for while one
    // runs is not taken (Busy, and whileChoosing is not called for it), nor is the window left
    // meanwhile.
    Outcome choose(const QString& portName, const WhileChoosing& whileChoosing = {});
    // Command1_Click and Escape. A port that failed to open leaves the one in use before it.
    // False while a choice runs: the window stays, and nothing changes.
    bool cancel();

    // Why the last choice failed, in the person's words ("" when it did not fail).
    QString failureDetail() const { return failureDetail_; }

  private:
    void reportFailure(const QString& portName);

    Session& s_;
    OperatorUi& ui_;
    SettingsStore& settings_;
    BoardLink& link_;
    QString portBefore_;
    QString failureDetail_;
    bool choosing_ = false;
};

} // namespace tavrin
