// Making the part chosen in the device list the current one.
#pragma once

#include <QString>

#include <optional>

namespace tavrin {

struct DeviceRecord;
struct MainContext;

// The device list's selection handler: loads the part, resets the buffer to the erased state,
// shows the board picture, tests the board firmware, remembers the choice, rebuilds the
// configuration grids and lays out the tabs and the ID box for the part.
void SelectDevice(MainContext& ctx, const QString& listText, int listIndex);

// The definition of the part named, read apart from the session: a command that changes the part
// as one step with a load judges the file for it before anything of the current part changes.
// Empty, after the person was told why, when the device file cannot give it.
std::optional<DeviceRecord> partDefinition(MainContext& ctx, const QString& name);

// A part chosen in the device list by the person: a buffer holding what is found nowhere else is
// emptied only when the person agrees; kept, the list shows the current part again.
void ChooseDeviceInList(MainContext& ctx, const QString& listText, int listIndex);

// The leading decimal number of the board identification from its 13th character (at most six
// characters); 0 when there is none.
float leadingFirmwareVersion(const QString& firmwareId);
// "#.00": two decimals, no zero before the point.
QString formatFirmwareVersion(float version);

} // namespace tavrin
