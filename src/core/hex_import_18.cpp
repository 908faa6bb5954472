// The PIC18 address map of a HEX file, by 64 KiB page (the extended linear address):
//   pages 0x00-0x1F program memory   page 0x20 ID locations   page 0x30 configuration bytes
//   page 0xF0 data EEPROM            any other page holds no memory: skipped and reported
#include "hex_import.h"

#include "hex_fit.h"
#include "hex_scan.h"
#include "operator_ui.h"
#include "session.h"
#include "utilities.h"

#include <algorithm>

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

// What of the placed records the part does not have: program bytes beyond its memory, EEPROM
// bytes beyond its EEPROM. Records of pages that hold no memory are the staged file's own.
hex::Misfit misfitOf(const DeviceRecord& device, const hex::StagedFile& file) {
    hex::Misfit misfit(file);
    const std::uint32_t programEnd = 2 * std::uint32_t(std::max(device.ProgramWordCount, 0));
    const std::uint32_t eepromEnd = std::uint32_t(std::max(device.EepromByteCount, 0));
    file.placeAll([&](std::uint32_t address, const std::uint8_t*, int count) {
        const std::uint32_t page = address >> 16;
        const std::uint32_t end = address + std::uint32_t(count);
        if (page < 0x20 && end > programEnd) {
            const std::uint32_t first = std::max(address, programEnd);
            misfit.outside(first, end - first);
        } else if (page == 0xF0 && end - kEepromPage > eepromEnd) {
            const std::uint32_t first = std::max(address, kEepromPage + eepromEnd);
            misfit.outside(first, end - first);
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

void loadText18(Session& s, OperatorUi& ui, const QByteArray& text, hex::LoadProgress& progress,
                const BeforeLoading& beforeLoading) {
    const hex::StagedFile file = hex::stageRecords(text, judge18, &progress);
    // Nothing changes before the whole file has been read and judged.
    if (file.failed) {
        hex::failLoad(s, ui, kFamilyHint);
        return;
    }
    if (file.records.empty()) {
        hex::failNothingLoaded(s, ui, file, kOutsideWhere);
        return;
    }
    if (!hex::loadsDespiteMisfit(ui, s.device, misfitOf(s.device, file))) {
        hex::declineMisfit(ui, s.run.HexLoadResult);
        return;
    }
    hex::resetIdText(s);
    if (beforeLoading) beforeLoading();
    // The erased state first, so that a file without configuration records does not keep the
    // configuration of the previous file or chip read.
    s.buffer.Config18Bytes.fill(0xFF);
    file.placeAll([&](std::uint32_t address, const std::uint8_t* data, int count) {
        place18(s.buffer, address, data, count);
    });

    ui.refreshViews(ViewProgram | ViewEeprom);
    auto& d = s.device;
    const auto& bytes = s.buffer.Config18Bytes;
    for (int k = 1; k <= limits::ConfigArrayEntries - 2; ++k) {
        const std::int32_t word =
            bytes[std::size_t(2 * k - 1)] * 256 + bytes[std::size_t(2 * k - 2)];
        d.ConfigValue[std::size_t(k)] =
            (d.ConfigMask[std::size_t(k)] & word) | d.ConfigFixed[std::size_t(k)];
    }
    ui.refreshViews(ViewConfigGrids);
    QString id;
    for (int i = 0; i < 8; ++i)
        id += NibbleToHexChar(s.buffer.Id18Image[std::size_t(i)] & 0x0F);
    ui.setControlText(Control::Text_ID, id);
    hex::showLoadedStatus(s, ui, file, kOutsideWhere);
    s.run.HexLoadResult = result::OK;
}

} // namespace

void LoadHexText18(Session& s, OperatorUi& ui, const QByteArray& text) {
    hex::beginLoad(s, ui);
    hex::LoadProgress progress(ui);
    loadText18(s, ui, text, progress, {});
}

void LoadHexFile18(Session& s, OperatorUi& ui, const QString& path,
                   const BeforeLoading& beforeLoading) {
    QByteArray text;
    hex::LoadProgress progress(ui);
    if (hex::beginFileLoad(s, ui, path, kFamilyHint, text, progress))
        loadText18(s, ui, text, progress, beforeLoading);
}

} // namespace tavrin
