// The 12- and 14-bit address map of a HEX file (byte addresses = word addresses x 2):
//   0x0000-0x3FFF program words        0x4000       ID record (words 0x2000-0x2003)
//   0x4001-0x41FF configuration area   0x4200-0x43FF data EEPROM, one byte per word
//   0x4400-0x7FFF not a 14-bit file    0x8000-0x81FF data EEPROM, the older form
//   0xFF00        the fuse record of the oldest tools
// Data above 0xFFFF (under an extended address) belong to no 14-bit memory and are reported.
#include "hex_family_load.h"

#include "buffer_fills.h"
#include "config_grids.h"
#include "id_word_bits.h"
#include "operator_ui.h"
#include "program_type.h"
#include "session.h"
#include "utilities.h"

#include <algorithm>
#include <array>

namespace tavrin {

namespace {

using hex::Placement;

const QString kPic18Hint =
    QStringLiteral("ＰＩＣ１８用のファイルをロードしようとした可能性があります。");
const QString kOutsideWhere = QStringLiteral("0xFFFFを超えるアドレス");

// 12-bit parts keep their four ID words in program memory right after the last program word;
// a record starting there is also read as the ID. Names compare exactly; the PIC12C518/519 are
// also known by their EEPROM-carrying names.
struct IdLocation {
    const char* programType;
    bool byPrefix; // compare the first 8 characters of the device name
    std::array<const char*, 4> names;
    std::uint16_t recordAddress;
};
constexpr IdLocation kIdLocations[] = {
    {"12C5", false, {"PIC12C508", "PIC12C508A", "PIC12C518", "PIC12CE518"}, 0x0400},
    {"12C5", false, {"PIC12C509", "PIC12C509A", "PIC12C519", "PIC12CE519"}, 0x0800},
    {"5X18", true, {"PIC16C54"}, 0x0400},
    {"5X18", true, {"PIC16C56"}, 0x0800},
    {"5X18", true, {"PIC16C58"}, 0x1000},
    {"5X28", true, {"PIC16C55"}, 0x0400},
    {"5X28", true, {"PIC16C57"}, 0x1000},
};

// Record address of the ID locations of the selected 12-bit part; -1 when it has none listed.
std::int32_t idLocationAddress(const QString& programType, const QString& device) {
    for (const auto& row : kIdLocations) {
        if (programType != QLatin1String(row.programType)) continue;
        const QString name = row.byPrefix ? device.left(8) : device;
        for (const char* candidate : row.names)
            if (candidate && name == QLatin1String(candidate)) return row.recordAddress;
    }
    return -1;
}

// The configuration/ID area holds words 0x2000-0x207F high byte first: the file byte at
// offset x from 0x4000 goes to index x ^ 1.
bool fitsConfigArea(int offset, int count) {
    for (int j = 0; j < count; ++j)
        if (((offset + j) ^ 1) >= int(limits::ConfigIdImageBytes)) return false;
    return true;
}

// Which records a 12/14-bit load can place, by address and length alone.
Placement judge14(std::uint32_t address, int count) {
    if (address > 0xFFFF) return Placement::OutsideAddress;
    const int a = int(address);
    if (a <= 0x4000) return Placement::Placed;
    if (a < 0x4200)
        return fitsConfigArea(a - 0x4000, count) ? Placement::Placed : Placement::Failed;
    if (a < 0x4400) return Placement::Placed;
    // Not a 12/14-bit address: a PIC18 program, most likely.
    if (a < 0x8000) return count > 0 ? Placement::Failed : Placement::Skipped;
    if (a < 0x8200 || a == 0xFF00) return Placement::Placed;
    return Placement::Skipped;
}

// The end of the configuration/ID area (0x4000 on) a part has, as a byte address: a 12-bit part
// has the four ID words there, which saves write at 0x4000 (its configuration word is at 0x1FFE);
// a 14-bit part words 0x2000-0x200F (ID words, device ID, configuration and calibration words),
// all of which saves write.
std::int64_t configAreaEnd(bool bit12) {
    return bit12 ? 0x4008 : 0x4020;
}

} // namespace

QString hex::placeIn14BitFile(std::uint32_t a) {
    const auto word = [](std::uint32_t w) {
        return QStringLiteral("0x") +
               QString::number(w, 16).toUpper().rightJustified(4, QLatin1Char('0')) +
               QStringLiteral("番地");
    };
    if (a < 0x4000) return QStringLiteral("プログラムメモリの") + word(a / 2);
    if (a >= 0x400E && a < 0x4012) return QStringLiteral("コンフィグレーションの") + word(a / 2);
    if (a < 0x4200) return word(a / 2);
    if (a < 0x4400) return QStringLiteral("EEPROMの") + word((a - 0x4200) / 2);
    if (a >= 0x8000 && a < 0x8200) return QStringLiteral("EEPROMの") + word((a - 0x8000) / 2);
    return QString();
}

namespace {

// A 12-bit part keeps its configuration word at 0xFFF, in a program word's place, and its ID
// words right after its program words (idAfterProgram, a file address; -1 for none): the ID
// view shows them, the program view ends before them.
hex::PlaceName placeIn12BitFile(std::int64_t idAfterProgram) {
    return [idAfterProgram](std::uint32_t a) {
        if (a == 0x1FFE || a == 0x1FFF) return QStringLiteral("コンフィグレーションの0x0FFF番地");
        if (idAfterProgram >= 0 && a >= idAfterProgram && a < idAfterProgram + 8)
            return QStringLiteral("IDの0x") +
                   QString::number(a / 2, 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                   QStringLiteral("番地");
        return hex::placeIn14BitFile(a);
    };
}

// What of the placed records the part does not have: program words beyond its memory (the 12-bit
// ID words after them and the configuration word at 0xFFF aside), the configuration/ID area
// beyond configAreaEnd(), EEPROM beyond its locations, and program, ID and configuration words
// with bits beyond its core.
hex::Misfit misfitOf(const DeviceRecord& device, const hex::StagedFile& file) {
    const bool bit12 = coreGroupOf(device.ProgramType) == CoreGroup::Bit12;
    const std::int64_t idAfterProgram =
        bit12 ? idLocationAddress(device.ProgramType, device.SelectedDevice) : -1;
    hex::Misfit misfit(file, bit12 ? placeIn12BitFile(idAfterProgram)
                                   : hex::PlaceName(hex::placeIn14BitFile));
    // "EPROM2" words are judged on all 16 bits: its cells hold two parity bits above the 14 of
    // the core, a blank cell reads 0xFFFF, and a read chip saved keeps what its cells hold. The
    // load sets those two bits itself from the other 14, so no bit of the file reaches them.
    const std::uint16_t bits = programWordBits(device.ProgramType);
    const std::int64_t programEnd = 2 * std::int64_t(device.ProgramWordCount);
    const std::int64_t eepromEnd = 2 * std::int64_t(device.EepromByteCount);
    const std::int64_t areaEnd = configAreaEnd(bit12);
    // The ID words, of which the load keeps what the ID rule keeps: at 0x2000 and, on a 12-bit
    // part, right after its program words.
    const std::uint16_t idBitsKept = idWordBitsKept(device.ProgramType);
    const auto idWord = [&](std::int64_t a) {
        return (a >= 0x4000 && a < 0x4008) ||
               (idAfterProgram >= 0 && a >= idAfterProgram && a < idAfterProgram + 8);
    };
    // Whether the part has the byte at file address a, and whether it is part of a word whose
    // bits the core limits.
    const auto held = [&](std::int64_t a, bool& word) {
        word = false;
        if (a < 0x4000) {
            word = true;
            // A 12-bit part keeps its four ID words right after the program words.
            return a < programEnd || (bit12 && a < programEnd + 8) ||
                   (bit12 && a >= 0x1FFE && a < 0x2000);
        }
        if (a < 0x4200) {
            // The ID words, the device ID and the two configuration words (0x2000-0x2008).
            word = a < 0x4012;
            return a < areaEnd;
        }
        if (a < 0x4400) return a - 0x4200 < eepromEnd;
        if (a >= 0x8000 && a < 0x8200) return a - 0x8000 < eepromEnd;
        return a >= 0xFF00;
    };
    file.placeAll([&](std::uint32_t address, const std::uint8_t* data, int count) {
        std::int64_t runStart = -1;
        for (int j = 0; j <= count; ++j) {
            const std::int64_t a = std::int64_t(address) + j;
            bool word = false;
            const bool in = j < count && held(a, word);
            if (j < count && !in && runStart < 0) runStart = a;
            if ((in || j == count) && runStart >= 0) {
                misfit.outside(std::uint32_t(runStart), a - runStart);
                runStart = -1;
            }
            // The high byte alone decides whether a word has bits beyond the core, and a record
            // may begin or end in the middle of a word: judge each high byte, with its low byte
            // when the same record holds it.
            if (in && word && a % 2 == 1) {
                const auto at = std::uint32_t(a / 2);
                const auto value = std::uint16_t((j > 0 ? data[j - 1] : 0) | data[j] << 8);
                idWord(a) ? misfit.idWord(at, value, bits, idBitsKept)
                          : misfit.wide(at, value, bits);
            }
        }
    });
    return misfit;
}

// The configuration word of a load ends as (word And mask) Or fixed, which must fit 16 bits.
bool configFitsSixteenBits(const DeviceRecord& device) {
    return device.ConfigFixed[1] >= 0 && device.ConfigFixed[1] <= 0xFFFF;
}

// Places the records of a 12/14-bit file. The ID/configuration image and the ID text always; the
// program and EEPROM images only when given: the judgement of the configuration words needs
// the ID and configuration words alone.
class Map14 {
  public:
    Map14(const DeviceRecord& device, PcBuffer& buffer)
        : Map14(device, buffer.ConfigIdImage, buffer.IdText, &buffer.ProgramImage,
                &buffer.EepromImage) {}
    Map14(const DeviceRecord& device, std::vector<std::uint8_t>& configId, QString& idText,
          std::vector<std::uint8_t>* program = nullptr, std::vector<std::uint8_t>* eeprom = nullptr)
        : type_(device.ProgramType), device_(device), cii_(configId), idText_(idText),
          program_(program), eeprom_(eeprom), bit12_(coreGroupOf(type_) == CoreGroup::Bit12),
          eprom2_(type_ == QLatin1String("EPROM2")), type12C5_(type_ == QLatin1String("12C5")),
          idAddress_(bit12_ ? idLocationAddress(type_, device.SelectedDevice) : -1),
          highBits_(std::uint8_t(programWordBits(type_) >> 8)) {}

    // Places a record judge14() accepted. Tools that merge contiguous data write one record
    // from the last program words on into the ID words (the 12-bit ID locations, or 0x4000): it
    // is placed piece by piece, as if it had been split where the ID words begin.
    void place(std::uint32_t address, const std::uint8_t* data, int count) {
        int a = int(address);
        for (const int boundary : {idAddress_, 0x4000}) {
            if (boundary <= a || boundary >= a + count) continue;
            const int head = boundary - a;
            placePiece(a, data, head);
            a = boundary;
            data += head;
            count -= head;
        }
        placePiece(a, data, count);
    }

    // The steps after the last line that shape the ID and configuration words.
    void finish() {
        auto& cii = cii_;
        for (int i = 0; i < 8; i += 2) {
            const std::uint16_t word =
                idWordAsLoaded(type_, std::uint16_t(cii[i] << 8 | cii[i + 1]));
            cii[i] = std::uint8_t(word >> 8);
            cii[i + 1] = std::uint8_t(word);
        }
        if (eprom2_) {
            for (int i = 0; i < 8; i += 2)
                SetWordParityBits(cii[i], cii[i + 1]);
            cii[14] |= 0xC0;
        }
        // A 12-bit configuration word keeps the bits of the core whatever mask the part gives.
        if (bit12_) cii[14] &= highBits_;
        const std::int32_t word =
            (device_.ConfigMask[1] & (cii[14] * 256 + cii[15])) | device_.ConfigFixed[1];
        cii[14] = std::uint8_t(word >> 8);
        cii[15] = std::uint8_t(word);
        if (type12C5_ && (cii[15] & 0x08) == 0) { // code protection on
            // The configuration cells are one-time programmable and the board compares the whole
            // word it reads back: the unimplemented bits, which read 1, stay set.
            const std::int32_t kept = (word & 0x17) | device_.ConfigFixed[1];
            cii[14] = std::uint8_t(kept >> 8);
            cii[15] = std::uint8_t(kept);
        }
        if (eprom2_) cii[14] |= 0xC0;
    }

  private:
    void placePiece(int a, const std::uint8_t* data, int count) {
        if (a < 0x4000)
            placeProgram(a, data, count);
        else if (a < 0x4008 && a % 2 == 0)
            placeIdRecord((a - 0x4000) / 2, data, count);
        else if (a < 0x4200)
            placeConfigArea(a - 0x4000, data, count);
        else if (a < 0x4400)
            placeEeprom(a - 0x4200, data, count);
        else if (a < 0x8200)
            placeEeprom(a - 0x8000, data, count);
        else if (a == 0xFF00)
            placeFuseRecord(data, count);
    }

    void placeProgram(int a, const std::uint8_t* data, int count) {
        if (bit12_) {
            if (a == 0x1FFE) {
                // The 12-bit configuration word at word 0xFFF; the last word of the record wins.
                // It is kept as written until finish(): a fuse record after it takes its ID
                // digits from all four digits of the word.
                for (int j = 0; j < count; ++j)
                    cii_[j % 2 ? 14 : 15] = data[j];
            }
            const int idOffset = a - idAddress_;
            if (idAddress_ >= 0 && idOffset >= 0 && idOffset < 8 && idOffset % 2 == 0)
                placeIdWords(idOffset / 2, data, count);
        }
        if (!program_) return;
        // Words are kept high byte first: the file byte at address x goes to index x ^ 1. A word
        // keeps the bits the core has, so that no other bit reaches the chip.
        auto& image = *program_;
        for (int j = 0; j < count; ++j)
            image[std::size_t((a + j) ^ 1)] = (a + j) % 2 ? data[j] & highBits_ : data[j];
        if (eprom2_ && count > 0) {
            for (int word = a / 2; word <= (a + count - 1) / 2; ++word)
                SetWordParityBits(image[std::size_t(2 * word)], image[std::size_t(2 * word + 1)]);
        }
    }

    // The ID words of a record from ID word firstWord on, as the file gives them on the bits of
    // the core; finish() keeps of them what the ID rule keeps.
    void placeIdWords(int firstWord, const std::uint8_t* data, int count) {
        auto& cii = cii_;
        for (int w = 0; firstWord + w < 4 && 2 * w < count; ++w) {
            const std::size_t at = std::size_t(2 * (firstWord + w));
            cii[at + 1] = data[2 * w];
            if (2 * w + 1 < count) cii[at] = data[2 * w + 1] & highBits_;
        }
        idText_.clear();
        for (int w = 0; w < 4; ++w)
            idText_ += NibbleToHexChar(cii[std::size_t(2 * w + 1)] & 0x0F);
    }

    // A record from ID word firstWord (0x2000 + firstWord) on.
    void placeIdRecord(int firstWord, const std::uint8_t* data, int count) {
        placeIdWords(firstWord, data, count);
        // Tools that write words 0x2000-0x2007 as one record put the configuration word here.
        const int idBytes = 2 * (4 - firstWord);
        if (count > idBytes) placeConfigArea(8, data + idBytes, count - idBytes);
    }

    // The ID words keep the bits of the core (a record that starts in the middle of a word
    // reaches them here), the configuration words no bits above 13 but the EPROM2 parity bits
    // of the first. What lies beyond the part's area is left out (a 12-bit part's configuration
    // word is not here).
    void placeConfigArea(int offset, const std::uint8_t* data, int count) {
        auto& cii = cii_;
        count = std::min(count, int(configAreaEnd(bit12_) - 0x4000) - offset);
        for (int j = 0; j < count; ++j)
            cii[std::size_t((offset + j) ^ 1)] = data[j];
        for (int i = 0; i < 8; i += 2)
            cii[std::size_t(i)] &= highBits_;
        cii[14] &= 0x3F;
        cii[16] &= 0x3F;
        if (eprom2_) cii[14] |= 0xC0;
    }

    // One EEPROM location per word: its low byte is the data, the high byte is not used.
    void placeEeprom(int offset, const std::uint8_t* data, int count) {
        if (!eeprom_) return;
        auto& image = *eeprom_;
        for (int j = 0; j < count; ++j) {
            const int at = offset + j;
            if (at % 2) continue;
            image[std::size_t(at)] = 0x3F;
            image[std::size_t(at + 1)] = data[j];
        }
    }

    // The oldest tools' record of oscillator, protection and ID bits; it replaces the whole
    // configuration/ID area.
    void placeFuseRecord(const std::uint8_t* data, int count) {
        auto& cii = cii_;
        for (int j = 0; j < count; ++j)
            cii[std::size_t(j ^ 1)] = data[j];
        std::int32_t word = 0;
        if (cii[8] <= 3) word |= cii[8];
        if (device_.SelectedDevice.startsWith(QLatin1String("PIC12C5"))) {
            if (cii[11] == 1) word += 0x004;
            if (cii[12] == 0) word += 0xFE8;
            if (cii[13] == 0) word += 0x010;
        } else {
            if (cii[10] == 0) word += 0x008;
            if (cii[11] == 1) word += 0x004;
            if (cii[12] == 0) word += 0x3FF0;
        }
        const std::uint8_t digits[4] = {std::uint8_t(cii[14] >> 4), std::uint8_t(cii[14] & 0x0F),
                                        std::uint8_t(cii[15] >> 4), std::uint8_t(cii[15] & 0x0F)};
        std::fill(cii.begin(), cii.end(), 0);
        for (int k = 0; k < 4; ++k)
            cii[std::size_t(2 * k + 1)] = 0x70 | digits[k];
        cii[14] = std::uint8_t(word >> 8);
        cii[15] = std::uint8_t(word);
    }

    const QString& type_;
    const DeviceRecord& device_;
    std::vector<std::uint8_t>& cii_;
    QString& idText_;
    std::vector<std::uint8_t>* const program_;
    std::vector<std::uint8_t>* const eeprom_;
    const bool bit12_;
    const bool eprom2_;
    const bool type12C5_;
    const std::int32_t idAddress_;
    const std::uint8_t highBits_;
};

// The file address of configuration word k: a 12-bit part keeps its word at 0xFFF.
std::uint32_t configWordAddress(const DeviceRecord& part, int k) {
    if (coreGroupOf(part.ProgramType) == CoreGroup::Bit12) return 0x1FFE;
    return std::uint32_t(0x400E + 2 * (k - 1));
}

// The settings of the configuration words that select none of the part's options, judged on the
// words as the load leaves them: the file's ID and configuration records are placed, as the load
// will place them, on an erased ID/configuration image of their own; nothing else is placed.
void judgeConfigWords(hex::Misfit& misfit, const DeviceRecord& part, const hex::StagedFile& file) {
    std::vector<std::uint8_t> erased(limits::ConfigIdImageBytes);
    EraseIdConfigImage(erased, part);
    std::vector<std::uint8_t> placed = erased;
    QString idText;
    Map14 map(part, placed, idText);
    file.placeAll([&](std::uint32_t address, const std::uint8_t* data, int count) {
        map.place(address, data, count);
    });
    map.finish();
    for (int k = 1; k <= limits::ConfigWords; ++k) {
        if (part.ConfigWordDefined[std::size_t(k)] == 0) continue;
        misfit.configWord(part, k, partConfigWord(part, k, imageConfigWord(placed, k)),
                          partConfigWord(part, k, imageConfigWord(erased, k)),
                          configWordAddress(part, k));
    }
}

// The configuration words of a load the person agreed to, with the settings its question named
// as the erased chip has them; the "EPROM2" parity bits of the image stay as they are.
void eraseNamedSettings(std::vector<std::uint8_t>& cii, const hex::Misfit& misfit) {
    for (int k = 1; k <= 2; ++k) {
        const std::size_t high = std::size_t(12 + 2 * k);
        const std::int32_t word = misfit.withNamedSettingsErased(k, imageConfigWord(cii, k));
        cii[high] = std::uint8_t((cii[high] & 0xC0) | ((word >> 8) & 0x3F));
        cii[high + 1] = std::uint8_t(word);
    }
}

QString openIdWordsCaption(const std::vector<std::uint8_t>& cii) {
    QString caption = QStringLiteral("OPEN");
    for (int k = 0; k < 4; ++k)
        caption +=
            QLatin1Char(':') + hex2(cii[std::size_t(2 * k)]) + hex2(cii[std::size_t(2 * k + 1)]);
    return caption;
}

void place14(Session& s, OperatorUi& ui, const hex::StagedFile& file, const hex::Misfit& misfit) {
    Map14 map(s.device, s.buffer);
    file.placeAll([&](std::uint32_t address, const std::uint8_t* data, int count) {
        map.place(address, data, count);
    });
    map.finish();
    auto& cii = s.buffer.ConfigIdImage;
    eraseNamedSettings(cii, misfit);

    ui.refreshViews(ViewProgram | ViewIdConfig | ViewEeprom);
    s.device.ConfigValue[1] = imageConfigWord(cii, 1);
    s.device.ConfigValue[2] = imageConfigWord(cii, 2);
    ui.refreshViews(ViewConfigGrids);
    ui.setControlText(Control::frmAbout_Label_ID_Word, openIdWordsCaption(cii));
}

} // namespace

const hex::FamilyLoad& hex::familyLoad14() {
    static const FamilyLoad load{judge14,  kPic18Hint,       kOutsideWhere, configFitsSixteenBits,
                                 misfitOf, judgeConfigWords, place14};
    return load;
}

} // namespace tavrin
