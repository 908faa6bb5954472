// Blank check of every programming type the generic steps serve, on an erased chip and on one
// with something written in each area; the code-protect flag; the 12C5 calibration scan; and
// every way the board's reply can fail.
#include "step_bench.h"
#include "steps/blank_check.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

// The status texts the three steps show while each area is checked. The tests compare them only
// after passing them through shown(), so each one must match the step's own wording exactly.
const QString ProgramStatus = QStringLiteral("ブランクチェック中..........プログラムメモリー");
const QString EepromStatus = QStringLiteral("ブランクチェック中..........ＥＥＰＲＯＭメモリ");
const QString ConfigStatus = QStringLiteral("ブランクチェック中..........コンフィグ・ＩＤワード");

// Holds the four outputs of one full run. Each starts at result::Skipped, so an output the steps
// never write stays recognisable instead of being empty.
struct BlankResults {
    QString program = result::Skipped;
    QString eeprom = result::Skipped;
    QString config = result::Skipped;
    QString cpFlag = result::Skipped;
};

// Runs program memory, EEPROM and then configuration on one bench. Because configuration comes
// last, its status is the final one shown, which ErasedChipIsBlankInEveryArea checks through
// statusText.
BlankResults runAll(StepBench& bench) {
    BlankResults r;
    BlankCheckProgramMemory(bench.channel(), r.program);
    BlankCheckEepromMemory(bench.channel(), r.eeprom);
    // The configuration step takes the code-protect flag first and its verdict second, so cpFlag
    // and config must not be swapped here.
    BlankCheckConfigWords(bench.channel(), r.cpFlag, r.config);
    return r;
}

// The "18F_00" type keeps its emulated memory in program18 and id18 rather than program and ids,
// so writeSomething has to branch on it.
bool isPic18(const StepBench& bench) {
    return bench.s.device.ProgramType == QLatin1String("18F_00");
}

// Something programmed in program memory, data EEPROM and an ID word.
void writeSomething(StepBench& bench) {
    auto& chip = bench.chip();
    if (isPic18(bench)) {
        // One zeroed word or byte per area is all the NG expectations need. The program and ID
        // indexes just have to lie inside each area.
        chip.program18[10] = 0x00;
        // Parts without data EEPROM have an empty eeprom container, and indexing it would run out
        // of range.
        if (!chip.eeprom.empty()) chip.eeprom[3] = 0x00;
        chip.id18[2] = 0x00;
        return;
    }
    chip.program[5] = 0x0000;
    if (!chip.eeprom.empty()) chip.eeprom[3] = 0x00;
    chip.ids[1] = 0x0000;
    // The 12-bit configuration check reads the configuration word alone: watchdog off.
    if (chip.is(emu::Core::Bit12)) chip.config[0] = 0x0FFB;
}

// Takes one instance per programming type from TypeSamples, named through PrintToStringParamName.
class BlankCheckOfType : public ::testing::TestWithParam<TypeSample> {};

// With no EEPROM bytes, the EEPROM step leaves its Skipped preset and shows no status at all. On
// an unprotected blank chip cpFlag is never written.
TEST_P(BlankCheckOfType, ErasedChipIsBlankInEveryArea) {
    StepBench bench(QString::fromLatin1(GetParam().part));
    const BlankResults r = runAll(bench);
    EXPECT_EQ(r.program, result::OK);
    EXPECT_EQ(r.eeprom, bench.s.device.EepromByteCount ? result::OK : result::Skipped);
    EXPECT_EQ(r.config, result::OK);
    EXPECT_EQ(r.cpFlag, result::Skipped);
    // statusText keeps only the last status shown, while statusHistory keeps every one, so the
    // program and EEPROM texts are looked for in the history.
    EXPECT_EQ(bench.ui.statusText, shown(ConfigStatus));
    EXPECT_TRUE(bench.ui.statusHistory.contains(shown(ProgramStatus)));
    EXPECT_EQ(bench.ui.statusHistory.contains(shown(EepromStatus)),
              bench.s.device.EepromByteCount != 0);
}

// With one EEPROM byte zeroed, EepromAndLow must come out 0x00. This shows the step ANDs the read
// bytes together: a single 0x00 among any number of 0xFF bytes forces the result to 0x00.
TEST_P(BlankCheckOfType, WrittenChipIsNotBlankInAnyArea) {
    StepBench bench(QString::fromLatin1(GetParam().part));
    writeSomething(bench);
    const BlankResults r = runAll(bench);
    EXPECT_EQ(r.program, result::NG);
    EXPECT_EQ(r.eeprom, bench.s.device.EepromByteCount ? result::NG : result::Skipped);
    EXPECT_EQ(r.config, result::NG);
    if (bench.s.device.EepromByteCount) {
        EXPECT_EQ(bench.s.run.EepromAndLow, 0x00);
    }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, BlankCheckOfType, ::testing::ValuesIn(TypeSamples),
                         ::testing::PrintToStringParamName());

// Each row gives the exact bytes the program-memory step sends after its leading 'N'. Any extra,
// missing or reordered byte fails that row, and the device name is streamed into the failure
// message.
TEST(BlankCheck, CountsAndLettersFollowTheType) {
    struct Case {
        const char* device;
        QByteArray command; // the program-memory summary request after the power letter
    };
    const Case cases[] = {
        {"PIC16C56", bytesOf({'b', 'p', 's', 0x04, 0x05})}, // W + 5
        {"PIC16C57", bytesOf({'b', 'p', 'l', 0x08, 0x05})},
        {"PIC12C672", bytesOf({'b', 's', 0x07, 0xFF})}, // W - 1
        {"PIC16C715", bytesOf({'b', 'S', 0x08, 0x00})},
        {"QZ-WRT400", bytesOf({'b', '8', 0x20, 0x00})},
        {"PIC18F242", bytesOf({'X', 'b', 's', 0, 0, 1, 0, 0x20, 0})}, // start 1, W words
    };
    for (const Case& c : cases) {
        StepBench bench(QString::fromLatin1(c.device));
        // Marks the point from which sentSinceRecord counts, so traffic sent while the bench is
        // built is left out.
        bench.recordFromHere();
        QString result;
        BlankCheckProgramMemory(bench.channel(), result);
        EXPECT_EQ(bench.sentSinceRecord(), QByteArray("N") + c.command) << c.device;
        EXPECT_EQ(result, result::OK) << c.device;
    }
}

// On this type the summary reply also carries the configuration word. With 0x0FF9 written, the low
// byte 0xF9 lands in ConfigAndLow and 0x0F in ConfigAndHigh. The erased program area ANDs to
// 0x0FFF, which is split into 0x0F and 0xFF.
TEST(BlankCheck, SixteenC5xSummaryCarriesTheConfigurationWordLowByteFirst) {
    StepBench bench(QStringLiteral("PIC16C57"));
    bench.chip().config[0] = 0x0FF9; // XT oscillator, protection off
    QString result;
    BlankCheckProgramMemory(bench.channel(), result);
    EXPECT_EQ(result, result::OK);
    EXPECT_EQ(bench.s.run.ConfigAndLow, 0xF9);
    EXPECT_EQ(bench.s.run.ConfigAndHigh, 0x0F);
    EXPECT_EQ(bench.s.run.ProgramAndHigh, 0x0F);
    EXPECT_EQ(bench.s.run.ProgramAndLow, 0xFF);
}

// The three recorded requests differ only in their last byte, and each is preceded by its own 'N'.
// CalibWordHigh and CalibWordLow must equal the two bytes of the emulated part's calibration word.
TEST(BlankCheck, TwelveC5KeepsTheCalibrationWordOutOfTheScanAndReadsIt) {
    StepBench bench(QStringLiteral("PIC12C509A"));
    bench.recordFromHere();
    QString result;
    BlankCheckProgramMemory(bench.channel(), result);
    EXPECT_EQ(result, result::OK);
    EXPECT_EQ(bench.s.run.CalibWordHigh, 0x0C);
    EXPECT_EQ(bench.s.run.CalibWordLow, 0x5A);
    EXPECT_TRUE(bench.s.run.CalibWordRead);
    // One power letter to each of the three requests.
    EXPECT_EQ(bench.sentSinceRecord(), bytesOf({'N', 'b', 's', 0x04, 0x00, 'N', 'b', 's', 0x04,
                                                0x01, 'N', 'b', 's', 0x04, 0x05}));
}

// Setting ID word 3 to 0x0003 clears bits, so the result is NG. CalibWordRead being true shows the
// step did not stop before reading the calibration word.
TEST(BlankCheck, TwelveC5WithAnIdWordWrittenIsNotBlank) {
    StepBench bench(QStringLiteral("PIC12C509A"));
    bench.chip().ids[3] = 0x0003;
    QString result;
    BlankCheckProgramMemory(bench.channel(), result);
    EXPECT_EQ(result, result::NG);
    EXPECT_TRUE(bench.s.run.CalibWordRead); // the calibration word itself was read
}

// One program word of 0x0A05 drags the whole AND down to 0x0A05, reported as 0x0A and 0x05. The
// step then ends after its first request: only one 'b' is sent and the calibration word is never
// read.
TEST(BlankCheck, TwelveC5WrittenProgramStopsBeforeTheCalibrationScan) {
    StepBench bench(QStringLiteral("PIC12C509A"));
    bench.chip().program[0] = 0x0A05;
    bench.recordFromHere();
    QString result;
    BlankCheckProgramMemory(bench.channel(), result);
    EXPECT_EQ(result, result::NG);
    EXPECT_FALSE(bench.s.run.CalibWordRead);
    EXPECT_EQ(bench.s.run.ProgramAndHigh, 0x0A);
    EXPECT_EQ(bench.s.run.ProgramAndLow, 0x05);
    EXPECT_EQ(bench.sentSinceRecord().count('b'), 1);
}

// For both listed parts a configuration word of 0x0FFD still counts as blank, although the low
// byte 0xFD is recorded as read. The same word on the 12C5 part gives NG, so which bits are
// ignored depends on the part.
TEST(BlankCheck, SixteenC54To57IgnoreTheLowConfigurationBits) {
    for (const char* device : {"PIC16C54", "PIC16C57"}) {
        StepBench bench(QString::fromLatin1(device));
        bench.chip().config[0] = 0x0FFD;
        QString cp, result;
        BlankCheckConfigWords(bench.channel(), cp, result);
        EXPECT_EQ(result, result::OK) << device;
        EXPECT_EQ(bench.s.run.ConfigAndLow, 0xFD) << device;
    }
    StepBench other(QStringLiteral("PIC12C509A"));
    other.chip().config[0] = 0x0FFD;
    QString cp, result;
    BlankCheckConfigWords(other.channel(), cp, result);
    EXPECT_EQ(result, result::NG);
}

TEST(BlankCheck, ProtectedChipRaisesTheFlag) {
    for (const char* device : {"PIC16C56", "PIC16F877A", "PIC16F88"}) {
        StepBench bench(QString::fromLatin1(device));
        bench.chip().config[0] = 0x0000;
        QString cp = QStringLiteral("??"), result;
        BlankCheckConfigWords(bench.channel(), cp, result);
        EXPECT_EQ(cp, result::CP) << device;
        EXPECT_EQ(result, result::NG) << device;
        EXPECT_TRUE(bench.ui.statusHistory.contains(
            shown(QStringLiteral("このデバイスはコードプロテクトされています。"))))
            << device;
    }
}

// The whole sequence must match exactly, ending with the '@' the step sends before it takes the
// area's data. Unlike the program request, this sequence does not start with 'N'.
TEST(BlankCheck, ConfigurationAreaIsAcknowledgedBeforeItsData) {
    StepBench bench(QStringLiteral("PIC16F628A")); // a VPP part
    bench.recordFromHere();
    QString cp, result;
    BlankCheckConfigWords(bench.channel(), cp, result);
    EXPECT_EQ(bench.sentSinceRecord(), bytesOf({'n', 'r', 's', 'c', 0x00, 0x08, '@'}));
    EXPECT_EQ(result, result::OK);
}

// The emulated part's device ID must be kept out of the judgement; otherwise an erased chip would
// be reported as NG.
TEST(BlankCheck, DeviceIdWordsDoNotCount) {
    StepBench bench(QStringLiteral("PIC16F877A")); // 0x2006 holds the ID, everything else erased
    QString cp, result;
    BlankCheckConfigWords(bench.channel(), cp, result);
    EXPECT_EQ(result, result::OK);
}

// Clearing bits only in config[1] gives NG, so the step judges the second configuration word as
// well as the first.
TEST(BlankCheck, SecondConfigurationWordCounts) {
    StepBench bench(QStringLiteral("PIC16F88"));
    bench.chip().config[1] = 0x0002;
    QString cp, result;
    BlankCheckConfigWords(bench.channel(), cp, result);
    EXPECT_EQ(result, result::NG);
}

// OR with 0x0000 leaves 0x01FF. OK is expected, so the bits this word leaves cleared must be
// masked out before the step judges it.
TEST(BlankCheck, BandgapBitsNeverCountAsProgrammed) {
    StepBench bench(QStringLiteral("PIC12F675"));
    bench.chip().config[0] = 0x01FF | 0x0000; // band-gap 0, the rest erased
    QString cp, result;
    BlankCheckConfigWords(bench.channel(), cp, result);
    EXPECT_EQ(result, result::OK);
}

TEST(BlankCheck, Pic18UndefinedConfigurationWordsAreNotJudged) {
    StepBench bench(QStringLiteral("PIC18F242"));
    bench.s.device.ConfigWordDefined[7] = 0;
    bench.s.device.ConfigMask[7] = 0x7FFF; // left over from another part
    QString cp = QStringLiteral("??"), result;
    BlankCheckConfigWords(bench.channel(), cp, result);
    EXPECT_EQ(result, result::OK);
    EXPECT_EQ(cp, QStringLiteral("??"));
}

TEST(BlankCheck, Pic18ProgrammedConfigurationWordIsNotBlank) {
    StepBench bench(QStringLiteral("PIC18F242"));
    bench.chip().config18[3] = 0x0E; // CONFIG2H: watchdog off
    QString cp, result;
    BlankCheckConfigWords(bench.channel(), cp, result);
    EXPECT_EQ(result, result::NG);
}

TEST(BlankCheck, PartWithoutEepromSendsNothingForIt) {
    StepBench bench(QStringLiteral("PIC16F74"));
    bench.recordFromHere();
    QString result = QStringLiteral("??");
    BlankCheckEepromMemory(bench.channel(), result);
    EXPECT_EQ(result, result::Skipped);
    EXPECT_TRUE(bench.sentSinceRecord().isEmpty());
    EXPECT_TRUE(bench.ui.statusHistory.isEmpty());
}

// On an erased chip the high AND byte reads 0x3F rather than 0xFF, yet the result is OK, so those
// bytes are kept out of the verdict.
TEST(BlankCheck, EepromFillerBytesDoNotCount) {
    StepBench bench(QStringLiteral("PIC16F84A"));
    QString result;
    BlankCheckEepromMemory(bench.channel(), result);
    EXPECT_EQ(result, result::OK);
    EXPECT_EQ(bench.s.run.EepromAndHigh, 0x3F);
    EXPECT_EQ(bench.s.run.EepromAndLow, 0xFF);
}

// Each of the three steps still sends its 'N' on a type it does not serve, which gives "NNN" in
// all, and leaves every preset at Skipped.
TEST(BlankCheck, UnservedTypesSendThePowerLetterAndKeepThePreset) {
    StepBench bench(QStringLiteral("QZ-WRT400A"));
    bench.recordFromHere();
    const BlankResults r = runAll(bench);
    EXPECT_EQ(r.program, result::Skipped);
    EXPECT_EQ(r.eeprom, result::Skipped);
    EXPECT_EQ(r.config, result::Skipped);
    EXPECT_EQ(bench.sentSinceRecord(), QByteArray("NNN"));
}

// --- failures ---------------------------------------------------------------------------------

enum class Area { Program, Eeprom, Config };

// Names in the order of the values.
const char* nameOf(Area value) {
    // Indexed by the enum's integer value, so the order here must stay the same as in Area.
    static const char* const names[] = {"Program", "Eeprom", "Config"};
    return names[int(value)];
}

// One failure row: the part, the area to check, the fault spec handed to addFault, the expected
// result text, and the expected final status as UTF-8.
struct FailureCase {
    const char* device;
    Area area;
    const char* fault;
    const char* result;
    const char* status;
};

// Rows print by name in test output.
void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << rowName({row.device, nameOf(row.area), row.fault});
}

class BlankCheckFailure : public ::testing::TestWithParam<FailureCase> {};

// The fault is added before recordFromHere, so the timing and sent bytes count only the step
// itself.
TEST_P(BlankCheckFailure, EndsWithItsResultAndText) {
    const FailureCase& c = GetParam();
    StepBench bench(QString::fromLatin1(c.device));
    bench.addFault(c.fault);
    bench.recordFromHere();
    // Both outputs are preset so that a step writing nothing can be told apart from one writing an
    // empty string.
    QString result = result::Skipped, cp = QStringLiteral("??");
    switch (c.area) {
    case Area::Program:
        BlankCheckProgramMemory(bench.channel(), result);
        break;
    case Area::Eeprom:
        BlankCheckEepromMemory(bench.channel(), result);
        break;
    case Area::Config:
        BlankCheckConfigWords(bench.channel(), cp, result);
        EXPECT_EQ(cp, QStringLiteral("??")); // no complete reply, no verdict on protection
        break;
    }
    EXPECT_EQ(result, QString::fromLatin1(c.result));
    EXPECT_EQ(bench.ui.statusText, shown(QString::fromUtf8(c.status)));
    // Elapsed time must stay under 25000 ms, so no fault may leave a step waiting without limit.
    EXPECT_LT(bench.msSinceRecord(), 25000); // every wait is bounded
}

// Short texts go with the silent and stall faults and End texts with the end-code faults, as the
// rows below pair them.
const char* const ProgramShort = "プログラムメモリブランクチェック失敗。　　読み出しデータ不足。";
const char* const ProgramEnd =
    "プログラムメモリブランクチェック失敗。　　終了コードを受信できませんでした。";
const char* const EepromShort =
    "ＥＥＰＲＯＭデータメモリブランクチェック失敗。　　読み出しデータ不足。";
const char* const EepromEnd =
    "ＥＥＰＲＯＭデータメモリブランクチェック失敗。　　終了コードを受信できませんでした。";
const char* const Eeprom18End =
    "ＥＥＰＲＯＭデータメモリ読み出し失敗。　　終了コードを受信できませんでした。";
const char* const ConfigShort =
    "コンフィギュレーションワードブランクチェック失敗。　　読み出しデータ不足。";
const char* const ConfigEnd =
    "コンフィギュレーションワードブランクチェック失敗。　　終了コードを受信できませんでした。";
const char* const Config16Short =
    "コンフィギュレーションワードブランクチェック読み出し失敗。　　読み出しデータ不足。";

// Every row expects "ER". The stall count and the @-suffix are passed to addFault exactly as
// written. The 16F88 stall row expects Config16Short, a wording different from the other
// configuration rows.
INSTANTIATE_TEST_SUITE_P(
    Faults, BlankCheckFailure,
    ::testing::Values(
        FailureCase{"PIC16F84A", Area::Program, "silent", "ER", ProgramShort},
        FailureCase{"PIC16F84A", Area::Program, "end-code", "ER", ProgramEnd},
        FailureCase{"PIC16C57", Area::Program, "stall=3", "ER", ProgramShort},
        FailureCase{"PIC16C57", Area::Program, "end-code", "ER", ProgramEnd},
        FailureCase{"PIC12C509A", Area::Program, "silent", "ER", ProgramShort},
        FailureCase{"PIC18F242", Area::Program, "end-code", "ER", ProgramEnd},
        FailureCase{"PIC16F84A", Area::Eeprom, "stall=40", "ER", EepromShort},
        FailureCase{"PIC16F84A", Area::Eeprom, "end-code", "ER", EepromEnd},
        FailureCase{"QZ-WRT400", Area::Eeprom, "silent", "ER", EepromShort},
        FailureCase{"PIC18F242", Area::Eeprom, "stall=100", "ER", EepromShort},
        // A PIC18 reply without its end code says nothing about the chip: not "not blank".
        FailureCase{"PIC18F242", Area::Eeprom, "end-code", "ER", Eeprom18End},
        FailureCase{"PIC16C56", Area::Config, "silent", "ER", ConfigShort},
        FailureCase{"PIC16C56", Area::Config, "end-code", "ER", ConfigEnd},
        FailureCase{"PIC16F877A", Area::Config, "stall=16", "ER", ConfigShort},
        FailureCase{"PIC16F877A", Area::Config, "end-code", "ER", ConfigEnd},
        FailureCase{"PIC16F88", Area::Config, "stall=20", "ER", Config16Short},
        FailureCase{"PIC16F88", Area::Config, "end-code", "ER", ConfigEnd},
        FailureCase{"PIC18F242", Area::Config, "stall=4", "ER", ConfigShort},
        FailureCase{"PIC18F242", Area::Config, "end-code@Xrsp", "ER", ConfigEnd}),
    ::testing::PrintToStringParamName());

} // namespace
} // namespace tavrin::test
