// The oscillator calibration word and, on the parts with band-gap bits, those bits that the
// program sequence puts into the images before writing: the chip's own values saved before the
// erase, or the values the person typed.
#pragma once

#include "core/calibration_types.h"
#include "steps/memory_verify.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrin {

struct Session;
class OperatorUi;
struct OperationSettings;

struct TypedCalibration {
    std::uint8_t value = 0;   // Text_Calib_Data
    std::uint8_t bandgap = 0; // Text_BG (the types with band-gap bits only)
};

// The typed values, or the reason they cannot be used (one or two hex digits; 0 to 3).
struct CalibrationCheck {
    std::optional<TypedCalibration> typed;
    QString problem;
};
CalibrationCheck checkTypedCalibration(const QString& programType, const QString& valueText,
                                       const QString& bandgapText);

// Where the person types the values that a run cannot take from the chip: the main window's check
// box to clear and the fields to fill, with the values when they are known (the band-gap field as
// well where the type has the bits).
QString calibrationTypingGuidance(const QString& programType);
QString calibrationTypingOf(std::optional<std::uint8_t> value, std::optional<std::uint8_t> bandgap);

// What an operation that keeps the chip's calibration says when it has no word read cleanly from
// this chip (or none it may keep): it stops before anything is written or erased. The reason is
// named when the chip is code-protected (it hides the word), and the text says where the value
// can be typed instead.
enum class StoppedOperation { Program, Erase };
QString chipCalibrationRefusal(const QString& programType, bool codeProtected,
                               StoppedOperation stopped = StoppedOperation::Program);

// A part whose calibration word is in a one-time cell, which only clears bits: the
// refusal when the typed word is one the cell cannot become from the word the chip holds, naming
// that word, or when the chip's word is not known (not read cleanly in this run, or hidden by
// code protection, which is named); empty when the cell can become it. Other types: empty.
QString oneTimeCalibrationRefusal(const Session& s, const TypedCalibration& typed,
                                  bool codeProtected);

// The word for the label: four hex digits, or "----" when it is not known.
QString calibrationWordText(std::optional<std::uint16_t> word);

// OSCCAL information (Lbl_Calib_ReadWrite_Data) for the calibration word a run read from the
// chip: "R:", the word as calibrationWordText gives it, and ","; a program run adds the word it
// wrote back after it.
QString calibrationReadLabel(std::optional<std::uint16_t> word);

// Where the calibration word lies and what it holds, as a blank check of a type whose word comes
// with the program memory tells it; the person copies the value from here. "----" for a word not
// read in this run.
QString calibrationPlaceText(const Session& s, std::optional<std::uint16_t> word);

// What a Read of a part with a calibration word leaves in OSCCAL information and the OSCCAL field
// (Text_Calib_Data): the word this Read found with the program memory (on a protected chip, what
// the chip shows in its place) and its value; "--" in both while it has found none, so that an
// earlier chip's word is never shown as this one's. A typed value (keepChip false) stays in the
// field until a word is found: it is what the next Program writes, not a chip's word. Parts
// without a calibration word: nothing changes.
void showCalibrationRead(OperatorUi& ui, const Session& s, bool keepChip,
                         std::optional<std::uint16_t> found);
// The same after a program-memory read whose result is `programResult`: the word it brought
// (CalibWordHigh/Low) when it came whole, none otherwise.
void showCalibrationOfProgramRead(OperatorUi& ui, const Session& s, bool keepChip,
                                  const QString& programResult);

// The band-gap bits a run with typed values writes. They are factory calibration as much as the
// word: the person's own when typed; otherwise the chip's when they were read cleanly in this
// run (the field then holds a default or an earlier chip's bits, which nobody chose for this
// chip); the field's only when the chip's are not known.
std::uint8_t bandgapForTypedRun(const TypedCalibration& typed, bool bandgapTyped,
                                std::optional<std::uint8_t> chipBandgap);

// Puts the calibration word into the last program word and, where the type has them, the
// band-gap bits into configuration word 1. With keepChip the saved chip values are used and shown
// in the fields; otherwise `typed`. Returns the word written into the image.
std::uint16_t placeCalibration(Session& s, OperatorUi& ui, bool keepChip,
                               const TypedCalibration& typed);

// What a verify of its own expects at the calibration address: the word a program run with these
// settings writes there (the typed value), or nothing when the chip keeps its own word or the
// typed value is one no program run would write.
ExpectedCalibration calibrationAProgramRunWrites(const QString& programType,
                                                 const OperationSettings& settings);

// The calibration word as the program verify read it back; nothing when the read-back is not
// complete.
std::optional<std::uint16_t> calibrationWordReadBack(const Session& s);

} // namespace tavrin
