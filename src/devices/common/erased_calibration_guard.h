// The factory calibration of a part with band-gap bits (the RETLW word at the last program
// address and the band-gap bits 13:12 of the configuration word) exists only on the chip, and the
// chip erase takes it away. From the moment the erase goes out until the operation has put the
// values back in its own course, this guard owes them to the chip, and its owner settles it on
// every way out: a program run through its line (ProgramRunLine::settleFirst), the extended
// window's erase right after the erase. Settling writes them back while the board is still there
// and gives the owner the words to say so. A board that went away cannot take them: the loss the
// person is told of (status line, box) and the run's record name the values and where to type
// them at the next run, since they are then known nowhere else.
//
// The guard itself never talks to the board on its way out: a destructor reached by unwinding
// would send commands into whatever exchange the exception broke off, and say so after it.
#pragma once

#include "steps/calibration_word.h"

#include <QString>

#include <array>
#include <cstdint>

namespace tavrin {

struct ModuleContext;

// What goes back after the erase.
struct SavedCalibration {
    std::uint8_t value = 0;   // the calibration value (low byte of the RETLW)
    std::uint8_t bandgap = 0; // bits 13:12 of the configuration word
    // False when the chip had no calibration word to keep (it was erased already): only the
    // band-gap bits go back.
    bool keepsWord = true;
};

class ErasedCalibrationGuard {
  public:
    // source: where the values came from (the chip's own, read in this run, or typed).
    ErasedCalibrationGuard(ModuleContext& ctx, CalibrationSource source);
    // Sends nothing: what is still owed was its owner's to settle. The board's loss note is the
    // guard's only while it lives.
    ~ErasedCalibrationGuard();
    ErasedCalibrationGuard(const ErasedCalibrationGuard&) = delete;
    ErasedCalibrationGuard& operator=(const ErasedCalibrationGuard&) = delete;

    // Right before the erase goes out: from here on the values are owed. The configuration area
    // as ConfigAreaReply holds it now (words 0x2004-0x2006) is what goes back with them.
    void arm(const SavedCalibration& saved);
    // The operation's own writes put the word, or the band-gap bits, on the chip: a board lost
    // from here on names only what is still owed, and nothing once nothing is.
    void wordWritten();
    void bandgapWritten();
    bool owed() const { return wordOwed_ || bandgapOwed_; }

    // Writes back what is still owed, each value on its own (a failed word still lets the
    // band-gap bits go back), with the ID words and the rest of the configuration word erased;
    // a value counts as written back once it reads back from the chip.
    // Returns what the person is to be told: that the values were written back, or, when some
    // could not be (the board failed the write or went away), those values and where to type
    // the values at the next run; empty when nothing was owed. Owes nothing afterwards.
    QString settle();
    // True when the last settle() could not put the values back.
    bool lost() const { return lost_; }

  private:
    bool writeBackWord();
    bool writeBackBandgap();
    // The values named: the word (when one is kept) and the band-gap bits, as asked.
    QString valuesText(bool word, bool bandgap) const;
    QString lostNote(bool word, bool bandgap) const;
    // What the board's loss tells from now: the values still owed, or nothing.
    void updateLossNote();

    ModuleContext& ctx_;
    CalibrationSource source_;
    SavedCalibration saved_;
    std::array<std::uint8_t, 17> area_{};
    bool wordOwed_ = false;
    bool bandgapOwed_ = false;
    bool lost_ = false;
};

} // namespace tavrin
