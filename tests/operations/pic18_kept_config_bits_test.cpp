// The PIC18 configuration bits that no setting selects and that the part reads as 1 (CONFIG3H
// bit 1 of the PIC18F8720, CONFIG5L/6L/7L bits 3:2 of the 16K-byte parts): a file that leaves them
// clear loads with them set, so that Program writes them set and its verify passes, on every PIC18
// part of the device file, against the emulated chip.
#include "operation_bench.h"

#include "core/program_type.h"
#include "support/intel_hex.h"
#include "support/row_name.h"
#include "support/shipped_parts.h"

#include <gtest/gtest.h>

#include <map>

using namespace tavrin;
using namespace tavrin::test;

namespace {

std::vector<QString> pic18Parts() {
    std::vector<QString> names;
    for (const LoadedPart& p : shippedParts().parts)
        if (p.loaded && isPic18Type(p.device.ProgramType)) names.push_back(p.name);
    return names;
}

class Pic18KeptConfigBits : public ::testing::TestWithParam<QString> {};

} // namespace

TEST_P(Pic18KeptConfigBits, AFileThatClearsThemProgramsThemSet) {
    const QString name = GetParam();
    const DeviceRecord* part = shippedDevice(name);
    ASSERT_NE(part, nullptr);
    // Every setting as the erased chip has it, every bit no setting selects clear.
    std::map<std::uint32_t, std::uint8_t> bytes;
    for (std::uint32_t a = 0; a < 32; ++a)
        bytes[a] = std::uint8_t(0x11 * (a % 15));
    for (int k = 1; k <= limits::ConfigWords; ++k) {
        if (!part->ConfigWordDefined[std::size_t(k)]) continue;
        const std::int32_t word = part->ConfigMask[std::size_t(k)] & configSettingBits(*part, k);
        bytes[0x300000 + 2 * std::uint32_t(k - 1)] = std::uint8_t(word);
        bytes[0x300001 + 2 * std::uint32_t(k - 1)] = std::uint8_t(word >> 8);
    }
    QTemporaryDir dir;
    const QString hex = dir.filePath(QStringLiteral("settings-only.hex"));
    ASSERT_TRUE(writeIntelHex(hex, bytes));

    OperationBench bench{name};
    bench.openHex(hex);
    for (int k = 1; k <= limits::ConfigWords; ++k) {
        if (!part->ConfigWordDefined[std::size_t(k)]) continue;
        EXPECT_EQ(bench.s.device.ConfigValue[std::size_t(k)],
                  part->ConfigMask[std::size_t(k)] & 0xFFFF)
            << "CONFIG" << k;
    }
    bench.ops.Command_pogram_Click();
    EXPECT_EQ(bench.s.run.PassCount, 1) << bench.ui.statusText.toStdString();
    EXPECT_EQ(bench.s.run.FailCount, 0);
    for (int k = 1; k <= limits::ConfigWords; ++k) {
        if (!part->ConfigWordDefined[std::size_t(k)]) continue;
        const std::int32_t mask = part->ConfigMask[std::size_t(k)];
        const std::uint32_t at = 0x300000 + 2 * std::uint32_t(k - 1);
        const std::int32_t held = bench.chip().readByte18(at) | bench.chip().readByte18(at + 1)
                                                                    << 8;
        EXPECT_EQ(held & mask, mask & 0xFFFF) << "CONFIG" << k;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPic18Part, Pic18KeptConfigBits, ::testing::ValuesIn(pic18Parts()),
                         [](const auto& info) { return testNameOf(info.param); });
