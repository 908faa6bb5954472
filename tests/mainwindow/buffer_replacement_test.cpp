// The commands that replace, fill or empty the PC buffer ask first while it holds what is found
// nowhere else (a chip's read, the person's edits), keeping it under Enter; kept, nothing changes.
// A buffer that holds just its file, or a fill, is replaced without a question; the fills a
// command makes on its way (a load, a part change) are asked about by that command.
#include "logic_fixture.h"

#include "core/buffer_fills.h"
#include "core/buffer_origin.h"
#include "core/config_grids.h"
#include "mainwindow/logic/buffer_commands.h"
#include "mainwindow/logic/buffer_replacement.h"
#include "mainwindow/logic/device_selection.h"
#include "mainwindow/logic/eeprom_editor.h"
#include "mainwindow/logic/hex_file_commands.h"
#include "mainwindow/logic/id_entry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kTitle = QStringLiteral("ＰＣバッファ");

struct BufferFixture : LogicFixture {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("a.hex"));
    QString other = dir.filePath(QStringLiteral("b.hex"));
    BufferFixture() {
        for (const QString& path : {file, other}) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(":00000001FF\n");
        }
        s.app.MainTitle = QStringLiteral("TW - ");
        SelectDevice(ctx, QStringLiteral("PIC16F84A"), indexOf(QStringLiteral("PIC16F84A")));
        view.listIndex = indexOf(QStringLiteral("PIC16F84A"));
        view.fileAnswers = {file};
        OpenHexFile(ctx); // the history's second entry
        // Its first: another folder, another part.
        ctx.history.add(QDir::tempPath(), QStringLiteral("PIC16F877A"),
                        indexOf(QStringLiteral("PIC16F877A")));
    }
};

enum class Command { ListChoice, Open, Reload, HistoryEntry };

struct Row {
    const char* name;
    Command command;
    const char* says; // what the question names as the command
    const char* kept; // what the status line says when the person keeps the buffer
};

// Rows print by name in test output.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

const Row kRows[] = {
    {"ListChoice", Command::ListChoice, "デバイスを変更する", "デバイスの変更を中止しました。"},
    {"Open", Command::Open, "HEXファイルをロードする", "ファイルのロードを中止しました。"},
    {"Reload", Command::Reload, "HEXファイルを再ロードする", "ファイルの再ロードを中止しました。"},
    {"HistoryEntry", Command::HistoryEntry, "デバイスを変更する", "デバイスの変更を中止しました。"},
};

void run(BufferFixture& f, Command command) {
    switch (command) {
    case Command::ListChoice:
        return ChooseDeviceInList(f.ctx, QStringLiteral("PIC16F877A"),
                                  f.indexOf(QStringLiteral("PIC16F877A")));
    case Command::Open:
        f.view.fileAnswers = {f.other};
        return OpenHexFile(f.ctx);
    case Command::Reload:
        f.s.app.ReopenWithoutDialog = true;
        OpenHexFile(f.ctx);
        f.s.app.ReopenWithoutDialog = false;
        return;
    case Command::HistoryEntry:
        f.view.fileAnswers = {f.other};
        return OpenHistoryEntry(f.ctx, 0);
    }
}

class EveryReplacingCommand : public ::testing::TestWithParam<Row> {};

TEST_P(EveryReplacingCommand, AsksAfterAReadAndKeepingChangesNothing) {
    BufferFixture f;
    bufferAreasReadFromChip(f.s, kAllAreas);
    f.s.buffer.ProgramImage[0] = 0x28; // what the read brought
    const QStringList loaded = f.loaded;
    const int list = f.view.listIndex;
    // What the read found of the chip in the socket.
    f.ui.texts[Control::Lbl_ID_Dev] = QStringLiteral("1A0");
    f.ui.texts[Control::Lbl_ID_Rev] = QStringLiteral("008");

    run(f, GetParam().command); // Enter: the default
    ASSERT_EQ(f.ui.messages.size(), 1u);
    const RecordedMessage& asked = f.ui.messages[0];
    EXPECT_EQ(asked.title, kTitle);
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    EXPECT_EQ(asked.defaultButton, MessageDefault::Second);
    EXPECT_EQ(asked.answer, MessageAnswer::No);
    EXPECT_TRUE(asked.text.contains(QStringLiteral("リードしたデータ")))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QString::fromUtf8(GetParam().says)));
    EXPECT_EQ(f.s.device.SelectedDevice, QStringLiteral("PIC16F84A"));
    EXPECT_EQ(f.view.listIndex, list);
    EXPECT_EQ(f.loaded, loaded);
    EXPECT_EQ(f.s.buffer.ProgramImage[0], 0x28);
    EXPECT_EQ(f.ui.statusText, QString::fromUtf8(GetParam().kept) +
                                   QStringLiteral(" ＰＣバッファは変更していません。"));
    EXPECT_EQ(f.ui.texts[Control::Lbl_ID_Dev], QStringLiteral("1A0"));
    EXPECT_EQ(f.ui.texts[Control::Lbl_ID_Rev], QStringLiteral("008"));

    f.ui.answers = {MessageAnswer::Yes};
    run(f, GetParam().command);
    EXPECT_EQ(f.ui.messages.size(), 2u);
    EXPECT_NE(f.s.buffer.ProgramImage[0], 0x28);
}

TEST_P(EveryReplacingCommand, ReplacesJustItsFileWithoutAQuestion) {
    BufferFixture f;
    run(f, GetParam().command);
    EXPECT_TRUE(f.ui.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(BufferReplacement, EveryReplacingCommand, ::testing::ValuesIn(kRows),
                         ::testing::PrintToStringParamName());

// Each edit is told, and named in the question; storing what is there already is no edit.
TEST(BufferReplacement, EveryEditIsNamed) {
    BufferFixture f;
    EXPECT_EQ(StoreIdText(f.s, QStringLiteral("FFFF")), QStringLiteral("FFFF"));
    EXPECT_EQ(unsavedChanges(f.s), 0u);

    StoreIdText(f.s, QStringLiteral("1234"));
    const auto choice = configOptionChoice(f.s, 1, 0);
    ASSERT_TRUE(choice && choice->options.size() > 1);
    ChooseGridOption(f.ctx, 0, 0, (choice->current + 1) % int(choice->options.size()));
    EepromEditor editor(f.s);
    editor.select(0);
    editor.typeHex(editor.selectedByte() == 0x12 ? QStringLiteral("34") : QStringLiteral("12"));
    editor.writeBack();
    EXPECT_EQ(unsavedChanges(f.s), unsigned(IdEdited | ConfigEdited | EepromEdited));

    ChooseDeviceInList(f.ctx, QStringLiteral("PIC16F877A"),
                       f.indexOf(QStringLiteral("PIC16F877A")));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    for (const char* named :
         {"ＩＤの変更", "コンフィグレーションの変更", "ＥＥＰＲＯＭデータの変更"})
        EXPECT_TRUE(f.ui.messages[0].text.contains(QString::fromUtf8(named))) << named;
    EXPECT_FALSE(f.ui.messages[0].text.contains(QStringLiteral("リード")));
}

// The typed calibration value is in no file: a load keeps it, a part change resets it.
TEST(BufferReplacement, TheTypedCalibrationValueIsLostOnlyToAPartChange) {
    BufferFixture f;
    bufferEdited(f.s, CalibrationEdited);
    run(f, Command::Open);
    EXPECT_TRUE(f.ui.messages.empty());
    ChooseDeviceInList(f.ctx, QStringLiteral("PIC16F877A"),
                       f.indexOf(QStringLiteral("PIC16F877A")));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_TRUE(f.ui.messages[0].text.contains(QStringLiteral("キャリブレーション")));
}

// A fill a command makes on its way asks nothing itself, and nothing names the file afterwards.
// A save makes the buffer the saved file's.
TEST(BufferReplacement, AFillOnTheWayDoesNotAskAndLeavesNoFileNamed) {
    BufferFixture f;
    EXPECT_EQ(f.s.app.LastHexFilePath, f.file);
    EXPECT_EQ(f.view.caption, QStringLiteral("TW - ") + f.file);
    bufferAreasReadFromChip(f.s, kAllAreas);
    FillPcBuffer(f.ctx, BufferFill::Zero);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.s.app.LastHexFilePath, QString());
    EXPECT_EQ(unsavedChanges(f.s), 0u);
    EXPECT_EQ(bufferCaption(f.s),
              QStringLiteral("TW - a.hex") +
                  QStringLiteral("　（ＰＣバッファの内容はこのファイルではありません）"));
    EXPECT_EQ(f.s.app.HexFilePath, f.file); // the reload still knows it

    bufferAreasReadFromChip(f.s, kAllAreas);
    f.view.fileAnswers = {f.other};
    f.ui.answers = {MessageAnswer::Ok}; // the file may be overwritten
    SaveHexFile(f.ctx);
    EXPECT_EQ(f.s.app.LastHexFilePath, f.other);
    EXPECT_EQ(unsavedChanges(f.s), 0u);
    EXPECT_EQ(f.view.caption, QStringLiteral("TW - ") + f.other);
}

// Every question keeps the buffer under Enter and names exactly what its command would lose: a
// part change and the end of the program lose the typed calibration value too. Kept, a Read or a
// fill says so on the status line, as a declined load does.
struct QuestionRow {
    const char* name;
    BufferReplacement replacement;
    bool losesCalibration;
    const char* kept; // the status line when kept; empty: left as it was
};

// Rows print by name in test output.
void PrintTo(const QuestionRow& row, std::ostream* out) {
    *out << row.name;
}

const QuestionRow kQuestionRows[] = {
    {"PartChange", BufferReplacement::PartChange, true, "デバイスの変更を中止しました。"},
    {"Load", BufferReplacement::Load, false, "ファイルのロードを中止しました。"},
    {"Reload", BufferReplacement::Reload, false, "ファイルの再ロードを中止しました。"},
    {"AssembleReload", BufferReplacement::AssembleReload, false,
     "ＨＥＸファイルの生成と再ロードを中止しました。"},
    {"SerialEnable", BufferReplacement::SerialEnable, false, ""},
    {"Read", BufferReplacement::Read, false, "リードを中止しました。"},
    {"ProgramRead", BufferReplacement::ProgramRead, false,
     "プログラムメモリのリードを中止しました。"},
    {"EepromRead", BufferReplacement::EepromRead, false,
     "ＥＥＰＲＯＭデータメモリのリードを中止しました。"},
    {"ProgramClear", BufferReplacement::ProgramClear, false,
     "ＰＣバッファのプログラムメモリのクリアを中止しました。"},
    {"EepromClear", BufferReplacement::EepromClear, false,
     "ＰＣバッファのＥＥＰＲＯＭデータメモリのクリアを中止しました。"},
    {"Exit", BufferReplacement::Exit, true, ""},
    {"Clear", BufferReplacement::Clear, false, "ＰＣバッファのクリアを中止しました。"},
    {"ZeroFill", BufferReplacement::ZeroFill, false, "ＰＣバッファを０にする操作を中止しました。"},
};

class EveryQuestion : public ::testing::TestWithParam<QuestionRow> {};

TEST_P(EveryQuestion, KeepsUnderEnterAndNamesWhatItsCommandLoses) {
    const QuestionRow& row = GetParam();
    BufferFixture f;
    bufferAreasReadFromChip(f.s, ProgramArea);
    bufferEdited(f.s, IdEdited);
    bufferEdited(f.s, CalibrationEdited);
    f.ui.statusText = QStringLiteral("before");

    EXPECT_FALSE(mayReplaceBuffer(f.ctx, row.replacement));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    const RecordedMessage& asked = f.ui.messages[0];
    EXPECT_EQ(asked.title, kTitle);
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    EXPECT_EQ(asked.defaultButton, MessageDefault::Second);
    EXPECT_TRUE(
        asked.text.contains(QStringLiteral("・マイコンからリードしたデータ\r\n・ＩＤの変更")))
        << asked.text.toStdString();
    EXPECT_EQ(asked.text.contains(QStringLiteral("キャリブレーション")), row.losesCalibration);
    EXPECT_EQ(f.ui.statusText, *row.kept ? QString::fromUtf8(row.kept) +
                                               QStringLiteral(" ＰＣバッファは変更していません。")
                                         : QStringLiteral("before"));

    f.ui.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(mayReplaceBuffer(f.ctx, row.replacement));
}

INSTANTIATE_TEST_SUITE_P(BufferReplacement, EveryQuestion, ::testing::ValuesIn(kQuestionRows),
                         ::testing::PrintToStringParamName());

// The option menu's two fills ask as a load does when the buffer holds something found nowhere
// else, and keep it under Enter; a buffer that holds just its file is filled without a word.
TEST(BufferReplacement, TheOptionMenuFillsAskBeforeTheyDropAnything) {
    for (const BufferFill fill : {BufferFill::Erased, BufferFill::Zero}) {
        SCOPED_TRACE(fill == BufferFill::Erased ? "erased" : "zeros");
        BufferFixture f;
        EepromEditor editor(f.s);
        editor.select(0);
        editor.typeHex(QStringLiteral("5A"));
        editor.writeBack();
        FillPcBufferOnRequest(f.ctx, fill);
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_TRUE(f.ui.messages[0].text.contains(QStringLiteral("・ＥＥＰＲＯＭデータの変更")));
        EXPECT_EQ(f.s.buffer.EepromImage[1], 0x5A);
        EXPECT_EQ(f.s.app.LastHexFilePath, f.file);

        f.ui.answers = {MessageAnswer::Yes};
        FillPcBufferOnRequest(f.ctx, fill);
        EXPECT_NE(f.s.buffer.EepromImage[1], 0x5A);
        EXPECT_EQ(unsavedChanges(f.s), 0u);

        FillPcBufferOnRequest(f.ctx, fill); // nothing left to lose
        EXPECT_EQ(f.ui.messages.size(), 2u);
    }
}

// An area's command asks only about what that area holds: the EEPROM is not asked about a program
// memory read, nor the program memory about an EEPROM edit.
TEST(BufferReplacement, AnAreaIsAskedAboutOnlyForWhatItHolds) {
    BufferFixture f;
    bufferAreasReadFromChip(f.s, ProgramArea | IdArea | ConfigArea);
    EXPECT_TRUE(mayReplaceBufferAreas(f.ctx, BufferReplacement::Read, EepromArea));
    EXPECT_TRUE(f.ui.messages.empty());

    bufferEdited(f.s, EepromEdited);
    EXPECT_FALSE(mayReplaceBufferAreas(f.ctx, BufferReplacement::Clear, EepromArea));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_TRUE(f.ui.messages[0].text.contains(QStringLiteral("・ＥＥＰＲＯＭデータの変更")));
    EXPECT_FALSE(f.ui.messages[0].text.contains(QStringLiteral("リードしたデータ")));
}

// A Read that replaced the edited ID and configuration ends those edits: the close names only the
// Read, and the ID and configuration words, read back as the file has them, are the file's
// again. The EEPROM editor's OK over a read keeps the read and adds its edit, with no question:
// it edits what it was opened on.
TEST(BufferReplacement, AReadEndsTheEditsItReplaced) {
    BufferFixture f;
    StoreIdText(f.s, QStringLiteral("1234"));
    const auto choice = configOptionChoice(f.s, 1, 0);
    ASSERT_TRUE(choice && choice->options.size() > 1);
    ChooseGridOption(f.ctx, 0, 0, (choice->current + 1) % int(choice->options.size()));
    ASSERT_EQ(unsavedChanges(f.s), unsigned(IdEdited | ConfigEdited));
    {
        const ChipReadIntoBuffer read(f.s);
        // What a blank chip but for one program word gives.
        f.s.buffer.ProgramImage[1] ^= 0x01;
        EraseIdConfigImage(f.s);
        f.s.device.ConfigValue[1] = f.s.device.ConfigMask[1];
    }
    EXPECT_FALSE(mayReplaceBuffer(f.ctx, BufferReplacement::Exit));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_TRUE(f.ui.messages[0].text.contains(
        QStringLiteral("ます。\r\n・マイコンからリードしたデータ\r\n\r\n")))
        << f.ui.messages[0].text.toStdString();

    EepromEditor editor(f.s);
    editor.select(0);
    editor.typeHex(QStringLiteral("5A"));
    editor.writeBack();
    EXPECT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(unsavedChanges(f.s, ChipRead | EepromEdited),
              unsigned(ProgramReadFromChip | EepromEdited));
}

// Saved over its file (after the save-over question), the buffer holds that file: the close has
// nothing to ask. Declined, the edits are still the buffer's alone, and the close asks.
TEST(BufferReplacement, ASaveOverTheFileLeavesTheCloseNothingToAsk) {
    BufferFixture f;
    StoreIdText(f.s, QStringLiteral("1234"));
    f.view.fileAnswers = {f.file};
    f.ui.answers = {MessageAnswer::Cancel};
    SaveHexFile(f.ctx);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].defaultButton, MessageDefault::Second);
    EXPECT_FALSE(mayReplaceBuffer(f.ctx, BufferReplacement::Exit));
    EXPECT_EQ(f.ui.messages.size(), 2u);

    f.view.fileAnswers = {f.file};
    f.ui.answers = {MessageAnswer::Ok};
    SaveHexFile(f.ctx);
    EXPECT_EQ(f.view.caption, QStringLiteral("TW - ") + f.file);
    EXPECT_TRUE(mayReplaceBuffer(f.ctx, BufferReplacement::Exit));
    EXPECT_EQ(f.ui.messages.size(), 3u);
}

} // namespace
