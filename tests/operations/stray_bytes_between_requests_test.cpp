// Stray bytes a board sends behind the end code of one reply, in the middle of an operation made of
// several requests (the PIC18 panels, the 14-bit program read followed by the EEPROM read), on the
// in-process strict board on virtual time. The line is paced, so the stray bytes are still coming
// in when the next request goes out. They are never taken for the start of its answer nor
// acknowledged as part of it: the Read brings back exactly what the chip holds and the Verify
// compares the chip, never a buffer shifted behind the stray bytes.
#include "operation_bench.h"

#include "core/session.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

enum class Button { Read, Verify };

struct StrayCase {
    const char* device;
    Button button;
    const char* fault; // as the emulator takes it
};

void PrintTo(const StrayCase& row, std::ostream* out) {
    *out << rowName({row.device, row.button == Button::Read ? "Read" : "Verify", row.fault});
}

const StrayCase kCases[] = {
    // Behind the first panel of the PIC18 module's read, and of the generic PIC18 read.
    {"PIC18F452", Button::Read, "extra=200@Xrsp#1"},
    {"PIC18F442", Button::Read, "extra=200@Xrsp#1"},
    // Behind the last panel: the EEPROM read comes next.
    {"PIC18F452", Button::Read, "extra=200@Xrsp#4"},
    // The 14-bit module's and the generic 14-bit program read, the EEPROM read next.
    {"PIC16F877A", Button::Read, "extra=200@rsp#1"},
    {"PIC16F84A", Button::Read, "extra=200@rsp#1"},
    // The verify streams.
    {"PIC18F452", Button::Verify, "extra=200@Xrsp#1"},
    {"PIC16F877A", Button::Verify, "extra=200@rsp#1"},
};

bool isPic18(const emu::Chip& chip) {
    return !chip.program18.empty();
}

// A chip that holds a different word at every address, so a shifted read cannot pass for it.
void fillChip(emu::Chip& chip) {
    std::uint32_t x = 0x2468ACE1;
    auto next = [&] {
        x = x * 1103515245u + 12345u;
        return std::uint8_t(x >> 16);
    };
    for (auto& b : chip.program18)
        b = next();
    for (auto& w : chip.program)
        w = std::uint16_t(((next() << 8) | next()) & 0x3FFF);
    for (auto& b : chip.eeprom)
        b = next();
}

std::uint16_t chipWord(const emu::Chip& chip, std::size_t w) {
    if (isPic18(chip)) return std::uint16_t(chip.program18[2 * w] | chip.program18[2 * w + 1] << 8);
    return chip.program[w];
}

std::uint8_t bufferEepromByte(const Session& s, const emu::Chip& chip, std::size_t i) {
    return s.buffer.EepromImage[isPic18(chip) ? i : 2 * i + 1];
}

// The first place where the buffer is not the chip, or -1.
std::int64_t firstProgramDifference(OperationBench& bench) {
    const emu::Chip& chip = bench.chip();
    const std::size_t words = isPic18(chip) ? chip.program18.size() / 2 : chip.program.size();
    for (std::size_t w = 0; w < words; ++w)
        if (bench.bufferWord(std::int32_t(w)) != chipWord(chip, w)) return std::int64_t(w);
    return -1;
}

std::int64_t firstEepromDifference(OperationBench& bench) {
    const emu::Chip& chip = bench.chip();
    for (std::size_t i = 0; i < chip.eeprom.size(); ++i)
        if (bufferEepromByte(bench.s, chip, i) != chip.eeprom[i]) return std::int64_t(i);
    return -1;
}

class StrayBytes : public ::testing::TestWithParam<StrayCase> {};

TEST_P(StrayBytes, AreNeverTakenForTheNextReply) {
    const StrayCase& c = GetParam();
    OperationBench bench(QString::fromLatin1(c.device));
    fillChip(bench.chip());
    if (c.button == Button::Verify) {
        // The buffer the chip is verified against: the chip's own, read without the fault.
        bench.ops.Command_read_Click();
        ASSERT_EQ(firstProgramDifference(bench), -1);
    }
    bench.addFault(c.fault);
    const QString logBefore = bench.logText();
    if (c.button == Button::Read) {
        bench.s.buffer.ProgramImage.assign(bench.s.buffer.ProgramImage.size(), 0);
        bench.s.buffer.EepromImage.assign(bench.s.buffer.EepromImage.size(), 0);
        bench.ops.Command_read_Click();
    } else {
        bench.ops.Command_Vrify_Click();
    }

    for (const auto& v : bench.emu.takeViolations())
        ADD_FAILURE() << c.fault << ": " << v.what;
    const QString status = bench.ui.statusText;
    if (c.button == Button::Read) {
        EXPECT_EQ(bench.s.run.ProgramStepResult, result::OK) << status.toStdString();
        EXPECT_EQ(bench.s.run.EepromStepResult, result::OK) << status.toStdString();
        EXPECT_EQ(firstProgramDifference(bench), -1) << status.toStdString();
        EXPECT_EQ(firstEepromDifference(bench), -1) << status.toStdString();
        EXPECT_EQ(bench.s.run.ConfigStepResult, result::OK) << status.toStdString();
        // The verdict of a chip that holds code.
        EXPECT_TRUE(status.startsWith(QStringLiteral("読み出し完了。")) ||
                    status.contains(QStringLiteral("リード終了。　デバイスにコード")))
            << status.toStdString();
    } else {
        EXPECT_TRUE(status.startsWith(QStringLiteral("ベリファイは正常終了しました。")))
            << status.toStdString();
    }
    const QStringList record =
        bench.logText().mid(logBefore.size()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(record.size(), 1) << bench.logText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Operations, StrayBytes, ::testing::ValuesIn(kCases),
                         ::testing::PrintToStringParamName());

} // namespace
