// Every operation of the family, for each of the four names and both power modes, byte for byte
// as the board receives it: the letters, the erase selectors, the counts, the data and every
// acknowledgement.
#include "family_cases.h"

#include "devices/pic16f87x/pic16f87x_modules.h"

#include "core/session.h"
#include "link/board_link.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// One row of the suite: a family case and its power mode. vpp true makes 'n' the first byte of
// every frame, false makes it 'N' (see SetUp).
struct WireCase {
    FamilyCase family;
    bool vpp;
};

// Rows print by name in test output.
void PrintTo(const WireCase& row, std::ostream* out) {
    *out << rowName({row.family.device, row.vpp ? "VPP" : "VDD"});
}

// Each family case appears twice, VDD first and then VPP, so there are twice as many rows as
// familyCases returns.
std::vector<WireCase> wireCases() {
    std::vector<WireCase> out;
    for (const auto& f : familyCases())
        for (bool vpp : {false, true})
            out.push_back({f, vpp});
    return out;
}

// What the host sends for each step, built from the variant's letters and the buffer.
class Expected {
  public:
    // The case and the session are held by reference. The write frames read the session's buffer
    // when they are built, so they follow whatever openHex loaded. The fixture destroys this
    // object before the bench.
    Expected(const FamilyCase& c, char power, const Session& s) : c_(c), p_(power), s_(s) {}

    // The count goes out as two bytes, high byte first. For example, 8192 (0x2000) gives 0x20 then
    // 0x00.
    QByteArray command(const QByteArray& letters, int count) const {
        QByteArray b(1, p_);
        b += letters;
        b.append(char(count >> 8)).append(char(count & 0xFF));
        return b;
    }
    // Each '@' is one acknowledgement the host sends back to the board.
    QByteArray acks(int n) const { return QByteArray(n, '@'); }
    QByteArray letters(char op, char area) const {
        return QByteArray(1, op) + QByteArray(1, c_.family) + QByteArray(1, area);
    }

    QByteArray check() const { return command(letters('r', 'c'), 8) + acks(1); }
    // The blank check sends a bare 'b' plus family request over 8192 words. It then reads 256
    // EEPROM bytes with 32 acknowledgements, one for every 8 bytes, and then the configuration.
    QByteArray blank() const {
        return command(QByteArray("b") + c_.family, 8192) + command(letters('r', 'd'), 256) +
               acks(32) + command(letters('r', 'c'), 8) + acks(1);
    }
    // The 1024 acknowledgements over 8192 words come to one for every 8 words.
    QByteArray readOrVerifyProgram() const { return command(letters('r', 'p'), 8192) + acks(1024); }
    QByteArray readOrVerifyEeprom() const { return command(letters('r', 'd'), 256) + acks(32); }
    QByteArray readOrVerifyConfig() const { return command(letters('r', 'c'), 8) + acks(1); }
    // Erase frames carry no count: just the power byte, 'b', the family's erase letter and the
    // selector byte.
    QByteArray erase(int code) const {
        return QByteArray(1, p_) + 'b' + c_.eraseLetter + char(code);
    }
    // One erase frame for each code in chipEraseCodes, in the order listed.
    QByteArray chipErase() const {
        QByteArray b;
        for (int code : c_.chipEraseCodes)
            b += erase(code);
        return b;
    }
    // The 8192 words go out as 16384 raw bytes in the buffer's in-memory byte order. No
    // acknowledgement follows.
    QByteArray writeProgram() const {
        QByteArray b = command(c_.programWrite, 8192);
        const auto& image = s_.buffer.ProgramImage;
        b.append(reinterpret_cast<const char*>(image.data()), 2 * 8192);
        return b;
    }
    QByteArray writeEeprom() const {
        QByteArray b = command(c_.eepromWrite, 256);
        b.append(reinterpret_cast<const char*>(s_.buffer.EepromImage.data()), 512);
        return b;
    }
    QByteArray writeConfig() const {
        QByteArray b = command(c_.configWrite, 8);
        // The 16 configuration bytes are sent with bit 7 set in bytes 8, 10 and 12. At those bytes
        // the frame differs from the buffer.
        QByteArray words(reinterpret_cast<const char*>(s_.buffer.ConfigIdImage.data()), 16);
        for (int i : {8, 10, 12})
            words[i] = char(words[i] | 0x80);
        return b + words;
    }

  private:
    const FamilyCase& c_;
    char p_;
    const Session& s_;
};

class Wire : public ::testing::TestWithParam<WireCase> {
  protected:
    // The power mode is set before the HEX is opened. Expected is built last because it refers to
    // bench->s.
    void SetUp() override {
        const WireCase& w = GetParam();
        bench = std::make_unique<OperationBench>(QString::fromLatin1(w.family.device));
        bench->s.device.PowerMode = w.vpp ? QStringLiteral("VPP") : QStringLiteral("VDD");
        bench->openHex(familyDataPath(w.family.hex));
        expected = std::make_unique<Expected>(w.family, w.vpp ? 'n' : 'N', bench->s);
    }
    // The bytes after the board check of the operation frame.
    QByteArray run(void (MainOperations::*button)()) {
        // Recording starts before the button is pressed so the whole frame is captured. The
        // leading "***?" board check is then cut off.
        bench->recordFromHere();
        (bench->ops.*button)();
        const QByteArray sent = bench->sentSinceRecord();
        EXPECT_TRUE(sent.startsWith("***?"));
        return sent.mid(4);
    }
    // A single step as the extended programming window calls it, on a port it has opened.
    template <class Step> QByteArray step(Step&& body) {
        QString result;
        // The programmer is opened and identified before recording starts, so its bytes stay out
        // of the comparison.
        bench->link.CheckProgrammer(result);
        auto module = pic16F87xModuleFor(bench->ops.environment(), bench->s.device.SelectedDevice);
        bench->recordFromHere();
        body(*module);
        bench->link.ClosePort();
        return bench->sentSinceRecord();
    }

    std::unique_ptr<OperationBench> bench;
    std::unique_ptr<Expected> expected;
};

TEST_P(Wire, BlankReadVerifyAndProgram) {
    const Expected& e = *expected;
    const bool kindCheck = GetParam().family.family == 's';
    EXPECT_EQ(run(&MainOperations::Command_blank_Click), e.blank());

    // Program runs check, blank, chip erase, then program and EEPROM writes, their read-backs, and
    // lastly the configuration write and read.
    EXPECT_EQ(run(&MainOperations::Command_pogram_Click),
              e.check() + e.blank() + e.chipErase() + e.writeProgram() + e.writeEeprom() +
                  e.readOrVerifyProgram() + e.readOrVerifyEeprom() + e.writeConfig() +
                  e.readOrVerifyConfig());
    EXPECT_EQ(bench->s.run.PassCount, 1) << bench->ui.statusText.toStdString();

    // Verify sends the check frame only for family 's'. It reads the configuration before program
    // memory and EEPROM.
    EXPECT_EQ(run(&MainOperations::Command_Vrify_Click),
              (kindCheck ? e.check() : QByteArray()) + e.readOrVerifyConfig() +
                  e.readOrVerifyProgram() + e.readOrVerifyEeprom());
    EXPECT_EQ(run(&MainOperations::Command_read_Click), e.check() + e.readOrVerifyProgram() +
                                                            e.readOrVerifyEeprom() +
                                                            e.readOrVerifyConfig());
}

TEST_P(Wire, TheExtendedWindowsSteps) {
    const Expected& e = *expected;
    const FamilyCase& c = GetParam().family;
    QString r, cp;
    EXPECT_EQ(step([&](Pic16F87xModule& m) { m.EraseChip(r); }), e.chipErase());
    EXPECT_EQ(r, result::OK);
    // The single-area erases use the first chip-erase code plus 0, 1 and 2, in that order.
    EXPECT_EQ(step([&](Pic16F87xModule& m) { m.EraseCodeProtect(r); }),
              e.erase(c.chipEraseCodes.front()));
    EXPECT_EQ(step([&](Pic16F87xModule& m) { m.EraseProgramMemory(r); }),
              e.erase(c.chipEraseCodes.front() + 1));
    EXPECT_EQ(step([&](Pic16F87xModule& m) { m.EraseEepromMemory(r); }),
              e.erase(c.chipEraseCodes.front() + 2));
    EXPECT_EQ(step([&](Pic16F87xModule& m) { m.ProgramProgramMemoryAndConfig(); }),
              e.writeProgram() + e.readOrVerifyProgram() + e.writeConfig() +
                  e.readOrVerifyConfig());
    EXPECT_EQ(
        statusLine(bench->ui),
        QStringLiteral("Ｆｌａｓｈプログラムメモリ＆コンフィグレーションワード プログラム終了"));
    // Programming the EEPROM alone first erases that area with the third selector.
    EXPECT_EQ(step([&](Pic16F87xModule& m) { m.ProgramEepromMemory(); }),
              e.erase(c.chipEraseCodes.front() + 2) + e.writeEeprom() + e.readOrVerifyEeprom());
    EXPECT_EQ(statusLine(bench->ui),
              QStringLiteral("プログラムデータメモリー..........ＥＥＰＲＯＭデ"
                             "ータメモリーのプログラミングに成功しました。"));
    // By this point the single-area steps have written the whole buffer, so the chip must hold it.
    expectChipHoldsBuffer(*bench, "after the single areas");
    EXPECT_EQ(step([&](Pic16F87xModule& m) { m.ReadProgramMemory(r); }), e.readOrVerifyProgram());
    EXPECT_EQ(step([&](Pic16F87xModule& m) { m.ReadEepromMemory(r); }), e.readOrVerifyEeprom());
    EXPECT_EQ(step([&](Pic16F87xModule& m) { m.ReadConfigWords(r, cp); }), e.readOrVerifyConfig());
    EXPECT_EQ(r, result::OK);
}

// Each row is named through PrintTo: the device with VPP or VDD.
INSTANTIATE_TEST_SUITE_P(Family, Wire, ::testing::ValuesIn(wireCases()),
                         ::testing::PrintToStringParamName());

} // namespace
