// Every part of the shipped device file in the emulated socket, whether a device module or the
// generic sequence of its type serves it: the emulator has a chip for it that agrees with the
// file, a chip straight from the socket takes a program that uses every bit of its cells, a Read
// gives the chip back, and a Verify passes on the chip as the buffer holds it and fails on a word
// that differs. The emulator keeps its own part facts, so a part the program cannot really write
// shows here; no part of the file is left out.
#include "operation_bench.h"

#include "core/device_file.h"
#include "core/eeprom_layout.h"
#include "core/program_type.h"
#include "core/utilities.h"
#include "devices/common/calibration_entry.h"
#include "emulator/part_catalogue.h"
#include "mainwindow/logic/buffer_commands.h"
#include "steps/socket_check.h"
#include "support/row_name.h"
#include "support/shipped_parts.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The types the generic sequence serves; the others are written by device modules alone.
const char* const kGenericTypes[] = {"5X18",   "5X28",     "12C5",   "12C6",   "12F6",
                                     "EPROM",  "EPROM2",   "FLASH0", "FLASH1", "FLASH2",
                                     "FLASH4", "FLASH4.9", "FLASH8", "WRT400", "18F_00"};

bool isGenericType(const QString& type) {
    for (const char* generic : kGenericTypes)
        if (type == QLatin1String(generic)) return true;
    return false;
}

struct PartCase {
    QString part;
    QString type;
};

// Every part of the device file, in its order, with the type the file gives it.
std::vector<PartCase> partsOfTheDeviceFile() {
    std::vector<PartCase> parts;
    for (const LoadedPart& p : shippedParts().parts)
        parts.push_back({p.name, p.device.ProgramType});
    return parts;
}

const std::vector<PartCase>& everyPart() {
    static const std::vector<PartCase> parts = partsOfTheDeviceFile();
    return parts;
}

// The parts of the generic types whose cells are erased: a one-time part is never erased.
std::vector<PartCase> genericFlashParts() {
    std::vector<PartCase> parts;
    for (const PartCase& p : everyPart())
        if (isGenericType(p.type) && !isOtpOrEpromType(p.type)) parts.push_back(p);
    return parts;
}

// Rows print by name in test output.
void PrintTo(const PartCase& row, std::ostream* out) {
    *out << rowName({row.part.toStdString()});
}

TEST(EveryPart, TheDeviceFileListsEveryGenericType) {
    QSet<QString> types;
    for (const PartCase& p : everyPart())
        types.insert(p.type);
    for (const char* type : kGenericTypes)
        EXPECT_TRUE(types.contains(QLatin1String(type))) << type;
}

// The configuration word k (1, 2) the emulator's chip implements, in the device file's terms:
// the bits a setting or the calibration may change; PIC18 words as CONFIGkL + 256 x CONFIGkH,
// with the bits that read 1 on an erased chip.
std::int32_t emulatorConfigMask(const emu::PartFacts& facts, int k) {
    if (facts.core != emu::Core::Pic18) return facts.configBits[std::size_t(k - 1)];
    const auto byte = [&](std::size_t i) {
        return facts.config18Bits[i] | facts.config18ReadsOne[i];
    };
    const auto low = std::size_t(2 * (k - 1));
    return byte(low) | byte(low + 1) << 8;
}

class EveryPartInTheSocket : public ::testing::TestWithParam<PartCase> {};

// A part of the file the emulator has no chip for, or one whose chip differs from the file in
// its memories, configuration or device ID, would be tested against a board that is not there.
TEST_P(EveryPartInTheSocket, AgreesWithTheDeviceFile) {
    const QString& name = GetParam().part;
    const emu::PartFacts* facts = emu::findPart(name.toStdString());
    ASSERT_NE(facts, nullptr) << name.toStdString() << " has no chip in the emulator";
    const DeviceRecord* d = shippedDevice(name);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::int64_t(facts->programWords), d->ProgramWordCount);
    EXPECT_EQ(std::int64_t(facts->eepromBytes), d->EepromByteCount);
    const emu::Core core = coreGroupOf(d->ProgramType) == CoreGroup::Bit12 ? emu::Core::Bit12
                           : isPic18Type(d->ProgramType)                   ? emu::Core::Pic18
                                                                           : emu::Core::Bit14;
    EXPECT_EQ(int(facts->core), int(core));
    const int words = facts->core == emu::Core::Pic18 ? 7 : 2;
    for (int k = 1; k <= words; ++k) {
        const auto i = std::size_t(k);
        // The parity bits of a cell are no configuration bits.
        EXPECT_EQ(emulatorConfigMask(*facts, k) & configWordWidth(d->ProgramType),
                  d->ConfigWordDefined[i] ? d->ConfigMask[i] : 0)
            << "configuration word " << k;
    }
    // The socket check's table, where it names the part: 511 for a part without a device ID.
    // The PIC16F77 chip carries the ID its datasheet gives, not the table's.
    const std::optional<int> expected = expectedDeviceId(name);
    if (expected && name != QLatin1String("PIC16F77")) {
        EXPECT_EQ(facts->deviceId < 0 ? 511 : facts->deviceId >> 5, *expected) << "device ID";
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, EveryPartInTheSocket, ::testing::ValuesIn(everyPart()),
                         ::testing::PrintToStringParamName());

// The words a program of the part uses: every bit of its cells, the calibration word left out.
std::int32_t writtenWords(const Session& s) {
    const std::int32_t words = s.device.ProgramWordCount;
    return isCalibratedType(s.device.ProgramType) ? words - 1 : words;
}

// The buffer's data byte of EEPROM location k.
std::uint8_t& eepromByte(OperationBench& bench, std::int32_t k) {
    return bench.s.buffer.EepromImage[eepromLayoutOf(bench.s).dataIndex(k)];
}

void fillBufferWithPattern(OperationBench& bench) {
    Session& s = bench.s;
    const QString& type = s.device.ProgramType;
    const std::uint16_t mask = coreGroupOf(type) == CoreGroup::Bit12 ? 0x0FFF
                               : isPic18Type(type)                   ? 0xFFFF
                                                                     : 0x3FFF;
    for (std::int32_t w = 0; w < writtenWords(s); ++w) {
        bench.setBufferWord(w, std::uint16_t((w * 0x2F1 + 0x5A5) & mask));
        if (type == QLatin1String("EPROM2"))
            SetWordParityBits(s.buffer.ProgramImage[2 * w], s.buffer.ProgramImage[2 * w + 1]);
    }
    for (std::int32_t k = 0; k < s.device.EepromByteCount; ++k)
        eepromByte(bench, k) = std::uint8_t(k * 37 + 11);
}

// The program word w of the chip as the buffer holds it (PIC18: high byte first).
std::uint16_t chipWord(OperationBench& bench, std::int32_t w) {
    const emu::Chip& chip = bench.chip();
    if (chip.is(emu::Core::Pic18))
        return std::uint16_t(chip.program18[2 * w + 1] * 256 + chip.program18[2 * w]);
    return chip.program[w];
}

// Puts what the buffer holds into the chip's program memory and data EEPROM, as a Program run
// would have left them; the calibration word stays the chip's own.
void copyBufferIntoChip(OperationBench& bench) {
    emu::Chip& chip = bench.chip();
    for (std::int32_t w = 0; w < writtenWords(bench.s); ++w) {
        const std::uint16_t word = bench.bufferWord(w);
        if (chip.is(emu::Core::Pic18)) {
            chip.program18[2 * w] = std::uint8_t(word);
            chip.program18[2 * w + 1] = std::uint8_t(word >> 8);
        } else {
            chip.program[w] = word;
        }
    }
    for (std::int32_t k = 0; k < bench.s.device.EepromByteCount; ++k)
        chip.eeprom[k] = eepromByte(bench, k);
}

std::string runSummary(const OperationBench& bench) {
    const RunState& run = bench.s.run;
    return bench.ui.statusText.toStdString() + " | " + run.ProgramVerifyResult.toStdString() + " " +
           run.EepromVerifyResult.toStdString() + " " + run.ConfigVerifyResult.toStdString() +
           (bench.ui.messages.empty() ? std::string()
                                      : " | " + bench.ui.messages[0].text.toStdString());
}

class EveryPartProgram : public ::testing::TestWithParam<PartCase> {};

TEST_P(EveryPartProgram, AChipFromTheSocketIsWrittenAndPasses) {
    OperationBench bench(GetParam().part);
    Session& s = bench.s;
    ASSERT_EQ(s.device.ProgramType, GetParam().type);
    fillBufferWithPattern(bench);

    bench.ops.Command_pogram_Click();

    EXPECT_EQ(s.run.PassCount, 1) << runSummary(bench);
    EXPECT_TRUE(bench.ui.messages.empty()) << runSummary(bench);
    EXPECT_FALSE(bench.emu.port.isOpen());
    for (std::int32_t w = 0; w < s.device.ProgramWordCount; ++w)
        ASSERT_EQ(chipWord(bench, w), bench.bufferWord(w)) << "word " << w;
    for (std::int32_t k = 0; k < s.device.EepromByteCount; ++k)
        ASSERT_EQ(bench.chip().eeprom[k], eepromByte(bench, k)) << "EEPROM " << k;
}

INSTANTIATE_TEST_SUITE_P(Parts, EveryPartProgram, ::testing::ValuesIn(everyPart()),
                         ::testing::PrintToStringParamName());

class EveryPartReadBack : public ::testing::TestWithParam<PartCase> {};

TEST_P(EveryPartReadBack, TheBufferTakesTheChip) {
    OperationBench bench(GetParam().part);
    Session& s = bench.s;
    fillBufferWithPattern(bench);
    copyBufferIntoChip(bench);
    FillPcBuffer(bench.ctx, BufferFill::Zero);

    bench.ops.Command_read_Click();

    // The generic Read and the modules' reads end in words of their own.
    EXPECT_TRUE(bench.ui.statusText.startsWith(QStringLiteral("読み出し完了。")) ||
                bench.ui.statusText.contains(QStringLiteral("リード終了。")))
        << runSummary(bench);
    EXPECT_TRUE(bench.ui.messages.empty()) << runSummary(bench);
    EXPECT_FALSE(bench.emu.port.isOpen());
    for (std::int32_t w = 0; w < s.device.ProgramWordCount; ++w)
        ASSERT_EQ(bench.bufferWord(w), chipWord(bench, w)) << "word " << w;
    for (std::int32_t k = 0; k < s.device.EepromByteCount; ++k)
        ASSERT_EQ(eepromByte(bench, k), bench.chip().eeprom[k]) << "EEPROM " << k;
}

INSTANTIATE_TEST_SUITE_P(Parts, EveryPartReadBack, ::testing::ValuesIn(everyPart()),
                         ::testing::PrintToStringParamName());

class EveryPartVerify : public ::testing::TestWithParam<PartCase> {};

TEST_P(EveryPartVerify, TheChipAsTheBufferHoldsItPassesAndAChangedWordFails) {
    OperationBench bench(GetParam().part);
    fillBufferWithPattern(bench);
    copyBufferIntoChip(bench);

    bench.ops.Command_Vrify_Click();
    EXPECT_EQ(bench.ui.statusText, QStringLiteral("ベリファイは正常終了しました。 "))
        << runSummary(bench);
    EXPECT_TRUE(bench.ui.messages.empty()) << runSummary(bench);

    // One word of the buffer the chip holds otherwise.
    const std::int32_t w = writtenWords(bench.s) / 2;
    bench.setBufferWord(w, std::uint16_t(bench.bufferWord(w) ^ 0x0001));
    bench.ops.Command_Vrify_Click();
    EXPECT_EQ(bench.ui.statusText, QStringLiteral("ベリファイエラーを検出しました。 "))
        << runSummary(bench);
    EXPECT_FALSE(bench.emu.port.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Parts, EveryPartVerify, ::testing::ValuesIn(everyPart()),
                         ::testing::PrintToStringParamName());

class ProgramEveryFlashPart : public ::testing::TestWithParam<PartCase> {};

// A code-protected flash chip takes a new program only after the chip erase that releases its
// protection: a type whose row leaves the erase out would write over hidden cells and fail.
TEST_P(ProgramEveryFlashPart, AProtectedChipIsErasedBeforeItIsWritten) {
    OperationBench bench(GetParam().part);
    Session& s = bench.s;
    emu::Chip& chip = bench.chip();
    if (chip.is(emu::Core::Pic18)) {
        chip.config18[8] = 0x00; // CONFIG5L, CONFIG5H: every block and the data EEPROM
        chip.config18[9] = 0x00;
    } else {
        chip.config[0] = 0x0000;
    }
    // Protection hides the chip's calibration word: the typed one goes in its place.
    bench.settings.keepChipCalibration = false;
    bench.settings.calibrationText = QStringLiteral("80");
    bench.settings.bandgapText = QStringLiteral("2");
    bench.settings.skipBlankCheck = true;
    for (std::int32_t w = 0; w < 16; ++w)
        bench.setBufferWord(w, std::uint16_t(0x0100 + w));

    bench.ops.Command_pogram_Click();
    EXPECT_EQ(s.run.PassCount, 1) << GetParam().type.toStdString() << ": "
                                  << bench.ui.statusText.toStdString();
    EXPECT_FALSE(chip.is(emu::Core::Pic18) ? chip.config18[8] == 0 : chip.programProtected());
}

INSTANTIATE_TEST_SUITE_P(Parts, ProgramEveryFlashPart, ::testing::ValuesIn(genericFlashParts()),
                         ::testing::PrintToStringParamName());

// A type the sequence has no row for would be written with or without an erase by guess: the
// run is refused with the part and the type named, and the chip is not written.
TEST(ProgramEveryPart, ATypeWithoutItsStepsIsRefusedBeforeTheChipIsWritten) {
    OperationBench bench(QStringLiteral("PIC16F84A"));
    Session& s = bench.s;
    for (std::int32_t w = 0; w < 16; ++w)
        bench.setBufferWord(w, std::uint16_t(0x1000 + w));
    const auto chipBefore = bench.chip().program;
    s.device.ProgramType = QStringLiteral("FLASH9");

    bench.ops.Command_pogram_Click();

    const QString text =
        QStringLiteral("PIC16F84A の PGM_TYPE FLASH9 はプログラミングに未対応です。");
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].text, text);
    EXPECT_TRUE(bench.ui.statusText.startsWith(text)) << bench.ui.statusText.toStdString();
    EXPECT_EQ(bench.ui.statusColor, StatusColor::Red);
    EXPECT_TRUE(bench.chip().program == chipBefore);
    EXPECT_EQ(s.run.AttemptCount, 0);
    EXPECT_FALSE(bench.emu.port.isOpen());
}

} // namespace
