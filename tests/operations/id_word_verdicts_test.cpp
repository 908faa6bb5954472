// A chip's ID words against the buffer on every programming type: Verify and Read's judgement of
// whether the buffer still holds its file give one answer. A chip that holds the ID words of a
// file verifies against that file whether the tool wrote them as bare digits (0x0001) or as the
// load keeps them (0x3FF1, 0x0FF1), as a chip read, saved and opened again has them; a "12C5"
// part keeps its ID words whole, so there the two forms differ. A chip whose only written words
// are its ID words is not called erased by Read or Blank. Through the operation buttons, on the
// emulated board.
#include "operation_bench.h"

#include "core/buffer_origin.h"
#include "support/intel_hex.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <map>

using namespace tavrin;
using namespace tavrin::test;

namespace {

struct TypeCase {
    const char* type;
    const char* device;
    std::uint32_t idWordAddress; // the ID words' word address in the file; PIC18: byte address
    bool pic18 = false;
};

const TypeCase kTypes[] = {
    {"5X18", "PIC16C54", 0x200},
    {"5X28", "PIC16C55", 0x200},
    {"12C5", "PIC12C508", 0x200},
    {"12C6", "PIC12C672", 0x2000},
    {"12F6", "PIC12F675", 0x2000},
    {"EPROM", "PIC16C620A", 0x2000},
    {"EPROM2", "PIC16C715", 0x2000},
    {"FLASH0", "PIC16F84A", 0x2000},
    {"FLASH1", "PIC16F628A", 0x2000},
    {"FLASH1", "PIC12F683", 0x2000},
    {"FLASH2", "PIC16F73", 0x2000},
    {"FLASH4", "PIC16F818", 0x2000},
    {"FLASH4.9", "PIC16F88", 0x2000},
    {"FLASH8", "PIC16F876A", 0x2000},
    {"FLASH8", "PIC16F877A", 0x2000},
    {"WRT400", "QZ-WRT400", 0x2000},
    {"WRT400A", "QZ-WRT400A", 0x2000},
    {"18F_00", "PIC18F242", 0x200000, true},
    {"18F_00", "PIC18F452", 0x200000, true},
    {"18F_01", "PIC18F8720", 0x200000, true},
};

// The ID word k (digit k + 1) in one of its two written forms: the bare digit, or the digit with
// every other bit of the cell left set.
std::uint16_t idWord(const TypeCase& c, int k, bool digitOnly) {
    const auto digit = std::uint16_t(k + 1);
    if (digitOnly) return digit;
    if (c.pic18) return std::uint16_t(0xF0 | digit);
    return std::uint16_t((c.idWordAddress == 0x2000 ? 0x3FF0 : 0x0FF0) | digit);
}

void putIdsInChip(OperationBench& bench, const TypeCase& c, bool digitOnly) {
    if (c.pic18) {
        for (int i = 0; i < 8; ++i)
            bench.chip().id18[std::size_t(i)] = std::uint8_t(idWord(c, i, digitOnly));
        return;
    }
    for (int k = 0; k < 4; ++k)
        bench.chip().ids[std::size_t(k)] = idWord(c, k, digitOnly);
}

// A file of nothing but the ID words.
QString writeIdFile(const QTemporaryDir& dir, const TypeCase& c, bool digitOnly) {
    const QString path = dir.filePath(QStringLiteral("ids.hex"));
    bool written = false;
    if (c.pic18) {
        std::map<std::uint32_t, std::uint8_t> bytes;
        for (int i = 0; i < 8; ++i)
            bytes[c.idWordAddress + std::uint32_t(i)] = std::uint8_t(idWord(c, i, digitOnly));
        written = writeIntelHex(path, bytes);
    } else {
        std::map<std::uint32_t, std::uint16_t> words;
        for (int k = 0; k < 4; ++k)
            words[c.idWordAddress + std::uint32_t(k)] = idWord(c, k, digitOnly);
        written = writeIntelHexWords(path, words);
    }
    EXPECT_TRUE(written) << path.toStdString();
    return path;
}

void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << rowName({c.type, c.device});
}

class IdWordVerdicts : public ::testing::TestWithParam<TypeCase> {};

} // namespace

TEST_P(IdWordVerdicts, VerifyAndReadGiveOneAnswerOnTheIdWordsInEitherForm) {
    const TypeCase& c = GetParam();
    const bool wholeWords = QLatin1String(c.type) == QLatin1String("12C5");
    QTemporaryDir dir;
    for (const bool chipDigitOnly : {true, false}) {
        for (const bool fileDigitOnly : {true, false}) {
            SCOPED_TRACE(std::string("chip ") + (chipDigitOnly ? "0x000N" : "0x..FN") + ", file " +
                         (fileDigitOnly ? "0x000N" : "0x..FN"));
            OperationBench bench{QString::fromLatin1(c.device)};
            putIdsInChip(bench, c, chipDigitOnly);
            bench.openHex(writeIdFile(dir, c, fileDigitOnly));
            // An erased EPROM2 cell reads 0xFFFF where the buffer holds the word with its parity
            // bits (0x7FFF): the program words are made the buffer's, so that the ID words alone
            // are judged.
            if (QLatin1String(c.type) == QLatin1String("EPROM2"))
                for (std::int32_t w = 0; w < bench.s.device.ProgramWordCount; ++w)
                    bench.chip().program[std::size_t(w)] = bench.bufferWord(w);
            const bool holdsTheFile = !wholeWords || chipDigitOnly == fileDigitOnly;
            bench.ops.Command_Vrify_Click();
            EXPECT_EQ(
                bench.ui.statusText.startsWith(QStringLiteral("ベリファイは正常終了しました。")),
                holdsTheFile)
                << bench.ui.statusText.toStdString() << " "
                << bench.ui.programViewLines.join(QString()).toStdString();
            bench.ops.Command_read_Click();
            EXPECT_EQ((bench.s.buffer.FileAreas & IdArea) != 0, holdsTheFile)
                << "the read found the file's ID words";
        }
    }
}

TEST_P(IdWordVerdicts, AChipWithOnlyItsIdWordsWrittenIsNotErased) {
    const TypeCase& c = GetParam();
    for (const bool digitOnly : {true, false}) {
        SCOPED_TRACE(digitOnly ? "0x000N" : "0x3FFN");
        OperationBench bench{QString::fromLatin1(c.device)};
        putIdsInChip(bench, c, digitOnly);
        bench.ops.Command_read_Click();
        EXPECT_TRUE(bench.ui.statusText.contains(QStringLiteral("読み出し完了。")) ||
                    bench.ui.statusText.contains(QStringLiteral("リード終了。")))
            << bench.ui.statusText.toStdString();
        EXPECT_FALSE(bench.ui.statusText.contains(QStringLiteral("消去されています")))
            << bench.ui.statusText.toStdString();
        bench.ops.Command_blank_Click();
        EXPECT_FALSE(bench.ui.statusText.contains(QStringLiteral("消去されています")))
            << bench.ui.statusText.toStdString();
    }
    // An erased PIC12F675 and PIC16C715 read as written for words other than their ID words
    // (the band-gap and parity bits); the erased ID words are judged on the other parts.
    if (QLatin1String(c.type) == QLatin1String("12F6") ||
        QLatin1String(c.type) == QLatin1String("EPROM2"))
        return;
    OperationBench erased{QString::fromLatin1(c.device)};
    erased.ops.Command_read_Click();
    EXPECT_TRUE(erased.ui.statusText.contains(QStringLiteral("消去されています")))
        << erased.ui.statusText.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryProgrammingType, IdWordVerdicts, ::testing::ValuesIn(kTypes),
                         ::testing::PrintToStringParamName());
