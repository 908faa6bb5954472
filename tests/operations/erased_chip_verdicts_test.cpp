// An erased chip of every listed part, in the strict emulated board: Blank and Read both say it is
// erased. The Read judges what it read by the blank check's own rules: the calibration word left
// out, the factory's band-gap bits, and on "EPROM2" the blank cell whose parity bits are unwritten.
#include "operation_bench.h"

#include "support/row_name.h"
#include "support/shipped_parts.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kErased = QStringLiteral("消去されています");

bool saysErased(const QString& status) {
    return status.contains(kErased) && !status.startsWith(QLatin1String("red"));
}

class ErasedChipVerdicts : public testing::TestWithParam<QString> {};

TEST_P(ErasedChipVerdicts, BlankAndReadBothSayErased) {
    OperationBench bench(GetParam());
    bench.ops.Command_blank_Click();
    const QString blank = bench.ui.statusText;
    bench.ops.Command_read_Click();
    const QString read = bench.ui.statusText;
    EXPECT_TRUE(saysErased(blank)) << blank.toStdString();
    EXPECT_TRUE(saysErased(read)) << read.toStdString();
}

// What those rules leave out is the factory's alone: one written word of any other kind still
// makes a chip written for both. On "EPROM2" the image's erased word with its parity bits, 0x7FFF,
// is a written cell.
TEST(ErasedChipVerdicts, OneWrittenWordIsWrittenForBlankAndRead) {
    struct Case {
        const char* part;
        std::uint32_t address; // program word
        std::uint16_t word;
    };
    const Case cases[] = {
        {"PIC16C715", 0, 0x7FFF},
        {"PIC16C715", 2047, 0xBFFE},
        {"PIC12F675", 1022, 0x3FFE},
        {"PIC12C672", 5, 0x3FFE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " word " + std::to_string(c.address));
        OperationBench bench(QString::fromLatin1(c.part));
        ASSERT_TRUE(bench.chip().writeProgramWord(c.address, c.word).ok);
        bench.ops.Command_blank_Click();
        EXPECT_FALSE(saysErased(bench.ui.statusText)) << bench.ui.statusText.toStdString();
        bench.ops.Command_read_Click();
        EXPECT_FALSE(saysErased(bench.ui.statusText)) << bench.ui.statusText.toStdString();
        EXPECT_EQ(bench.bufferWord(std::int32_t(c.address)), c.word);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedDeviceFile, ErasedChipVerdicts,
                         testing::ValuesIn(shippedDeviceNames()),
                         [](const testing::TestParamInfo<QString>& info) {
                             return testNameOf(info.param);
                         });

} // namespace
