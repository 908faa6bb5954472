#include "calibration_types.h"

#include "session.h"
#include "utilities.h"

namespace tavrin {

namespace {

using enum CalibrationCell;
using CalibrationOpcode::Movlw;
using CalibrationOpcode::Retlw;
constexpr CalibrationOpcode NoWord = CalibrationOpcode::None;

// Type, cell, instruction, word read, word write, band-gap bits. The "12C5" word comes with the
// program read.
constexpr CalibrationTypeRow kRows[] = {
    {"5X18", None, NoWord, false, false, false},    {"5X28", None, NoWord, false, false, false},
    {"12C5", OneTime, Movlw, false, false, false},  {"12C6", OneTime, Retlw, true, true, false},
    {"12F6", Flash, Retlw, true, true, true},       {"EPROM", None, NoWord, false, true, false},
    {"EPROM2", None, NoWord, false, true, false},   {"FLASH0", None, NoWord, false, true, false},
    {"FLASH1", None, NoWord, false, true, false},   {"FLASH2", None, NoWord, false, true, false},
    {"FLASH4", None, NoWord, false, true, false},   {"FLASH4.9", None, NoWord, false, true, false},
    {"FLASH8", None, NoWord, false, true, false},   {"18F_00", None, NoWord, false, false, false},
    {"18F_01", None, NoWord, false, false, false},  {"WRT400", None, NoWord, false, true, false},
    {"WRT400A", None, NoWord, false, false, false},
};

// A calibration word is an instruction, and only a calibration word is; a word read is a
// calibration word; a word written back is the RETLW the board's write sends; band-gap bits sit
// beside a word the erase takes too.
constexpr bool rowsHold() {
    for (const CalibrationTypeRow& row : kRows) {
        if ((row.cell == None) != (row.opcode == NoWord)) return false;
        if (row.readsWord && row.cell == None) return false;
        if (row.writesWord && row.cell != None && row.opcode != Retlw) return false;
        if (row.bandgapBits && row.cell != Flash) return false;
    }
    return true;
}
static_assert(rowsHold(), "a calibration row's word, instruction, read, write or band-gap bits "
                          "do not go together");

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

bool calibrationWordComesWithProgram(const QString& t) {
    const CalibrationTypeRow* row = calibrationTypeRowFor(t);
    return row && row->cell != None && !row->readsWord;
}

bool writesCalibrationWord(const QString& t) {
    const CalibrationTypeRow* row = calibrationTypeRowFor(t);
    return row && row->writesWord;
}

bool hasBandgapBits(const QString& t) {
    const CalibrationTypeRow* row = calibrationTypeRowFor(t);
    return row && row->bandgapBits;
}

namespace {
CalibrationOpcode opcodeOf(const QString& type) {
    const CalibrationTypeRow* row = calibrationTypeRowFor(type);
    return row ? row->opcode : NoWord;
}
} // namespace

std::uint8_t calibrationInstructionHigh(const QString& t) {
    switch (opcodeOf(t)) {
    case Movlw:
        return kMovlwHigh;
    case Retlw:
        return kRetlwHigh;
    case NoWord:
        break;
    }
    return 0;
}

namespace {
// The instruction's name as the device file's key and the record's text spell it.
QString mnemonicOf(CalibrationOpcode opcode) {
    switch (opcode) {
    case Movlw:
        return QStringLiteral("movlw");
    case Retlw:
        return QStringLiteral("retlw");
    case NoWord:
        break;
    }
    return QString();
}
} // namespace

QString calibrationKeyOf(const QString& t) {
    const QString mnemonic = mnemonicOf(opcodeOf(t));
    return mnemonic.isEmpty() ? QString() : QStringLiteral("CALIB(") + mnemonic + u')';
}

std::optional<CalibrationWord> calibrationWordOf(const DeviceRecord& device) {
    const CalibrationOpcode opcode = opcodeOf(device.ProgramType);
    if (opcode == NoWord || device.ProgramWordCount <= 0) return std::nullopt;
    return CalibrationWord{device.ProgramWordCount - 1, opcode,
                           calibrationInstructionHigh(device.ProgramType)};
}

QString calibrationInstructionText(CalibrationOpcode opcode, std::uint8_t value) {
    return mnemonicOf(opcode) + QStringLiteral(" 0x") + hex2(value);
}

} // namespace tavrin
