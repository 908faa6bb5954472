// The extended window's buttons in process, over the strict emulated board on virtual time: what
// each read and image clear asks before it replaces an image of the buffer (and that a kept buffer
// sends nothing), and how both reads end on a code-protected chip, on the generic sequences and on
// every module.
#include "operation_bench.h"

#include "core/buffer_origin.h"
#include "core/operation_guard.h"
#include "mainwindow/operations/extended_operations.h"
#include "mainwindow/operations/operation_environment.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The question is part of the operations' environment: an environment made without it, or with
// one that answers nothing (no question, a null, an empty function), does not compile.
static_assert(!std::is_constructible_v<OperationEnvironment, Session&, OperatorUi&, BoardLink&,
                                       Clock&, QString>);
static_assert(!std::is_constructible_v<OperationEnvironment, Session&, OperatorUi&, BoardLink&,
                                       Clock&, QString, std::nullptr_t>);
static_assert(!std::is_default_constructible_v<ImageReplacementQuestion>);
static_assert(!std::is_constructible_v<ImageReplacementQuestion, ImageReplacementQuestion::Ask>);

struct Asked {
    BufferReplacement replacement;
    unsigned images;
    bool operator==(const Asked&) const = default;
};

enum class Button { ProgramRead, EepromRead, ProgramClear, EepromClear };

// Names in the order of the values.
const char* nameOf(Button value) {
    static const char* const names[] = {"ProgramRead", "EepromRead", "ProgramClear", "EepromClear"};
    return names[int(value)];
}

void press(ExtendedOperations& x, Button b) {
    switch (b) {
    case Button::ProgramRead:
        return x.Cmd_PGM_Read_Click();
    case Button::EepromRead:
        return x.Cmd_DATA_Read_Click();
    case Button::ProgramClear:
        return x.Cmd_PGM_PcbufferClear_Click();
    case Button::EepromClear:
        return x.Cmd_DATA_PcbufferClear_Click();
    }
}

struct AskRow {
    const char* part;
    Button button;
    Asked asked;
};

// Rows print by name in test output.
void PrintTo(const AskRow& row, std::ostream* out) {
    *out << rowName({row.part, nameOf(row.button)});
}

constexpr unsigned kProgramAndIdConfig = ProgramArea | (IdArea | ConfigArea);

const AskRow kAskRows[] = {
    {"PIC16F84A", Button::ProgramRead, {BufferReplacement::ProgramRead, kProgramAndIdConfig}},
    {"PIC16F84A", Button::EepromRead, {BufferReplacement::EepromRead, EepromArea}},
    {"PIC16F877A", Button::ProgramRead, {BufferReplacement::ProgramRead, kProgramAndIdConfig}},
    {"PIC16F877A", Button::EepromRead, {BufferReplacement::EepromRead, EepromArea}},
    {"PIC18F452", Button::EepromRead, {BufferReplacement::EepromRead, EepromArea}},
    {"PIC16F84A", Button::EepromClear, {BufferReplacement::EepromClear, EepromArea}},
    // The program image clear takes the ID and configuration image where the part's row says so.
    {"PIC16F84A", Button::ProgramClear, {BufferReplacement::ProgramClear, ProgramArea}},
    {"PIC16F877A", Button::ProgramClear, {BufferReplacement::ProgramClear, ProgramArea}},
    {"PIC12F675", Button::ProgramClear, {BufferReplacement::ProgramClear, kProgramAndIdConfig}},
    {"PIC12F683", Button::ProgramClear, {BufferReplacement::ProgramClear, kProgramAndIdConfig}},
    {"PIC18F452", Button::ProgramClear, {BufferReplacement::ProgramClear, kProgramAndIdConfig}},
};

class AreaReplacementAsked : public ::testing::TestWithParam<AskRow> {};

// Asked about its own images; kept, the button changes nothing and sends nothing.
TEST_P(AreaReplacementAsked, BeforeTheImageIsReplaced) {
    const AskRow& row = GetParam();
    OperationBench bench(QString::fromLatin1(row.part));
    std::vector<Asked> asked;
    bool agree = false;
    bench.ops.environment().mayReplaceImages = [&](BufferReplacement r, unsigned images) {
        asked.push_back({r, images});
        return agree;
    };
    ExtendedOperations x(bench.ops);
    bench.setBufferWord(0, 0x0123);
    bench.s.buffer.EepromImage[1] = 0x5A;
    const PcBuffer before = bench.s.buffer;
    bench.recordFromHere();

    press(x, row.button);
    EXPECT_EQ(asked, std::vector<Asked>{row.asked});
    EXPECT_TRUE(bench.sentSinceRecord().isEmpty());
    EXPECT_EQ(bench.s.buffer.ProgramImage, before.ProgramImage);
    EXPECT_EQ(bench.s.buffer.EepromImage, before.EepromImage);
    EXPECT_EQ(bench.s.buffer.ConfigIdImage, before.ConfigIdImage);
    EXPECT_FALSE(operationRunning(bench.s));

    agree = true;
    press(x, row.button);
    EXPECT_EQ(asked.size(), 2u);
    const bool programImage =
        row.button == Button::ProgramRead || row.button == Button::ProgramClear;
    if (programImage)
        EXPECT_NE(bench.s.buffer.ProgramImage, before.ProgramImage);
    else
        EXPECT_NE(bench.s.buffer.EepromImage, before.EepromImage);
}

INSTANTIATE_TEST_SUITE_P(Extended, AreaReplacementAsked, ::testing::ValuesIn(kAskRows),
                         ::testing::PrintToStringParamName());

// The program image clear takes the ID and configuration image with it where its part's row says
// so: the PIC12F683 by its group's own case, while the other "FLASH1" parts keep theirs.
TEST(ExtendedTypeRows, TheProgramImageClearTakesTheIdAndConfigurationImageOfItsRow) {
    struct Row {
        const char* part;
        bool takesIdConfig;
    };
    const Row rows[] = {
        {"PIC16F84A", false},
        {"PIC16F628A", false},
        {"PIC12F675", true},
        {"PIC12F683", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.part);
        OperationBench bench(QString::fromLatin1(row.part));
        ExtendedOperations x(bench.ops);
        auto& idConfig = bench.s.buffer.ConfigIdImage;
        idConfig[1] = 0x05;  // ID word 0
        idConfig[15] = 0x00; // configuration word 1, low byte
        const auto before = idConfig;
        x.Cmd_PGM_PcbufferClear_Click();
        EXPECT_EQ(idConfig != before, row.takesIdConfig);
        if (row.takesIdConfig) {
            EXPECT_EQ(idConfig[1], 0xFF);
            EXPECT_EQ(idConfig[15], 0xFF);
        }
    }
}

// The program image clear leaves the configuration words as the buffer's fill of that area
// leaves them, after a read from the chip too: every word the part defines erased on the bits the
// part holds, not on bits it lacks.
TEST(ExtendedTypeRows, TheProgramImageClearLeavesEveryConfigurationWordErasedOnThePartsBits) {
    for (const char* part : {"PIC12F675", "PIC12F683", "PIC18F452"}) {
        SCOPED_TRACE(part);
        OperationBench bench(QString::fromLatin1(part));
        ExtendedOperations x(bench.ops);
        x.Cmd_PGM_Read_Click();
        const QString& read = bench.ui.statusText;
        ASSERT_TRUE(read.contains(QStringLiteral("成功")) ||
                    read.contains(QStringLiteral("終了")) || read.contains(QStringLiteral("完了")))
            << read.toStdString();
        bench.answer({MessageAnswer::Yes}); // what the read brought may go
        x.Cmd_PGM_PcbufferClear_Click();
        const DeviceRecord& d = bench.s.device;
        for (int k = 1; k <= 7; ++k) {
            if (!d.ConfigWordDefined[std::size_t(k)]) continue;
            EXPECT_EQ(d.ConfigValue[std::size_t(k)],
                      d.ConfigMask[std::size_t(k)] | d.ConfigFixed[std::size_t(k)])
                << "configuration word " << k;
        }
    }
}

// The chip in the socket protects everything its configuration can protect.
void protect(OperationBench& bench) {
    emu::Chip& chip = bench.chip();
    if (chip.is(emu::Core::Pic18)) {
        chip.config18[8] = 0x00; // CONFIG5L: program blocks
        chip.config18[9] = 0x00; // CONFIG5H: boot block, data EEPROM
    } else {
        chip.config[0] = 0x0000;
    }
}

struct ProtectedRow {
    const char* part;
    Button button;
};

// Rows print by name in test output.
void PrintTo(const ProtectedRow& row, std::ostream* out) {
    *out << rowName({row.part, nameOf(row.button)});
}

// The generic sequences of a flash part, of a calibrated one and of a PIC18 part, and every module.
const ProtectedRow kProtectedRows[] = {
    {"PIC16F84A", Button::ProgramRead},  {"PIC16F84A", Button::EepromRead},
    {"PIC16F628A", Button::EepromRead},  {"PIC12F675", Button::ProgramRead},
    {"PIC18F242", Button::ProgramRead},  {"PIC18F242", Button::EepromRead},
    {"PIC12F683", Button::ProgramRead},  {"PIC12F683", Button::EepromRead},
    {"PIC16F877A", Button::ProgramRead}, {"PIC16F877A", Button::EepromRead},
    {"QZ-WRT400A", Button::ProgramRead}, {"QZ-WRT400A", Button::EepromRead},
    {"PIC18F452", Button::ProgramRead},  {"PIC18F452", Button::EepromRead},
    {"PIC18F8720", Button::EepromRead},
};

class ProtectedChipRead : public ::testing::TestWithParam<ProtectedRow> {};

// A read of a protected chip says so, as the Read does, and the buffer counts as what a protected
// chip gave; the EEPROM read keeps the buffer's own ID and configuration words. The same chip
// unprotected ends on the read done, with no mark.
TEST_P(ProtectedChipRead, SaysTheChipIsProtected) {
    const ProtectedRow& row = GetParam();
    for (const bool protectedChip : {true, false}) {
        SCOPED_TRACE(protectedChip ? "protected" : "not protected");
        OperationBench bench(QString::fromLatin1(row.part));
        ExtendedOperations x(bench.ops);
        if (protectedChip) protect(bench);
        const auto idConfig = bench.s.buffer.ConfigIdImage;
        const auto id18 = bench.s.buffer.Id18Image;
        const QString idText = bench.s.buffer.IdText;
        const auto config = bench.s.device.ConfigValue;

        press(x, row.button);
        const QString& status = bench.ui.statusText;
        EXPECT_EQ(status.contains(QStringLiteral("コードプロテクトされています。")), protectedChip)
            << status.toStdString();
        EXPECT_EQ(status.contains(QStringLiteral("成功")) ||
                      status.contains(QStringLiteral("終了")) ||
                      status.contains(QStringLiteral("完了")),
                  !protectedChip)
            << status.toStdString();
        EXPECT_EQ(bench.s.buffer.ProtectedChipAreas != 0, protectedChip);
        EXPECT_TRUE(bench.ui.messages.empty());
        if (row.button == Button::EepromRead) {
            EXPECT_EQ(bench.s.buffer.ConfigIdImage, idConfig);
            EXPECT_EQ(bench.s.buffer.Id18Image, id18);
            EXPECT_EQ(bench.s.buffer.IdText, idText);
            EXPECT_EQ(bench.s.device.ConfigValue, config);
        }
        std::vector<std::string> violations;
        for (const emu::Violation& v : bench.emu.takeViolations())
            violations.push_back(v.what);
        EXPECT_EQ(violations, std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Extended, ProtectedChipRead, ::testing::ValuesIn(kProtectedRows),
                         ::testing::PrintToStringParamName());

} // namespace

namespace {

// A programming type the window has no row for is served by no guess: its chip erase is refused
// with the part and the type named before anything reaches the board, and its area buttons are
// not offered.
TEST(ExtendedTypeRows, ATypeWithoutItsRowIsRefused) {
    OperationBench bench(QStringLiteral("PIC16F84A"));
    ExtendedOperations x(bench.ops);
    bench.s.device.ProgramType = QStringLiteral("FLASH9");
    bench.recordFromHere();

    x.Cmd_Chip_Erace_Click();
    EXPECT_TRUE(bench.ui.statusText.startsWith(
        QStringLiteral("PIC16F84A の PGM_TYPE FLASH9 はチップイレースに未対応です。")))
        << bench.ui.statusText.toStdString();
    EXPECT_EQ(bench.ui.statusColor, StatusColor::Red);
    EXPECT_TRUE(bench.sentSinceRecord().isEmpty());
    EXPECT_FALSE(operationRunning(bench.s));
    EXPECT_FALSE(x.buttonEnabled(Control::frmExtend_Program_Cmd_PGM_Read));
    EXPECT_TRUE(x.buttonEnabled(Control::frmExtend_Program_Cmd_Chip_Erace));
}

} // namespace
