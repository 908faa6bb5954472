// What the buffer's origin says after the operations, against the emulated board: a Read of the
// chip programmed from the buffer reads back what the buffer holds and leaves it holding its file,
// on every core and module; a program run from a file the person edited, or from a read the
// person edited, records which areas differed from the file or the read.
#include "operation_bench.h"

#include "core/buffer_origin.h"
#include "core/config_grids.h"
#include "support/intel_hex.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kBlink877a =
    QStringLiteral(TAVRIN_SOURCE_DIR "/tests/devices/pic16f87x/data/blink16f877a.hex");
const QString kCounter = testDataPath(QStringLiteral("counter84a.hex"));

// Four program words and a configuration word (XT, watchdog on, no protection) that every
// 12-bit part takes.
const QByteArray kTwelveBit = ":08000000250C0600010CA6010D\r\n:021FFE00FD0FD5\r\n:00000001FF\r\n";

// Four PIC18 program words: goto 0, movlw 12, movwf 34.
const QByteArray kPic18 = ":0800000000EF00F0120E346E57\r\n:00000001FF\r\n";

struct ReadBackRow {
    const char* part;
    const QString* file; // none: the file written from `text`
    const QByteArray* text;
};

// Rows print by name in test output.
void PrintTo(const ReadBackRow& row, std::ostream* out) {
    *out << row.part;
}

const ReadBackRow kReadBacks[] = {
    {"PIC16C57", nullptr, &kTwelveBit}, {"PIC12C509A", nullptr, &kTwelveBit},
    {"PIC16F84A", &kCounter, nullptr},  {"PIC16F877A", &kBlink877a, nullptr},
    {"PIC18F452", nullptr, &kPic18},
};

class AReadBack : public ::testing::TestWithParam<ReadBackRow> {};

TEST_P(AReadBack, EqualToTheBufferChangesNothing) {
    QTemporaryDir dir;
    const QString file =
        GetParam().file ? *GetParam().file : dir.filePath(QStringLiteral("written.hex"));
    if (!GetParam().file) {
        QFile hex(file);
        ASSERT_TRUE(hex.open(QIODevice::WriteOnly));
        hex.write(*GetParam().text);
    }
    OperationBench bench(QString::fromUtf8(GetParam().part));
    bench.openHex(file);
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.s.run.PassCount, 1) << bench.ui.statusText.toStdString();

    bench.ops.Command_read_Click();
    EXPECT_EQ(bench.s.app.LastHexFilePath, file) << bench.ui.statusText.toStdString();
    EXPECT_EQ(unsavedChanges(bench.s), 0u);
}

INSTANTIATE_TEST_SUITE_P(BufferTruth, AReadBack, ::testing::ValuesIn(kReadBacks),
                         ::testing::PrintToStringParamName());

// The record keeps its fields in their order; after the file's name it says where the chip got
// something other than the file. A run from the file as it is says nothing more.
TEST(BufferTruth, TheRecordNamesTheAreasEditedFromTheFile) {
    OperationBench bench(QStringLiteral("PIC16F84A"));
    bench.openHex(kCounter);
    bench.ops.Command_pogram_Click();
    const QString asLoaded = bench.logText().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(asLoaded.endsWith(QStringLiteral("  ") + kCounter)) << asLoaded.toStdString();

    const auto choice = configOptionChoice(bench.s, 1, 0);
    ASSERT_TRUE(choice && choice->options.size() > 1);
    ChooseConfigOption(bench.s, bench.ui, 1, 0,
                       (choice->current + 1) % int(choice->options.size()));
    QFile::remove(bench.logPath());
    bench.answer({MessageAnswer::Yes}); // the chip is written: overwrite it
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.s.run.PassCount, 2) << bench.ui.statusText.toStdString();
    const QString edited = bench.logText().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(edited.endsWith(QStringLiteral("  ") + kCounter +
                                QStringLiteral("  ファイルと異なる領域：コンフィグレーション")))
        << edited.toStdString();
    EXPECT_TRUE(edited.startsWith(QStringLiteral("プログラミング成功。"))) << edited.toStdString();
}

// A PIC16F877A file whose CP setting PIC16F84A does not offer, loaded as the person agreed to: the
// load put the erased chip's setting in its place, so the buffer holds the file with another
// configuration, as an edit leaves it: the title marks it, the record names the area, and
// replacing the buffer asks first.
TEST(BufferTruth, ASettingTheLoadChangedIsNoLongerTheFiles) {
    const QString file = QStringLiteral(TAVRIN_SOURCE_DIR "/tests/mainwindow/data/blink877a.hex");
    OperationBench bench(QStringLiteral("PIC16F84A"));
    bench.s.app.MainTitle = QStringLiteral("TW - ");
    bench.answer({MessageAnswer::Yes}); // load it all the same
    bench.openHex(file);
    EXPECT_EQ(bench.s.app.LastHexFilePath, file);
    EXPECT_EQ(areasEditedFromFile(bench.s), unsigned(ConfigArea));
    EXPECT_EQ(bufferCaption(bench.s), QStringLiteral("TW - ") + file + QStringLiteral("*"));
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.s.run.PassCount, 1) << bench.ui.statusText.toStdString();
    const QString record = bench.logText().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(record.endsWith(QStringLiteral("  ") + file +
                                QStringLiteral("  ファイルと異なる領域：コンフィグレーション")))
        << record.toStdString();

    // The changed setting is in no file: replacing the buffer asks first. A file that fits loads
    // as it is, and nothing differs.
    bench.ui.messages.clear();
    bench.answer({MessageAnswer::Yes});
    bench.openHex(kCounter);
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_TRUE(bench.ui.messages[0].text.contains(QStringLiteral("・コンフィグレーションの変更")));
    EXPECT_EQ(areasEditedFromFile(bench.s), 0u);
    EXPECT_EQ(bufferCaption(bench.s), QStringLiteral("TW - ") + kCounter);
}

// A chip read into the buffer and its configuration changed: no file holds what the chip gets,
// the file field stays empty, and the record names the area that differs from the read.
TEST(BufferTruth, TheRecordNamesTheAreasEditedFromARead) {
    QTemporaryDir dir;
    const QString nop = dir.filePath(QStringLiteral("nop.hex"));
    ASSERT_TRUE(writeIntelHexWords(nop, {{0, 0x0000}}));
    OperationBench bench(QStringLiteral("PIC16F84A"));
    bench.openHex(kCounter);
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.s.run.PassCount, 1) << bench.ui.statusText.toStdString();
    bench.openHex(nop); // the chip holds what this file does not
    bench.ops.Command_read_Click();
    ASSERT_EQ(bench.s.app.LastHexFilePath, QString());
    QFile::remove(bench.logPath());
    const auto choice = configOptionChoice(bench.s, 1, 0);
    ASSERT_TRUE(choice && choice->options.size() > 1);
    ChooseConfigOption(bench.s, bench.ui, 1, 0,
                       (choice->current + 1) % int(choice->options.size()));
    bench.answer({MessageAnswer::Yes}); // the chip is written: overwrite it
    bench.ops.Command_pogram_Click();
    const QString record = bench.logText().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(record.startsWith(QStringLiteral("プログラミング成功。"))) << record.toStdString();
    EXPECT_TRUE(
        record.endsWith(QStringLiteral("    リードしたデータと異なる領域：コンフィグレーション")))
        << record.toStdString();
}

} // namespace
