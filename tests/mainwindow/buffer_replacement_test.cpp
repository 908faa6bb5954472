// The commands that replace the PC buffer ask first while it holds what is found nowhere else (a
// chip's read, the person's edits), keeping it under Enter; kept, nothing changes. A buffer that
// holds just its file, or a fill, is replaced without a question, and the buffer fills never ask.
#include "logic_fixture.h"

#include "core/buffer_origin.h"
#include "core/config_grids.h"
#include "mainwindow/logic/buffer_commands.h"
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
};

const Row kRows[] = {
    {"ListChoice", Command::ListChoice, "デバイスを変更する"},
    {"Open", Command::Open, "HEXファイルをロードする"},
    {"Reload", Command::Reload, "HEXファイルを再ロードする"},
    {"HistoryEntry", Command::HistoryEntry, "デバイスを変更する"},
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
    bufferReadFromChip(f.s);
    f.s.buffer.ProgramImage[0] = 0x28; // what the read brought
    const QStringList loaded = f.loaded;
    const int list = f.view.listIndex;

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
                         [](const auto& info) { return std::string(info.param.name); });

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

// The fills are requests of their own: no question, and nothing names the file afterwards. A
// save makes the buffer the saved file's.
TEST(BufferReplacement, FillsDoNotAskAndLeaveNoFileNamed) {
    BufferFixture f;
    EXPECT_EQ(f.s.app.LastHexFilePath, f.file);
    EXPECT_EQ(f.view.caption, QStringLiteral("TW - ") + f.file);
    bufferReadFromChip(f.s);
    FillPcBuffer(f.ctx, BufferFill::Zero);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.s.app.LastHexFilePath, QString());
    EXPECT_EQ(unsavedChanges(f.s), 0u);
    EXPECT_EQ(bufferCaption(f.s),
              QStringLiteral("TW - ") + f.file +
                  QStringLiteral("　（ＰＣバッファの内容はこのファイルではありません）"));
    EXPECT_EQ(f.s.app.HexFilePath, f.file); // the reload still knows it

    bufferReadFromChip(f.s);
    f.view.fileAnswers = {f.other};
    f.ui.answers = {MessageAnswer::Ok}; // the file may be overwritten
    SaveHexFile(f.ctx);
    EXPECT_EQ(f.s.app.LastHexFilePath, f.other);
    EXPECT_EQ(unsavedChanges(f.s), 0u);
    EXPECT_EQ(f.view.caption, QStringLiteral("TW - ") + f.other);
}

} // namespace
