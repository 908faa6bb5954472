// A chip whose data EEPROM alone is protected (its CPD setting on) reads that EEPROM as zeros, on
// every core and module that has the setting: a Read marks the EEPROM, and only it, as what a
// protected chip gave; a Verify compares the rest and skips the EEPROM, saying so; a Blank says the
// EEPROM is protected, not written. On the emulated board in process, one part per programming
// type and every module with data protection.
#include "operation_bench.h"

#include "core/buffer_origin.h"
#include "core/config_grids.h"
#include "core/eeprom_protection.h"
#include "core/program_type.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

struct CpdRow {
    const char* part;
    int word;          // the configuration word that holds CPD
    bool blankChecked; // the Blank's box names the EEPROM's protection
};

void PrintTo(const CpdRow& row, std::ostream* out) {
    *out << rowName({row.part});
}

const CpdRow kRows[] = {
    {"PIC16F870", 1, true},  // FLASH0
    {"PIC16F628A", 1, true}, // FLASH1
    {"PIC16F818", 1, true},  // FLASH4
    {"PIC16F88", 1, true},   // FLASH4.9
    {"PIC16F876A", 1, true}, // FLASH8
    {"PIC12F675", 1, true},  // 12F6
    {"PIC18F242", 5, false}, // 18F_00, generic
    {"PIC12F683", 1, true},  {"PIC16F877", 1, true},
    {"PIC16F877A", 1, true}, {"PIC18F452", 5, false},
};

// The word with every bit of the part's CPD setting cleared: its ON option.
std::int32_t withCpdOn(const DeviceRecord& d, int k, std::int32_t word) {
    for (const ConfigSetting& setting : d.ConfigSettings[std::size_t(k)])
        if (setting.name == QLatin1String("CPD"))
            for (const ConfigOption& o : setting.options)
                word &= ~o.mask;
    return word;
}

// A few program words, four EEPROM bytes and CPD on in the buffer.
void bufferWithEepromProtected(OperationBench& bench, int k) {
    Session& s = bench.s;
    bench.setBufferWord(0, isPic18Type(s.device.ProgramType) ? 0x0E01 : 0x3001);
    const bool pic18 = isPic18Type(s.device.ProgramType);
    for (std::size_t i = 0; i < 4; ++i)
        s.buffer.EepromImage[pic18 ? i : 2 * i + 1] = std::uint8_t(0x11 * (i + 1));
    if (pic18) {
        s.device.ConfigValue[k] = withCpdOn(s.device, k, s.device.ConfigValue[k]);
    } else {
        auto& image = s.buffer.ConfigIdImage;
        const std::int32_t word = withCpdOn(s.device, k, imageConfigWord(image, k));
        image[std::size_t(12 + 2 * k)] = std::uint8_t(word >> 8);
        image[std::size_t(13 + 2 * k)] = std::uint8_t(word & 0xFF);
        RefreshConfigGrids(s);
    }
}

class EepromProtection : public ::testing::TestWithParam<CpdRow> {};

TEST_P(EepromProtection, IsJudgedFromTheCpdSettingOfItsWord) {
    const CpdRow& row = GetParam();
    OperationBench bench(QString::fromLatin1(row.part));
    const DeviceRecord& d = bench.s.device;
    EXPECT_EQ(eepromProtectWord(d), row.word);
    const std::int32_t erased =
        isPic18Type(d.ProgramType)
            ? d.ConfigMask[std::size_t(row.word)]
            : d.ConfigMask[std::size_t(row.word)] | d.ConfigFixed[std::size_t(row.word)];
    EXPECT_FALSE(eepromProtected(d, row.word, erased));
    EXPECT_TRUE(eepromProtected(d, row.word, withCpdOn(d, row.word, erased)));
    // Another word never holds it.
    EXPECT_FALSE(eepromProtected(d, row.word == 1 ? 2 : 1, 0));
}

TEST_P(EepromProtection, VerifySkipsTheEepromAndReadMarksIt) {
    const CpdRow& row = GetParam();
    OperationBench bench(QString::fromLatin1(row.part));
    bufferWithEepromProtected(bench, row.word);
    ASSERT_FALSE(bench.s.device.CodeProtectOn);

    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.s.run.PassCount, 1) << bench.ui.statusText.toStdString();
    // The chip holds the EEPROM data; it only hides it.
    EXPECT_EQ(bench.chip().eeprom[0] & 0xFF, 0x11);
    bench.ui.messages.clear();

    bench.ops.Command_Vrify_Click();
    EXPECT_TRUE(bench.ui.statusText.startsWith(QStringLiteral("ベリファイは正常終了しました。")))
        << bench.ui.statusText.toStdString();
    EXPECT_TRUE(bench.ui.statusText.contains(QStringLiteral("ＥＥＰＲＯＭデータメモリはコードプロ"
                                                            "テクトされているため")))
        << bench.ui.statusText.toStdString();
    EXPECT_EQ(bench.s.run.EepromVerifyResult, QStringLiteral("CP"));
    EXPECT_EQ(bench.s.run.ProgramVerifyResult, QStringLiteral("OK"));
    EXPECT_TRUE(bench.ui.messages.empty());

    bench.ops.Command_read_Click();
    EXPECT_EQ(bench.s.buffer.ProtectedChipAreas, unsigned(EepromArea));
    EXPECT_TRUE(bench.ui.statusText.contains(QStringLiteral("ＥＥＰＲＯＭデータメモリ")) &&
                bench.ui.statusText.contains(QStringLiteral("コードプロテクト")))
        << bench.ui.statusText.toStdString();
    // Program memory is the chip's own, read as any unprotected chip's.
    EXPECT_EQ(bench.bufferWord(0), isPic18Type(bench.s.device.ProgramType) ? 0x0E01 : 0x3001);

    if (!row.blankChecked) return;
    bench.ui.messages.clear();
    bench.ops.Command_blank_Click();
    ASSERT_EQ(bench.ui.messages.size(), 1u) << bench.ui.statusText.toStdString();
    const QString& box = bench.ui.messages[0].text;
    QString eepromLine;
    for (const QString& line : box.split(QStringLiteral("\r\n")))
        if (line.contains(QStringLiteral("ＥＥＰＲＯＭ"))) eepromLine = line;
    EXPECT_TRUE(eepromLine.contains(QStringLiteral("：　コードプロテクト"))) << box.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Parts, EepromProtection, ::testing::ValuesIn(kRows),
                         ::testing::PrintToStringParamName());

} // namespace
