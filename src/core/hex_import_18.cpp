// The PIC18 address map of a HEX file, by 64 KiB page (the extended linear address):
//   pages 0x00-0x1F program memory   page 0x20 ID locations   page 0x30 configuration bytes
//   page 0xF0 data EEPROM            any other page holds no memory: skipped and reported
#include "hex_family_load.h"

#include "operator_ui.h"
#include "session.h"
#include "utilities.h"

#include <algorithm>
#include <iterator>

namespace tavrin {

namespace {

using hex::Placement;

const QString kFamilyHint = QStringLiteral(
    "ＰＩＣ１６ＸＸＸとＰＩＣ１８ＸＸＸではファイルの互換性がありませんので注意してください。");
const QString kOutsideWhere = QStringLiteral("ＰＩＣ１８のメモリにないアドレス");

// Which records a PIC18 load can place, by address and length alone.
Placement judge18(std::uint32_t address, int count) {
    const std::uint32_t page = address >> 16;
    const std::uint32_t last = (address & 0xFFFF) + std::uint32_t(count) - 1;
    if (page < 0x20)
        return address + std::uint32_t(count) <= limits::ProgramImageBytes ? Placement::Placed
                                                                           : Placement::Failed;
    std::uint32_t lastIndex;
    switch (page) {
    case 0x20:
        lastIndex = limits::Id18Bytes - 1;
        break;
    case 0x30:
        lastIndex = limits::Config18Entries - 1;
        break;
    case 0xF0:
        lastIndex = limits::EepromImageBytes - 1;
        break;
    default:
        return Placement::OutsideAddress;
    }
    return count == 0 || last <= lastIndex ? Placement::Placed : Placement::Failed;
}

constexpr std::uint32_t kEepromPage = 0xF0u << 16;

// Where a 12/14-bit file keeps its ID and configuration words (0x2000-0x200F) and its data
// EEPROM, as byte addresses: in a PIC18 map both lie in program memory.
constexpr std::uint32_t kSmallerCoreAreas[][2] = {{0x4000, 0x4020}, {0x4200, 0x4400}};

bool inSmallerCoreArea(std::uint32_t a) {
    return std::any_of(std::begin(kSmallerCoreAreas), std::end(kSmallerCoreAreas),
                       [a](const auto& area) { return a >= area[0] && a < area[1]; });
}

// A file made for a 12/14-bit part: its data fit such a part's map, every byte at 0x4000 or above
// lying where those parts keep their ID, configuration and EEPROM words. A PIC18 program that
// runs through 0x4000 without configuration records (one built to sit under a boot loader) is a
// PIC18 file. (A PIC18 file written by its tools has its configuration bytes at page 0x30.)
bool madeForSmallerCore(const hex::StagedFile& file) {
    if (file.unplacedBytes > 0) return false;
    return std::all_of(file.records.begin(), file.records.end(), [](const hex::StagedRecord& r) {
        for (std::uint32_t a = std::max<std::uint32_t>(r.address, 0x4000); a < r.address + r.count;
             ++a)
            if (!inSmallerCoreArea(a)) return false;
        return true;
    });
}

// A byte of a PIC18 file named as the views name it: program memory by word address as the
// program view shows it, the data EEPROM by location, the configuration bytes by address as the
// grids' words; the ID page is not in a memory view, and other pages hold no memory.
QString placeIn18File(std::uint32_t a) {
    const auto number = [](std::uint32_t v) {
        return QStringLiteral("0x") +
               QString::number(v, 16).toUpper().rightJustified(4, QLatin1Char('0')) +
               QStringLiteral("番地");
    };
    const std::uint32_t page = a >> 16;
    if (page < 0x20) return QStringLiteral("プログラムメモリの") + number(a / 2);
    if (page == 0xF0) return QStringLiteral("EEPROMの") + number(a - kEepromPage);
    if (page == 0x30) return QStringLiteral("コンフィグレーションの") + number(a);
    return QString();
}

// What of the placed records the part does not have: program bytes beyond its memory, EEPROM
// bytes beyond its EEPROM. Records of pages that hold no memory are the staged file's own. In a
// file of the first page alone, the ID, configuration and EEPROM records of a 12/14-bit file.
hex::Misfit misfitOf(const DeviceRecord& device, const hex::StagedFile& file) {
    hex::Misfit misfit(file, placeIn18File);
    const std::uint32_t programEnd = 2 * std::uint32_t(std::max(device.ProgramWordCount, 0));
    const std::uint32_t eepromEnd = std::uint32_t(std::max(device.EepromByteCount, 0));
    const bool smallerCoreFile = madeForSmallerCore(file);
    // The ID and configuration pages judge18() placed are whole.
    const auto held = [&](std::uint32_t a) {
        const std::uint32_t page = a >> 16;
        if (page < 0x20) return a < programEnd;
        if (page == 0xF0) return a - kEepromPage < eepromEnd;
        return true;
    };
    file.placeAll([&](std::uint32_t address, const std::uint8_t*, int count) {
        for (std::uint32_t a = address; a < address + std::uint32_t(count); ++a) {
            if (smallerCoreFile && inSmallerCoreArea(a))
                misfit.smallerCore(a, 1, hex::placeIn14BitFile);
            else if (!held(a))
                misfit.outside(a, 1);
        }
    });
    return misfit;
}

// Places a record judge18() accepted. Program words are kept high byte first (the byte at
// address x goes to index x ^ 1); the ID, configuration and EEPROM areas in address order.
void place18(PcBuffer& b, std::uint32_t address, const std::uint8_t* data, int count) {
    const std::uint32_t page = address >> 16;
    const std::uint32_t offset = address & 0xFFFF;
    if (page < 0x20) {
        for (int j = 0; j < count; ++j)
            b.ProgramImage[(address + std::uint32_t(j)) ^ 1] = data[j];
    } else if (page == 0x20) {
        std::copy_n(data, count, b.Id18Image.begin() + offset);
    } else if (page == 0x30) {
        std::copy_n(data, count, b.Config18Bytes.begin() + offset);
    } else {
        std::copy_n(data, count, b.EepromImage.begin() + offset);
    }
}

// Configuration word k (1..7) of the configuration bytes, low byte first.
std::int32_t config18Word(const std::array<std::int32_t, limits::Config18Entries>& bytes, int k) {
    return bytes[std::size_t(2 * k - 1)] * 256 + bytes[std::size_t(2 * k - 2)];
}

// The settings of the configuration words that select none of the part's options, judged on the
// words as the load leaves them: the file's configuration bytes over the erased ones.
void judgeConfigWords(hex::Misfit& misfit, const DeviceRecord& part, const hex::StagedFile& file) {
    std::array<std::int32_t, limits::Config18Entries> erased;
    erased.fill(0xFF);
    auto placed = erased;
    file.placeAll([&](std::uint32_t address, const std::uint8_t* data, int count) {
        if (address >> 16 == 0x30) std::copy_n(data, count, placed.begin() + (address & 0xFFFF));
    });
    for (int k = 1; k <= limits::ConfigWords; ++k) {
        if (part.ConfigWordDefined[std::size_t(k)] == 0) continue;
        misfit.configWord(part, k, partConfigWord(part, k, config18Word(placed, k)),
                          partConfigWord(part, k, config18Word(erased, k)),
                          0x300000u + 2u * std::uint32_t(k - 1));
    }
}

void place18File(Session& s, OperatorUi& ui, const hex::StagedFile& file,
                 const hex::Misfit& misfit) {
    // The erased state first, so that a file without configuration records does not keep the
    // configuration of the previous file or chip read.
    auto& bytes = s.buffer.Config18Bytes;
    bytes.fill(0xFF);
    // A 12/14-bit file loaded anyway leaves out its ID, configuration and EEPROM words, as the
    // question said: read as PIC18 program bytes they would be code no one wrote.
    const bool smallerCoreFile = madeForSmallerCore(file);
    file.placeAll([&](std::uint32_t address, const std::uint8_t* data, int count) {
        if (!smallerCoreFile) return place18(s.buffer, address, data, count);
        for (int j = 0; j < count; ++j) {
            const std::uint32_t a = address + std::uint32_t(j);
            if (!inSmallerCoreArea(a)) place18(s.buffer, a, data + j, 1);
        }
    });
    // The settings the question named, as the erased chip has them.
    for (int k = 1; k <= limits::ConfigWords; ++k) {
        const std::int32_t word = misfit.withNamedSettingsErased(k, config18Word(bytes, k));
        bytes[std::size_t(2 * k - 2)] = word & 0xFF;
        bytes[std::size_t(2 * k - 1)] = (word >> 8) & 0xFF;
    }

    ui.refreshViews(ViewProgram | ViewEeprom);
    auto& d = s.device;
    // The bits a part keeps set (in a word whose settings name the others) stay set, whatever the
    // file says: written clear, they would fail the verify of every Program.
    for (int k = 1; k <= limits::ConfigArrayEntries - 2; ++k)
        d.ConfigValue[std::size_t(k)] =
            k <= limits::ConfigWords && !d.ConfigSettings[std::size_t(k)].empty()
                ? pic18PartConfigWord(d, k, config18Word(bytes, k))
                : partConfigWord(d, k, config18Word(bytes, k));
    ui.refreshViews(ViewConfigGrids);
    QString id;
    for (int i = 0; i < 8; ++i)
        id += NibbleToHexChar(s.buffer.Id18Image[std::size_t(i)] & 0x0F);
    ui.setControlText(Control::Text_ID, id);
}

} // namespace

const hex::FamilyLoad& hex::familyLoad18() {
    static const FamilyLoad load{judge18,  kFamilyHint,      kOutsideWhere, nullptr,
                                 misfitOf, judgeConfigWords, place18File};
    return load;
}

} // namespace tavrin
