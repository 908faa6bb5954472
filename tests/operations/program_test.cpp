// The Program button on the generic sequence, end to end against the emulated board: what ends up
// in the chip, the status line, the counters, the log line and the overwrite question.
#include "operation_bench.h"

#include "core/operation_guard.h"
#include "core/program_type.h"
#include "devices/common/overwrite_question.h"
#include "link/port_messages.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kHex = testDataPath(QStringLiteral("counter84a.hex"));
const QString kPassPattern =
    QStringLiteral("^プログラミング成功。\\d+sec　終了時刻：12:34:56  Pass = %1    Fail = %2 $");

QString passPattern(int pass, int fail) {
    return kPassPattern.arg(pass).arg(fail);
}

class ProgramFlash0 : public ::testing::Test {
  protected:
    ProgramFlash0() { bench.openHex(kHex); }
    OperationBench bench{QStringLiteral("PIC16F84A")};
};

TEST_F(ProgramFlash0, WritesTheHexIntoAnErasedChipAndPasses) {
    bench.ops.Command_pogram_Click();

    const emu::Chip& chip = bench.chip();
    EXPECT_EQ(std::vector<std::uint16_t>(chip.program.begin(), chip.program.end()), [] {
        auto words = hexWordsBySrecCat(kHex, 0, 1024);
        for (auto& w : words)
            w &= 0x3FFF;
        return words;
    }());
    const auto eeprom = hexWordsBySrecCat(kHex, 0x2100, 64);
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(chip.eeprom[k], eeprom[k] & 0xFF) << "EEPROM " << k;
    const auto ids = hexWordsBySrecCat(kHex, 0x2000, 4);
    // The program keeps an ID word's low four bits and sets the others.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(chip.ids[k], 0x3FF0 | (ids[k] & 0x000F)) << "ID " << k;
    EXPECT_EQ(chip.readConfig(0), hexWordsBySrecCat(kHex, 0x2007, 1)[0] & 0x3FFF);

    EXPECT_TRUE(QRegularExpression(passPattern(1, 0)).match(bench.ui.statusText).hasMatch())
        << bench.ui.statusText.toStdString();
    EXPECT_EQ(bench.ui.statusColor, StatusColor::Black);
    EXPECT_EQ(bench.s.run.PassCount, 1);
    EXPECT_EQ(bench.s.run.AttemptCount, 1);
    EXPECT_TRUE(bench.ui.messages.empty());
    EXPECT_EQ(bench.logText().toStdString(),
              (bench.s.run.LastResultText + QStringLiteral("  PIC16F84A  ID:1234  ") + kHex +
               QStringLiteral("\t2026/03/04 12:34:56\r\n"))
                  .toStdString());
    EXPECT_FALSE(bench.emu.port.isOpen());
    EXPECT_TRUE(bench.ui.enabled[Control::Combo_device]);
    EXPECT_FALSE(operationRunning(bench.s));
}

TEST_F(ProgramFlash0, TheIdTextShownIsTheOneLogged) {
    bench.settings.idText = QStringLiteral("00AB");
    bench.ops.Command_pogram_Click();
    EXPECT_TRUE(bench.logText().contains(QStringLiteral("  PIC16F84A  ID:00AB  ")));
}

TEST_F(ProgramFlash0, AWrittenChipIsOverwrittenOnlyAfterYes) {
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.s.run.PassCount, 1);
    const QString firstLog = bench.logText();

    // Cancel: nothing more happens to the chip, the counters stay; the run's line says so.
    bench.setBufferWord(5, 0x0000);
    bench.answer({MessageAnswer::Cancel});
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].text, QStringLiteral("書込み済みです。\r\n上書きしますか？"));
    EXPECT_EQ(bench.ui.statusText, QStringLiteral("上書き操作をキャンセルしました。 "));
    EXPECT_NE(bench.chip().program[5], 0x0000);
    EXPECT_EQ(bench.s.run.PassCount, 1);
    EXPECT_EQ(bench.s.run.AttemptCount, 1);
    EXPECT_EQ(bench.s.run.FailCount, 0);
    EXPECT_TRUE(bench.logText().startsWith(firstLog));
    EXPECT_TRUE(bench.logText()
                    .mid(firstLog.size())
                    .startsWith(QStringLiteral("上書き操作をキャンセルしました。  PIC16F84A  ID:")))
        << bench.logText().toStdString();
    EXPECT_FALSE(bench.emu.port.isOpen());

    // Yes: erased and written again.
    bench.answer({MessageAnswer::Yes});
    bench.ops.Command_pogram_Click();
    EXPECT_EQ(bench.chip().program[5], 0x0000);
    EXPECT_TRUE(QRegularExpression(passPattern(2, 0)).match(bench.ui.statusText).hasMatch())
        << bench.ui.statusText.toStdString();
    EXPECT_EQ(bench.logText().count(QStringLiteral("\r\n")), 3);
}

// Asked in a message box (no hint window wired), Enter keeps what the chip holds.
TEST_F(ProgramFlash0, EnterAtTheOverwriteBoxKeepsTheChip) {
    bench.ops.Command_pogram_Click();
    bench.setBufferWord(5, 0x0000);
    bench.ops.Command_pogram_Click(); // no answer queued: the box's default
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].text, QStringLiteral("書込み済みです。\r\n上書きしますか？"));
    EXPECT_EQ(bench.ui.statusText, QStringLiteral("上書き操作をキャンセルしました。 "));
    EXPECT_NE(bench.chip().program[5], 0x0000);
}

TEST_F(ProgramFlash0, TheQuestionClosedAfterItsDocumentButtonCancels) {
    bench.ops.Command_pogram_Click();
    int asked = 0;
    bench.ops.environment().askOverwrite = [&](const QString& line1, const QString& line2) {
        ++asked;
        EXPECT_EQ(line1, kWrittenLine);
        EXPECT_EQ(line2, kOverwriteLine);
        return hint::DocumentShown;
    };
    bench.setBufferWord(5, 0x0000);
    bench.ops.Command_pogram_Click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(bench.ui.statusText, QStringLiteral("上書き操作をキャンセルしました。 "));
    EXPECT_NE(bench.chip().program[5], 0x0000);
    EXPECT_EQ(bench.s.run.AttemptCount, 1);
}

TEST_F(ProgramFlash0, BlankSkipWritesAWrittenChipWithoutAsking) {
    bench.ops.Command_pogram_Click();
    bench.settings.skipBlankCheck = true;
    bench.setBufferWord(5, 0x0000);
    bench.ops.Command_pogram_Click();
    EXPECT_TRUE(bench.ui.messages.empty());
    EXPECT_EQ(bench.chip().program[5], 0x0000);
    EXPECT_EQ(bench.s.run.PassCount, 2);
}

TEST_F(ProgramFlash0, ThirdPassCountsThreeAndNoFailure) {
    bench.settings.skipBlankCheck = true;
    for (int run = 0; run < 3; ++run)
        bench.ops.Command_pogram_Click();
    EXPECT_TRUE(bench.ui.statusText.endsWith(QStringLiteral("  Pass = 3    Fail = 0 ")))
        << bench.ui.statusText.toStdString();
}

TEST_F(ProgramFlash0, AVerifyFailureIsCountedLoggedAndShownArea) {
    // A program word the cell cannot hold (bit 14 set) reads back differently.
    bench.setBufferWord(0x3F0, 0x7FFF);
    bench.ops.Command_pogram_Click();
    const QString expected =
        QStringLiteral("プログラミング失敗。　終了時刻：12:34:56  Pass = 0    Fail = 1");
    EXPECT_EQ(bench.s.run.LastResultText, expected);
    EXPECT_EQ(bench.ui.statusColor, StatusColor::Red);
    EXPECT_EQ(bench.ui.statusText, expected + QLatin1Char(' '));
    EXPECT_EQ(bench.s.run.FailCount, 1);
    EXPECT_TRUE(bench.logText().startsWith(expected + QStringLiteral("  PIC16F84A  ID:")));
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].title, QStringLiteral("ベリファイ"));
    EXPECT_EQ(bench.ui.messages[0].text,
              QStringLiteral("プログラムメモリ　　　　\t=　 NG　　　　　\r\n"
                             "ＥＥＰＲＯＭデータメモリ\t=　 OK　　　　　\r\n"
                             "ＣＯＮＦＩＧ. ワード　　　\t= 　OK　　　　　\r\n"));
    EXPECT_FALSE(bench.ui.programViewLines.isEmpty());
    // The host sends the word on the bits the cell holds: the strict board records nothing.
    EXPECT_EQ(bench.emu.takeViolations().size(), 0u);
}

TEST_F(ProgramFlash0, ProgramMemoryOnlyLeavesTheEepromAndWithoutConfigPassesAsOkDashDash) {
    bench.s.run.ProgramMemoryOnlyMode = true;
    bench.s.run.IncludeConfigInPartial = false;
    bench.ops.Command_pogram_Click();
    EXPECT_EQ(bench.s.run.PassCount, 1);
    EXPECT_EQ(bench.s.run.EepromVerifyResult, result::Skipped);
    EXPECT_EQ(bench.s.run.ConfigVerifyResult, result::Skipped);
    EXPECT_EQ(bench.chip().eeprom[0], 0xFF);
    EXPECT_EQ(bench.chip().readConfig(0), 0x3FFF);
    EXPECT_EQ(bench.chip().program[0], hexWordsBySrecCat(kHex, 0, 1)[0]);
}

// The chip erase before the writes would take the data EEPROM with it: a run of program memory
// alone puts back what the chip held, the buffer's EEPROM untouched; a protected chip, whose
// EEPROM cannot be read, loses it.
TEST_F(ProgramFlash0, ProgramMemoryOnlyPutsBackTheChipsEepromAfterTheErase) {
    for (int i = 0; i < 64; ++i)
        bench.chip().eeprom[std::size_t(i)] = std::uint8_t(i * 3 + 1);
    bench.s.buffer.EepromImage[7] = 0x55;
    const auto buffer = bench.s.buffer.EepromImage;
    bench.answer({MessageAnswer::Yes});
    bench.s.run.ProgramMemoryOnlyMode = true;
    bench.s.run.IncludeConfigInPartial = true;
    bench.ops.Command_pogram_Click();
    EXPECT_EQ(bench.s.run.PassCount, 1) << bench.ui.statusText.toStdString();
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(bench.chip().eeprom[std::size_t(i)], i * 3 + 1) << i;
    EXPECT_EQ(bench.s.buffer.EepromImage, buffer);
    EXPECT_EQ(bench.chip().program[0], hexWordsBySrecCat(kHex, 0, 1)[0] & 0x3FFF);
}

TEST_F(ProgramFlash0, ProgramMemoryOnlyOnAProtectedChipErasesTheEeprom) {
    bench.chip().eeprom[3] = 0x77;
    bench.chip().config[0] &= ~0x0010; // CP
    bench.answer({MessageAnswer::Yes});
    bench.s.run.ProgramMemoryOnlyMode = true;
    bench.s.run.IncludeConfigInPartial = true;
    bench.ops.Command_pogram_Click();
    EXPECT_EQ(bench.chip().eeprom[3], 0xFF);
    EXPECT_TRUE(bench.ui.statusHistory.contains(
        QStringLiteral("コードプロテクトのため、ＥＥＰＲＯＭデータメモリーも消去しました。 ")));
    EXPECT_EQ(bench.chip().program[0], hexWordsBySrecCat(kHex, 0, 1)[0] & 0x3FFF);
}

TEST_F(ProgramFlash0, AFailedLogWriteWarnsAndTheOperationEndsCleanly) {
    // A folder where the log file should be: the file cannot be opened.
    ASSERT_TRUE(QDir(bench.dataDir.path()).mkpath(QStringLiteral("LOG_NEW0.txt")));
    bench.ops.Command_pogram_Click();
    EXPECT_EQ(bench.s.run.PassCount, 1);
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(bench.ui.messages[0].text.startsWith(
        QStringLiteral("ログファイルに書き込めませんでした。")));
    EXPECT_TRUE(bench.ui.statusText.startsWith(QStringLiteral("プログラミング成功。")));
    EXPECT_FALSE(bench.emu.port.isOpen());
    EXPECT_TRUE(bench.ui.enabled[Control::Command_pogram]);
    EXPECT_FALSE(operationRunning(bench.s));
}

// The chip may be left half erased: the run has its line, telling the failure and that the chip
// is to be programmed again.
TEST_F(ProgramFlash0, AnEraseFailureStopsBeforeAnyWriteAndCountsNothing) {
    bench.addFault("end-code@bd");
    bench.ops.Command_pogram_Click();
    const QString told = QStringLiteral("チップイレース失敗。\r\n") + chipPartlyChangedNote();
    EXPECT_EQ(bench.ui.statusText, told + QStringLiteral(" "));
    EXPECT_EQ(bench.s.run.AttemptCount, 0);
    EXPECT_EQ(bench.chip().program[0], 0x3FFF);
    EXPECT_TRUE(bench.logText().startsWith(
        QString(told).replace(QStringLiteral("\r\n"), QStringLiteral("　")) +
        QStringLiteral("  PIC16F84A  ID:")))
        << bench.logText().toStdString();
    EXPECT_EQ(bench.logText().count(QStringLiteral("\r\n")), 1);
}

TEST_F(ProgramFlash0, AWriteFailureCountsAnAttemptButNoVerdict) {
    bench.addFault("fail-at=10");
    bench.ops.Command_pogram_Click();
    ASSERT_FALSE(bench.ui.messages.empty());
    // The chip was erased: it may be partly written, and the person is told to program it again.
    const QString told = QStringLiteral("プログラムメモリのプログラミングに失敗しました。\r\n") +
                         chipPartlyChangedNote();
    EXPECT_EQ(bench.ui.messages.back().text, told);
    EXPECT_EQ(bench.ui.messages.back().icon, MessageIcon::Critical);
    EXPECT_EQ(bench.s.run.AttemptCount, 1);
    EXPECT_EQ(bench.s.run.PassCount, 0);
    EXPECT_EQ(bench.s.run.FailCount, 0);
    // The attempt has its line, telling the failure.
    EXPECT_TRUE(bench.logText().startsWith(
        QString(told).replace(QStringLiteral("\r\n"), QStringLiteral("　")) +
        QStringLiteral("  PIC16F84A  ID:")))
        << bench.logText().toStdString();
    EXPECT_FALSE(bench.emu.port.isOpen());
}

TEST(ProgramFrame, NoBoardEndsWithThePortClosedAndTheControlsBack) {
    OperationBench bench(QStringLiteral("PIC16F84A"));
    bench.addFault("silent");
    bench.ops.Command_pogram_Click();
    EXPECT_EQ(bench.ui.statusColor, StatusColor::Red);
    EXPECT_TRUE(bench.ui.statusText.startsWith(QStringLiteral("ライターを検出できませんでした。")));
    EXPECT_FALSE(bench.emu.port.isOpen());
    EXPECT_TRUE(bench.ui.enabled[Control::Combo_device]);
    EXPECT_EQ(bench.ui.focus.back(), Control::Command_pogram);
    EXPECT_TRUE(bench.logText().isEmpty());
}

// Every operation with no part chosen: refused before the board, the person sent to the device
// list and left there, and the extended window kept shut, as there is no part for it.
TEST(ProgramFrame, NoDeviceSelectedRefusesBeforeTheBoard) {
    const std::pair<const char*, void (MainOperations::*)()> clicks[] = {
        {"Program", &MainOperations::Command_pogram_Click},
        {"Blank", &MainOperations::Command_blank_Click},
        {"Verify", &MainOperations::Command_Vrify_Click},
        {"Read", &MainOperations::Command_read_Click},
    };
    for (const auto& [name, click] : clicks) {
        OperationBench bench(QStringLiteral("PIC16F84A"));
        bench.s.device.SelectedDevice.clear();
        (bench.ops.*click)();
        ASSERT_EQ(bench.ui.messages.size(), 1u) << name;
        EXPECT_EQ(bench.ui.messages[0].text, QStringLiteral("MCUを選んでください。"));
        EXPECT_EQ(bench.emu.port.openCount(), 0) << name;
        ASSERT_FALSE(bench.ui.focus.empty()) << name;
        EXPECT_EQ(bench.ui.focus.back(), Control::Combo_device) << name;
        EXPECT_TRUE(bench.ui.enabled.at(Control::Combo_device)) << name;
        EXPECT_FALSE(bench.ui.enabled.at(Control::Cmd_Extend_Program)) << name;
    }
}

// Chosen from the list, a part offers the extended window exactly as it does once an operation
// has run on it: by its type, whatever its name says (the PIC16C84 is flash).
TEST(ProgramFrame, TheExtendedWindowIsOfferedAtTheChoiceAsAfterAnOperation) {
    for (const char* part : {"PIC16C84", "PIC16F84A", "PIC16C622A", "PIC12C508A"}) {
        OperationBench bench(QString::fromLatin1(part));
        const bool atChoice = bench.ui.enabled.at(Control::Cmd_Extend_Program);
        bench.ops.Command_blank_Click();
        EXPECT_EQ(atChoice, bench.ui.enabled.at(Control::Cmd_Extend_Program)) << part;
        EXPECT_EQ(atChoice, !isOtpOrEpromType(bench.s.device.ProgramType)) << part;
    }
}

// Whatever the buffer holds, a program word, an EEPROM location, an ID word or a configuration
// word goes out on the bits the part's core has: the strict board records no word with other
// bits, and the chip holds the word's implemented bits. The generic sequences and the device
// modules' own writes, the 12-bit stream and its configuration word among them. The verify
// judges EEPROM data, 14-bit ID digits and configuration words on what the part implements, so
// those runs pass; a program word is compared whole, and one the chip cannot hold fails it (a
// 12-bit ID word, which travels in the program stream, counts on the bits the ID rule counts, all
// of the core's on a 12C5 part). A PIC18 word has no bits its core lacks.
TEST(ProgramFrame, NoWordLeavesTheHostWithBitsTheCoreLacks) {
    enum class Area { Program, Eeprom, Id, Config };
    struct Case {
        const char* part;
        const char* path;
        QString hex; // empty: the erased buffer
        Area area;
        std::uint16_t outside; // bits set on top of what the buffer holds there
        std::uint16_t judged;  // the bits of the chip's word that must be the buffer's
        bool passes;           // whether the verify passes the run
    };
    const QString blink508a =
        QStringLiteral(TAVRIN_SOURCE_DIR "/tests/devices/pic12/data/blink508a.hex");
    const QString blink683 =
        QStringLiteral(TAVRIN_SOURCE_DIR "/tests/devices/pic12/data/blink683.hex");
    std::vector<Case> cases;
    for (Area area : {Area::Program, Area::Eeprom, Area::Id, Area::Config}) {
        const std::uint16_t outside = area == Area::Eeprom ? 0xC000 : 0x8000;
        const std::uint16_t judged = area == Area::Eeprom ? 0x00FF : 0x3FFF;
        const bool passes = area != Area::Program;
        cases.push_back({"PIC16F84A", "generic", kHex, area, outside, judged, passes});
        // The program run puts the chip's band-gap bits into the configuration word.
        cases.push_back({"PIC12F675", "generic", QString(), area, outside,
                         area == Area::Config ? std::uint16_t(0x0FFF) : judged, passes});
        cases.push_back({"PIC16F877A", "module", kHex, area, outside, judged, passes});
        cases.push_back({"PIC12F683", "module", blink683, area, outside, judged, passes});
        if (area != Area::Eeprom)
            cases.push_back(
                {"PIC12C508A", "module", blink508a, area, 0xF000, 0x0FFF, area != Area::Program});
    }
    const char* areaNames[] = {"program", "EEPROM", "ID", "configuration"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " " + c.path + " " + areaNames[int(c.area)]);
        OperationBench bench{QString::fromLatin1(c.part)};
        if (!c.hex.isEmpty()) bench.openHex(c.hex);
        auto& buffer = bench.s.buffer;
        // The buffer's bytes of the word, high byte first.
        std::uint8_t* word = c.area == Area::Program  ? &buffer.ProgramImage[0]
                             : c.area == Area::Eeprom ? &buffer.EepromImage[0]
                             : c.area == Area::Id     ? &buffer.ConfigIdImage[0]
                                                      : &buffer.ConfigIdImage[14];
        const std::uint16_t held = std::uint16_t(word[0] * 256 + word[1]);
        word[0] = std::uint8_t(word[0] | (c.outside >> 8));
        word[1] = std::uint8_t(word[1] | (c.outside & 0xFF));

        bench.ops.Command_pogram_Click();

        std::vector<std::string> refused;
        for (const emu::Violation& v : bench.emu.takeViolations())
            refused.push_back(v.what);
        EXPECT_EQ(refused, std::vector<std::string>{});
        EXPECT_EQ(bench.s.run.PassCount, c.passes ? 1 : 0) << bench.ui.statusText.toStdString();
        const emu::Chip& chip = bench.chip();
        const std::uint16_t onChip = c.area == Area::Program  ? chip.program[0]
                                     : c.area == Area::Eeprom ? chip.eeprom[0]
                                     : c.area == Area::Id     ? chip.ids[0]
                                                              : chip.readConfig(0);
        EXPECT_EQ(onChip & c.judged, held & c.judged);
        EXPECT_EQ(onChip & ~c.judged & c.outside, 0);
    }
}

} // namespace

// A one-time part programmed a second time with a configuration word that needs a bit the first
// run programmed to 0 back at 1: the run fails on that word, and the status and the box name the
// word, the bit and the word the chip holds, and say what can help where writing again cannot.
TEST(ProgramOneTime, AWordThatNeedsAZeroBackAtOneIsNamedWithWhatCanHelp) {
    OperationBench bench{QStringLiteral("PIC16C711")};
    auto& config = bench.s.buffer.ConfigIdImage;
    bench.setBufferWord(0, 0x3001);
    bench.setBufferWord(1, 0x2801);
    config[14] = 0x3F;
    config[15] = 0xF1;
    bench.ops.Command_pogram_Click();
    ASSERT_TRUE(bench.ui.statusText.startsWith(QStringLiteral("プログラミング成功。")))
        << bench.ui.statusText.toStdString();
    ASSERT_EQ(bench.chip().readConfig(0), 0x3FF1);

    config[15] = 0xF5;
    bench.ui.messages.clear();
    bench.answer({MessageAnswer::Yes});
    bench.ops.Command_pogram_Click();
    EXPECT_EQ(bench.chip().readConfig(0), 0x3FF1);
    EXPECT_TRUE(bench.ui.statusHistory.join(QLatin1Char('|'))
                    .contains(QStringLiteral("( Address =  7  Read = 3FF1  Write = 3FF5 )\r\n"
                                             "一度だけ書き込めるマイコン")))
        << bench.ui.statusHistory.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(bench.ui.messages.empty());
    const QString box = bench.ui.messages.back().text;
    EXPECT_TRUE(box.startsWith(QStringLiteral("コンフィグレーションのプログラミングに失敗しました。"
                                              "\r\n一度だけ書き込めるマイコン")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("コンフィギュレーションワード（0x2007）のビット 2 ")))
        << box.toStdString();
    // The chip is partly written, but writing again is no advice for a cell that cannot go back.
    EXPECT_TRUE(box.endsWith(chipPartlyChangedFact())) << box.toStdString();
    const QString log = bench.logText();
    EXPECT_TRUE(log.contains(chipPartlyChangedFact())) << log.toStdString();
    for (const QString& told : {box, log, bench.ui.statusText})
        EXPECT_FALSE(told.contains(chipPartlyChangedNote())) << told.toStdString();
}
