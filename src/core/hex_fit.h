// What of a HEX file the selected part cannot hold, found after the whole file is read and
// before the buffer changes: data at addresses the part does not have (beyond its program memory,
// EEPROM, ID or configuration words, another family's records among them), words with bits
// its core does not have, a 12/14-bit file's ID, configuration or EEPROM records that a PIC18
// part would read as program words, and configuration settings whose bits select none of the
// part's options (a file made for another part of the same core, which would program a setting
// the part does not offer, its code protection among them); and a file that does not end with
// its end-of-file record, which was cut short. Such a file loads only when the person says so;
// Enter keeps the buffer. Loaded anyway, it leaves out what the question named: a setting named
// takes the bits the erased chip has, so that no chip is protected by a setting the person was
// told would be skipped.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

namespace tavrin {

class OperatorUi;
struct DeviceRecord;

namespace hex {

struct StagedFile;

// The place a byte of the file fills, named as the memory views name it ("プログラムメモリの
// 0x0300番地", word addresses); empty where no memory of the family lies.
using PlaceName = std::function<QString(std::uint32_t fileAddress)>;

// The place of a byte of a 12/14-bit file (hex_import_14.cpp): program, ID and configuration
// words, EEPROM locations.
QString placeIn14BitFile(std::uint32_t fileAddress);

class Misfit {
  public:
    // The file's data the address map places nowhere, and whether the file is whole.
    Misfit(const StagedFile& file, PlaceName placeName);

    // count bytes from the file address `address` on that the part does not have.
    void outside(std::uint32_t address, std::int64_t count);
    // A word at word address `at` with bits beyond `bits`, which the load strips. Bits above the
    // core that are all set are how compilers write a smaller core's word in 16 bits (0xFF32 for
    // the configuration word 0x3F32): alone they are no reason to ask, but in a file asked about
    // for another reason (a PIC18 program, whose 0xEF16 becomes 0x2F16) they are counted too.
    void wide(std::uint32_t at, std::uint16_t word, std::uint16_t bits);
    // An ID word, of which the load keeps the bits `kept` (idWordBitsKept) and writes the rest as
    // the erased word has them: judged as wide() judges a word, and counted as stripped when the
    // bits of the core beyond those kept are neither all clear nor all set (a program word of a
    // larger part read as a 12-bit part's ID).
    void idWord(std::uint32_t at, std::uint16_t word, std::uint16_t bits, std::uint16_t kept);
    // Configuration word k of the part as the load leaves it (`loaded`, as the grid shows it) and
    // as the erased buffer holds it: every setting whose bits select none of its options is
    // named, with the word and its place (the file address `at`, named as the views name it) and
    // what the setting will be, unless the file left those bits as the erased chip has them.
    void configWord(const DeviceRecord& part, int k, std::int32_t loaded, std::int32_t erased,
                    std::uint32_t at);
    // Word k as a load the person agreed to leaves it: the settings named take the erased
    // chip's bits, the rest of the word is as loaded.
    std::int32_t withNamedSettingsErased(int k, std::int32_t word) const {
        const auto i = std::size_t(k);
        return (word & ~namedBits_[i]) | (erasedWord_[i] & namedBits_[i]);
    }
    // count bytes from the file address `address` on where a 12/14-bit file keeps its ID,
    // configuration or EEPROM data, in a file that a PIC18 part would read as program memory.
    // smallerCorePlace names such a place as a 12/14-bit part's views do.
    void smallerCore(std::uint32_t address, std::int64_t count, PlaceName smallerCorePlace);

    bool any() const { return doesNotFit() || cutShort_; }
    // Whether the question names data the part cannot hold (or bits, or settings), beside a file
    // cut short.
    bool doesNotFit() const {
        return outsideBytes_ > 0 || wideWords_ > 0 || smallerCoreBytes_ > 0 ||
               !settingLines_.isEmpty();
    }
    // One line for each kind, with how many and the first: what the question shows.
    QString text() const;
    // Whether the load, agreed to, changes a configuration setting the file gives.
    bool changesSettings() const { return !settingLines_.isEmpty(); }

  private:
    PlaceName placeName_;
    PlaceName smallerCorePlace_ = nullptr;
    std::int64_t outsideBytes_ = 0;
    std::uint32_t firstOutside_ = 0;
    // Words with bits beyond the core that are not all set: a reason to ask.
    std::int64_t wideWords_ = 0;
    // Every word whose bits the load strips, and the lowest of them.
    std::int64_t strippedWords_ = 0;
    std::uint32_t firstStrippedAt_ = 0;
    std::uint16_t firstStripped_ = 0;
    std::uint16_t bits_ = 0;
    bool strippedToId_ = false; // the first stripped word keeps only what an ID word keeps
    QStringList settingLines_;
    // Per configuration word, the bits of the settings named and the erased word they go back to.
    std::array<std::int32_t, 8> namedBits_{};
    std::array<std::int32_t, 8> erasedWord_{};

    void stripped(std::uint32_t at, std::uint16_t word, std::uint16_t kept, bool id = false);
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
