// What the buffer holds, area by area: a read from the chip counts only where it changed what the
// verify judges, and ends there what the area held before (an earlier read, the person's edits);
// the window's caption says whether the buffer holds its file, edited or not, in one note.
#include "logic_fixture.h"

#include "core/buffer_origin.h"
#include "mainwindow/logic/device_selection.h"
#include "mainwindow/logic/hex_file_commands.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kFile = QStringLiteral("/bench/blink.hex");
constexpr unsigned kEdits = IdEdited | ConfigEdited | EepromEdited;

// The part chosen, its file in the buffer, and every area edited.
struct HeldFile : LogicFixture {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("blink.hex"));
    explicit HeldFile(const QString& part) {
        QFile hex(file);
        EXPECT_TRUE(hex.open(QIODevice::WriteOnly));
        hex.write(":00000001FF\n");
        hex.close();
        SelectDevice(ctx, part, indexOf(part));
        view.fileAnswers = {file};
        OpenHexFile(ctx);
        bufferEdited(s, IdEdited);
        bufferEdited(s, ConfigEdited);
        bufferEdited(s, EepromEdited);
    }
};

// The lowest bit the part implements in configuration word 1.
std::uint16_t implementedConfigBit(const DeviceRecord& d) {
    const auto mask = std::uint16_t(d.ConfigMask[1]);
    return std::uint16_t(mask & -mask);
}

struct ReadRow {
    const char* name;
    const char* part;
    std::function<void(Session&)> read; // what the read put into the images
    unsigned changed;                   // the areas it changed
};

// Rows print by name in test output.
void PrintTo(const ReadRow& row, std::ostream* out) {
    *out << row.name;
}

const ReadRow kReads[] = {
    {"NothingNew", "PIC16F84A", [](Session&) {}, 0},
    {"ProgramWord", "PIC16F84A", [](Session& s) { s.buffer.ProgramImage[1] ^= 0x01; }, ProgramArea},
    {"ProgramBitAboveTheCore", "PIC16F84A", [](Session& s) { s.buffer.ProgramImage[0] ^= 0x40; },
     0},
    {"CalibrationWordOfA12BitPart", "PIC12C508A",
     [](Session& s) {
         const auto last = std::size_t(s.device.ProgramWordCount - 1) * 2;
         s.buffer.ProgramImage[last + 1] ^= 0x5A;
     },
     0},
    {"EepromData", "PIC16F84A", [](Session& s) { s.buffer.EepromImage[1] ^= 0x01; }, EepromArea},
    {"EepromHighByte", "PIC16F84A", [](Session& s) { s.buffer.EepromImage[0] ^= 0x01; }, 0},
    {"IdDigit", "PIC16F84A", [](Session& s) { s.buffer.ConfigIdImage[1] ^= 0x01; }, IdArea},
    {"IdBitAboveTheDigit", "PIC16F84A", [](Session& s) { s.buffer.ConfigIdImage[1] ^= 0x10; }, 0},
    {"IdWordOfA12BitPart", "PIC12C508A", [](Session& s) { s.buffer.ConfigIdImage[1] ^= 0x10; },
     IdArea},
    {"ConfigurationWord", "PIC16F84A",
     [](Session& s) { s.buffer.ConfigIdImage[15] ^= implementedConfigBit(s.device) & 0xFF; },
     ConfigArea},
    {"ConfigurationValue", "PIC16F84A",
     [](Session& s) { s.device.ConfigValue[1] ^= implementedConfigBit(s.device); }, ConfigArea},
    {"Pic18Id", "PIC18F452", [](Session& s) { s.buffer.Id18Image[0] ^= 0x01; }, IdArea},
    {"Pic18IdBitAboveTheDigit", "PIC18F452", [](Session& s) { s.buffer.Id18Image[0] ^= 0x10; }, 0},
    {"Pic18Configuration", "PIC18F452",
     [](Session& s) { s.device.ConfigValue[1] ^= implementedConfigBit(s.device); }, ConfigArea},
    {"ProgramAndEeprom", "PIC16F877A",
     [](Session& s) {
         s.buffer.ProgramImage[1] ^= 0x01;
         s.buffer.EepromImage[1] ^= 0x01;
     },
     ProgramArea | EepromArea},
};

class AReadIntoTheBuffer : public ::testing::TestWithParam<ReadRow> {};

// A read that brought back what an area held leaves the area as it was, its edits included, and
// the buffer naming its file; where it brought something else, the area holds the chip's
// contents and nothing of what it held before.
TEST_P(AReadIntoTheBuffer, CountsOnlyWhereItChangedWhatTheVerifyJudges) {
    const ReadRow& row = GetParam();
    HeldFile f(QString::fromUtf8(row.part));
    ASSERT_EQ(f.s.app.LastHexFilePath, f.file);
    {
        const ChipReadIntoBuffer read(f.s);
        row.read(f.s);
    }
    unsigned readMarks = 0;
    for (const auto& [area, mark] : {std::pair{ProgramArea, ProgramReadFromChip},
                                     {EepromArea, EepromReadFromChip},
                                     {IdArea, IdReadFromChip},
                                     {ConfigArea, ConfigReadFromChip}})
        if (row.changed & area) readMarks |= mark;
    EXPECT_EQ(unsavedChanges(f.s), (kEdits & ~changesIn(row.changed)) | readMarks);
    EXPECT_EQ(f.s.app.LastHexFilePath, row.changed ? QString() : f.file);
}

INSTANTIATE_TEST_SUITE_P(BufferOrigin, AReadIntoTheBuffer, ::testing::ValuesIn(kReads),
                         ::testing::PrintToStringParamName());

// What each area may lose, and what replacing some areas would lose.
TEST(BufferOrigin, EachAreaLosesOnlyWhatItsImagesHold) {
    HeldFile f(QStringLiteral("PIC16F84A"));
    bufferAreasReadFromChip(f.s, ProgramArea | IdArea);
    EXPECT_EQ(unsavedChangesIn(f.s, EepromArea), unsigned(EepromEdited));
    EXPECT_EQ(unsavedChangesIn(f.s, ProgramArea), unsigned(ProgramReadFromChip));
    EXPECT_EQ(unsavedChangesIn(f.s, IdArea | ConfigArea), unsigned(IdReadFromChip | ConfigEdited));
    EXPECT_EQ(unsavedChanges(f.s, ChipRead), unsigned(ProgramReadFromChip | IdReadFromChip));

    bufferAreasFilled(f.s, EepromArea | ProgramArea);
    EXPECT_EQ(unsavedChangesIn(f.s, EepromArea | ProgramArea), 0u);
    EXPECT_EQ(unsavedChanges(f.s), unsigned(IdReadFromChip | ConfigEdited));
}

// The areas the buffer's edits changed from the file it holds, by name; none once it holds no
// file, or holds it again.
TEST(BufferOrigin, TheEditedAreasAreNamedWhileTheBufferHoldsItsFile) {
    HeldFile f(QStringLiteral("PIC16F84A"));
    EXPECT_EQ(areasEditedFromFile(f.s), EepromArea | IdArea | ConfigArea);
    EXPECT_EQ(bufferAreaNames(areasEditedFromFile(f.s)),
              QStringLiteral("ＥＥＰＲＯＭ・ＩＤ・コンフィグレーション"));
    EXPECT_EQ(bufferAreaNames(kAllAreas),
              QStringLiteral("プログラム・ＥＥＰＲＯＭ・ＩＤ・コンフィグレーション"));
    bufferHoldsFile(f.s, f.file);
    EXPECT_EQ(areasEditedFromFile(f.s), 0u);
    bufferEdited(f.s, ConfigEdited);
    EXPECT_EQ(bufferAreaNames(areasEditedFromFile(f.s)), QStringLiteral("コンフィグレーション"));
    bufferAreasFilled(f.s, EepromArea);
    EXPECT_EQ(areasEditedFromFile(f.s), 0u);
}

// One caption for each state of the buffer: the file alone, marked when edited; with one note,
// and the file without its folder, when the buffer is not the file or a protected chip gave it.
TEST(BufferOrigin, TheCaptionCarriesAtMostOneNote) {
    const QString kNotTheFile =
        QStringLiteral("　（ＰＣバッファの内容はこのファイルではありません）");
    const QString kProtected = QStringLiteral(
        "　（ＰＣバッファの内容はコードプロテクトされたマイコンから読み出したデータです）");
    const QString kNotTheFileButProtected = QStringLiteral(
        "　（このファイルではなく、コードプロテクトされたマイコンから読み出したデータです）");
    LogicFixture f;
    Session& s = f.s;
    s.app.MainTitle = QStringLiteral("TW - ");
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - "));
    bufferAreasFromProtectedChip(s, kAllAreas, true);
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - ") + kProtected);

    bufferAreasFromProtectedChip(s, kAllAreas, false);
    s.app.HexFilePath = kFile;
    bufferHoldsFile(s, kFile);
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - ") + kFile);
    bufferEdited(s, CalibrationEdited); // no part of the file
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - ") + kFile);
    bufferEdited(s, IdEdited);
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - ") + kFile + QStringLiteral("*"));

    bufferAreasReadFromChip(s, kAllAreas);
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - blink.hex") + kNotTheFile);
    bufferAreasFromProtectedChip(s, kAllAreas, true);
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - blink.hex") + kNotTheFileButProtected);
    bufferHoldsFile(s, kFile); // a protected chip that read back the file
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - blink.hex") + kProtected);
}

// What a protected chip gave is told as long as some area still holds it: a read that finds the
// chip unprotected, or a fill, ends it for the areas it replaces and for those alone.
TEST(BufferOrigin, TheProtectedChipsNoteGoesWithTheAreasItGave) {
    const QString kProtected = QStringLiteral(
        "　（ＰＣバッファの内容はコードプロテクトされたマイコンから読み出したデータです）");
    constexpr unsigned kProgramRead = ProgramArea | IdArea | ConfigArea;
    LogicFixture f;
    Session& s = f.s;
    s.app.MainTitle = QStringLiteral("TW - ");
    bufferAreasFromProtectedChip(s, kProgramRead, true);
    bufferAreasFromProtectedChip(s, EepromArea, false); // its data memory was readable
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - ") + kProtected);
    bufferAreasFilled(s, EepromArea);
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - ") + kProtected);
    bufferAreasFilled(s, ProgramArea);
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - ") + kProtected); // ID, configuration
    bufferAreasFromProtectedChip(s, kProgramRead, false);
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - "));

    bufferAreasFromProtectedChip(s, kAllAreas, true);
    bufferFilled(s);
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - "));
}

// A chip whose data EEPROM alone is protected gave that area only: the note names it, with the
// file or without one, and the whole-buffer note is kept for a chip protected further.
TEST(BufferOrigin, AProtectedEepromAloneIsNamedInTheCaption) {
    const QString kEeprom = QStringLiteral(
        "　（ＰＣバッファのＥＥＰＲＯＭデータメモリの内容はコードプロテクトされたマイコンから読み"
        "出したデータです）");
    const QString kNotTheFileEeprom =
        QStringLiteral("　（ＰＣバッファの内容はこのファイルではありません。ＥＥＰＲＯＭデータメモ"
                       "リはコードプロテクトされたマイコンから読み出したデータです）");
    LogicFixture f;
    Session& s = f.s;
    s.app.MainTitle = QStringLiteral("TW - ");
    bufferAreasFromProtectedChip(s, EepromArea, true);
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - ") + kEeprom);

    s.app.HexFilePath = kFile;
    bufferHoldsFile(s, kFile);
    bufferAreasFromProtectedChip(s, EepromArea, true);
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - blink.hex") + kEeprom);
    bufferAreasReadFromChip(s, kAllAreas);
    EXPECT_EQ(bufferCaption(s), QStringLiteral("TW - blink.hex") + kNotTheFileEeprom);

    bufferAreasFromProtectedChip(s, ProgramArea, true);
    EXPECT_EQ(bufferCaption(s),
              QStringLiteral("TW - blink.hex") +
                  QStringLiteral("　（このファイルではなく、コードプロテクトされたマイコンから読"
                                 "み出したデータです）"));
}

// The file's ID and configuration edited, then a read that brings back what the file holds
// there: those areas are the file's again, edits gone, and the buffer holds its file. A read that
// brings something else counts as the chip's; a later read of the file's chip gives the buffer
// back to the file, but only while the title names that file.
TEST(BufferOrigin, AReadOfWhatTheFileHoldsGivesTheAreasBackToTheFile) {
    HeldFile f(QStringLiteral("PIC16F84A"));
    Session& s = f.s;
    bufferHoldsFile(s, f.file);
    const std::vector<std::uint8_t> fileIdConfig = s.buffer.ConfigIdImage;
    const auto fileConfig = s.device.ConfigValue;
    const auto readTheFilesChip = [&] {
        const ChipReadIntoBuffer read(s);
        s.buffer.ConfigIdImage = fileIdConfig;
        s.device.ConfigValue = fileConfig;
    };
    const auto edit = [&] {
        s.buffer.ConfigIdImage[1] ^= 0x06;
        bufferEdited(s, IdEdited);
        s.device.ConfigValue[1] ^= implementedConfigBit(s.device);
        bufferEdited(s, ConfigEdited);
    };
    edit();
    ASSERT_EQ(areasEditedFromFile(s), IdArea | ConfigArea);
    readTheFilesChip();
    EXPECT_EQ(unsavedChanges(s), 0u);
    EXPECT_EQ(s.app.LastHexFilePath, f.file);
    EXPECT_EQ(bufferCaption(s), s.app.MainTitle + f.file);

    // Another chip: its ID is not the file's.
    {
        const ChipReadIntoBuffer read(s);
        s.buffer.ConfigIdImage[1] ^= 0x01;
    }
    EXPECT_EQ(unsavedChanges(s), unsigned(IdReadFromChip));
    EXPECT_EQ(s.app.LastHexFilePath, QString());
    readTheFilesChip();
    EXPECT_EQ(unsavedChanges(s), 0u);
    EXPECT_EQ(s.app.LastHexFilePath, f.file);

    // The title names another file: what the buffer holds is not that one.
    edit();
    s.app.HexFilePath = f.dir.filePath(QStringLiteral("other.hex"));
    readTheFilesChip();
    EXPECT_EQ(unsavedChanges(s), unsigned(IdReadFromChip | ConfigReadFromChip));
}

// The file was loaded for the part: after a change of part, a chip of the new part that reads
// back the file's words is that chip's, though the title still names the file.
TEST(BufferOrigin, AReadOnAnotherPartGivesNothingBackToTheFile) {
    HeldFile f(QStringLiteral("PIC16F84A"));
    Session& s = f.s;
    s.buffer.ProgramImage[1] ^= 0x01;
    bufferHoldsFile(s, f.file);
    const PcBuffer file = s.buffer;
    const auto fileConfig = s.device.ConfigValue;
    SelectDevice(f.ctx, QStringLiteral("PIC16F877A"), f.indexOf(QStringLiteral("PIC16F877A")));
    ASSERT_EQ(s.device.SelectedDevice, QStringLiteral("PIC16F877A"));
    ASSERT_EQ(s.app.HexFilePath, f.file);
    {
        const ChipReadIntoBuffer read(s);
        s.buffer.ProgramImage = file.ProgramImage;
        s.buffer.EepromImage = file.EepromImage;
        s.buffer.ConfigIdImage = file.ConfigIdImage;
        s.device.ConfigValue = fileConfig;
    }
    EXPECT_NE(unsavedChanges(s, ProgramReadFromChip), 0u);
    EXPECT_EQ(s.buffer.FileAreas & ProgramArea, 0u);
    EXPECT_EQ(s.app.LastHexFilePath, QString());
}

// Edits over what a read brought are the buffer's alone: they are named as differing from the
// read data, area by area, and not as differing from a file the buffer no longer holds.
TEST(BufferOrigin, EditsOverARead) {
    HeldFile f(QStringLiteral("PIC16F84A"));
    bufferAreasReadFromChip(f.s, ProgramArea | IdArea | ConfigArea);
    EXPECT_EQ(areasEditedFromRead(f.s), 0u);
    bufferEdited(f.s, IdEdited);
    bufferEdited(f.s, ConfigEdited);
    EXPECT_EQ(areasEditedFromFile(f.s), 0u);
    EXPECT_EQ(areasEditedFromRead(f.s), IdArea | ConfigArea); // the EEPROM's edit is the file's
}

} // namespace
