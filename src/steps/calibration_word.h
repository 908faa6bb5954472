// The oscillator calibration word: the instruction of the type's calibration row (a RETLW, 0x34 and
// the value, on the 14-bit parts the board reads and writes it for) in the last program word of
// the parts that carry one. It is read before an erase and written back after it.
#pragma once

#include "core/calibration_types.h"

#include <QString>

#include <cstdint>

namespace tavrin {

class BoardChannel;
struct Session;

// The word in CalibWordHigh/CalibWordLow was read from the chip in this run, from a reply that
// was whole, and is the instruction the part's calibration word must be. Only such a word may
// go back in place of the factory value: a word built from stray or lost bytes hardly ever has
// that form, and on a one-time-programmable part a wrong one cannot be undone.
bool chipCalibrationKeepable(const Session& s);

// Where the value about to be written came from.
enum class CalibrationSource {
    // Read from the chip in this run: it is written only when that read succeeded.
    Chip,
    // Typed by the person (or otherwise chosen by the caller): written as it stands.
    Typed,
};

// The types whose row says the board's single-word read serves them (readsCalibrationWord,
// core/calibration_types.h): reads the last program word into CalibWordHigh/CalibWordLow and marks
// it read (CalibWordRead). result: "OK" or "ER"; a reply with bytes too many is "ER" as well. Other
// types: only the power letter goes out and result keeps what the caller passed.
// False when the board left the read unanswered (its reply did not come whole in time): it may
// still be inside the command, and nothing more goes out to it in this run.
bool ReadCalibrationWord(BoardChannel& channel, QString& result);

// Writes RETLW (kRetlwHigh), CalibWordLow as the last program word. result: "OK", "ER", or "" for a
// type the board's single-word write does not serve (writesCalibrationWord). With
// CalibrationSource::Chip a word that is not keepable (above) is not written ("ER").
void WriteCalibrationWord(BoardChannel& channel, QString& result,
                          CalibrationSource source = CalibrationSource::Chip);

} // namespace tavrin
