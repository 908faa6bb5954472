#include "extended_type_rows.h"

namespace tavrin {

namespace {

using enum ChipEraseFollowUp;

// The flash types whose chip erase leaves program memory to an erase of its own are erased
// again; "FLASH2" parts have no data EEPROM and no per-area commands.
constexpr ExtendedTypeRow kRows[] = {
    {"5X18", Eeprom, false, true},
    {"5X28", Eeprom, false, true},
    {"12C5", Eeprom, false, true},
    {"12C6", Eeprom, false, true},
    {"12F6", Eeprom, true, true},
    {"EPROM", Eeprom, false, true},
    {"EPROM2", Eeprom, false, true},
    {"FLASH0", Eeprom, false, true},
    {"FLASH1", Eeprom, false, true},
    {"FLASH2", None, false, false},
    {"FLASH4", ProgramThenEeprom, false, true},
    {"FLASH4.9", ProgramThenEeprom, false, true},
    {"FLASH8", ProgramThenEeprom, false, true},
    {"18F_00", Eeprom, true, true},
    {"18F_01", Eeprom, true, true},
    {"WRT400", Eeprom, false, true},
    {"WRT400A", Eeprom, false, true},
};

} // namespace

const ExtendedTypeRow* extendedTypeRowFor(const QString& programType) {
    for (const ExtendedTypeRow& row : kRows)
        if (programType == QLatin1String(row.type)) return &row;
    return nullptr;
}

} // namespace tavrin
