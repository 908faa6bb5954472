// Bulk erase by the part's name: the exact command bytes, the board's answer, what the chip
// holds afterwards, and the parts that have no code for an area.
#include "step_bench.h"
#include "steps/erase.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tavrin::test {
namespace {

// Values other than the erased state, so that programErased and eepromErased can tell an erase
// from no erase. program18 is not touched.
void fillChip(emu::Chip& chip) {
    std::fill(chip.program.begin(), chip.program.end(), 0x0123);
    std::fill(chip.eeprom.begin(), chip.eeprom.end(), 0x45);
    chip.ids = {0x0001, 0x0002, 0x0003, 0x0004};
}

// The emulator's erased program word is 0x3FFF. An empty memory counts as erased, because all_of
// holds over no elements.
bool programErased(const emu::Chip& chip) {
    return std::all_of(chip.program.begin(), chip.program.end(),
                       [](std::uint16_t w) { return w == 0x3FFF; });
}

// An erased EEPROM byte is 0xFF, and a part with no EEPROM counts as erased for the same reason as
// above.
bool eepromErased(const emu::Chip& chip) {
    return std::all_of(chip.eeprom.begin(), chip.eeprom.end(),
                       [](std::uint8_t b) { return b == 0xFF; });
}

enum class Area { Chip, Program, Eeprom };

// Names in the order of the values.
const char* nameOf(Area value) {
    // Indexed by the enum's integer value, so the array order must follow the declaration order of
    // Area.
    static const char* const names[] = {"Chip", "Program", "Eeprom"};
    return names[int(value)];
}

// A chip erase goes through the whole link, while the area erases use only the channel. The switch
// has no default, so every Area value needs a case here.
void runErase(StepBench& bench, Area area, QString& result) {
    switch (area) {
    case Area::Chip:
        return EraseChip(bench.link, result);
    case Area::Program:
        return EraseProgramMemory(bench.channel(), result);
    case Area::Eeprom:
        return EraseEepromMemory(bench.channel(), result);
    }
}

struct EraseCase {
    const char* device;
    Area area;
    // The command is matched only as the tail of what was recorded, because the operation
    // re-identifies the part before sending it.
    QByteArray command; // what the erase sends after the operation's re-identification
    bool programCleared;
    bool eepromCleared;
};

// Rows print by name in test output.
void PrintTo(const EraseCase& row, std::ostream* out) {
    *out << rowName({row.device, nameOf(row.area)});
}

class EraseByName : public ::testing::TestWithParam<EraseCase> {};

TEST_P(EraseByName, SendsThePartsCodeAndClearsWhatItNames) {
    const EraseCase& c = GetParam();
    StepBench bench(QString::fromLatin1(c.device));
    fillChip(bench.chip());
    bench.recordFromHere();
    QString result = QStringLiteral("??");
    runErase(bench, c.area, result);

    EXPECT_EQ(result, result::OK);
    EXPECT_TRUE(bench.sentSinceRecord().endsWith(c.command))
        << bench.sentSinceRecord().toHex().toStdString();
    EXPECT_EQ(programErased(bench.chip()), c.programCleared);
    EXPECT_EQ(eepromErased(bench.chip()), c.eepromCleared);
    // Only the program erase shows its own success text; the chip and EEPROM erases share the
    // generic one.
    const QString done = c.area == Area::Program ? QStringLiteral("プログラムメモリを消去ました。")
                                                 : QStringLiteral("成功。");
    EXPECT_EQ(bench.ui.statusText, shown(done));
}

INSTANTIATE_TEST_SUITE_P(
    Parts, EraseByName,
    ::testing::Values(
        // VPP parts (PIC12F675, PIC16F628A) begin with "n"; the code of the 16F87xA group is 10.
        EraseCase{"PIC16F877A", Area::Chip, bytesOf({'N', 'b', 'd', 0x0A}), true, true},
        EraseCase{"PIC16F84A", Area::Chip, bytesOf({'N', 'b', 'd', 4}), true, true},
        EraseCase{"PIC16F84A", Area::Program, bytesOf({'N', 'b', 'd', 5}), true, false},
        EraseCase{"PIC16F84", Area::Eeprom, bytesOf({'N', 'b', 'd', 3}), false, true},
        EraseCase{"PIC12F675", Area::Eeprom, bytesOf({'n', 'b', 'd', 9}), false, true},
        EraseCase{"PIC16F628A", Area::Program, bytesOf({'n', 'b', 'd', 8}), true, false},
        // The module's protection release leaves its EEPROM to the EEPROM erase (code 3).
        EraseCase{"QZ-WRT400", Area::Chip, bytesOf({'N', 'b', 'D', 1}), true, false},
        EraseCase{"PIC16F74", Area::Chip, bytesOf({'N', 'b', 'd', 8}), true, true}),
    ::testing::PrintToStringParamName());

TEST(Erase, ChipEraseReleasesCodeProtection) {
    StepBench bench(QStringLiteral("PIC16F628A"));
    // Clearing the whole first configuration word turns protection on before the erase; after the
    // erase, programProtected must report it released.
    bench.chip().config[0] = 0x0000; // every protection bit on
    ASSERT_TRUE(bench.chip().programProtected());
    QString result;
    EraseChip(bench.link, result);
    EXPECT_EQ(result, result::OK);
    EXPECT_FALSE(bench.chip().programProtected());
}

TEST(Erase, Pic18ChipEraseSendsTheChipEraseCode) {
    // Without its code the command would wait for one, and the next "*" would become it.
    StepBench bench(QStringLiteral("PIC18F252"));
    // Filling with 0x12 makes the all-0xFF check below prove that every byte was erased.
    std::fill(bench.chip().program18.begin(), bench.chip().program18.end(), 0x12);
    bench.recordFromHere();
    QString result;
    EraseChip(bench.link, result);
    EXPECT_EQ(result, result::OK);
    EXPECT_TRUE(bench.sentSinceRecord().endsWith(bytesOf({'N', 'X', 'b', 'd', 0x80})));
    EXPECT_TRUE(std::all_of(bench.chip().program18.begin(), bench.chip().program18.end(),
                            [](std::uint8_t b) { return b == 0xFF; }));
}

// The PIC18 counterpart of fillChip: it fills program18, EEPROM and id18 with values other than
// 0xFF.
void fillChip18(emu::Chip& chip) {
    std::fill(chip.program18.begin(), chip.program18.end(), 0x12);
    std::fill(chip.eeprom.begin(), chip.eeprom.end(), 0x45);
    chip.id18.fill(0x01);
}

bool allErased(const std::vector<std::uint8_t>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; });
}

// Joins one five-byte command per code in order; for example, {0x83, 0x88} gives ten bytes.
QByteArray pic18Erases(std::initializer_list<std::uint8_t> codes) {
    QByteArray wire;
    for (std::uint8_t code : codes)
        wire += bytesOf({'N', 'X', 'b', 'd', code});
    return wire;
}

// The PIC18 parts of the generic steps erase program memory alone block by block, as many blocks
// as their program size holds, and their EEPROM by its own code: neither takes the other memory,
// nor the IDs.
TEST(Erase, Pic18ProgramEraseGoesBlockByBlockAndKeepsTheEeprom) {
    // The larger part sends two more block codes than the smaller one. The whole recorded stream
    // is compared, as hex text so that failures print readably, and so an extra command after the
    // erase would fail too.
    const std::pair<const char*, QByteArray> parts[] = {
        {"PIC18F242", pic18Erases({0x83, 0x88, 0x89})},
        {"PIC18F252", pic18Erases({0x83, 0x88, 0x89, 0x8A, 0x8B})},
    };
    for (const auto& [part, wire] : parts) {
        StepBench bench(QString::fromLatin1(part));
        fillChip18(bench.chip());
        bench.recordFromHere();
        QString result;
        EraseProgramMemory(bench.channel(), result);
        EXPECT_EQ(result, result::OK) << part;
        EXPECT_EQ(bench.sentSinceRecord().toHex().toStdString(), wire.toHex().toStdString());
        EXPECT_EQ(bench.ui.statusText, shown(QStringLiteral("プログラムメモリを消去ました。")));
        EXPECT_TRUE(allErased(bench.chip().program18)) << part;
        // The EEPROM keeps its 0x45 fill and id18[0] keeps 0x01, which shows the program erase
        // reaches neither area.
        EXPECT_EQ(bench.chip().eeprom, std::vector<std::uint8_t>(bench.chip().eeprom.size(), 0x45))
            << part;
        EXPECT_EQ(bench.chip().id18[0], 0x01) << part;
    }
}

TEST(Erase, Pic18EepromEraseSendsItsCodeAndKeepsProgramMemory) {
    StepBench bench(QStringLiteral("PIC18F242"));
    fillChip18(bench.chip());
    bench.recordFromHere();
    QString result;
    EraseEepromMemory(bench.channel(), result);
    EXPECT_EQ(result, result::OK);
    EXPECT_EQ(bench.sentSinceRecord().toHex().toStdString(),
              pic18Erases({0x81}).toHex().toStdString());
    EXPECT_EQ(bench.ui.statusText, shown(QStringLiteral("成功。")));
    EXPECT_TRUE(allErased(bench.chip().eeprom));
    // A program byte keeps its 0x12 fill, so the EEPROM code leaves program memory alone.
    EXPECT_EQ(bench.chip().program18[0x3FFF], 0x12);
}

// A block the board refuses (a protected one) ends the erase: the blocks after it are not sent.
TEST(Erase, Pic18ARefusedBlockEndsTheProgramErase) {
    StepBench bench(QStringLiteral("PIC18F252"));
    fillChip18(bench.chip());
    // Clearing this bit protects the range the comment names. The erase must then stop after the
    // third code. Byte 0x1FFF is erased, while 0x2000 and the later 0x6000 keep their fill,
    // because their blocks are never sent.
    bench.chip().config18[8] &= ~0x02; // CP1: 0x2000-0x3FFF
    bench.recordFromHere();
    QString result;
    EraseProgramMemory(bench.channel(), result);
    EXPECT_EQ(result, result::ER);
    EXPECT_EQ(bench.sentSinceRecord().toHex().toStdString(),
              pic18Erases({0x83, 0x88, 0x89}).toHex().toStdString());
    EXPECT_EQ(bench.ui.statusText, shown(QStringLiteral("プログラムメモリを消去に失敗しました。")));
    EXPECT_EQ(bench.chip().program18[0x1FFF], 0xFF);
    EXPECT_EQ(bench.chip().program18[0x2000], 0x12);
    EXPECT_EQ(bench.chip().program18[0x6000], 0x12);
}

struct NoCodeCase {
    const char* device;
    Area area;
    const char* failureText;
};

// Rows print by name in test output.
void PrintTo(const NoCodeCase& row, std::ostream* out) {
    *out << rowName({row.device, nameOf(row.area)});
}

class EraseWithoutCode : public ::testing::TestWithParam<NoCodeCase> {};

// With no code to send, the step sends only the power letter and then waits. The result must turn
// to ER between 3000 and 3200 ms of virtual time, with program memory still holding its fill.
TEST_P(EraseWithoutCode, SendsThePowerLetterAloneAndFailsAfterThreeSeconds) {
    const NoCodeCase& c = GetParam();
    StepBench bench(QString::fromLatin1(c.device));
    fillChip(bench.chip());
    bench.recordFromHere();
    QString result;
    runErase(bench, c.area, result);
    EXPECT_EQ(result, result::ER);
    EXPECT_EQ(bench.ui.statusText, shown(QString::fromUtf8(c.failureText)));
    EXPECT_TRUE(bench.sentSinceRecord().endsWith("N"))
        << bench.sentSinceRecord().toHex().toStdString();
    EXPECT_GT(bench.msSinceRecord(), 3000);
    EXPECT_LT(bench.msSinceRecord(), 3200);
    EXPECT_FALSE(programErased(bench.chip()));
}

INSTANTIATE_TEST_SUITE_P(Parts, EraseWithoutCode,
                         ::testing::Values(NoCodeCase{"PIC16F74", Area::Program,
                                                      "プログラムメモリを消去に失敗しました。"},
                                           NoCodeCase{"PIC16C622A", Area::Chip, "失敗。"},
                                           NoCodeCase{"PIC12C672", Area::Eeprom, "失敗。"}),
                         ::testing::PrintToStringParamName());

// For this part the EEPROM erase sends nothing and leaves both the result and the status text
// exactly as they were.
TEST(Erase, EepromEraseOfA16F7xSendsAndShowsNothing) {
    StepBench bench(QStringLiteral("PIC16F74"));
    bench.ui.statusText = QStringLiteral("before");
    bench.recordFromHere();
    QString result = QStringLiteral("--");
    EraseEepromMemory(bench.channel(), result);
    EXPECT_EQ(result, QStringLiteral("--"));
    EXPECT_EQ(bench.ui.statusText, QStringLiteral("before"));
    EXPECT_TRUE(bench.sentSinceRecord().isEmpty());
}

TEST(Erase, AnEndCodeLeftOverFromAnEarlierReplyIsNotTakenForTheAnswer) {
    // A part the erase has no code for, with an "@" already waiting from an earlier exchange.
    StepBench bench(QStringLiteral("PIC12F675"));
    auto& channel = bench.channel();
    // A write exchange is started by hand, and 50 ms of virtual time lets the board's answer bytes
    // queue up unread before the erase runs.
    channel.sendPowerLetter();
    channel.sendLetters("bw");
    channel.sendCount16(1024);
    channel.sendByte(0x34);
    channel.sendByte(0x80);
    bench.emu.clock.sleepMs(50);
    ASSERT_GT(bench.emu.port.bytesWaiting(), 0);
    // The part name is switched only after those bytes are waiting. The erase must then report ER
    // rather than read a queued byte as its own answer.
    bench.s.device.SelectedDevice = QStringLiteral("PIC12F6XX");
    QString result;
    EraseProgramMemory(channel, result);
    EXPECT_EQ(result, result::ER);
}

TEST(Erase, ChipEraseStopsWhenNoPartIsSelected) {
    StepBench bench(QStringLiteral("PIC16F84A"));
    // With no selected part, EraseChip returns NG before anything reaches the port.
    bench.s.device.SelectedDevice.clear();
    bench.recordFromHere();
    QString result;
    EraseChip(bench.link, result);
    EXPECT_EQ(result, result::NG);
    EXPECT_TRUE(bench.sentSinceRecord().isEmpty());
}

TEST(Erase, ChipEraseStopsWhenTheBoardDoesNotAnswer) {
    StepBench bench(QStringLiteral("PIC16F84A"));
    fillChip(bench.chip());
    // With the board set to the "silent" fault, the chip erase ends in NG and the chip keeps its
    // fill.
    bench.addFault("silent");
    QString result;
    EraseChip(bench.link, result);
    EXPECT_EQ(result, result::NG);
    EXPECT_FALSE(programErased(bench.chip()));
}

TEST(Erase, AnAnswerOtherThanTheEndCodeFailsAtOnce) {
    StepBench bench(QStringLiteral("PIC16F84A"));
    // An unexpected answer must fail within 1000 ms, well short of the three-second wait a missing
    // answer costs.
    bench.addFault("end-code=0x21@bd");
    bench.recordFromHere();
    QString result;
    EraseProgramMemory(bench.channel(), result);
    EXPECT_EQ(result, result::ER);
    EXPECT_EQ(bench.ui.statusText, shown(QStringLiteral("プログラムメモリを消去に失敗しました。")));
    EXPECT_LT(bench.msSinceRecord(), 1000);
}

} // namespace
} // namespace tavrin::test
