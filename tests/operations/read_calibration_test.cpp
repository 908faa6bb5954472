// What a Read leaves in OSCCAL information and the OSCCAL field, on the generic sequence and the
// PIC12C5XXX module alike: the word this Read found, from an open chip and from a protected one,
// and no earlier chip's word when the program memory does not come in.
#include "operation_bench.h"

#include "core/utilities.h"
#include "mainwindow/operations/extended_operations.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

struct CalibratedPart {
    const char* part;
    std::uint16_t word; // the chip's calibration word, not the emulator's factory one
};

// A flash part with band-gap bits and a one-time 14-bit part (the generic sequence), and a
// 12-bit part of the PIC12C5XXX module.
const CalibratedPart kParts[] = {
    {"PIC12F675", 0x3433},
    {"PIC12C672", 0x3421},
    {"PIC12C509A", 0x0C3C},
};

void PrintTo(const CalibratedPart& row, std::ostream* out) {
    *out << row.part;
}

class ReadCalibration : public ::testing::TestWithParam<CalibratedPart> {
  protected:
    ReadCalibration() { bench.chip().program.back() = GetParam().word; }

    QString label() { return bench.ui.texts[Control::Lbl_Calib_ReadWrite_Data]; }
    QString field() { return bench.ui.texts[Control::Text_Calib_Data]; }
    void expectShown(std::uint16_t word) {
        EXPECT_EQ(label(), QStringLiteral("R:") + hex4(word) + QLatin1Char(','));
        EXPECT_EQ(field(), hex2(word & 0xFF));
    }

    OperationBench bench{QString::fromLatin1(GetParam().part)};
};

TEST_P(ReadCalibration, SaysWhatThisReadFoundOnAnOpenAndOnAProtectedChip) {
    bench.ops.Command_read_Click();
    EXPECT_TRUE(bench.ui.statusText.startsWith(QStringLiteral("読み出し完了。")))
        << bench.ui.statusText.toStdString();
    expectShown(GetParam().word);

    // The chip hides its program memory, the calibration word with it, behind zeros.
    emu::Chip& chip = bench.chip();
    chip.config[0] &= std::uint16_t(~chip.part()->protectBits);
    ASSERT_TRUE(chip.programProtected());
    bench.ops.Command_read_Click();
    EXPECT_EQ(bench.ui.statusColor, StatusColor::Red);
    expectShown(0x0000);
}

// The program memory, and the calibration word with it, does not come in: the end code is
// spoiled, or no board answers at all. The field that shows the chip's word shows none; a typed
// value is the person's, for the next Program, and stays.
TEST_P(ReadCalibration, AReadThatGetsNoWordShowsNoEarlierOne) {
    for (const char* fault : {"end-code@rsp", "silent"}) {
        for (const bool keepChip : {true, false}) {
            SCOPED_TRACE(std::string(fault) + (keepChip ? ", chip's own" : ", typed"));
            OperationBench run(QString::fromLatin1(GetParam().part));
            run.chip().program.back() = GetParam().word;
            run.ops.Command_read_Click();
            ASSERT_EQ(run.ui.texts[Control::Lbl_Calib_ReadWrite_Data],
                      QStringLiteral("R:") + hex4(GetParam().word) + QLatin1Char(','));
            run.settings.keepChipCalibration = keepChip;
            if (!keepChip) run.ui.texts[Control::Text_Calib_Data] = QStringLiteral("4A");
            run.addFault(fault);
            run.ops.Command_read_Click();
            EXPECT_FALSE(run.ui.statusText.startsWith(QStringLiteral("読み出し完了")));
            EXPECT_EQ(run.ui.texts[Control::Lbl_Calib_ReadWrite_Data], QStringLiteral("--"));
            EXPECT_EQ(run.ui.texts[Control::Text_Calib_Data],
                      keepChip ? QStringLiteral("--") : QStringLiteral("4A"));
        }
    }
}

// The extended window's read of program memory brings the calibration word as the Read does.
TEST_P(ReadCalibration, TheExtendedProgramReadSaysWhatItFound) {
    bench.ui.texts[Control::Lbl_Calib_ReadWrite_Data] = QStringLiteral("R:3480,");
    ExtendedOperations extended(bench.ops);
    extended.Cmd_PGM_Read_Click();
    expectShown(GetParam().word);

    bench.addFault("end-code@rsp");
    bench.answer({MessageAnswer::Yes}); // where the window asks: what the first read left may go
    extended.Cmd_PGM_Read_Click();
    EXPECT_EQ(label(), QStringLiteral("--"));
    EXPECT_EQ(field(), QStringLiteral("--"));
}

INSTANTIATE_TEST_SUITE_P(Parts, ReadCalibration, ::testing::ValuesIn(kParts),
                         [](const auto& info) { return std::string(info.param.part); });

} // namespace
