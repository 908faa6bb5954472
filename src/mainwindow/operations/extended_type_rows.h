// What the extended-programming window does differently by programming type: the erases that
// follow the generic chip erase, what the program image clear takes with the program image, and
// whether the area buttons are offered. Every type of the device file has its row (checked by
// StepTypeTables in tests/devicedb); a type without one is refused by the generic chip erase and
// offered the chip erase alone, rather than served by a guess. A group of the window that clears
// its own way (the PIC12F683) says so in its case of programImageClearFor.
#pragma once

#include "devices/common/device_modules.h"

#include <QString>

namespace tavrin {

// The erases the generic chip erase sends after the chip erase itself.
enum class ChipEraseFollowUp {
    None,              // the chip erase clears everything the part has
    Eeprom,            // the data EEPROM erase
    ProgramThenEeprom, // the program-memory erase, then the data EEPROM erase
};

// What the program image clear erases with the program image.
enum class ProgramImageClear {
    ProgramAlone,
    // The ID and configuration image too: the ID words and every configuration word the part
    // defines erased, as the buffer's fill of that area leaves them.
    WithIdAndConfiguration,
};

struct ExtendedTypeRow {
    const char* type;
    ChipEraseFollowUp afterChipErase;
    ProgramImageClear programClear;
    // The nine area buttons are offered; the chip erase always is.
    bool areaButtons;
};

// nullptr for a type with no row.
const ExtendedTypeRow* extendedTypeRowFor(const QString& programType);

// The program image clear of the part: its group's own where the group has one, else its type's
// row; the program image alone for a type without a row.
ProgramImageClear programImageClearFor(const QString& deviceName, const QString& programType);

} // namespace tavrin
