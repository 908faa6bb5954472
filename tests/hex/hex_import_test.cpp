// Where the records of a HEX file land in the images, for each family, and what the status line
// says afterwards.
#include "hex_fixture.h"

#include "core/hex_import.h"
#include "core/hex_scan.h"
#include "core/program_type.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The whole status text that a load leaves when no line was skipped, including the trailing blank.
// PlacementCase::status defaults to the same bytes.
const QString kLoaded = QStringLiteral("ファイルロード完了 ");

// Shapes no shipped part has, by hand: 12-bit parts with every bit of the word implemented, and a
// 14-bit word with fixed bits (one beyond the word's 16 bits), so that each test shows one rule.
constexpr Part kPic12C508Wide{"PIC12C508", "12C5", 512, 0, 0x0FFF};
// This part has 1024 words, twice the 512 of kPic12C508Wide. Byte address 0x400 (word 0x200) is
// therefore still program memory here, not the place of the ID words.
constexpr Part kPic12C509{"PIC12C509", "12C5", 1024, 0, 0x0FFF};
// The mask 0xFFFF is wider than the 12-bit core, yet the loader still keeps only the core's bits:
// a file word 0xFFEA ends up as 0x0FEA.
constexpr Part kPic12C508MaskBeyondCore{"PIC12C508", "12C5", 512, 0, 0xFFFF};
// Mask 0x3FF0 clears the low four bits and fixed 0x0003 sets two of them. A file word 0x3FF0
// becomes 0x3FF0 & 0x3FF0 | 0x0003 = 0x3FF3.
constexpr Part kMaskedAndFixed{"PIC16F84A", "FLASH4", 1024, 64, 0x3FF0, 0x0003};
// Fixed bit 0x10000 lies above any 16-bit word. It makes a load fail even when the file holds only
// a program record (see FailedLoadLeavesTheBufferAsItWas).
constexpr Part kFixedBeyond16Bits{"PIC16F84A", "FLASH4", 1024, 64, 0x3FFF, 0x10000};

// Byte i of the ID/configuration image. Word n of that image sits at bytes 2n and 2n+1, high byte
// first. So the configuration word at file address 0x400E (word 0x2007, offset 7) is bytes 14 and
// 15.
int cii(const Session& s, int i) {
    return s.buffer.ConfigIdImage[std::size_t(i)];
}
// ID word k, joined from bytes 2k and 2k+1 of the same image, high byte first; k runs from 0 to 3
// in these tests.
int idWord(const Session& s, int k) {
    return cii(s, 2 * k) << 8 | cii(s, 2 * k + 1);
}
// EEPROM location m of a 12/14-bit part takes two image bytes, high byte first. After a load the
// high byte reads 0x3F, so a loaded 0x12 shows as 0x3F12.
int eepromPair(const Session& s, int m) {
    return s.buffer.EepromImage[std::size_t(2 * m)] << 8 |
           s.buffer.EepromImage[std::size_t(2 * m + 1)];
}

// One load and its expectations: the text goes through loadText for the part, then check inspects
// the session. part is a reference, so each case must name a Part that outlives the array, as the
// namespace-scope constants do.
struct PlacementCase {
    const char* what;
    const Part& part;
    const char* text;
    std::function<void(const Session&)> check;
    // The expected whole status text, as UTF-8 bytes converted with fromUtf8 when compared; it
    // defaults to the same text as kLoaded. Cases that skip lines give their own.
    const char* status = "ファイルロード完了 ";
};

} // namespace

// Each case loads one small file into an erased session and checks only the words it names. Worked
// record: in :020000000528D1 the count is 02, the address 0000, the type 00 and the data 05 28.
// The sum 02+05+28 = 0x2F gives the checksum 0x100-0x2F = 0xD1, and the word is 0x2805. loadText
// agrees to any question.
TEST(HexImport, RecordsLandAtTheirAddresses) {
    const PlacementCase cases[] = {
        {"a program word is little-endian in the file, high byte first in the image", kPic16F877A,
         ":020000000528D1\n", [](const Session& s) { EXPECT_EQ(programWord(s, 0), 0x2805); }},
        {"an extended linear address of 0 changes nothing", kPic16F877A,
         ":020000040000FA\n:020002000528CF\n:00000001FF\n",
         [](const Session& s) { EXPECT_EQ(programWord(s, 1), 0x2805); }},
        {"lines after the end-of-file record are still read", kPic16F877A,
         ":00000001FF\n:020000000528D1\n",
         [](const Session& s) { EXPECT_EQ(programWord(s, 0), 0x2805); }},
        {"a wrong checksum is accepted", kPic16F877A, ":02000000052800\n",
         [](const Session& s) { EXPECT_EQ(programWord(s, 0), 0x2805); }},
        {"lower-case digits are read", kPic16F877A, ":02000000ab1c37\n",
         [](const Session& s) { EXPECT_EQ(programWord(s, 0), 0x1CAB); }},
        {"an odd byte count places exactly that many bytes", kPic16F877A, ":03000000AABBCCCC\n",
         [](const Session& s) {
             // Bytes AA BB CC fill word 0 with 0xBBAA, which is cut to the 14-bit core as 0xBBAA &
             // 0x3FFF = 0x3BAA. The third byte is only the low byte of word 1.
             EXPECT_EQ(programWord(s, 0), 0x3BAA) << "on the bits the core holds";
             EXPECT_EQ(programWord(s, 1), 0x3FCC) << "the high byte keeps its erased value";
         }},
        {"EPROM2 program words get their parity bits", kEprom2,
         ":02000000FF3FC0\n:020002000000FC\n",
         [](const Session& s) {
             // The file gives 0x3FFF and 0x0000, and the image holds 0x7FFF and 0x8000. The two
             // bits above the 14-bit word are filled in by the loader and differ between these two
             // values.
             EXPECT_EQ(programWord(s, 0), 0x7FFF);
             EXPECT_EQ(programWord(s, 1), 0x8000);
         }},
        {"the configuration word at 0x400E", kPic16F877A, ":02400E00723FFF\n",
         [](const Session& s) {
             // 0x400E is a byte address; halved it is word 0x2007, offset 7 of the
             // ID/configuration image. Its bytes 14 and 15 take the high 0x3F and the low 0x72,
             // and ConfigValue[1] gets the joined 0x3F72.
             EXPECT_EQ(cii(s, 14), 0x3F);
             EXPECT_EQ(cii(s, 15), 0x72);
             EXPECT_EQ(s.device.ConfigValue[1], 0x3F72);
         }},
        {"an EPROM2 configuration word keeps bits 15-14 set", kEprom2, ":02400E00FF3F72\n",
         [](const Session& s) {
             // The file gives 0x3FFF. The image byte is 0xFF rather than 0x3F, while
             // ConfigValue[1] stays the 14-bit 0x3FFF.
             EXPECT_EQ(cii(s, 14), 0xFF);
             EXPECT_EQ(s.device.ConfigValue[1], 0x3FFF);
         }},
        {"the configuration word is masked and fixed bits are set", kMaskedAndFixed,
         ":02400E00F03F89\n", [](const Session& s) { EXPECT_EQ(s.device.ConfigValue[1], 0x3FF3); }},
        {"an ID record of more than four words keeps the configuration word", kPic16F877A,
         ":1040000001000200030004000000000000007A3FED\n",
         [](const Session& s) {
             // The record's 16 bytes are words 0x2000 to 0x2007: ID words 1 to 4, three zero
             // words, then 0x3F7A in the configuration slot. Each ID word keeps its low four bits
             // over 0x3FF0, so 1 becomes 0x3FF1, and the digits form IdText.
             for (int k = 0; k < 4; ++k)
                 EXPECT_EQ(idWord(s, k), 0x3FF1 + k);
             EXPECT_EQ(s.device.ConfigValue[1], 0x3F7A);
             EXPECT_EQ(s.buffer.IdText, QStringLiteral("1234"));
         }},
        {"EEPROM at 0x4200 and at 0x8000 is one location; the later record wins", kPic16F877A,
         ":024200001200AA\n:0280000034004A\n",
         [](const Session& s) {
             // 0x4200 (word 0x2100) and 0x8000 both map to EEPROM location 0, so 0x34 from the
             // second record replaces 0x12. Location 1, named by neither record, stays erased.
             EXPECT_EQ(eepromPair(s, 0), 0x3F34);
             EXPECT_EQ(eepromPair(s, 1), 0x3FFF);
         }},
        {"an extended segment address is honoured", kPic16F877A,
         ":020000020420D8\n:020000001200EC\n",
         [](const Session& s) { EXPECT_EQ(eepromPair(s, 0), 0x3F12); }},
        {"records from 0x8200 on are skipped without a report", kPic16F877A,
         ":020000000528D1\n:0282000011115A\n:02FEFE001111E0\n",
         [](const Session& s) {
             // An erased session with only word 0 written is the whole expected image. This shows
             // the records at 0x8200 and 0xFEFE change no image, and the default status shows they
             // were not reported.
             auto expected = erasedSession(kPic16F877A);
             setProgramWord(*expected, 0, 0x2805);
             EXPECT_EQ(imageDifferences(s, *expected), "");
         }},
        {"data above 0xFFFF are reported, never folded onto program memory", kPic16F877A,
         ":020000040001F9\n:020000000528D1\n:020000040000FA\n:020002000528CF\n",
         [](const Session& s) {
             EXPECT_EQ(programWord(s, 0), 0x3FFF);
             EXPECT_EQ(programWord(s, 1), 0x2805);
         },
         "<<注意>>0xFFFFを超えるアドレスのデータ（1行、最初は2行目）を読み飛ばしました。 "},
        {"the fuse record builds the configuration word and the ID digits", kPic16F877A,
         ":10FF000000000000000000000002010000003412A8\n",
         [](const Session& s) {
             // From the sixteen bytes of the record at 0xFF00 the loader builds ConfigValue[1] =
             // 0x3FFE and ID digits 1 to 4, each set over 0x3FF0.
             EXPECT_EQ(s.device.ConfigValue[1], 0x3FFE);
             for (int k = 0; k < 4; ++k)
                 EXPECT_EQ(idWord(s, k), 0x3FF1 + k);
         }},
        {"the fuse record of a PIC12C5 part", kPic12C508Wide,
         ":10FF000000000000000000000002010000003412A8\n",
         [](const Session& s) {
             // The same record on a 12C5 part: the configuration is cut to 12 bits, giving 0x0FFE,
             // and the ID words are 0x0071 to 0x0074 instead of 0x3FF1 to 0x3FF4.
             EXPECT_EQ(s.device.ConfigValue[1], 0x0FFE);
             for (int k = 0; k < 4; ++k)
                 EXPECT_EQ(idWord(s, k), 0x0071 + k) << "12C5 keeps whole ID words";
         }},
        {"12-bit: the configuration word at 0x1FFE", kPic12C508Wide, ":021FFE00EA0FE8\n",
         [](const Session& s) {
             // Byte address 0x1FFE is word 0xFFF. Bytes EA 0F give 0x0FEA, which is stored both as
             // the configuration value and as program word 0xFFF.
             EXPECT_EQ(s.device.ConfigValue[1], 0x0FEA);
             EXPECT_EQ(programWord(s, 0xFFF), 0x0FEA) << "it is a program record too";
         }},
        {"a fuse record takes its ID digits from the 12-bit configuration word as written",
         kPic12C508Wide, ":021FFE00EFFE00\n:00FF000000\n",
         [](const Session& s) {
             // The file's word is 0xFEEF. Masked to 12 bits it would be 0x0EEF, which has a zero
             // digit, so the digits F, E, E, F show that the unmasked word is used. The empty
             // record :00FF000000 has checksum byte 00 where the sum calls for 01, and it is still
             // read.
             const int digits[4] = {0xF, 0xE, 0xE, 0xF};
             for (int k = 0; k < 4; ++k)
                 EXPECT_EQ(idWord(s, k), 0x0070 | digits[k]);
         }},
        {"a 12-bit configuration word keeps the core's bits under a wider mask",
         kPic12C508MaskBeyondCore, ":021FFE00EAFFF8\n",
         [](const Session& s) {
             // The file's 0xFFEA under mask 0xFFFF keeps only 12 bits: image byte 14 is 0x0F and
             // ConfigValue[1] is 0x0FEA.
             EXPECT_EQ(cii(s, 14), 0x0F);
             EXPECT_EQ(s.device.ConfigValue[1], 0x0FEA);
         }},
        {"12C5 with code protection on keeps only the low configuration bits", kPic12C508Wide,
         ":021FFE00E20FF0\n",
         [](const Session& s) {
             // The file's word 0x0FE2 lands in the image as 0x0002: with code protection on, bytes
             // 14 and 15 keep only the low bits.
             EXPECT_EQ(cii(s, 14), 0x00);
             EXPECT_EQ(cii(s, 15), 0x02);
         }},
        {"12-bit: the ID locations after the last program word, whole on 12C5", kPic12C508Wide,
         ":08040000050A060B070C080DAC\n",
         [](const Session& s) {
             // Byte 0x400 is word 0x200, just past the 512 words of kPic12C508Wide. The four words
             // 0x0A05, 0x0B06, 0x0C07 and 0x0D08 (each 0x101 above the last) become whole ID
             // words, and their low digits 5 to 8 form IdText.
             for (int k = 0; k < 4; ++k)
                 EXPECT_EQ(idWord(s, k), 0x0A05 + 0x101 * k);
             EXPECT_EQ(s.buffer.IdText, QStringLiteral("5678"));
             // The program image reaches past the part's 512 words, so the same bytes also land as
             // program word 0x200.
             EXPECT_EQ(programWord(s, 0x200), 0x0A05) << "and program words";
         }},
        {"12-bit: another part's ID address is only program memory", kPic12C509,
         ":08040000050A060B070C080DAC\n",
         [](const Session& s) {
             // With 1024 words, word 0x200 is program memory: IdText stays the erased FFFF and
             // only the program word changes.
             EXPECT_EQ(s.buffer.IdText, QStringLiteral("FFFF"));
             EXPECT_EQ(programWord(s, 0x200), 0x0A05);
         }},
        {"5X18: the ID locations by the name's first eight characters", kPic16C54,
         ":08040000050A060B070C080DAC\n",
         [](const Session& s) {
             // On PIC16C54A the same bytes keep only the low four bits of each ID word over
             // 0x0FF0, so 0x0A05 becomes 0x0FF5, where the 12C5 part above kept 0x0A05.
             for (int k = 0; k < 4; ++k)
                 EXPECT_EQ(idWord(s, k), 0x0FF5 + k);
         }},
        {"12C5: an ID record at 0x4000 holds whole words", kPic12C508Wide,
         ":08400000010A020B030C040D80\n",
         [](const Session& s) {
             // At 0x4000 a 12C5 part keeps whole words, 0x0A01 to 0x0D04, and the low digits 1 to
             // 4 form IdText.
             for (int k = 0; k < 4; ++k)
                 EXPECT_EQ(idWord(s, k), 0x0A01 + 0x101 * k);
             EXPECT_EQ(s.buffer.IdText, QStringLiteral("1234"));
         }},
        {"a record from the last program words on into the ID words is split where they begin",
         kPic16F877A, ":0C3FFC0000000128040003000200010026\n",
         [](const Session& s) {
             // The twelve bytes from 0x3FFC are words 0x1FFE to 0x2003. Word 0x1FFF is the last
             // program word and takes 0x2801. Words from 0x2000 on take 4, 3, 2 and 1 as ID words
             // 0x3FF4 down to 0x3FF1, so IdText reads 4321.
             EXPECT_EQ(programWord(s, 0x1FFF), 0x2801);
             for (int k = 0; k < 4; ++k)
                 EXPECT_EQ(idWord(s, k), 0x3FF4 - k);
             EXPECT_EQ(s.buffer.IdText, QStringLiteral("4321"));
         }},
        {"ID words given by two records, the second from the third ID word", kPic16F877A,
         ":0440000001000200B7\n:04400400030004009F\n",
         [](const Session& s) {
             // The first record gives ID words 0 and 1, and the second, at 0x4004 (word 0x2002),
             // gives words 2 and 3. The result matches a single record holding all four.
             for (int k = 0; k < 4; ++k)
                 EXPECT_EQ(idWord(s, k), 0x3FF1 + k);
             EXPECT_EQ(s.buffer.IdText, QStringLiteral("1234"));
         }},
        {"5X18: the reset vector and the ID locations in one record, then the rest", kPic16C54,
         ":0803FC00FF0AFF0A04000500BE\n:0404040006000700E7\n",
         [](const Session& s) {
             // From 0x3FC, words 0x1FE and 0x1FF take 0x0AFF, and words 0x200 and 0x201 take 4 and
             // 5. The record at 0x404 gives words 0x202 and 0x203 the values 6 and 7. The ID words
             // read 0x0FF4 to 0x0FF7 and IdText reads 4567.
             EXPECT_EQ(programWord(s, 0x1FF), 0x0AFF);
             for (int k = 0; k < 4; ++k)
                 EXPECT_EQ(idWord(s, k), 0x0FF4 + k);
             EXPECT_EQ(s.buffer.IdText, QStringLiteral("4567"));
         }},
        {"5X18: an ID record at 0x4000 holds four bits a word", kPic16C54,
         ":08400000010A020B030C040D80\n",
         [](const Session& s) {
             // At 0x4000 the 5X18 part keeps four bits per word, so 0x0A01 becomes 0x0FF1, unlike
             // the whole words of the 12C5 case above.
             for (int k = 0; k < 4; ++k)
                 EXPECT_EQ(idWord(s, k), 0x0FF1 + k);
         }},
    };
    // Every case must load with result OK and the exact status before its own check runs.
    // SCOPED_TRACE names the case in any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded = loadText(c.part, c.text);
        EXPECT_EQ(loaded.session->run.HexLoadResult, QStringLiteral("OK"));
        EXPECT_EQ(loaded.ui.statusText, QString::fromUtf8(c.status));
        c.check(*loaded.session);
    }
}

// PIC18 words keep all 16 bits. The type 04 value is the upper 16 bits of the byte address, and a
// program word index is half that address. Page 1, offset 0x10, is byte 0x10010 and word 0x8008;
// page 2 is byte 0x20010 and word 0x10008.
TEST(HexImport, Pic18PagesLandWhereTheyBelong) {
    const PlacementCase cases[] = {
        {"page 0", kPic18F452, ":020010001122BB\n",
         [](const Session& s) { EXPECT_EQ(programWord(s, 8), 0x2211); }},
        {"page 1", kPic18F452, ":020000040001F9\n:020010001122BB\n",
         [](const Session& s) {
             // Word 8 stays erased, so the page 1 record did not also land at the low address.
             EXPECT_EQ(programWord(s, 0x8008), 0x2211);
             EXPECT_EQ(programWord(s, 8), 0xFFFF);
         }},
        {"page 2 does not fold onto page 0", kPic18F452, ":020000040002F8\n:020010001122BB\n",
         [](const Session& s) {
             EXPECT_EQ(programWord(s, 0x10008), 0x2211);
             EXPECT_EQ(programWord(s, 8), 0xFFFF);
         }},
        {"pages without memory are skipped and reported", kPic18F452,
         ":020010001122BB\n:020000040021D9\n:020000001122CB\n:0200000400EFEB\n"
         ":020000003344 87\n:020000001122CB\n",
         [](const Session& s) {
             auto expected = erasedSession(kPic18F452);
             setProgramWord(*expected, 8, 0x2211);
             EXPECT_EQ(imageDifferences(s, *expected), "");
         },
         "<<注意>>ＰＩＣ１８のメモリにないアドレスのデータ（2行、最初は3行目）を読み飛ばしました。 "
         "5行目はＨＥＸデータでないので読み飛ばしました。"},
        {"the ID locations in address order", kPic18F452,
         ":020000040020DA\n:080000000102030405060708D4\n",
         [](const Session& s) {
             // Page 0x20 is byte 0x200000. Its eight bytes fill Id18Image in address order, with
             // byte i holding i+1.
             for (int i = 0; i < 8; ++i)
                 EXPECT_EQ(s.buffer.Id18Image[std::size_t(i)], i + 1);
         }},
        {"the configuration bytes, low byte of each word first", kPic18AllBits,
         ":020000040030CA\n:0400000012345678E8\n",
         [](const Session& s) {
             // On page 0x30 the bytes 12 34 56 78 pair up low byte first, so configuration words 1
             // and 2 are 0x3412 and 0x7856. Word 3 lies beyond the record and reads erased.
             EXPECT_EQ(s.device.ConfigValue[1], 0x3412);
             EXPECT_EQ(s.device.ConfigValue[2], 0x7856);
             EXPECT_EQ(s.device.ConfigValue[3], 0xFFFF)
                 << "bytes the file does not name are erased";
         }},
        {"the data EEPROM one byte a location", kPic18F452, ":0200000400F00A\n:020010001122BB\n",
         [](const Session& s) {
             // Page 0xF0 is the data EEPROM, one byte per location: offset 0x10 holds 0x11 and
             // offset 0x11 holds 0x22, with no high byte as on the 14-bit parts.
             EXPECT_EQ(s.buffer.EepromImage[0x10], 0x11);
             EXPECT_EQ(s.buffer.EepromImage[0x11], 0x22);
         }},
        {"lower-case and odd counts as in the 14-bit loader", kPic18F452, ":03000000aabbcccc\n",
         [](const Session& s) {
             // There is no 14-bit cut here: 0xBBAA stays whole, and the erased high byte of word 1
             // is 0xFF rather than 0x3F.
             EXPECT_EQ(programWord(s, 0), 0xBBAA);
             EXPECT_EQ(programWord(s, 1), 0xFFCC);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded = loadText(c.part, c.text);
        EXPECT_EQ(loaded.session->run.HexLoadResult, QStringLiteral("OK"));
        EXPECT_EQ(loaded.ui.statusText, QString::fromUtf8(c.status));
        c.check(*loaded.session);
    }
}

// The prepare step leaves every configuration byte at zero and sets a fixed bit in word 2. A file
// holding only a program record must still end with every configuration byte erased to 0xFF and
// both values at 0xFFFF.
TEST(HexImport, Pic18FileWithoutConfigurationDoesNotKeepThePreviousOne) {
    Loaded loaded = loadText(kPic18AllBits, ":020000001122CB\n", [](Session& s) {
        s.buffer.Config18Bytes.fill(0x00); // as a previous file or chip read left them
        s.device.ConfigFixed[2] = 0x0100;
    });
    EXPECT_EQ(loaded.session->device.ConfigValue[1], 0xFFFF);
    EXPECT_EQ(loaded.session->device.ConfigValue[2], 0xFFFF);
    EXPECT_EQ(loaded.session->buffer.Config18Bytes[0], 0xFF);
}

// What a load passed over, counted with its first line numbers, for the main window to tell and
// to ask about before a save over the file.
TEST(HexImport, WhatALoadPassedOverIsCounted) {
    QByteArray many = ":020000000528D1\n";
    for (int i = 0; i < 12; ++i)
        many += "020000000528D1\n";
    Loaded badLines = loadText(kPic16F877A, many);
    EXPECT_EQ(badLines.session->run.HexLoadSkipped,
              QStringLiteral("ＨＥＸデータでない12行（2、3、4、5、6、7、8、9、10、11行目ほか）"));
    // Comment lines hold no data: they are named in the status line but not counted here.
    Loaded both = loadText(kPic18F452, ":020010001122BB\n:020000040021D9\n:020000001122CB\nx\n"
                                       ";PIC18F452\n  ;CRC=1A2B\n");
    EXPECT_EQ(both.session->run.HexLoadSkipped,
              QStringLiteral("ＨＥＸデータでない1行（4行目）\r\n"
                             "ＰＩＣ１８のメモリにないアドレスのデータ1行（最初は3行目）"));
    EXPECT_TRUE(both.ui.statusText.contains(QStringLiteral("4、5、6行目はＨＥＸデータでない")));
    // A load that reads every line leaves nothing of an earlier one.
    Loaded clean = loadText(kPic16F877A, ":020000000528D1\n",
                            [](Session& s) { s.run.HexLoadSkipped = QStringLiteral("earlier"); });
    // The earlier text set in prepare is cleared to an empty QString rather than kept beside the
    // new result.
    EXPECT_EQ(clean.session->run.HexLoadSkipped, QString());
}

TEST(HexImport, BadLinesAreListedAndSkipped) {
    struct Case {
        const char* what;
        const char* line;
    };
    // A wrong checksum loads (see RecordsLandAtTheirAddresses), but a checksum made of non-hex
    // letters makes the line bad. So does text after the checksum, while trailing blanks alone are
    // accepted below.
    const Case cases[] = {
        {"no colon", "020000000528D1"},
        {"a blank before the colon", " :020000000528D1"},
        {"shorter than a record", ":0200000"},
        {"shorter than its byte count", ":0400000001020304"},
        {"a letter that is not a digit", ":0200000G0528D1"},
        {"a blank inside", ":02000000 0528D1"},
        {"a comment after the checksum", ":020000000528D1 ; start"},
        {"a checksum that is not hexadecimal", ":020000000528ZZ"},
        {"an address record with a bad page", ":0200000400G1F9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // :020002000628CE writes 0x2806 to word 1 and :020004000728CB writes 0x2807 to word 2; the
        // byte addresses 2 and 4 are halved.
        const QByteArray text = QByteArray(":020002000628CE\n") + c.line + "\n:020004000728CB\n";
        for (const Part* part : {&kPic16F877A, &kPic18F452}) {
            Loaded loaded = loadText(*part, text);
            EXPECT_EQ(loaded.ui.statusText,
                      QStringLiteral("2行目はＨＥＸデータでないので読み飛ばしました。 "));
            EXPECT_EQ(loaded.session->run.HexLoadResult, QStringLiteral("OK"));
            EXPECT_EQ(programWord(*loaded.session, 1) & 0x3FFF, 0x2806) << "the line before";
            EXPECT_EQ(programWord(*loaded.session, 2) & 0x3FFF, 0x2807) << "the line after";
            // Erased values differ by family: all 16 bits set for PIC18, the 14-bit 0x3FFF
            // otherwise.
            EXPECT_EQ(programWord(*loaded.session, 0), part == &kPic18F452 ? 0xFFFF : 0x3FFF);
        }
    }
    // Blank lines are neither read nor reported, but they count in the line numbers.
    Loaded several = loadText(kPic16F877A, "x\n:020000000528D1\n\n \t\n:00000001FF\nend\n\n");
    EXPECT_EQ(several.ui.statusText,
              QStringLiteral("1、6行目はＨＥＸデータでないので読み飛ばしました。 "));
    for (const Part* part : {&kPic16F877A, &kPic18F452}) {
        // CRLF line ends, with empty lines at the start, middle and end, load with the plain
        // status on both families.
        Loaded blankLines = loadText(*part, "\n:020000000528D1\r\n\r\n:00000001FF\r\n\r\n");
        EXPECT_EQ(blankLines.ui.statusText, kLoaded);
        EXPECT_EQ(programWord(*blankLines.session, 0) & 0x3FFF, 0x2805);
    }
    // The first status shown during the load is the loading message; the final status replaces it.
    EXPECT_EQ(several.ui.statusHistory.first(), QStringLiteral("ファイルロード中.......... "));
    // Blanks and a tab after the checksum are accepted, unlike the comment after the checksum in
    // the cases above.
    Loaded trailingBlanks = loadText(kPic16F877A, ":020000000528D1 \t\n");
    EXPECT_EQ(trailingBlanks.ui.statusText, kLoaded);
}

TEST(HexImport, ManyBadLinesAreNamedFirstAndCountedThen) {
    struct Case {
        int badLines;
        const char* status;
    };
    const Case cases[] = {
        {10, "2、3、4、5、6、7、8、9、10、11行目はＨＥＸデータでないので読み飛ばしました。 "},
        {11,
         "2、3、4、5、6、7、8、9、10、11行目ほか1行はＨＥＸデータでないので読み飛ばしました。 "},
        {1000000, "2、3、4、5、6、7、8、9、10、11行目ほか999990行はＨＥＸデータでないので読み飛ばし"
                  "ました。 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.badLines);
        QByteArray text = ":020000000528D1\r\n" +
                          QByteArray("not a record\r\n").repeated(c.badLines) +
                          ":020002000628CE\r\n";
        // Both families report bad lines the same way and keep reading after them.
        for (const Part* part : {&kPic16F877A, &kPic18F452}) {
            Loaded loaded = loadText(*part, text);
            EXPECT_EQ(loaded.session->run.HexLoadResult, QStringLiteral("OK"));
            EXPECT_EQ(loaded.ui.statusText, QString::fromUtf8(c.status));
            EXPECT_EQ(programWord(*loaded.session, 1) & 0x3FFF, 0x2806) << "the line after";
        }
    }
}

// A file of many megabytes moves the progress bar and lets the window's events run while it is
// read and scanned; an ordinary HEX file loads in one go, with neither.
TEST(HexImport, OnlyALargeFileShowsProgressAndLetsEventsRun) {
    // record is 30 bytes (17 and 13 with CRLF). large adds 2^20 comment lines of 18 bytes each, 18
    // MiB in all. isLarge compares the size with kProgressStep, so only the large text must pump
    // events and move the bar.
    QTemporaryDir dir;
    const QByteArray record = ":020000000528D1\r\n:00000001FF\r\n";
    const QByteArray large = record + QByteArray("; a comment line\r\n").repeated(1 << 20);
    for (const QByteArray& text : {record, large}) {
        const bool isLarge = text.size() > hex::kProgressStep;
        const QString path = writeFile(dir, QStringLiteral("f.hex"), text);
        for (const Part* part : {&kPic16F877A, &kPic18F452}) {
            SCOPED_TRACE(text.size());
            auto s = erasedSession(*part);
            RecordingUi ui;
            // The 14-bit and PIC18 loaders are separate entry points that take a path, so the test
            // picks one by part.
            if (part == &kPic18F452)
                LoadHexFile18(*s, ui, path);
            else
                LoadHexFile(*s, ui, path);
            EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("OK"));
            EXPECT_EQ(ui.pumpCount > 0, isLarge);
            EXPECT_EQ(ui.progressUpdates > 0, isLarge);
            EXPECT_FALSE(ui.progressVisible) << "the bar is hidden at the end";
            // For 18 MiB and 30 bytes, text.size() / kProgressStep is 4 with the 4 MiB step the
            // comment names. That bound is only a floor, which the reading pass alone can meet.
            if (isLarge) {
                // Read, then scanned: a step every 4 MiB of each.
                EXPECT_GE(ui.pumpCount, int(text.size() / hex::kProgressStep));
                EXPECT_LE(ui.progressValue, 100);
            }
        }
    }
}

// A file that places nothing must not read as a program loaded: an empty buffer would be
// programmed, or a reload reported done.
TEST(HexImport, AFileWithNothingToLoadSaysSo) {
    // The status must be this text followed by whatever was skipped, shown in red. The images must
    // equal a freshly erased session and no view may be refreshed. PassCount, set to 3 before the
    // load, must be reset to 0.
    const QString nothing =
        QStringLiteral("<<注意>>ロードできるデータがなかったので、何もロードしませんでした。 ");
    struct Case {
        const char* what;
        const Part& part;
        QByteArray text;
        const char* detail;
    };
    // No case places a byte. The inputs are empty text, an end record alone, a page record alone,
    // only bad lines, or data only at addresses the part skips. The detail names lines as the
    // loaded statuses do, at most ten of them.
    const Case cases[] = {
        {"an empty file", kPic16F877A, "", ""},
        {"an empty file", kPic18F452, "", ""},
        {"blank lines and an end record", kPic16F877A, "\r\n\r\n:00000001FF\r\n", ""},
        {"address records alone", kPic18F452, ":020000040030CA\n:00000001FF\n", ""},
        {"bad lines alone", kPic16F877A, "text\r\nmore\r\n",
         "1、2行目はＨＥＸデータでないので読み飛ばしました。"},
        {"a million bad lines", kPic18F452, QByteArray("x\n").repeated(1000000),
         "1、2、3、4、5、6、7、8、9、10行目ほか999990行はＨＥＸデータでないので読み飛ばしました。"},
        {"14-bit: data above 0xFFFF alone", kPic16F877A, ":020000040001F9\n:020000000528D1\nbad\n",
         "0xFFFFを超えるアドレスのデータ（1行、最初は2行目）を読み飛ばしました。 "
         "3行目はＨＥＸデータでないので読み飛ばしました。"},
        {"PIC18: data in pages without memory alone", kPic18F452,
         ":020000040040BA\n:020000001122CB\n",
         "ＰＩＣ１８のメモリにないアドレスのデータ（1行、最初は2行目）を読み飛ばしました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded = loadText(c.part, c.text, [](Session& s) { s.run.PassCount = 3; });
        EXPECT_EQ(loaded.session->run.HexLoadResult, QStringLiteral("NG"));
        EXPECT_EQ(loaded.ui.statusText, nothing + QString::fromUtf8(c.detail));
        EXPECT_EQ(loaded.ui.statusColor, StatusColor::Red);
        EXPECT_EQ(differences(snapshot(*loaded.session), snapshot(*erasedSession(c.part))), "");
        EXPECT_EQ(loaded.ui.refreshedViews, 0u);
        EXPECT_EQ(loaded.session->run.PassCount, 0) << "a load was begun";
    }
}

// Nothing close to this size is the HEX file of a part; reading it whole would only take the
// memory and the time.
TEST(HexImport, AFileLargerThanAnyHexFileIsRefusedUnread) {
    QTemporaryDir dir;
    const QByteArray record = ":020000000528D1\n:00000001FF\n";
    for (const Part* part : {&kPic16F877A, &kPic18F452}) {
        for (const qint64 size : {hex::kMaxFileBytes, hex::kMaxFileBytes + 1}) {
            SCOPED_TRACE(size);
            // A record, then zero bytes up to the size (sparse: nothing is written for them).
            const QString path = writeFile(dir, QStringLiteral("big.hex"), record);
            QFile grown(path);
            ASSERT_TRUE(grown.resize(size));
            auto s = erasedSession(*part);
            const auto before = snapshot(*s);
            RecordingUi ui;
            if (part == &kPic18F452)
                LoadHexFile18(*s, ui, path);
            else
                LoadHexFile(*s, ui, path);
            // Past the limit the file is refused before it is read: the result is NG, the status
            // gives the size message, and the images match the snapshot taken before.
            if (size > hex::kMaxFileBytes) {
                EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("NG"));
                EXPECT_EQ(ui.statusText,
                          QStringLiteral("ファイルをロードできませんでした。 "
                                         "ＨＥＸファイルとしては大きすぎます（64MBまで）。"));
                EXPECT_EQ(differences(snapshot(*s), before), "");
            } else {
                EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("OK")) << "the limit itself loads";
                EXPECT_EQ(ui.statusText,
                          QStringLiteral("3行目はＨＥＸデータでないので読み飛ばしました。 "));
                EXPECT_EQ(programWord(*s, 0) & 0x3FFF, 0x2805);
            }
        }
    }
}

// A device that reports no size and never ends is read no further than the limit.
TEST(HexImport, AnEndlessDeviceIsRefusedAtTheLimit) {
    // /dev/zero reports no size and never ends. The loader must stop at the limit with the same
    // message as an oversized file. Where the device is absent, the test is skipped.
    const QString zeros = QStringLiteral("/dev/zero");
    if (!QFileInfo(zeros).exists()) GTEST_SKIP() << "no endless device here";
    auto s = erasedSession(kPic16F877A);
    RecordingUi ui;
    LoadHexFile(*s, ui, zeros);
    EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("NG"));
    EXPECT_EQ(ui.statusText, QStringLiteral("ファイルをロードできませんでした。 "
                                            "ＨＥＸファイルとしては大きすぎます（64MBまで）。"));
}

// Each file starts with one valid record, then holds something the loader must refuse. The whole
// load is undone, so even word 0 from that first record is absent from the images.
TEST(HexImport, FailedLoadLeavesTheBufferAsItWas) {
    struct Case {
        const char* what;
        const Part& part;
        const char* text;
    };
    // Worked limits: a ten-byte record on page 0x20 is one byte more than nine. 0x3000FF plus two
    // bytes reaches configuration byte 256, and 0xF007FF plus two reaches EEPROM byte 2048. On
    // page 0x1F, 0xFFFF plus two reaches 0x200000, the first byte past 2 MiB.
    const Case cases[] = {
        {"14-bit: a record between 0x4400 and 0x7FFF", kPic16F877A,
         ":020000000528D1\n:02440000FF3F7C\n"},
        {"14-bit: the configuration area from 0x4100 on", kPic16F877A,
         ":020000000528D1\n:02410000FF3F7F\n"},
        {"14-bit: a configuration word beyond 16 bits", kFixedBeyond16Bits, ":020000000528D1\n"},
        {"PIC18: more than nine ID bytes", kPic18F452,
         ":020000001122CB\n:020000040020DA\n:0A0000000102030405060708090ABF\n"},
        {"PIC18: a configuration byte past 255", kPic18F452,
         ":020000001122CB\n:020000040030CA\n:0200FF000102FC\n"},
        {"PIC18: an EEPROM byte past 2047", kPic18F452,
         ":020000001122CB\n:0200000400F00A\n:0207FF000102F5\n"},
        {"PIC18: program data past the 2 MiB image", kPic18F452,
         ":020000001122CB\n:02000004001FDB\n:02FFFF000102FD\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // pic18 compares addresses, so only the kPic18F452 cases expect the PIC18 message.
        // kFixedBeyond16Bits is a 14-bit part and expects the other message.
        const bool pic18 = &c.part == &kPic18F452;
        // The counts and IdText are set beforehand to show what a failed load changes: both counts
        // go to 0, while IdText keeps 1234.
        Loaded loaded = loadText(c.part, c.text, [](Session& s) {
            s.run.PassCount = 3;
            s.run.AttemptCount = 5;
            s.buffer.IdText = QStringLiteral("1234");
        });
        // The expected images come from a fresh erased session, since the prepare step changes no
        // image.
        const auto before = snapshot(*erasedSession(c.part));
        EXPECT_EQ(differences(snapshot(*loaded.session), before), "");
        EXPECT_EQ(loaded.session->run.HexLoadResult, QStringLiteral("NG"));
        EXPECT_EQ(loaded.ui.statusText,
                  QStringLiteral("ファイルをロードできませんでした。 ") +
                      (pic18
                           ? QStringLiteral("ＰＩＣ１６ＸＸＸとＰＩＣ１８ＸＸＸではファイルの互換性"
                                            "がありませんので注意してください。")
                           : QStringLiteral("ＰＩＣ１８用のファイルをロードしようとした可能性があり"
                                            "ます。")));
        EXPECT_EQ(loaded.ui.refreshedViews, 0u) << "views still show the buffer as it is";
        EXPECT_EQ(loaded.session->run.PassCount, 0);
        EXPECT_EQ(loaded.session->run.AttemptCount, 0);
        EXPECT_EQ(loaded.session->buffer.IdText, QStringLiteral("1234")) << "the ID it held";
    }
}

// The path is in a new temporary directory where nothing has been written, and only the start of
// the status is checked.
TEST(HexImport, AMissingFileFailsTheLoad) {
    QTemporaryDir dir;
    for (const Part* part : {&kPic16F877A, &kPic18F452}) {
        auto s = erasedSession(*part);
        RecordingUi ui;
        const QString path = dir.filePath(QStringLiteral("missing.hex"));
        if (part == &kPic18F452)
            LoadHexFile18(*s, ui, path);
        else
            LoadHexFile(*s, ui, path);
        EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("NG"));
        EXPECT_TRUE(ui.statusText.startsWith(QStringLiteral("ファイルをロードできませんでした。")));
    }
}

TEST(HexImport, LineEndsOfEveryKindReadAlike) {
    const QByteArray lines[] = {":020000000528D1", "bad", ":024200001200AA", ":00000001FF"};
    QTemporaryDir dir;
    std::vector<ImageSnapshot> results;
    for (const char* end : {"\r\n", "\n", "\r"}) {
        QByteArray text;
        for (const auto& line : lines)
            text += line + end;
        auto s = erasedSession(kPic16F877A);
        RecordingUi ui;
        LoadHexFile(*s, ui, writeFile(dir, QStringLiteral("f.hex"), text));
        EXPECT_EQ(ui.statusText, QStringLiteral("2行目はＨＥＸデータでないので読み飛ばしました。 "))
            << end;
        results.push_back(snapshot(*s));
    }
    EXPECT_EQ(differences(results[0], results[1]), "");
    EXPECT_EQ(differences(results[0], results[2]), "");
    EXPECT_EQ(results[0].program[0], 0x28);
    EXPECT_EQ(results[0].eeprom[1], 0x12);
}

TEST(HexImport, FilesOfMoreThan32767LinesLoad) {
    QByteArray text;
    for (int i = 0; i < 40000; ++i)
        text += ":020000000528D1\n";
    text += ":020002000628CE\n";
    Loaded loaded = loadText(kPic16F877A, text);
    EXPECT_EQ(loaded.session->run.HexLoadResult, QStringLiteral("OK"));
    EXPECT_EQ(programWord(*loaded.session, 1), 0x2806);
}

// A file that does not fit the selected part is named as such before the buffer changes: what
// does not fit and where it begins. Enter keeps the images, the ID text and the result "NG";
// agreed to, the file loads with what the part cannot hold left out.
TEST(HexImport, AFileThatDoesNotFitLoadsOnlyWhenThePersonSaysSo) {
    // Each case runs twice on an erased session with word 0 = 0x0123 and IdText 5A6B: once with no
    // answer queued and once with Yes queued. Exactly one question is expected, naming what does
    // not fit and its first address.
    struct Case {
        const char* what;
        const Part& part;
        const char* text;
        const char* told;
        int loadedWord0;         // program word 0 once agreed to
        bool configKept = false; // once agreed to, the file's configuration word is left out
    };
    // Worked values: 0x9015 under bits 0x3FFF loads as 0x1015. A record at byte 1 writes only the
    // high byte 0x9F of word 0, shown as 9F00, which loads as 0x1F23 because the low 0x23 of
    // 0x0123 stays. 0x2805 on a 12-bit part loads as 0x0805. Byte 0x600 is word 0x300, past 512
    // words. Cases that leave word 0 alone expect 0x0123.
    const Case cases[] = {
        {"PIC18 records for a 14-bit part", kPic16F877A,
         ":020000040030CA\n:0400000000220F0EBD\n:020000040000FA\n:020000000528D1\n",
         "・デバイスにないアドレスのデータ：4バイト、最初はファイルの0x300000番地", 0x2805},
        {"a word beyond 14 bits", kPic16F877A, ":020000001590FF\n",
         "・デバイスにないビットを含むワード：1ワード、最初はプログラムメモリの0x0000番地（ファイル"
         "の0x0000番地）の9015、デバイスのビットは3FFF",
         0x1015},
        {"a record that begins with a word's high byte", kPic16F877A, ":010001009F5F\n",
         "・デバイスにないビットを含むワード：1ワード、最初はプログラムメモリの0x0000番地（ファイル"
         "の0x0000番地）の9F00、デバイスのビットは3FFF",
         0x1F23},
        {"a second configuration word beyond 14 bits", kPic16F877A, ":02401000FF7F30\n",
         "・デバイスにないビットを含むワード：1ワード、最初はコンフィグレーションの0x2008番地（ファ"
         "イルの0x4010番地）の7FFF、デバイスのビットは3FFF",
         0x0123},
        {"14-bit words for a 12-bit part", kPic12C508, ":040000000528063095\n",
         "・デバイスにないビットを含むワード：2ワード、最初はプログラムメモリの0x0000番地（ファイル"
         "の0x0000番地）の2805、デバイスのビットは0FFF",
         0x0805},
        {"program words past the 12-bit part's memory", kPic12C508,
         ":020000000508F1\n:02060000050AEF\n",
         "・デバイスにないアドレスのデータ：2バイト、最初はプログラムメモリの0x0300番地（ファイルの"
         "0x0600番地）",
         0x0805},
        {"EEPROM data for a part without EEPROM", kPic16C74, ":020000000528D1\n:024200001200AA\n",
         "・デバイスにないアドレスのデータ：2バイト、最初はEEPROMの0x0000番地（ファイルの0x4200番地"
         "）",
         0x2805},
        {"records the 14-bit map passes over", kPic16F877A, ":020000000528D1\n:0282000011115A\n",
         "・デバイスにないアドレスのデータ：2バイト、最初はファイルの0x8200番地", 0x2805},
        {"PIC18 program past the part's memory", kPic18F452,
         ":020000040001F9\n:020000000528D1\n:020000040000FA\n:020000000528D1\n",
         "・デバイスにないアドレスのデータ：2バイト、最初はプログラムメモリの0x8000番地（ファイルの"
         "0x10000番地）",
         0x2805},
        {"a PIC18 page that holds no memory", kPic18F452,
         ":020000040040BA\n:020000000528D1\n:020000040000FA\n:020000000528D1\n",
         "・デバイスにないアドレスのデータ：2バイト、最初はファイルの0x400000番地", 0x2805},
        {"a 14-bit file for a PIC18 part: its ID and configuration words", kPic18F452,
         ":020000000528D1\n:084000000100020003000400AE\n:02400E00723FFF\n",
         "・12ビット・14ビットコアのデバイス用のファイルのID・コンフィギュレーション・EEPROMのデー"
         "タ：10バイト、最初は12ビット・14ビットコアの0x2000番地（ファイルの0x4000番地）",
         0x2805},
        {"a 14-bit file for a PIC18 part: its EEPROM, after a page record of 0", kPic18F452,
         ":020000040000FA\n:020000000528D1\n:024200001200AA\n",
         "・12ビット・14ビットコアのデバイス用のファイルのID・コンフィギュレーション・EEPROMのデー"
         "タ：2バイト、最初は12ビット・14ビットコアのEEPROMの0x0000番地（ファイルの0x4200番地）",
         0x2805},
        {"a 14-bit configuration word for a 12-bit part", kPic12C508, ":02400E00E10FC0\n",
         "・デバイスにないアドレスのデータ：2バイト、最初はコンフィグレーションの0x2007番地（ファイ"
         "ルの0x400E番地）",
         0x0123, true},
        {"a 14-bit part's word past 0x200F", kPic16F877A, ":02402000FF3F60\n",
         "・デバイスにないアドレスのデータ：2バイト、最初は0x2010番地（ファイルの0x4020番地）",
         0x0123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool agreed : {false, true}) {
            auto s = erasedSession(c.part);
            setProgramWord(*s, 0, 0x0123);
            s->buffer.IdText = QStringLiteral("5A6B");
            const auto before = snapshot(*s);
            RecordingUi ui;
            if (agreed) ui.answers.push_back(MessageAnswer::Yes);
            // The loader is chosen by the session's program type: the 14-bit and 12-bit parts go
            // to LoadHexText and PIC18F452 to LoadHexText18.
            if (isPic18Type(s->device.ProgramType))
                LoadHexText18(*s, ui, QByteArray(c.text));
            else
                LoadHexText(*s, ui, QByteArray(c.text));
            // A wrong number of questions ends this pass without the checks below, which all read
            // messages[0].
            if (ui.messages.size() != 1u) {
                ADD_FAILURE() << "asked " << ui.messages.size() << " times";
                continue;
            }
            EXPECT_TRUE(ui.messages[0].text.contains(QString::fromUtf8(c.told)))
                << ui.messages[0].text.toStdString();
            EXPECT_EQ(ui.messages[0].defaultButton, MessageDefault::Second) << "Enter says no";
            if (agreed) {
                EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("OK"));
                EXPECT_EQ(programWord(*s, 0), c.loadedWord0);
                // For the 12-bit part given a 14-bit configuration word, agreeing leaves both the
                // configuration value and byte 15 of the image as they were before the load.
                if (c.configKept) {
                    EXPECT_EQ(s->device.ConfigValue[1], before.configValue[1]);
                    EXPECT_EQ(cii(*s, 15), before.configId[15]);
                }
                continue;
            }
            // When refused, the result is NG, every image and IdText are unchanged, and the status
            // says the load was stopped and the buffer left as it was.
            EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("NG"));
            EXPECT_EQ(differences(before, snapshot(*s)), "");
            EXPECT_EQ(s->buffer.IdText, QStringLiteral("5A6B"));
            EXPECT_EQ(ui.statusText, QStringLiteral("ファイルのロードを中止しました。 "
                                                    "ＰＣバッファは変更していません。"));
        }
    }
}

// What the program's own saves write, and what assemblers write, loads without a question: the
// places each family keeps its words in, and a PIC18 program over the addresses where a 12/14-bit
// file keeps its ID, configuration and EEPROM data.
TEST(HexImport, AFileThatFitsLoadsWithoutAQuestion) {
    // Each file holds only what its family's own saves or assemblers write, so no message may
    // appear and the result must be OK. On PIC18F452, 0x4000 and 0x4200 are plain program
    // addresses, not the 12/14-bit ID and EEPROM places.
    const struct {
        const char* what;
        const Part& part;
        const char* text;
    } cases[] = {
        {"14-bit: ID words, configuration word and words 0x2008-0x200F", kPic16F877A,
         ":084000000100020003000400AE\n:02400E00723FFF\n"
         ":10401000FF3FFF3FFF3FFF3FFF3FFF3FFF3FFF3FB0\n:00000001FF\n"},
        {"12-bit: ID words at 0x4000 and the configuration word at 0x1FFE", kPic12C508,
         ":084000000100020003000400AE\n:021FFE00EA0FE8\n:00000001FF\n"},
        {"EPROM2: a word with its parity bits", kEprom2, ":02000000159059\n:00000001FF\n"},
        {"PIC18: program at 0x4000 and 0x4200 with its configuration bytes", kPic18F452,
         ":0440000000EF00F0DD\n:02420000112289\n:020000040030CA\n:02000000FFFF00\n"
         ":00000001FF\n"},
        {"a file joined from two, each with its end record", kPic16F877A,
         ":020000000528D1\n:00000001FF\n:020002000628CE\n:00000001FF\n"},
        {"comments and blank lines after the end record", kPic16F877A,
         ":020000000528D1\n:00000001FF\n;PIC16F877A\n\n;CRC=1A2B\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = erasedSession(c.part);
        RecordingUi ui;
        if (isPic18Type(s->device.ProgramType))
            LoadHexText18(*s, ui, QByteArray(c.text));
        else
            LoadHexText(*s, ui, QByteArray(c.text));
        // The streamed text is built only when the expectation fails, which is when messages holds
        // an entry, so front() is never called on an empty vector.
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();
        EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("OK"));
    }
}

// Compilers write a 12- or 14-bit word as 16 bits with the bits above the core set (the
// configuration word 0x3F32 as 0xFF32): such a word loads as the core's bits, without a question,
// in every area a 12/14-bit file has. A word whose bits above the core are partly set is asked
// about (AFileThatDoesNotFitLoadsOnlyWhenThePersonSaysSo).
TEST(HexImport, AWordWrittenWithEveryBitAboveTheCoreSetLoadsAsTheCoreWord) {
    // Each file is loaded directly and must ask nothing and end OK. Its images and IdText must
    // equal those of sameAs, the same words with the upper bits clear. For example, 0xE805 has
    // bits 15 and 14 set above the 14-bit 0x2805, and 0xFA0A has bits 15 to 12 set above the
    // 12-bit 0x0A0A.
    const struct {
        const char* what;
        const Part& part;
        const char* text;
        const char* sameAs; // the same words written on the core's bits
    } cases[] = {
        {"14-bit configuration word 0xFF32", kPic16F877A, ":02400E0032FF7F\n:00000001FF\n",
         ":02400E00323FBF\n:00000001FF\n"},
        {"14-bit program word 0xE805", kPic16F877A, ":0200020005E80F\n:00000001FF\n",
         ":020002000528CF\n:00000001FF\n"},
        {"14-bit ID words and the second configuration word", kPic16F877A,
         ":0840000001FF02FF03FF04FFB2\n:02401000FCFFB1\n:00000001FF\n",
         ":084000000100020003000400AE\n:02401000FC3F73\n:00000001FF\n"},
        {"whole 12-bit ID words from a record that starts in the middle of one", kPic12C508,
         ":044003000003F000C6\n:00000001FF\n", ":0440030000030000B6\n:00000001FF\n"},
        {"12-bit program word and configuration word", kPic12C508,
         ":020000000AFAFA\n:021FFE00EAFFFE\n:00000001FF\n",
         ":020000000A0AEA\n:021FFE00EA0FEE\n:00000001FF\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = erasedSession(c.part);
        RecordingUi ui;
        LoadHexText(*s, ui, QByteArray(c.text));
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text.toStdString();
        EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("OK"));
        // The core-bit version goes through loadText, which also starts from an erased session for
        // the same part, so the two snapshots compare like with like.
        Loaded core = loadText(c.part, QByteArray(c.sameAs));
        EXPECT_TRUE(core.ui.messages.empty());
        EXPECT_EQ(differences(snapshot(*core.session), snapshot(*s)), "");
        EXPECT_EQ(s->buffer.IdText, core.session->buffer.IdText);
    }
}

// A file whose last record is not its end-of-file record was cut short, at a line end or in the
// middle of a line, and may lack what its writer put last (configuration, EEPROM): it is named as
// such in the question a file that does not fit gets, with the lines that are not records, and
// Enter keeps the buffer. Agreed to, what the file has loads.
TEST(HexImport, AFileCutShortLoadsOnlyWhenThePersonSaysSo) {
    const struct {
        const char* what;
        const char* text;
        const char* told;
    } cases[] = {
        {"cut at a line end", ":020000000528D1\n:020002000628CE\n",
         "・終わりのレコード（:00000001FF）がありません：ファイルが途中で切れています"
         "（最後のレコードは2行目）"},
        {"cut in the middle of a line", ":020000000528D1\n:020002000628CE\n:0240",
         "・ＨＥＸデータでない行：1行（3行目）"},
        {"records after the last end record", ":00000001FF\n:020000000528D1\n",
         "（最後のレコードは2行目）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool agreed : {false, true}) {
            auto s = erasedSession(kPic16F877A);
            setProgramWord(*s, 0, 0x0123);
            const auto before = snapshot(*s);
            RecordingUi ui;
            if (agreed) ui.answers.push_back(MessageAnswer::Yes);
            LoadHexText(*s, ui, QByteArray(c.text));
            // ASSERT stops the pass on a wrong count, since the lines below read messages[0].
            ASSERT_EQ(ui.messages.size(), 1u);
            const QString& question = ui.messages[0].text;
            EXPECT_TRUE(
                question.startsWith(QStringLiteral("このHEXファイルは、途中で切れています。")))
                << question.toStdString();
            EXPECT_TRUE(question.contains(QString::fromUtf8(c.told))) << question.toStdString();
            EXPECT_EQ(ui.messages[0].defaultButton, MessageDefault::Second);
            // When agreed, the first record loads over 0x0123; when refused, the images stay as in
            // the snapshot taken before.
            if (agreed) {
                EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("OK"));
                EXPECT_EQ(programWord(*s, 0), 0x2805);
            } else {
                EXPECT_EQ(s->run.HexLoadResult, QStringLiteral("NG"));
                EXPECT_EQ(differences(before, snapshot(*s)), "");
            }
        }
    }
}

// A 12/14-bit file loaded anyway into a PIC18 part leaves out its ID, configuration and EEPROM
// words, as the question said: they do not become program words at 0x4000 and 0x4200.
TEST(HexImport, ASmallerCoreFileLoadedAnywayLeavesOutWhatTheQuestionNamed) {
    // A 14-bit file for PIC18F452 holds word 0, ID words at 0x4000, the configuration word at
    // 0x400E and EEPROM at 0x4200. loadText agrees to the one question, and word 0 loads. The
    // PIC18 program words those bytes would fill, 0x2000, 0x2001, 0x2007 and 0x2100 (the byte
    // addresses halved), stay erased at 0xFFFF.
    Loaded loaded = loadText(kPic18F452, ":020000000528D1\n:084000000100020003000400AE\n"
                                         ":02400E00723FFF\n:024200001200AA\n:00000001FF\n");
    const Session& s = *loaded.session;
    ASSERT_EQ(loaded.ui.messages.size(), 1u);
    EXPECT_EQ(s.run.HexLoadResult, QStringLiteral("OK"));
    EXPECT_EQ(programWord(s, 0), 0x2805);
    // std::hex makes a failure print the word number in hexadecimal, as it is written here.
    for (const int word : {0x2000, 0x2001, 0x2007, 0x2100})
        EXPECT_EQ(programWord(s, word), 0xFFFF) << std::hex << word;
}
