// The PIC12C5XXX module: the one-time-programmable 12-bit parts (PIC12C508/508A/509/509A/518/
// 519), whose last program word holds the factory oscillator calibration as MOVLW (0x0Cxx).
// Every transfer of their memory is the 12-bit stream: configuration word, program words (the
// last one the calibration word), four ID words. Nothing erases them: the blank check and the
// overwrite question always run before programming.
#pragma once

#include "devices/common/module_context.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrin {
struct DeviceRecord;
}

namespace tavrin::pic12 {

// These parts are always entered with "N", whatever power mode the device file names: for the
// length of an operation the steps it shares with other parts see "VDD".
class PowerLetterN {
  public:
    explicit PowerLetterN(DeviceRecord& device);
    ~PowerLetterN();
    PowerLetterN(const PowerLetterN&) = delete;
    PowerLetterN& operator=(const PowerLetterN&) = delete;

  private:
    DeviceRecord& device_;
    QString saved_;
};

class Pic12C5xxx {
  public:
    explicit Pic12C5xxx(ModuleContext& ctx);

    // Operations of the main window; each ends the operation itself.
    void BlankCheckDevice();
    void ReadDevice();
    void ProgramDevice();
    void VerifyDevice();

    // The board exchange of the blank check: program memory by the board's three scans (the
    // calibration word read on the way when the rest is blank), then the configuration word.
    // programResult/configResult: "OK" blank, "NG" written, "ER" the reply did not come whole;
    // cpFlag "CP" or "--" (left as it was when the configuration reply failed).
    void ReadForBlankCheck(QString& programResult, QString& configResult, QString& cpFlag);

    // True when the last blank check found the rest of program memory blank but the scan that
    // reads the calibration word did not come whole: the word is not known.
    bool calibrationScanFailed() const { return calibrationScanFailed_; }

    // The calibration word of a written chip, from a read of the whole stream; the PC buffer is
    // not touched. Marks the word read when the reply came whole (chipCalibrationKeepable then
    // tells whether it is a MOVLW that may be kept).
    void readCalibrationOfWrittenChip();

  private:
    // What a scan's reply must be before its word counts.
    enum class ScanCheck {
        Arrived, // three bytes came
        EndCode, // and the end code is in its place
        Whole,   // and nothing came with them or behind them (a word that is written back)
    };
    void status(const QString& text);
    // The word, or nothing with the failure's text tail in *failure.
    std::optional<std::uint16_t> scan(std::int32_t count, ScanCheck check, QString* failure);
    void scanProgramMemory(QString& programResult);
    std::optional<std::uint16_t> calibrationRead() const;
    // What the Blank found, on the status line and, for a written chip, in a box; true when the
    // chip was found blank.
    bool tellBlankVerdict(const QString& program, const QString& config, const QString& cpFlag);

    ModuleContext& ctx_;
    bool calibrationScanFailed_ = false;
};

} // namespace tavrin::pic12
