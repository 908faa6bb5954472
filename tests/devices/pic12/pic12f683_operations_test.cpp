// The PIC12F683 module end to end against the emulated board: Program, Verify, Read and Blank
// from the operation buttons, with the chip's memories, the status line, the counters, the log
// and the calibration word at 0x2008 checked.
#include "pic12_bench.h"

#include "core/operation_guard.h"
#include "devices/pic12/pic12f683.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The HEX every fixture test starts from; its words at 0, 0x2000, 0x2007 and 0x2100 are the
// reference for what the chip must hold.
const QString kHex = pic12DataPath(QStringLiteral("blink683.hex"));
// The value the emulated chip carries in its calibration word (config[1]); every whole or partial
// run must leave it as it was, because the HEX never supplies it.
constexpr std::uint16_t kFactoryCalibration = 0x1A2B; // the emulator's PIC12F683
// Program memory size in words; the buffer's program image holds two bytes per word, so 2 * kWords
// bytes cover it.
constexpr int kWords = 2048;

// The status line as it shows a text without a detail.
QString line(const QString& text) {
    // The status text ends in a blank that separates it from an empty detail, so exact comparisons
    // need it appended.
    return text + QLatin1Char(' ');
}

bool matches(const QString& pattern, const QString& text) {
    // The pattern is used as given, so callers put their own ^ and $ anchors in.
    return QRegularExpression(pattern).match(text).hasMatch();
}

class Pic12F683Operations : public ::testing::Test {
  protected:
    // The bench member is built before this body runs, so every test begins with the HEX already
    // loaded into the buffer.
    Pic12F683Operations() { bench.openHex(kHex); }

    // Program memory alone, with the configuration word and no blank check, as the extended
    // window runs it.
    void programMemoryOnly() {
        // Both run flags are cleared again after the click, so a later whole run in the same test
        // is not taken as partial.
        bench.settings.skipBlankCheck = true;
        bench.s.run.ProgramMemoryOnlyMode = true;
        bench.s.run.IncludeConfigInPartial = true;
        bench.ops.Command_pogram_Click();
        bench.s.run.ProgramMemoryOnlyMode = false;
        bench.s.run.IncludeConfigInPartial = false;
    }

    void expectChipHoldsTheHex() {
        const emu::Chip& chip = bench.chip();
        // Hex words are cut to 14 bits because that is all a program word holds; an unmasked word
        // would never equal the chip's.
        auto words = hexWordsBySrecCat(kHex, 0, kWords);
        for (auto& w : words)
            w &= 0x3FFF;
        EXPECT_EQ(std::vector<std::uint16_t>(chip.program.begin(), chip.program.end()), words);
        // The data EEPROM sits at 0x2100 in the HEX, one word per byte, and only the low byte
        // reaches the chip.
        const auto eeprom = hexWordsBySrecCat(kHex, 0x2100, 256);
        for (int k = 0; k < 256; ++k)
            ASSERT_EQ(chip.eeprom[k], eeprom[k] & 0xFF) << "EEPROM " << k;
        // Only the low nibble of each of the four ID words is compared, on both sides.
        const auto ids = hexWordsBySrecCat(kHex, 0x2000, 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(chip.ids[k] & 0x000F, ids[k] & 0x000F) << "ID " << k;
        // The configuration word comes from 0x2007 in the HEX, cut to 14 bits like program words.
        EXPECT_EQ(chip.readConfig(0), hexWordsBySrecCat(kHex, 0x2007, 1)[0] & 0x3FFF);
        // Checked against the factory value, not the HEX: a run that rewrote the calibration word
        // with buffer data would fail here.
        EXPECT_EQ(chip.config[1], kFactoryCalibration) << "the calibration word survives";
    }

    // Every operation, whatever its outcome, must leave the port closed, the device choice usable
    // again, the window not busy and the session with no operation running.
    void expectOperationEnded() {
        EXPECT_FALSE(bench.emu.port.isOpen());
        EXPECT_TRUE(bench.ui.enabled[Control::Combo_device]);
        EXPECT_FALSE(bench.ui.busy);
        EXPECT_FALSE(operationRunning(bench.s));
    }

    Pic12Bench bench{QStringLiteral("PIC12F683")};
};

TEST_F(Pic12F683Operations, ProgramWritesAnErasedChipAndPasses) {
    bench.ops.Command_pogram_Click();

    expectChipHoldsTheHex();
    // \d+ accepts any elapsed time; the blank before $ is the separator of the empty detail.
    EXPECT_TRUE(matches(QStringLiteral("^プログラミング成功。\\d+sec　終了時刻：12:34:56  "
                                       "Pass = 1    Fail = 0 $"),
                        bench.ui.statusText))
        << bench.ui.statusText.toStdString();
    EXPECT_EQ(bench.s.run.PassCount, 1);
    EXPECT_EQ(bench.s.run.AttemptCount, 1);
    EXPECT_TRUE(bench.ui.messages.empty());
    // The whole log must be exactly one line, so a single Program run writes one line and no more:
    // result text, device, ID, HEX path, then a tab and the time stamp.
    EXPECT_EQ(bench.logText().toStdString(),
              (bench.s.run.LastResultText + QStringLiteral("  PIC12F683  ID:1A2C  ") + kHex +
               QStringLiteral("\t2026/03/04 12:34:56\r\n"))
                  .toStdString());
    // statusHistory keeps every line shown during the run, so the chip-erase step is found even
    // though the final line is the success text.
    EXPECT_TRUE(bench.ui.statusHistory.contains(line(
        QStringLiteral("プログラミング..........チップイレース(コードプロテクト解除)　成功。"))));
    expectOperationEnded();
}

TEST_F(Pic12F683Operations, VerifyAndReadAfterProgramAgreeWithTheBuffer) {
    bench.ops.Command_pogram_Click();
    // ASSERT so Verify and Read never run against a chip that failed to program.
    ASSERT_EQ(bench.s.run.PassCount, 1);

    bench.ops.Command_Vrify_Click();
    EXPECT_EQ(bench.ui.statusText, line(QStringLiteral("ベリファイは正常終了しました。")));
    // Each verified area reports OK, giving the summary as three OKs run together.
    EXPECT_EQ(bench.s.run.VerifySummary, QStringLiteral("OKOKOK"));
    EXPECT_TRUE(
        bench.logText().endsWith(QStringLiteral("\tﾍﾞﾘﾌｧｲ 操作終了\t2026/03/04 12:34:56\r\n")));
    expectOperationEnded();

    const auto image = bench.s.buffer.ProgramImage;
    const auto eeprom = bench.s.buffer.EepromImage;
    // Only the program image is zeroed, so the Read must fill it from the chip for the comparison
    // below to pass.
    std::fill(bench.s.buffer.ProgramImage.begin(), bench.s.buffer.ProgramImage.end(), 0);
    bench.ops.Command_read_Click();
    EXPECT_EQ(bench.ui.statusText, line(QStringLiteral("読み出し完了。")));
    EXPECT_TRUE(
        std::equal(image.begin(), image.begin() + 2 * kWords, bench.s.buffer.ProgramImage.begin()));
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(bench.s.buffer.EepromImage[2 * k + 1], eeprom[2 * k + 1]) << k;
    EXPECT_EQ(bench.s.buffer.IdText, QStringLiteral("1A2C"));
    EXPECT_EQ(bench.ui.texts[Control::Lbl_ID_Dev], QStringLiteral("023"));
    EXPECT_TRUE(
        bench.logText().endsWith(QStringLiteral("\tリード 操作終了\t2026/03/04 12:34:56\r\n")));
    expectOperationEnded();
}

TEST_F(Pic12F683Operations, BlankTellsAnErasedChipFromAWrittenOne) {
    bench.ops.Command_blank_Click();
    // A fresh emulated chip is erased, so no message box is shown and the status says so.
    EXPECT_EQ(bench.ui.statusText, line(QStringLiteral("このＰＩＣは消去されています。")));
    EXPECT_TRUE(bench.ui.messages.empty());
    EXPECT_TRUE(
        bench.logText().endsWith(QStringLiteral("\tﾌﾞﾗﾝｸﾁｪｯｸ操作終了\t2026/03/04 12:34:56\r\n")));
    expectOperationEnded();

    // Only the EEPROM written: the box names it alone.
    bench.chip().eeprom[7] = 0x12;
    // One stray EEPROM byte is enough to make the chip count as written.
    bench.ops.Command_blank_Click();
    EXPECT_EQ(bench.ui.statusText,
              line(QStringLiteral("このＰＩＣには、コードが書き込まれています。")));
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    const QString text = bench.ui.messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("ＦＬＡＳＨプログラムメモリー\t：　ブランク")));
    EXPECT_TRUE(text.contains(QStringLiteral("ＥＥＰＲＯＭデーターメモリー\t：　コード書込済み")));
    // The box text is padded at its end with 28 ideographic spaces (U+3000).
    EXPECT_TRUE(text.endsWith(QString(28, QChar(0x3000))));
}

TEST_F(Pic12F683Operations, AWrittenChipIsOverwrittenOnlyAfterYes) {
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.s.run.PassCount, 1);
    const QString firstLog = bench.logText();
    const auto chipBefore = bench.chip().program;

    // Word 5 is changed in the buffer so that, after Yes, the chip can be seen to have been
    // rewritten.
    bench.setBufferWord(5, 0x0000);
    // The queued answer is taken by the overwrite question the next Program asks of a written
    // chip.
    bench.answer({MessageAnswer::Cancel});
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.statusText,
              line(QStringLiteral("プログラミング..........上書き操作をキャンセルしました。")));
    EXPECT_EQ(bench.s.run.PassCount, 1);
    EXPECT_EQ(bench.s.run.AttemptCount, 1);
    EXPECT_EQ(bench.s.run.FailCount, 0);
    // Cancel must leave the chip, the pass, attempt and fail counts exactly as the first run left
    // them.
    EXPECT_EQ(bench.chip().program, chipBefore);
    // Its own line, never the last run's text.
    EXPECT_TRUE(bench.logText().startsWith(firstLog));
    EXPECT_TRUE(
        bench.logText()
            .mid(firstLog.size())
            .startsWith(QStringLiteral(
                "プログラミング..........上書き操作をキャンセルしました。  PIC12F683  ID:")))
        << bench.logText().toStdString();

    bench.answer({MessageAnswer::Yes});
    bench.ops.Command_pogram_Click();
    // After Yes the chip takes the changed word and the run counts as a second pass, while the
    // calibration word is still kept.
    EXPECT_EQ(bench.chip().program[5], 0x0000);
    EXPECT_EQ(bench.s.run.PassCount, 2);
    EXPECT_EQ(bench.chip().config[1], kFactoryCalibration);
}

TEST_F(Pic12F683Operations, AProtectedChipIsAskedAboutAsProtected) {
    bench.ops.Command_pogram_Click();
    // CP and CPD are active low, so clearing bits 6 and 7 turns both protections on.
    bench.chip().config[0] &= ~0x00C0; // CP and CPD on
    bench.answer({MessageAnswer::Cancel});
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_TRUE(bench.ui.messages[0].text.contains(
        QStringLiteral("書込み済みです。(コードプロテクトされています｡)")))
        << bench.ui.messages[0].text.toStdString();
    // A cancelled overwrite of a protected chip is not an attempt either.
    EXPECT_EQ(bench.s.run.AttemptCount, 1);

    bench.answer({MessageAnswer::Yes});
    bench.ops.Command_pogram_Click();
    EXPECT_EQ(bench.s.run.PassCount, 2);
    // Erasing releases the protection, so after Yes the chip again holds the whole HEX with its
    // calibration word intact.
    expectChipHoldsTheHex();
}

TEST_F(Pic12F683Operations, ProgramMemoryOnlyKeepsTheDataEeprom) {
    bench.chip().eeprom[3] = 0x77;
    programMemoryOnly();
    EXPECT_EQ(bench.chip().eeprom[3], 0x77);
    // Program word 0 is compared without masking; the test relies on the HEX's word 0 fitting in
    // 14 bits.
    EXPECT_EQ(bench.chip().program[0], hexWordsBySrecCat(kHex, 0, 1)[0]);
    // A partial run gives no verdict, so all three counters stay at zero.
    EXPECT_EQ(bench.s.run.AttemptCount, 0);
    EXPECT_EQ(bench.s.run.PassCount, 0);
    EXPECT_EQ(bench.s.run.FailCount, 0);
    // No verdict, but an end that says the run is over rather than a step still running; the log
    // line says the same.
    EXPECT_TRUE(bench.logText().startsWith(QStringLiteral(
        "Ｆｌａｓｈプログラムメモリ＆コンフィグレーションワード プログラム終了  PIC12F683  ID:")))
        << bench.logText().toStdString();
    EXPECT_EQ(bench.ui.statusText,
              line(QStringLiteral(
                  "Ｆｌａｓｈプログラムメモリ＆コンフィグレーションワード プログラム終了")));
    // The recorded commands must not include the EEPROM write command.
    for (const auto& c : bench.commands())
        EXPECT_NE(c, "command n wed") << "no EEPROM write";
}

// A run of program memory alone has no verdict, so it is no attempt either: the counts of the
// next whole run show no failure that never happened.
TEST_F(Pic12F683Operations, ProgramMemoryOnlyIsNoAttemptOfTheNextRunsCounts) {
    programMemoryOnly();

    // With the partial run counted, this whole run would show an attempt that gave no pass.
    bench.ops.Command_pogram_Click();
    EXPECT_TRUE(matches(QStringLiteral("^プログラミング成功。\\d+sec　終了時刻：12:34:56"
                                       "  Pass = 1    Fail = 0 $"),
                        bench.ui.statusText))
        << bench.ui.statusText.toStdString();
    EXPECT_EQ(bench.s.run.AttemptCount, 1);
    EXPECT_EQ(bench.s.run.FailCount, 0);
}

TEST_F(Pic12F683Operations, ProgramMemoryOnlyOnACodeProtectedChipStillKeepsTheEeprom) {
    bench.chip().eeprom[3] = 0x77;
    // Clearing bit 6 turns on CP alone: the program erase releases it without touching the EEPROM.
    bench.chip().config[0] &= ~0x0040; // CP: the program erase releases it
    programMemoryOnly();
    EXPECT_EQ(bench.chip().eeprom[3], 0x77);
    EXPECT_EQ(bench.chip().program[0], hexWordsBySrecCat(kHex, 0, 1)[0]);
}

TEST_F(Pic12F683Operations, ProgramMemoryOnlyOnAProtectedChipSaysTheEepromWasCleared) {
    bench.chip().eeprom[3] = 0x77;
    // Clearing bit 7 turns on CPD, so the erase also clears the data EEPROM (0x77 becomes 0xFF)
    // and the status line adds that notice.
    bench.chip().config[0] &= ~0x0080; // CPD
    programMemoryOnly();
    EXPECT_EQ(bench.chip().eeprom[3], 0xFF);
    EXPECT_TRUE(bench.ui.statusHistory.contains(line(
        QStringLiteral("プログラミング..........チップイレース(コードプロテクト解除)　成功。"
                       "　コードプロテクトのため、ＥＥＰＲＯＭデータメモリーも消去しました。"))));
}

// The module asks the part's CPD setting, never a bit of its own: with the setting moved to bit 11
// in the part's rows, a chip whose bit 11 is clear has its EEPROM taken by the erase, and says so,
// although bit 7 (CPD on the shipped part, and on the emulated chip) is set. The extended window's
// program-memory erase asks the same.
TEST_F(Pic12F683Operations, TheEepromProtectionIsThePartsCpdSettingWhereverItLies) {
    // Every option of the part's CPD setting is moved onto bit 11, so only the module's reading of
    // the setting can find the protection.
    for (ConfigSetting& setting : bench.s.device.ConfigSettings[1])
        if (setting.name == QLatin1String("CPD"))
            for (ConfigOption& o : setting.options) {
                o.mask = 0x0800;
                o.value &= 0x0800;
            }
    const QString taken =
        QStringLiteral("コードプロテクトのため、ＥＥＰＲＯＭデータメモリーも消去しました。");
    bench.chip().eeprom[3] = 0x77;
    // Bit 11 is cleared while the chip's own bit 7 stays set.
    bench.chip().config[0] &= ~0x0800;
    programMemoryOnly();
    EXPECT_EQ(bench.chip().eeprom[3], 0xFF);
    EXPECT_TRUE(bench.ui.statusHistory.join(QLatin1Char('|')).contains(taken));

    bench.chip().eeprom[3] = 0x77;
    // The same state is built again for the extended window's path: bit 7 set, bit 11 clear, with
    // a fresh EEPROM byte and an empty status history.
    bench.chip().config[0] = (bench.chip().config[0] | 0x0080) & ~0x0800;
    bench.ui.statusHistory.clear();
    QString board;
    // The programmer check opens the link first, since the erase below is called directly and not
    // through an operation button.
    bench.link.CheckProgrammer(board);
    ASSERT_EQ(board, result::OK);
    QString result;
    // A module built over the bench's environment, run outside any button handler.
    pic12::Pic12F683(bench.ops.environment()).EraseProgramMemoryAndConfig(result);
    EXPECT_EQ(result, result::OK);
    EXPECT_TRUE(bench.ui.statusHistory.join(QLatin1Char('|')).contains(taken));
}

TEST_F(Pic12F683Operations, AnEmptySocketStopsAtTheDeviceCheck) {
    // "none" puts no chip in the socket.
    Pic12Bench empty(QStringLiteral("PIC12F683"), "none");
    empty.openHex(kHex);
    empty.ops.Command_pogram_Click();
    // Compared without line(): this text is shown with no blank appended.
    EXPECT_EQ(empty.ui.statusText,
              QStringLiteral("マイコンがソケットに正しくセットされていません。 キットの組立て直後の"
                             "場合は、製作にミスがある可能性があります。メニューバー ⇒ ヘルプ ⇒ "
                             "製作確認資料をご覧になり確認を行ってください。"));
    EXPECT_EQ(empty.ui.statusColor, StatusColor::Red);
    // A run stopped at the device check counts no attempt, yet it still writes a log line starting
    // with its status text.
    EXPECT_EQ(empty.s.run.AttemptCount, 0);
    EXPECT_TRUE(empty.logText().startsWith(
        QStringLiteral("マイコンがソケットに正しくセットされていません。  PIC12F683  ID:")))
        << empty.logText().toStdString();
    EXPECT_FALSE(empty.emu.port.isOpen());
    EXPECT_FALSE(operationRunning(empty.s));
}

TEST_F(Pic12F683Operations, AnotherPartIsWrittenOnlyWhenThePersonSaysSo) {
    Pic12Bench other(QStringLiteral("PIC12F683"), "PIC12F675");
    other.openHex(kHex);
    other.answer({MessageAnswer::Cancel});
    // Commands recorded from here on are compared below: the run must stop after its single check
    // command.
    other.recordFromHere();
    other.ops.Command_pogram_Click();
    ASSERT_EQ(other.ui.messages.size(), 1u);
    EXPECT_EQ(other.ui.messages[0].title, QStringLiteral("書込みマイコンの種類の確認"));
    // Only OK and Cancel are offered; the queued Cancel stops the run, which closes the port
    // without writing.
    EXPECT_EQ(other.ui.messages[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(other.ui.statusText,
              line(QStringLiteral("指定しているマイコンとソケットにセットしている"
                                  "マイコンの種類が違います。")));
    EXPECT_EQ(other.s.run.AttemptCount, 0);
    EXPECT_EQ(other.commands(), std::vector<std::string>{"command n rsc"});
    EXPECT_FALSE(other.emu.port.isOpen());
}

} // namespace

namespace {

// Choosing the part sets up its calibration tab: tab 4 alone, the three lists filled with their
// top values chosen and not to be changed; a read shows the chip's word in them.
TEST(Pic12F683CalibrationTab, IsSetUpWhenThePartIsChosenAndFollowsARead) {
    Pic12Bench bench(QStringLiteral("PIC12F683"));
    ASSERT_TRUE(bench.view.layout);
    const DeviceLayout& layout = *bench.view.layout;
    // Tab 4 is selected and is the only one of the ten shown.
    EXPECT_EQ(layout.infoTabSelected, 4);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(layout.infoTabShown[k], k == 4) << k;
    EXPECT_TRUE(layout.calibChoiceShown);
    // The calibration choice is shown but cannot be changed.
    EXPECT_FALSE(layout.calibChoiceEnabled);

    const QStringList fcal = bench.ui.items[Control::Cmb_FCAL_Calib];
    // FCAL entries run from -64 to 63, so an entry's index is its value plus 64: index 0 is -64,
    // 64 is 0, 127 is 63.
    ASSERT_EQ(fcal.size(), 128);
    EXPECT_EQ(fcal[0], QStringLiteral("-64 (最小値)"));
    EXPECT_EQ(fcal[64], QStringLiteral("0 (中央値)"));
    EXPECT_EQ(fcal[127], QStringLiteral("63 (最代値)"));
    EXPECT_EQ(bench.ui.items[Control::Cmb_BOD_Calib].value(7), QStringLiteral("7  (最大値)"));
    EXPECT_EQ(bench.ui.items[Control::Cmb_POR_Calib].value(3), QStringLiteral("3  (最大値)"));
    // The top entry (63) is chosen until a read supplies the chip's word.
    EXPECT_EQ(bench.ui.selectedItem[Control::Cmb_FCAL_Calib], 127);
    EXPECT_FALSE(bench.ui.enabled[Control::Cmb_BOD_Calib]);
    EXPECT_FALSE(bench.ui.enabled[Control::Cmb_FCAL_Calib]);
    EXPECT_FALSE(bench.ui.enabled[Control::Chk_12F_CalibData_Select]);

    // FCAL -3 (0b1111101), POR 1, BOD 5.
    bench.chip().config[1] = std::uint16_t((0x7D << 6) | (1 << 3) | 5);
    bench.ops.Command_read_Click();
    EXPECT_EQ(bench.ui.selectedItem[Control::Cmb_BOD_Calib], 5);
    EXPECT_EQ(bench.ui.selectedItem[Control::Cmb_POR_Calib], 1);
    // FCAL -3 lands on index -3 + 64 = 61, while BOD 5 and POR 1 pick the entries with those
    // indexes.
    EXPECT_EQ(bench.ui.selectedItem[Control::Cmb_FCAL_Calib], 61);
}

TEST(Pic12F683CalibrationTab, AnotherPartShowsNoCalibrationTab) {
    Pic12Bench bench(QStringLiteral("PIC12F675"));
    ASSERT_TRUE(bench.view.layout);
    EXPECT_FALSE(bench.view.layout->infoTabShown[4]);
    // For another part the calibration tab stays hidden and its FCAL list is never filled.
    EXPECT_TRUE(bench.ui.items[Control::Cmb_FCAL_Calib].isEmpty());
}

} // namespace
