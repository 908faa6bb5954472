// What the person is told when the serial port cannot be used: another program holds it, the
// user may not open it (with the remedy: membership of the group that owns the device), any
// other failure to open, or a port that went away while it was in use.
#pragma once

#include "core/serial_port.h"

#include <QString>
#include <QStringList>

namespace tavrin {

class OperatorUi;

// The device file behind a port name: a name without a folder lives in /dev.
QString deviceFilePath(const QString& portName);
// The group that owns the port's device file; empty when the file cannot be found.
QString deviceGroupOf(const QString& portName);

// Status line and message box for a port that did not open.
void reportOpenFailure(OperatorUi& ui, const QString& portName, const PortStatus& status);
// Why the port did not open, in the person's words, found from the failure and the port's device
// file (missing, a folder or a plain file, there but failing), with the port's path: what the
// status line and the port choice window say in place of the system's own text.
QString portOpenFailureReason(const QString& portName, const PortStatus& status);
// What became of a port that went away, as the host can tell it afterwards from its device file:
// gone (a USB adapter pulled, the board's pseudo-terminal ended), there but no longer the user's
// to open, or there and open to the user but not answering (held by another program, or its
// device failing).
enum class PortLossCause { Removed, NoPermission, Unusable };
PortLossCause portLossCause(const QString& portName);
// That cause in the person's words: the box's own reason, in place of the system's text.
QString portLossCauseText(const QString& portName, PortLossCause cause);

// Status line and message box for a port that disappeared while open. The box says what became of
// the port and what to do; the notes (what the person must know now that the board is gone)
// follow, each on its line. The system's own text goes only where someone tracing the fault looks
// (the status line's detail, and portLostRecord for the result log), never into the box.
void reportPortLost(OperatorUi& ui, const QString& portName, const PortStatus& status,
                    const QStringList& notes = {});
// The first line of that report.
QString portLostText(const QString& portName);
// What a run that ended for the loss leaves in the result log: that line, and the system's text.
QString portLostRecord(const QString& portName, const PortStatus& status);
// The note of a loss while the chip was being erased or written.
QString chipPartlyChangedNote();
// The same without its advice to write again, for a failure that says itself what can help.
QString chipPartlyChangedFact();

} // namespace tavrin
