#include "extended_type_rows.h"

#include <optional>

namespace tavrin {

namespace {

using enum ChipEraseFollowUp;
using enum ProgramImageClear;

// The flash types whose chip erase leaves program memory to an erase of its own are erased
// again; "FLASH2" parts have no data EEPROM and no per-area commands.
constexpr ExtendedTypeRow kRows[] = {
    {"5X18", Eeprom, ProgramAlone, true},
    {"5X28", Eeprom, ProgramAlone, true},
    {"12C5", Eeprom, ProgramAlone, true},
    {"12C6", Eeprom, ProgramAlone, true},
    {"12F6", Eeprom, WithIdAndConfiguration, true},
    {"EPROM", Eeprom, ProgramAlone, true},
    {"EPROM2", Eeprom, ProgramAlone, true},
    {"FLASH0", Eeprom, ProgramAlone, true},
    {"FLASH1", Eeprom, ProgramAlone, true},
    {"FLASH2", None, ProgramAlone, false},
    {"FLASH4", ProgramThenEeprom, ProgramAlone, true},
    {"FLASH4.9", ProgramThenEeprom, ProgramAlone, true},
    {"FLASH8", ProgramThenEeprom, ProgramAlone, true},
    {"18F_00", Eeprom, WithIdAndConfiguration, true},
    {"18F_01", Eeprom, WithIdAndConfiguration, true},
    {"WRT400", Eeprom, ProgramAlone, true},
    {"WRT400A", Eeprom, ProgramAlone, true},
};

// One case per group of the window (a new group does not build warning-free without its own):
// the clear of a group that has its own, whatever the type's row says.
std::optional<ProgramImageClear> groupsOwnClear(DeviceGroup group) {
    switch (group) {
    case DeviceGroup::Pic12F683: // type "FLASH1" in the device file, like parts that keep theirs
        return WithIdAndConfiguration;
    case DeviceGroup::Pic16F87x:
    case DeviceGroup::Pic18:
    case DeviceGroup::Generic:
        break;
    }
    return std::nullopt;
}

} // namespace

const ExtendedTypeRow* extendedTypeRowFor(const QString& programType) {
    for (const ExtendedTypeRow& row : kRows)
        if (programType == QLatin1String(row.type)) return &row;
    return nullptr;
}

ProgramImageClear programImageClearFor(const QString& deviceName, const QString& programType) {
    if (const auto own = groupsOwnClear(deviceGroupFor(deviceName))) return *own;
    const ExtendedTypeRow* row = extendedTypeRowFor(programType);
    return row ? row->programClear : ProgramAlone;
}

} // namespace tavrin
