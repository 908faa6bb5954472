// What of a HEX file the selected part cannot hold, found after the whole file is read and
// before the buffer changes: data at addresses the part does not have (beyond its program memory,
// EEPROM, ID or configuration words, another family's records among them), words with bits
// its core does not have, and a 12/14-bit file's ID, configuration or EEPROM records that a
// PIC18 part would read as program words. Such a file loads only when the person says so; Enter
// keeps the buffer.
#pragma once

#include <QString>

#include <cstdint>

namespace tavrin {

class OperatorUi;
struct DeviceRecord;

namespace hex {

struct StagedFile;

class Misfit {
  public:
    // The file's data the address map places nowhere.
    explicit Misfit(const StagedFile& file);

    // count bytes from the file address `address` on that the part does not have.
    void outside(std::uint32_t address, std::int64_t count);
    // A word at word address `at` with bits beyond `bits`.
    void wide(std::uint32_t at, std::uint16_t word, std::uint16_t bits);
    // count bytes from the file address `address` on where a 12/14-bit file keeps its ID,
    // configuration or EEPROM data, in a file that a PIC18 part would read as program memory.
    void smallerCore(std::uint32_t address, std::int64_t count);

    bool any() const { return outsideBytes_ > 0 || wideWords_ > 0 || smallerCoreBytes_ > 0; }
    // One line for each kind, with how many and the first: what the question shows.
    QString text() const;

  private:
    std::int64_t outsideBytes_ = 0;
    std::uint32_t firstOutside_ = 0;
    std::int64_t wideWords_ = 0;
    std::uint32_t firstWideAt_ = 0;
    std::uint16_t firstWide_ = 0;
    std::uint16_t bits_ = 0;
    std::int64_t smallerCoreBytes_ = 0;
    std::uint32_t firstSmallerCore_ = 0;
};

// True when the file fits the part, or the person chose to load it anyway.
bool loadsDespiteMisfit(OperatorUi& ui, const DeviceRecord& device, const Misfit& misfit);

// The end of a load the person declined: its status line and "NG"; nothing else changes.
void declineMisfit(OperatorUi& ui, QString& loadResult);

} // namespace hex
} // namespace tavrin
