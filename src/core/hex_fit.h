// What of a HEX file the selected part cannot hold, found after the whole file is read and
// before the buffer changes: data at addresses the part does not have (beyond its program memory,
// EEPROM, ID or configuration words, another family's records among them), words with bits
// its core does not have, and a 12/14-bit file's ID, configuration or EEPROM records that a
// PIC18 part would read as program words; and a file that does not end with its end-of-file
// record, which was cut short. Such a file loads only when the person says so; Enter keeps the
// buffer.
#pragma once

#include <QString>

#include <cstdint>

namespace tavrin {

class OperatorUi;
struct DeviceRecord;

namespace hex {

struct StagedFile;

// The place a byte of the file fills, named as the memory views name it ("プログラムメモリの
// 0x0300番地", word addresses); empty where no memory of the family lies.
using PlaceName = QString (*)(std::uint32_t fileAddress);

// The place of a byte of a 12/14-bit file (hex_import_14.cpp): program, ID and configuration
// words, EEPROM locations.
QString placeIn14BitFile(std::uint32_t fileAddress);

class Misfit {
  public:
    // The file's data the address map places nowhere, and whether the file is whole.
    Misfit(const StagedFile& file, PlaceName placeName);

    // count bytes from the file address `address` on that the part does not have.
    void outside(std::uint32_t address, std::int64_t count);
    // A word at word address `at` with bits beyond `bits`. Bits above the core that are all set
    // are how compilers write a smaller core's word in 16 bits (0xFF32 for the configuration word
    // 0x3F32): the word is the core's bits, and nothing is lost.
    void wide(std::uint32_t at, std::uint16_t word, std::uint16_t bits);
    // count bytes from the file address `address` on where a 12/14-bit file keeps its ID,
    // configuration or EEPROM data, in a file that a PIC18 part would read as program memory.
    // smallerCorePlace names such a place as a 12/14-bit part's views do.
    void smallerCore(std::uint32_t address, std::int64_t count, PlaceName smallerCorePlace);

    bool any() const {
        return outsideBytes_ > 0 || wideWords_ > 0 || smallerCoreBytes_ > 0 || cutShort_;
    }
    // Whether the question names data the part cannot hold (or bits), beside a file cut short.
    bool doesNotFit() const { return outsideBytes_ > 0 || wideWords_ > 0 || smallerCoreBytes_ > 0; }
    // One line for each kind, with how many and the first: what the question shows.
    QString text() const;

  private:
    PlaceName placeName_;
    PlaceName smallerCorePlace_ = nullptr;
    std::int64_t outsideBytes_ = 0;
    std::uint32_t firstOutside_ = 0;
    std::int64_t wideWords_ = 0;
    std::uint32_t firstWideAt_ = 0;
    std::uint16_t firstWide_ = 0;
    std::uint16_t bits_ = 0;
    std::int64_t smallerCoreBytes_ = 0;
    std::uint32_t firstSmallerCore_ = 0;
    bool cutShort_ = false;
    std::int64_t lastRecordLine_ = 0;
    // The lines that are not records (comments aside): named in the question, which is then the
    // one notice of what the load passes over.
    std::int64_t damagedLines_ = 0;
    QString damagedLineList_;
};

// True when the file fits the part, or the person chose to load it anyway. device is the part the
// file is for: the selected one, or the one a load that changes the part brings.
bool loadsDespiteMisfit(OperatorUi& ui, const DeviceRecord& device, const Misfit& misfit);

// The end of a load the person declined: its status line and "NG"; nothing else changes.
void declineMisfit(OperatorUi& ui, QString& loadResult);

} // namespace hex
} // namespace tavrin
