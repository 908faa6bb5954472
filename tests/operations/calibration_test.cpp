// The calibration word and band-gap bits through the Program button: the chip's own values kept
// across the erase, typed values written, typed text that cannot be used, and a chip whose
// values could not be read; and the area the extended window's erase writes back.
#include "operation_bench.h"

#include "core/operation_guard.h"
#include "core/status.h"
#include "devices/common/erased_calibration_guard.h"
#include "link/port_messages.h"
#include "mainwindow/operations/extended_operations.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr std::uint16_t kFactory675 = 0x3480; // the emulated PIC12F675's RETLW 0x80
constexpr int kFactoryBandgap675 = 2;

int bandgapOf(std::uint16_t configWord) {
    return (configWord >> 12) & 3;
}

class Calibration675 : public ::testing::Test {
  protected:
    OperationBench bench{QStringLiteral("PIC12F675")};
    std::uint16_t lastWord() { return bench.chip().program.back(); }
};

TEST_F(Calibration675, TheChipsOwnValuesSurviveTheEraseAndAreLogged) {
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.s.run.PassCount, 1) << bench.ui.statusText.toStdString();
    EXPECT_EQ(lastWord(), kFactory675);
    EXPECT_EQ(bandgapOf(bench.chip().readConfig(0)), kFactoryBandgap675);
    EXPECT_EQ(bench.ops.calibrationLabel(), QStringLiteral("R:3480,W:3480"));
    EXPECT_EQ(bench.ui.texts[Control::Lbl_Calib_ReadWrite_Data], QStringLiteral("R:3480,W:3480"));
    EXPECT_EQ(bench.ui.texts[Control::Text_Calib_Data], QStringLiteral("80"));
    EXPECT_EQ(bench.ui.texts[Control::Text_BG], QStringLiteral("2"));
    EXPECT_TRUE(bench.logText().contains(QStringLiteral("  PIC12F675  ID:FFFF  R:3480,W:3480  \t")))
        << bench.logText().toStdString();
}

TEST_F(Calibration675, TypedValuesAreWrittenAsRetlwAndBandgapBits) {
    bench.settings.keepChipCalibration = false;
    bench.settings.calibrationText = QStringLiteral("4A");
    bench.settings.bandgapText = QStringLiteral("1");
    bench.settings.bandgapTyped = true;
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.s.run.PassCount, 1) << bench.ui.statusText.toStdString();
    EXPECT_EQ(lastWord(), 0x344A);
    EXPECT_EQ(bandgapOf(bench.chip().readConfig(0)), 1);
    EXPECT_EQ(bench.ops.calibrationLabel(), QStringLiteral("R:3480,W:344A"));
}

// A typed word with the band-gap field left as the program filled it: the chip's own band-gap
// bits, factory calibration too, are what goes back, and the field shows them.
TEST_F(Calibration675, AnUntouchedBandgapFieldKeepsTheChipsBits) {
    bench.settings.keepChipCalibration = false;
    bench.settings.calibrationText = QStringLiteral("4A");
    bench.settings.bandgapText = QStringLiteral("3");
    bench.settings.bandgapTyped = false;
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.s.run.PassCount, 1) << bench.ui.statusText.toStdString();
    EXPECT_EQ(lastWord(), 0x344A);
    EXPECT_EQ(bandgapOf(bench.chip().readConfig(0)), kFactoryBandgap675);
    EXPECT_EQ(bench.ui.texts[Control::Text_BG], QStringLiteral("2"));
}

TEST_F(Calibration675, TypedTextThatCannotBeUsedStopsBeforeTheChipIsTouched) {
    struct Case {
        const char* value;
        const char* bandgap;
        const char* problem;
    };
    const Case cases[] = {
        {"G1", "3", "キャリブレーションデータは、２桁の16進数で入力してください。"},
        {"", "3", "キャリブレーションデータは、２桁の16進数で入力してください。"},
        {"123", "3", "キャリブレーションデータは、２桁の16進数で入力してください。"},
        {"4A", "4", "BGデータは、０～３の数値で入力してください。"},
        {"4A", "1.5", "BGデータは、０～３の数値で入力してください。"},
    };
    bench.settings.keepChipCalibration = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " / " + c.bandgap);
        bench.ui.messages.clear();
        bench.settings.calibrationText = QString::fromUtf8(c.value);
        bench.settings.bandgapText = QString::fromUtf8(c.bandgap);
        bench.recordFromHere();
        bench.ops.Command_pogram_Click();
        ASSERT_EQ(bench.ui.messages.size(), 1u);
        EXPECT_EQ(bench.ui.messages[0].text, QString::fromUtf8(c.problem));
        EXPECT_EQ(bench.ui.statusColor, StatusColor::Red);
        // Only the board check went out: nothing was read, erased or written.
        EXPECT_EQ(bench.sentSinceRecord(), QByteArrayLiteral("***?"));
        EXPECT_EQ(lastWord(), kFactory675);
        EXPECT_EQ(bench.s.run.AttemptCount, 0);
        EXPECT_FALSE(bench.emu.port.isOpen());
    }
}

// A calibration or band-gap read the board leaves unanswered ends the run on the reads' words:
// the board may still be inside the read, so nothing more goes out (no blank check that would
// report the silence as its own failure), and the chip keeps its values.
TEST_F(Calibration675, AChipWhoseCalibrationCannotBeReadIsNotErased) {
    struct Row {
        const char* fault;
        bool skipBlankCheck;
        const char* lastSent; // the run's last request: the read left unanswered
    };
    const Row rows[] = {
        {"stall=0@br", true, "br"},
        {"stall=0@br", false, "br"},
        {"stall=0@rsc#2", false, "rsc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.fault) + (row.skipBlankCheck ? " no blank check" : ""));
        OperationBench b{QStringLiteral("PIC12F675")};
        b.settings.skipBlankCheck = row.skipBlankCheck;
        b.addFault(row.fault);
        b.recordFromHere();
        b.ops.Command_pogram_Click();
        ASSERT_FALSE(b.ui.messages.empty())
            << b.ui.statusText.toStdString() << " sent " << b.sentSinceRecord().toHex().data();
        EXPECT_TRUE(b.ui.messages.back().text.startsWith(
            QStringLiteral("ＰＩＣ内部のキャリブレーションデータを読み出せませんでした。"
                           "書込みを中止しました。\r\n値がわかっているときは、")))
            << b.ui.messages.back().text.toStdString();
        EXPECT_EQ(b.chip().program.back(), kFactory675);
        EXPECT_EQ(b.s.run.AttemptCount, 0);
        // Nothing after the unanswered request but its own count.
        const QByteArray sent = b.sentSinceRecord();
        const QByteArray last(row.lastSent);
        ASSERT_GE(sent.lastIndexOf(last), 0) << sent.toHex().data();
        EXPECT_LE(sent.size() - (sent.lastIndexOf(last) + last.size()), 2) << sent.toHex().data();
        // The run went to the chip: its line tells why it stopped.
        EXPECT_TRUE(b.logText().startsWith(
            QStringLiteral("ＰＩＣ内部のキャリブレーションデータを読み出せませんでした。"
                           "書込みを中止しました。　値がわかっているときは、")))
            << b.logText().toStdString();
        EXPECT_TRUE(
            b.logText().contains(QStringLiteral("もう一度実行してください。  PIC12F675  ID:")))
            << b.logText().toStdString();
    }
}

// A run that ends after its chip erase and before its own write of the calibration: the run's
// line settles what the erase owes, so the values are back on the chip and told with what ended
// the run (status line and record) before anything else.
TEST_F(Calibration675, ARunEndedAfterTheEraseWritesTheCalibrationBackFirst) {
    const QString writtenBack =
        QStringLiteral("キャリブレーションデータ（3480、ＢＧ：2）をチップに書き戻しました。");
    struct Row {
        const char* fault;
        QString told;
    };
    const Row rows[] = {
        {"fail-at=5@we8", QStringLiteral("プログラムメモリのプログラミングに失敗しました。\r\n") +
                              chipPartlyChangedNote()},
        {"end-code@bd", QStringLiteral("チップイレース失敗。\r\n") + chipPartlyChangedNote()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        OperationBench run{QStringLiteral("PIC12F675")};
        run.addFault(row.fault);
        run.ops.Command_pogram_Click();
        const QString ending = row.told + QStringLiteral("\r\n") + writtenBack;
        EXPECT_TRUE(run.ui.statusText.startsWith(ending)) << run.ui.statusText.toStdString();
        EXPECT_TRUE(run.logText().startsWith(
            QString(ending).replace(QStringLiteral("\r\n"), QStringLiteral("　"))))
            << run.logText().toStdString();
        EXPECT_EQ(run.chip().program.back(), kFactory675);
        EXPECT_EQ(bandgapOf(run.chip().readConfig(0)), kFactoryBandgap675);
    }
}

// A guard its owner never settled (an operation unwound by an exception) sends nothing to the
// board on its way out, and leaves a later loss nothing of its values to tell.
TEST_F(Calibration675, AnUnsettledGuardSendsNothingAndLeavesNoNote) {
    const OperationScope operation(bench.s, bench.ui);
    QString result;
    bench.link.CheckProgrammer(result);
    ASSERT_EQ(result, result::OK);
    const std::uint64_t sent = bench.link.channel().bytesSent();
    {
        // Typed values: nothing would hold a write-back to wait for a read of the chip.
        ErasedCalibrationGuard guard(bench.ops.environment(), CalibrationSource::Typed);
        guard.arm({0x80, 2, true});
    }
    EXPECT_EQ(bench.link.channel().bytesSent(), sent);
    bench.emu.port.pullWhen([] { return true; });
    EXPECT_TRUE(bench.link.channel().lostOnLooking());
    EXPECT_FALSE(bench.ui.statusText.contains(QStringLiteral("書き戻せませんでした")))
        << bench.ui.statusText.toStdString();
}

// The extended window's erase with typed values writes words 0x2004-0x2006 back as the buffer
// holds them, on the bits the core has: the strict board records no word with other bits.
TEST_F(Calibration675, TheErasedAreaGoesBackOnTheCoresBits) {
    ExtendedOperations extended(bench.ops);
    bench.settings.keepChipCalibration = false;
    bench.settings.calibrationText = QStringLiteral("4A");
    bench.settings.bandgapText = QStringLiteral("1");
    bench.settings.bandgapTyped = true;
    bench.s.buffer.ConfigIdImage[8] = 0x7F; // word 0x2004 with bit 14
    extended.Cmd_PGM_Erase_Click();
    std::vector<std::string> refused;
    for (const emu::Violation& v : bench.emu.takeViolations())
        refused.push_back(v.what);
    EXPECT_EQ(refused, std::vector<std::string>{});
    EXPECT_EQ(lastWord(), 0x344A);
    EXPECT_EQ(bandgapOf(bench.chip().readConfig(0)), 1);
}

// The extended window's erase with a typed OSCCAL value and the band-gap field as the program
// filled it: the chip's own band-gap bits (2) stay on it.
TEST_F(Calibration675, TheExtendedEraseKeepsTheChipsBandgapBitsUnlessTyped) {
    ExtendedOperations extended(bench.ops);
    bench.settings.keepChipCalibration = false;
    bench.settings.calibrationText = QStringLiteral("4A");
    bench.settings.bandgapText = QStringLiteral("3");
    extended.Cmd_Chip_Erace_Click();
    EXPECT_TRUE(bench.emu.takeViolations().empty());
    EXPECT_EQ(lastWord(), 0x344A);
    EXPECT_EQ(bandgapOf(bench.chip().readConfig(0)), 2);
    EXPECT_EQ(bench.ui.texts[Control::Text_BG], QStringLiteral("2"));
}

TEST(Calibration12C5, TheBlankCheckSuppliesTheWordThatIsKept) {
    OperationBench bench(QStringLiteral("PIC12C509A"));
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.s.run.PassCount, 1) << bench.ui.statusText.toStdString();
    EXPECT_EQ(bench.chip().program.back(), 0x0C5A);
    EXPECT_EQ(bench.ops.calibrationLabel(), QStringLiteral("R:0C5A,W:0C5A"));
}

} // namespace
