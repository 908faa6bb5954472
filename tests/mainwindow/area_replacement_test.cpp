// A command that replaces one area of the PC buffer (the extended window's reads and clears) asks
// only about what that area holds and is found nowhere else: a chip's contents where a read put
// them, an edit of its image. What the other areas hold is not asked about, and keeps Enter's
// answer, keeping the buffer, for what is.
#include "logic_fixture.h"

#include "core/buffer_origin.h"
#include "mainwindow/logic/buffer_replacement.h"
#include "mainwindow/logic/device_selection.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// What the buffer holds beforehand.
enum class Before { ProgramRead, EepromRead, ReadOfUnknownReach, EepromEdit, IdEdit, Calibration };

struct Row {
    const char* name;
    Before before;
    BufferReplacement replacement;
    unsigned images;
    const char* named; // the line of the question that names what is lost; nullptr: no question
};

// Rows print by name in test output.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

const Row kRows[] = {
    {"EepromReadAfterProgramRead", Before::ProgramRead, BufferReplacement::EepromRead, EepromArea,
     nullptr},
    {"EepromReadAfterEepromRead", Before::EepromRead, BufferReplacement::EepromRead, EepromArea,
     "・マイコンからリードしたデータ"},
    {"ProgramReadAfterEepromRead", Before::EepromRead, BufferReplacement::ProgramRead,
     ProgramArea | (IdArea | ConfigArea), nullptr},
    {"ProgramReadAfterProgramRead", Before::ProgramRead, BufferReplacement::ProgramRead,
     ProgramArea | (IdArea | ConfigArea), "・マイコンからリードしたデータ"},
    {"EepromReadAfterAReadOfUnknownReach", Before::ReadOfUnknownReach,
     BufferReplacement::EepromRead, EepromArea, "・マイコンからリードしたデータ"},
    {"EepromClearAfterEepromEdit", Before::EepromEdit, BufferReplacement::EepromClear, EepromArea,
     "・ＥＥＰＲＯＭデータの変更"},
    {"ProgramClearAfterEepromEdit", Before::EepromEdit, BufferReplacement::ProgramClear,
     ProgramArea | (IdArea | ConfigArea), nullptr},
    {"ProgramClearKeepingIdAfterIdEdit", Before::IdEdit, BufferReplacement::ProgramClear,
     ProgramArea, nullptr},
    {"ProgramClearTakingIdAfterIdEdit", Before::IdEdit, BufferReplacement::ProgramClear,
     ProgramArea | (IdArea | ConfigArea), "・ＩＤの変更"},
    {"EepromClearAfterCalibrationEntry", Before::Calibration, BufferReplacement::EepromClear,
     EepromArea, nullptr},
};

void prepare(LogicFixture& f, Before before) {
    Session& s = f.s;
    switch (before) {
    case Before::ProgramRead: {
        const ChipReadIntoBuffer read(s);
        s.buffer.ProgramImage[1] ^= 0x01;
        return;
    }
    case Before::EepromRead: {
        const ChipReadIntoBuffer read(s);
        s.buffer.EepromImage[1] ^= 0x01;
        return;
    }
    case Before::ReadOfUnknownReach:
        return bufferAreasReadFromChip(s, kAllAreas);
    case Before::EepromEdit:
        return bufferEdited(s, EepromEdited);
    case Before::IdEdit:
        return bufferEdited(s, IdEdited);
    case Before::Calibration:
        return bufferEdited(s, CalibrationEdited);
    }
}

class OneAreaReplaced : public ::testing::TestWithParam<Row> {};

TEST_P(OneAreaReplaced, AsksOnlyAboutWhatItsAreaHolds) {
    const Row& row = GetParam();
    LogicFixture f;
    SelectDevice(f.ctx, QStringLiteral("PIC16F84A"), f.indexOf(QStringLiteral("PIC16F84A")));
    prepare(f, row.before);

    const bool goesOn = mayReplaceBufferAreas(f.ctx, row.replacement, row.images); // Enter
    if (!row.named) {
        EXPECT_TRUE(goesOn);
        EXPECT_TRUE(f.ui.messages.empty()) << f.ui.messages[0].text.toStdString();
        return;
    }
    EXPECT_FALSE(goesOn);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    const QString& text = f.ui.messages[0].text;
    EXPECT_EQ(f.ui.messages[0].defaultButton, MessageDefault::Second);
    EXPECT_TRUE(text.contains(QString::fromUtf8(row.named))) << text.toStdString();
    // Only that: the question names nothing the area does not hold.
    EXPECT_EQ(text.count(QStringLiteral("・")), 1) << text.toStdString();

    f.ui.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(mayReplaceBufferAreas(f.ctx, row.replacement, row.images));
}

INSTANTIATE_TEST_SUITE_P(AreaReplacement, OneAreaReplaced, ::testing::ValuesIn(kRows),
                         ::testing::PrintToStringParamName());

// Each command of one area names itself in the question.
TEST(AreaReplacement, TheQuestionNamesTheCommand) {
    const std::pair<BufferReplacement, const char*> kNames[] = {
        {BufferReplacement::ProgramRead, "プログラムメモリをマイコンからリードする"},
        {BufferReplacement::EepromRead, "ＥＥＰＲＯＭデータメモリをマイコンからリードする"},
        {BufferReplacement::ProgramClear, "ＰＣバッファのプログラムメモリをクリアする"},
        {BufferReplacement::EepromClear, "ＰＣバッファのＥＥＰＲＯＭデータメモリをクリアする"},
    };
    for (const auto& [replacement, name] : kNames) {
        LogicFixture f;
        SelectDevice(f.ctx, QStringLiteral("PIC16F84A"), f.indexOf(QStringLiteral("PIC16F84A")));
        bufferAreasReadFromChip(f.s, kAllAreas);
        EXPECT_FALSE(mayReplaceBufferAreas(f.ctx, replacement, kAllAreas));
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_TRUE(f.ui.messages[0].text.contains(QString::fromUtf8(name)))
            << f.ui.messages[0].text.toStdString();
    }
}

} // namespace
