// What the extended-programming window does differently by programming type: the erases that
// follow the generic chip erase, whether the program image clear takes the ID and configuration
// image with it, and whether the area buttons are offered. Every type of the device file has its
// row (checked by StepTypeTables in tests/devicedb); a type without one is refused by the generic
// chip erase and offered the chip erase alone, rather than served by a guess.
#pragma once

#include <QString>

namespace tavrin {

// The erases the generic chip erase sends after the chip erase itself.
enum class ChipEraseFollowUp {
    None,              // the chip erase clears everything the part has
    Eeprom,            // the data EEPROM erase
    ProgramThenEeprom, // the program-memory erase, then the data EEPROM erase
};

struct ExtendedTypeRow {
    const char* type;
    ChipEraseFollowUp afterChipErase;
    // The program image clear erases the ID and configuration image too (to the core's erased
    // configuration word).
    bool programClearTakesIdConfig;
    // The nine area buttons are offered; the chip erase always is.
    bool areaButtons;
};

// nullptr for a type with no row.
const ExtendedTypeRow* extendedTypeRowFor(const QString& programType);

} // namespace tavrin
