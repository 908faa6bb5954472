// What each programming type of the device file keeps of the chip's factory calibration, one row
// per type (checked against every type and every part of the shipped device file by
// StepTypeTables): whether its last program word is the oscillator calibration, in what kind of
// cell and as which instruction, whether the board's single-word read and write serve it, and
// whether bits 13:12 of its configuration word are the band-gap calibration. A type without a row
// has none of these. Nothing else decides these by a type's name.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrin {

struct DeviceRecord;

// The high bytes of the instructions whose literal is the calibration value: MOVLW, the 12-bit
// core's calibration word, and RETLW, the 14-bit core's, which the board's single-word write
// always sends.
inline constexpr std::uint8_t kMovlwHigh = 0x0C;
inline constexpr std::uint8_t kRetlwHigh = 0x34;

// The instruction the calibration word is, as the device file names it for the type's parts
// (CALIB(movlw), CALIB(retlw)).
enum class CalibrationOpcode { None, Movlw, Retlw };

// Where the calibration word lies.
enum class CalibrationCell {
    None,    // the last program word is the person's like every other
    OneTime, // a one-time cell: a programmed bit never returns to 1, and no erase takes it
    Flash,   // flash the chip erase clears: the chip's own, put back after every erase
};

struct CalibrationTypeRow {
    const char* type;
    CalibrationCell cell;
    CalibrationOpcode opcode; // None exactly when the cell is None
    bool readsWord;           // the board's single-word read ("b r") fetches the last program word
    bool writesWord;          // the board's single-word write ("b w") serves the type
    bool bandgapBits; // bits 13:12 of configuration word 1 are the chip's band-gap calibration
};

// nullptr for a type with no row.
const CalibrationTypeRow* calibrationTypeRowFor(const QString& programType);

// The last program word is the oscillator calibration (either cell).
bool isCalibratedType(const QString& programType);
// In a one-time cell: a typed value is weighed against what the cell can still become.
bool isOneTimeCalibratedType(const QString& programType);
// In flash the chip erase clears: never compared by a verify, kept across an erase.
bool isFlashCalibratedType(const QString& programType);
bool readsCalibrationWord(const QString& programType);
// A calibrated type whose word the board's single-word read does not fetch: the word comes only
// with the program memory (the blank check's summaries, the program read).
bool calibrationWordComesWithProgram(const QString& programType);
bool writesCalibrationWord(const QString& programType);
bool hasBandgapBits(const QString& programType);

// The high byte of the calibration word of the type's parts (kMovlwHigh, kRetlwHigh); 0 for a type
// without one.
std::uint8_t calibrationInstructionHigh(const QString& programType);
// The device file's key that holds the calibration value of the type's parts ("CALIB(movlw)",
// "CALIB(retlw)"); empty for a type without a calibration word.
QString calibrationKeyOf(const QString& programType);

// The calibration word of a part: where it lies and which instruction carries the value.
struct CalibrationWord {
    std::int32_t address;         // program word address: the last program word
    CalibrationOpcode opcode;     // Movlw or Retlw
    std::uint8_t instructionHigh; // kMovlwHigh, kRetlwHigh
};

// The one question every place asks of a part: does it have a calibration word, where, with which
// instruction. Its type's row answers; the device file's CALIB key only gives the value, and a
// block of a calibrated type without the row's key is refused when the part is chosen
// (device_required_keys). Nothing for a type without the word or a part without program memory.
std::optional<CalibrationWord> calibrationWordOf(const DeviceRecord& device);

// The instruction with its value as the device record keeps it: "movlw 0x5A", "retlw 0x5A".
QString calibrationInstructionText(CalibrationOpcode opcode, std::uint8_t value);

} // namespace tavrin
