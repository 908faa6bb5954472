// What the question of a file that does not fit the part names, decided before the buffer changes:
// the configuration settings whose bits select none of the part's options, and every word whose
// bits the load strips, counted, with the lowest first. Loaded through the family loaders onto
// shipped parts, so that the words judged are the words the grids would show.
#include "hex_fixture.h"

#include "core/config_grids.h"
#include "core/hex_fit.h"
#include "core/hex_import.h"
#include "core/hex_scan.h"
#include "core/program_type.h"
#include "support/intel_hex.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr Part kPic16F84A{"PIC16F84A"};
constexpr Part kPic12C671{"PIC12C671"};
constexpr Part kPic16C54Part{"PIC16C54"};

const QString kDeclined =
    QStringLiteral("ファイルのロードを中止しました。 ＰＣバッファは変更していません。");

// The 14-bit configuration word alone, as a HEX file.
QByteArray configFile(std::uint16_t word) {
    return intelHexWordsText({{0x0000, 0x2805}, {0x2007, word}});
}

// The questions one load of the text asks, Enter answering each.
std::vector<RecordedMessage> questionsOf(Session& s, const QByteArray& text) {
    RecordingUi ui;
    if (isPic18Type(s.device.ProgramType))
        LoadHexText18(s, ui, text);
    else
        LoadHexText(s, ui, text);
    return ui.messages;
}

} // namespace

// A configuration setting the file gives whose bits select none of the part's options is named in
// the question, with its bits; Enter keeps the buffer. What selects an option, what the part does
// not implement and what the erased chip holds asks nothing.
TEST(HexFit, ASettingThePartDoesNotOfferIsNamed) {
    const struct {
        const char* what;
        const Part& part;
        QByteArray text;
        const char* told; // nullptr: no question
    } cases[] = {
        {"a PIC16F877A word on PIC16F84A: CP bits 13:4 partly set", kPic16F84A, configFile(0x3F72),
         "・コンフィグレーションの0x2007番地（ファイルの0x400E番地）の3F72：CPの値 0x3F70はこの"
         "デバイスの選択肢にありません。ロードするとCPは消去状態のOFFになります"},
        {"the same word on PIC16F877A", kPic16F877A, configFile(0x3F72), nullptr},
        {"PIC16F84A protected, as its own file says", kPic16F84A, configFile(0x000D), nullptr},
        {"PIC16F84A unprotected", kPic16F84A, configFile(0x3FF2), nullptr},
        {"the erased word written out", kPic16F84A, configFile(0x3FFF), nullptr},
        {"bits PIC16F877A does not implement left 0", kPic16F877A, configFile(0x2F42), nullptr},
        {"written in 16 bits with the bits above the core set", kPic16F84A, configFile(0xFF72),
         "・コンフィグレーションの0x2007番地（ファイルの0x400E番地）の3F72：CPの値 0x3F70はこの"
         "デバイスの選択肢にありません。ロードするとCPは消去状態のOFFになります"},
        {"an oscillator value the part lists no option for", kPic12C671, configFile(0x3F73),
         "・コンフィグレーションの0x2007番地（ファイルの0x400E番地）の3F73：FOSCの値 0x0003はこ"
         "のデバイスの選択肢にありません。ロードするとFOSCは消去状態のEXTRCCLKになります"},
        {"a file without a configuration word", kPic16F84A, intelHexWordsText({{0, 0x2805}}),
         nullptr},
        {"PIC18 configuration bytes of the part", kPic18F452, pic18ToolOutput(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = erasedSession(c.part);
        setProgramWord(*s, 0, 0x0123);
        const auto before = snapshot(*s);
        const auto questions = questionsOf(*s, c.text);
        if (!c.told) {
            EXPECT_TRUE(questions.empty()) << questions.front().text.toStdString();
            EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("OK"));
            continue;
        }
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_TRUE(questions[0].text.contains(QString::fromUtf8(c.told)))
            << questions[0].text.toStdString();
        EXPECT_TRUE(questions[0].text.contains(QStringLiteral("に合いません。")));
        EXPECT_EQ(questions[0].defaultButton, MessageDefault::Second) << "Enter says no";
        EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("NG"));
        EXPECT_EQ(differences(before, snapshot(*s)), "");
    }
}

// The rule on words no shipped part has: a setting whose erased bits select none of its options
// is named only when the file changes them, every option is judged on its own mask, and a word
// without option rows names nothing. A load agreed to gives a setting named the erased bits.
TEST(HexFit, OnlyBitsTheFileChangesAreJudged) {
    DeviceRecord part;
    part.ConfigSettings[1] = {
        {QStringLiteral("FOSC"),
         {{QStringLiteral("LP"), 0x0003, 0x0000}, {QStringLiteral("XT"), 0x0003, 0x0001}}},
        {QStringLiteral("CP"),
         {{QStringLiteral("OFF"), 0x3000, 0x3000}, {QStringLiteral("HALF"), 0x1000, 0x0000}}}};
    const struct {
        const char* what;
        int word;
        std::int32_t loaded;
        std::int32_t erased;
        const char* told;    // nullptr: nothing named
        std::int32_t leaves; // the word a load agreed to leaves
    } cases[] = {
        {"erased FOSC 3, which no option has, left as it is", 1, 0x3FFF, 0x3FFF, nullptr, 0x3FFF},
        {"FOSC 3 where the erased chip has 0", 1, 0x3FF3, 0x3FF0,
         "・コンフィグレーションの0x2007番地（ファイルの0x400E番地）の3FF3：FOSCの値 "
         "0x0003はこのデバイスの選択肢にありません。ロードするとFOSCは消去状"
         "態のLPになります",
         0x3FF0},
        {"CP 0x2000: the option HALF, on its own bit", 1, 0x2FF1, 0x3FFF, nullptr, 0x2FF1},
        {"FOSC 3 where the erased chip has 2, which no option has either", 1, 0x3FF3, 0x3FF2,
         "・コンフィグレーションの0x2007番地（ファイルの0x400E番地）の3FF3：FOSCの値 "
         "0x0003はこのデバイスの選択肢にありません。ロードするとFOSCは消去状"
         "態の値 0x0002になります",
         0x3FF2},
        {"CP 0x1000 where the erased chip has OFF", 1, 0x1FF1, 0x3FFF,
         "・コンフィグレーションの0x2007番地（ファイルの0x400E番地）の1FF1：CPの値 "
         "0x1000はこのデバイスの選択肢にありません。ロードするとCPは消去状態の"
         "OFFになります",
         0x3FF1},
        {"a word without option rows", 2, 0x0000, 0x3FFF, nullptr, 0x0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hex::StagedFile file;
        file.endsWithEndRecord = true;
        hex::Misfit misfit(file, hex::placeIn14BitFile);
        misfit.configWord(part, c.word, c.loaded, c.erased, 0x400E + 2 * std::uint32_t(c.word - 1));
        EXPECT_EQ(misfit.doesNotFit(), c.told != nullptr);
        EXPECT_EQ(misfit.text(), c.told ? QString::fromUtf8(c.told) : QString());
        EXPECT_EQ(misfit.withNamedSettingsErased(c.word, c.loaded), c.leaves);
    }
}

// In a file asked about, every word whose bits the load strips is counted, those whose bits above
// the core are all set (a PIC18 goto, 0xEF16 becomes 0x2F16) among them, and the lowest place is
// named as the memory views name it, whatever order the records come in.
TEST(HexFit, EveryStrippedWordIsCountedAndTheLowestNamed) {
    // A PIC18 program: goto (two words with both high bits set), code with one of them set.
    const std::map<std::uint32_t, std::uint16_t> pic18Words{
        {0x0000, 0xEF16}, {0x0001, 0xF000}, {0x0016, 0x6A94}, {0x0017, 0x0E55},
        {0x0018, 0x6E81}, {0x0019, 0xD7FF}, {0x001A, 0x0012}};
    const QByteArray pic18 = intelHexWordsText(pic18Words);
    const QByteArray page30 = intelHexText({{0x300001, 0x22}});
    // The same words, the last one first, each in a record of its own.
    QByteArray reordered;
    for (auto word = pic18Words.rbegin(); word != pic18Words.rend(); ++word)
        reordered += intelHexWordsText({*word});
    const struct {
        const char* what;
        const Part& part;
        QByteArray text;
        const char* told;
    } cases[] = {
        {"a PIC18 program on PIC16F877A", kPic16F877A, pic18 + page30,
         "・デバイスにないビットを含むワード：5ワード、最初はプログラムメモリの0x0000番地（ファイ"
         "ルの0x0000番地）のEF16、デバイスのビットは3FFF"},
        {"its records in reverse order", kPic16F877A, reordered,
         "・デバイスにないビットを含むワード：5ワード、最初はプログラムメモリの0x0000番地（ファイ"
         "ルの0x0000番地）のEF16、デバイスのビットは3FFF"},
        {"a 12-bit configuration word with bits beyond the core", kPic16C54Part,
         intelHexWordsText({{0x0FFF, 0x3FF9}}),
         "・デバイスにないビットを含むワード：1ワード、最初はコンフィグレーションの0x0FFF番地（ファ"
         "イルの0x1FFE番地）の3FF9、デバイスのビットは0FFF"},
        {"a larger 12-bit part's program: its words read as the ID", kPic16C54Part,
         intelHexWordsText({{0x01FF, 0x0A5C},
                            {0x0200, 0x0A5C},
                            {0x0201, 0x0004},
                            {0x0202, 0x0FF5},
                            {0x0203, 0x0A5C},
                            {0x0204, 0x0A5C},
                            {0x07FF, 0x0A00}}),
         "・デバイスにないビットを含むワード：2ワード、最初はIDの0x0200番地（ファイルの0x0400番地）"
         "の0A5C、IDとして残るビットは000F"},
        {"14-bit ID words the load keeps whole are not counted", kPic16F877A,
         intelHexWordsText({{0x0010, 0x9015}, {0x2000, 0x3FF1}, {0x2001, 0x0002}}),
         "・デバイスにないビットを含むワード：1ワード、最初はプログラムメモリの0x0010番地（ファイル"
         "の0x0020番地）の9015、デバイスのビットは3FFF"},
        {"program words past a 12-bit part's memory, the last record first", kPic16C54Part,
         intelHexWordsText({{0x07FF, 0x0A00}}) + intelHexWordsText({{0x0204, 0x0A5C}}),
         "・デバイスにないアドレスのデータ：4バイト、最初はプログラムメモリの0x0204番地（ファイルの"
         "0x0408番地）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = erasedSession(c.part);
        const auto questions = questionsOf(*s, c.text);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_TRUE(questions[0].text.contains(QString::fromUtf8(c.told)))
            << questions[0].text.toStdString();
    }
}

// Agreed to, the load strips exactly the words the question counted.
TEST(HexFit, TheCountIsWhatTheLoadStrips) {
    std::map<std::uint32_t, std::uint16_t> words;
    for (std::uint32_t k = 0; k < 40; ++k)
        words[k] = std::uint16_t(0x1234 + 0x0F3B * k);
    Loaded loaded = loadText(kPic16F877A, intelHexWordsText(words) + intelHexText({{0x300000, 1}}));
    ASSERT_EQ(loaded.ui.messages.size(), 1u);
    int stripped = 0;
    for (const auto& [k, word] : words)
        stripped += programWord(*loaded.session, int(k)) != word;
    EXPECT_GT(stripped, 0);
    EXPECT_TRUE(loaded.ui.messages[0].text.contains(QStringLiteral("：%1ワード、").arg(stripped)))
        << loaded.ui.messages[0].text.toStdString();
}

namespace {

// The option grid word k shows for the setting.
QString optionShown(const Session& s, int k, const QString& setting) {
    for (const ConfigGridRow& row : configGrid(s, k).rows)
        if (row.setting == setting) return row.option;
    return QStringLiteral("(no row)");
}

// PIC18F452 with an oscillator setting that offers two values of bits 10:8 alone.
void twoOscillatorOptions(Session& s) {
    s.device.ConfigSettings[1] = {
        {QStringLiteral("OSC"),
         {{QStringLiteral("XT"), 0x0700, 0x0100}, {QStringLiteral("RC"), 0x0700, 0x0700}}}};
}

} // namespace

// Agreed to, a load gives each setting its question named the bits the erased chip has, and the
// grid shows that option: the chip is never protected by a setting the person was told would be
// skipped. The rest of the word is the file's.
TEST(HexFit, ASettingNamedLoadsAsTheErasedChipHasIt) {
    const struct {
        const char* what;
        const Part& part;
        QByteArray text;
        std::function<void(Session&)> prepare;
        const char* setting;
        std::int32_t word;
        const char* option;
    } cases[] = {
        {"CP of a PIC16F877A word on PIC16F84A",
         kPic16F84A,
         configFile(0x3F72),
         {},
         "CP",
         0x3FF2,
         "OFF"},
        {"the same word in 16 bits", kPic16F84A, configFile(0xFF72), {}, "CP", 0x3FF2, "OFF"},
        {"an oscillator PIC12C671 does not offer",
         kPic12C671,
         configFile(0x3F73),
         {},
         "FOSC",
         0x3F77,
         "EXTRCCLK"},
        {"a PIC18 oscillator the part does not offer", kPic18F452,
         intelHexText({{0x0000, 0x12}, {0x300001, 0x23}}), twoOscillatorOptions, "OSC", 0x2700,
         "RC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded = loadText(c.part, c.text, c.prepare);
        ASSERT_EQ(loaded.ui.messages.size(), 1u);
        const Session& s = *loaded.session;
        EXPECT_EQ(s.run.HexLoadResult, QStringLiteral("OK"));
        EXPECT_EQ(s.device.ConfigValue[1], c.word);
        EXPECT_EQ(optionShown(s, 1, QString::fromUtf8(c.setting)), QString::fromUtf8(c.option));
        if (isPic18Type(s.device.ProgramType))
            EXPECT_EQ(partConfigWord(s.device, 1,
                                     s.buffer.Config18Bytes[1] << 8 | s.buffer.Config18Bytes[0]),
                      c.word);
        else
            EXPECT_EQ(imageConfigWord(s.buffer.ConfigIdImage, 1), c.word);
    }
}

// A setting is judged on the word as the part holds it: the bits the part lacks are left out,
// and the bits it always reads set put in, before the options are looked at. A part whose
// oscillator setting counts bit 2, which it always reads set: a file written for a part whose bit
// 2 is clear selects XT there with 0x0001, where the word as written selects nothing.
TEST(HexFit, BitsThePartLacksAreLeftOutBeforeTheSettingsAreJudged) {
    const ConfigSetting fosc{QStringLiteral("FOSC"),
                             {{QStringLiteral("LP"), 0x000F, 0x0004},
                              {QStringLiteral("XT"), 0x000F, 0x0005},
                              {QStringLiteral("HS"), 0x000F, 0x0006}}};
    const auto bit2AlwaysSet = [&fosc](int k, std::int32_t implemented) {
        return [=](Session& s) {
            auto& d = s.device;
            d.ConfigWordDefined[std::size_t(k)] = 1;
            d.ConfigMask[std::size_t(k)] = implemented & ~0x0004;
            d.ConfigFixed[std::size_t(k)] = 0x0004;
            d.ConfigSettings[std::size_t(k)] = {fosc};
        };
    };
    const struct {
        const char* what;
        const Part& part;
        QByteArray text;
        std::function<void(Session&)> prepare;
        bool asked;
    } cases[] = {
        // Word 2, which the 14-bit load keeps as written until it is judged.
        {"14-bit word 2 with bit 2 clear", kPic16F84A, intelHexWordsText({{0x2008, 0x3FF1}}),
         bit2AlwaysSet(2, 0x3FFF), false},
        {"14-bit word 2 with bits 2:0 clear", kPic16F84A, intelHexWordsText({{0x2008, 0x3FF0}}),
         bit2AlwaysSet(2, 0x3FFF), false},
        {"14-bit word 2 of the value no option has", kPic16F84A,
         intelHexWordsText({{0x2008, 0x3FF3}}), bit2AlwaysSet(2, 0x3FFF), true},
        {"PIC18 word 1 with bit 2 clear", kPic18F452,
         intelHexText({{0x0000, 0x12}, {0x300000, 0xF1}}), bit2AlwaysSet(1, 0xFFFF), false},
        {"PIC18 word 1 of the value no option has", kPic18F452,
         intelHexText({{0x0000, 0x12}, {0x300000, 0xF3}}), bit2AlwaysSet(1, 0xFFFF), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = erasedSession(c.part);
        c.prepare(*s);
        const auto questions = questionsOf(*s, c.text);
        EXPECT_EQ(questions.size(), c.asked ? 1u : 0u)
            << (questions.empty() ? std::string() : questions[0].text.toStdString());
        if (c.asked) {
            EXPECT_TRUE(questions[0].text.contains(QStringLiteral("FOSCの値 0x0007はこのデバイス")))
                << questions[0].text.toStdString();
        }
    }
}

// A file counts as made for a 12/14-bit part only when its data fit such a part's map: everything
// at 0x4000 and above lies where those parts keep ID, configuration and EEPROM words. Loaded on
// PIC18F452, the files of the parts they were made for: a PIC18 program that runs through 0x4000,
// with or without the address record of page 0 and configuration records, loads whole with no
// question; a 12/14-bit file is asked about.
TEST(HexFit, AFileIsA12Or14BitFileOnlyWhenItsDataFitSuchAPartsMap) {
    // PIC18F452 program memory full, 0x0000-0x7FFF, as a program under a boot loader leaves it.
    std::map<std::uint32_t, std::uint8_t> full;
    for (std::uint32_t a = 0; a < 0x8000; ++a)
        full[a] = std::uint8_t(a * 7 + (a >> 8));
    const QByteArray withPage0 = intelHexText(full);
    ASSERT_TRUE(withPage0.startsWith(":020000040000FA"));
    const QByteArray withoutPage0 = withPage0.mid(withPage0.indexOf('\n') + 1);
    std::map<std::uint32_t, std::uint8_t> throughEeprom(full.begin(), full.find(0x4400));
    throughEeprom[0x300001] = 0x22;
    const QByteArray pic16f877a =
        intelHexWordsText({{0x0000, 0x2805}, {0x2000, 0x0001}, {0x2007, 0x3F72}, {0x2100, 0x0011}});
    const struct {
        const char* what;
        QByteArray text;
        bool asked;
    } cases[] = {
        {"PIC18F452, 32 KB of program with the address record of page 0", withPage0, false},
        {"PIC18F452, 32 KB of program without it", withoutPage0, false},
        {"PIC18F452, program through 0x43FF and a configuration byte", intelHexText(throughEeprom),
         false},
        {"PIC16F877A: program, ID, configuration and EEPROM", pic16f877a, true},
        {"PIC16F84A: a configuration word alone", configFile(0x3FF2), true},
        {"PIC16F84A: EEPROM alone", intelHexWordsText({{0x2100, 0x0012}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = erasedSession(kPic18F452);
        const auto questions = questionsOf(*s, c.text);
        if (c.asked) {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_TRUE(questions[0].text.contains(
                QStringLiteral("・12ビット・14ビットコアのデバイス用のファイル")))
                << questions[0].text.toStdString();
            continue;
        }
        EXPECT_TRUE(questions.empty()) << questions.front().text.toStdString();
        EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("OK"));
        // Every byte of the file in the program image, high byte first.
        std::size_t differing = 0;
        for (std::uint32_t a = 0; a < 0x8000; ++a) {
            const auto it = full.find(a);
            if (c.text != withPage0 && c.text != withoutPage0 && a >= 0x4400) break;
            if (s->buffer.ProgramImage[a ^ 1] != it->second) ++differing;
        }
        EXPECT_EQ(differing, 0u);
    }
}
