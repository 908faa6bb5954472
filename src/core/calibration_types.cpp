#include "calibration_types.h"

namespace tavrin {

namespace {

using enum CalibrationCell;

// Type, cell, word read, word write, band-gap bits. The "12C5" word comes with the program read.
constexpr CalibrationTypeRow kRows[] = {
    {"5X18", None, false, false, false},    {"5X28", None, false, false, false},
    {"12C5", OneTime, false, false, false}, {"12C6", OneTime, true, true, false},
    {"12F6", Flash, true, true, true},      {"EPROM", None, false, true, false},
    {"EPROM2", None, false, true, false},   {"FLASH0", None, false, true, false},
    {"FLASH1", None, false, true, false},   {"FLASH2", None, false, true, false},
    {"FLASH4", None, false, true, false},   {"FLASH4.9", None, false, true, false},
    {"FLASH8", None, false, true, false},   {"18F_00", None, false, false, false},
    {"18F_01", None, false, false, false},  {"WRT400", None, false, true, false},
    {"WRT400A", None, false, false, false},
};

// A word read is a calibration word, and band-gap bits sit beside a word the erase takes too.
constexpr bool rowsHold() {
    for (const CalibrationTypeRow& row : kRows) {
        if (row.readsWord && row.cell == None) return false;
        if (row.bandgapBits && row.cell != Flash) return false;
    }
    return true;
}
static_assert(rowsHold(), "a calibration row reads a word it has not, or band-gap bits off flash");

} // namespace

const CalibrationTypeRow* calibrationTypeRowFor(const QString& programType) {
    for (const CalibrationTypeRow& row : kRows)
        if (programType == QLatin1String(row.type)) return &row;
    return nullptr;
}

namespace {
CalibrationCell cellOf(const QString& type) {
    const CalibrationTypeRow* row = calibrationTypeRowFor(type);
    return row ? row->cell : None;
}
} // namespace

bool isCalibratedType(const QString& t) {
    return cellOf(t) != None;
}

bool isOneTimeCalibratedType(const QString& t) {
    return cellOf(t) == OneTime;
}

bool isFlashCalibratedType(const QString& t) {
    return cellOf(t) == Flash;
}

bool readsCalibrationWord(const QString& t) {
    const CalibrationTypeRow* row = calibrationTypeRowFor(t);
    return row && row->readsWord;
}

bool writesCalibrationWord(const QString& t) {
    const CalibrationTypeRow* row = calibrationTypeRowFor(t);
    return row && row->writesWord;
}

bool hasBandgapBits(const QString& t) {
    const CalibrationTypeRow* row = calibrationTypeRowFor(t);
    return row && row->bandgapBits;
}

} // namespace tavrin
