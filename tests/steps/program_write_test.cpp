// The program memory write on a scripted board: the command of every programming type, what
// travels in each stream, and every way the write can fail.
#include "step_fixture.h"
#include "steps/program_write.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The trailing space is part of the text, and the failure rows append their detail after it.
const QString kFailed = QStringLiteral("プログラムメモリのプログラミングに失敗しました。 ");

struct CommandCase {
    const char* type;
    const char* device;
    const char* power;
    QByteArray command; // what precedes the first item
    // The number of paced items the scripted board expects after the command, each itemBytes long.
    int items;
    int itemBytes;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.type;
}

class ProgramWriteCommand : public StepFixture,
                            public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ProgramWriteCommand, SendsTheTypesCommandAndOneItemPerRequest) {
    const CommandCase& c = GetParam();
    // The second argument is 4096 only for the PIC18 row, whose stream totals 1024 × 8 = 8192
    // bytes, and 4 for every other row. A 14-bit row sends its 4 program words as 4 items. A
    // 12-bit row sends 9 items: the configuration word, the 4 program words, then the 4 IDs, as
    // the stream test below shows. The count at the end of each command matches those numbers.
    part(c.type, c.items * c.itemBytes == 8 * 1024 ? 4096 : 4, 0, c.device);
    session.device.PowerMode = QLatin1String(c.power);
    board.expectPaced(c.command.size(), {c.items, c.itemBytes});
    WriteProgramMemory(channel, result);
    // Exactly one command may precede the items, so a repeated or split command fails.
    ASSERT_EQ(board.commands.size(), 1u);
    EXPECT_EQ(board.commands[0], c.command);
    EXPECT_EQ(int(board.items.size()), c.items);
    EXPECT_EQ(result, "OK");
    EXPECT_EQ(status(), QStringLiteral("プログラムメモリのプログラミングに成功しました。 "));
    // The progress display must be hidden again once the write ends.
    EXPECT_FALSE(ui.progressVisible);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ProgramWriteCommand,
    ::testing::Values(CommandCase{"5X18", "PIC16C54", "VDD", "Nwps" + bytes({0, 9}), 9, 2},
                      CommandCase{"5X28", "PIC16C57", "VDD", "Nwpl" + bytes({0, 9}), 9, 2},
                      CommandCase{"12C5", "PIC12C509A", "VDD", "Nwsp" + bytes({0, 9}), 9, 2},
                      CommandCase{"12C6", "PIC12C671", "VDD", "Nwsp" + bytes({0, 4}), 4, 2},
                      CommandCase{"12F6", "PIC12F675", "VDD", "Nwe8" + bytes({0, 4}), 4, 2},
                      CommandCase{"EPROM", "PIC16C620", "VDD", "Nwsp" + bytes({0, 4}), 4, 2},
                      CommandCase{"EPROM2", "PIC16C74B", "VDD", "NwSp" + bytes({0, 4}), 4, 2},
                      CommandCase{"FLASH0", "PIC16F877A", "VDD", "Nwe8" + bytes({0, 4}), 4, 2},
                      CommandCase{"FLASH0", "PIC16F628A", "VDD", "Nwe5" + bytes({0, 4}), 4, 2},
                      CommandCase{"FLASH0", "PIC16F73", "VDD", "Nwe1" + bytes({0, 4}), 4, 2},
                      CommandCase{"FLASH0", "PIC16F84A", "VDD", "Nwef" + bytes({0, 4}), 4, 2},
                      CommandCase{"FLASH1", "PIC16F88", "VDD", "Nwe8" + bytes({0, 4}), 4, 2},
                      CommandCase{"FLASH2", "PIC16F72", "VDD", "NwEe" + bytes({0, 4}), 4, 2},
                      CommandCase{"FLASH4", "PIC16F648A", "VDD", "NwHe" + bytes({0, 4}), 4, 2},
                      CommandCase{"FLASH4.9", "PIC16F88", "VDD", "NwHe" + bytes({0, 4}), 4, 2},
                      CommandCase{"FLASH8", "PIC16F876A", "VPP", "nwGe" + bytes({0, 4}), 4, 2},
                      CommandCase{"WRT400", "QZ-WRT400", "vpp", "Nw84" + bytes({0, 4}), 4, 2},
                      // PIC18: start 0, panel count + 1; one 8-byte block per request.
                      CommandCase{"18F_00", "PIC18F4520", "VDD",
                                  "NXwep" + bytes({0, 0, 0, 0, 0, 2}), 1024, 8}));

TEST_F(StepFixture, UnservedTypeSendsThePowerLetterOnlyAndKeepsTheResult) {
    for (const char* type : {"WRT400A", "18F_01"}) {
        part(type, 4);
        // The recorded writes and the result are reset for each type, so every pass checks only
        // its own stream.
        port.writes.clear();
        result = QStringLiteral("preset");
        WriteProgramMemory(channel, result);
        EXPECT_EQ(wire(), "N") << type;
        EXPECT_EQ(result, "preset") << type;
    }
}

TEST_F(StepFixture, TwelveBitStreamCarriesConfigurationProgramAndIds) {
    part("12C5", 4, 0, "PIC12C509A");
    // The mask bit is forced on in the sent configuration word: low byte 0xF2 | 0x08 gives 0xFA,
    // which is item 0.
    session.device.CodeProtectMask = 0x0008;
    session.device.CalibrationInstruction = QStringLiteral("movlw 0x5A");
    // The part's calibration word was found erased: the write still sends the word the image
    // holds there. Only the calibration entry puts a calibration word into the image, after its
    // refusals; the write step is no second writer of one.
    session.run.CalibWordHigh = 0x0F;
    session.run.CalibWordLow = 0xFF;
    auto& image = session.buffer.ProgramImage;
    for (int i = 0; i < 8; ++i)
        image[i] = std::uint8_t(0x01 + i);
    auto& config = session.buffer.ConfigIdImage;
    for (int i = 0; i < 8; ++i)
        config[i] = std::uint8_t(0x20 + i);
    config[14] = 0x0F;
    config[15] = 0xF2; // protection on in the buffer
    board.expectPaced(6, {9, 2});
    WriteProgramMemory(channel, result);
    ASSERT_EQ(board.items.size(), 9u);
    EXPECT_EQ(board.items[0], bytes({0x0F, 0xFA})); // protection forced off
    EXPECT_EQ(board.items[1], bytes({0x01, 0x02}));
    EXPECT_EQ(board.items[3], bytes({0x05, 0x06}));
    // Item 4 carries the image's own last word, 0x07 0x08, not the run's calibration bytes 0x0F
    // 0xFF.
    EXPECT_EQ(board.items[4], bytes({0x07, 0x08})); // the image's last word, as it is
    // The ID words on the twelve bits the core holds.
    EXPECT_EQ(board.items[5], bytes({0x00, 0x21}));
    EXPECT_EQ(board.items[8], bytes({0x06, 0x27}));
    // The write leaves the image unchanged.
    EXPECT_EQ(image[6], 0x07);
    EXPECT_EQ(image[7], 0x08);
    EXPECT_EQ(result, "OK");
}

TEST_F(StepFixture, TwelveBitCalibrationWordLeftAloneWhenThePartKeptIt) {
    part("12C5", 4, 0, "PIC12C509A");
    session.device.CalibrationInstruction = QStringLiteral("retlw 0x5A");
    session.run.CalibWordHigh = 0x0C;
    session.run.CalibWordLow = 0x40;
    // The image's last word is 0x0FFF while the run holds 0x0C40, and item 4 must carry 0x0FFF,
    // the image's word.
    session.buffer.ProgramImage[6] = 0x0F;
    session.buffer.ProgramImage[7] = 0xFF;
    board.expectPaced(6, {9, 2});
    WriteProgramMemory(channel, result);
    ASSERT_EQ(board.items.size(), 9u);
    EXPECT_EQ(board.items[4], bytes({0x0F, 0xFF}));
}

struct FailureCase {
    const char* name;
    const char* type;
    // Key k replaces the board's answer due before item k is sent, so the failure falls on item k
    // - 1, the last one sent.
    std::map<int, QByteArray> answers; // replaces the board's answer before item k
    int splitAfter;                    // the replaced answer arrives in two pieces
    QString status;
    // The run's virtual time must lie in [minSeconds, minSeconds + 1): 10 s for the timeout rows,
    // 0 for the others.
    double minSeconds; // virtual time the write must have waited before giving up
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramWriteFailure : public StepFixture,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ProgramWriteFailure, EndsWithItsTextAndNg) {
    const FailureCase& c = GetParam();
    const bool pic18 = QLatin1String(c.type) == QLatin1String("18F_00");
    const bool bit12 = QLatin1String(c.type) == QLatin1String("12C5");
    part(c.type, pic18 ? 8192 : 8, 0, "PIC16F876A");
    // For PIC18, 8192 words make 16384 bytes, or 2048 blocks of 8. A 12C5 part sends 13 items: 1
    // configuration word, 8 program words and 4 IDs. The others send their 8 words. The command is
    // 11 bytes for PIC18 ("NXwep" plus six bytes) and 6 otherwise (four letters plus a two-byte
    // count).
    const int items = pic18 ? 2048 : bit12 ? 13 : 8;
    board.expectPaced(pic18 ? 11 : 6, {items, pic18 ? 8 : 2, "R", c.answers, c.splitAfter});
    WriteProgramMemory(channel, result);
    EXPECT_EQ(result, "NG");
    EXPECT_EQ(status(), c.status);
    EXPECT_FALSE(ui.progressVisible);
    // Timeout rows must have waited their full ten virtual seconds, and the others must not have
    // waited at all.
    EXPECT_GE(seconds(), c.minSeconds);
    EXPECT_LT(seconds(), c.minSeconds + 1);
}

const QString kHint =
    QStringLiteral("\r\n念のためデバイスと書き込みのオシレータ設定を確認してください。");

// The reported address comes from the last item sent before the replaced answer. Report14 breaks
// before item 4, so word 3 is named. On 12C5, Report12 breaks before item 3, and item 2 is program
// word 1. On PIC18, block k goes to panel k % 2 at offset 8 × (k / 2). SilentBlock18 breaks after
// block 3, which is panel 2 offset 8, giving 0x2008. ReportOnPanel2 breaks after block 1, giving
// 0x2000. Report18 breaks after block 2, giving 0x0008.
INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramWriteFailure,
    ::testing::Values(
        // 14-bit: the board's report names the word that failed, the last one sent.
        FailureCase{"Report14",
                    "FLASH8",
                    {{4, "*" + bytes({0x12, 0x30, 3})}},
                    0,
                    kFailed + " 0x3アドレスで書き込みに失敗しました。",
                    0},
        FailureCase{"ReportSplit14",
                    "FLASH8",
                    {{4, "*" + bytes({0x12, 0x30, 3})}},
                    1,
                    kFailed + " 0x3アドレスで書き込みに失敗しました。",
                    0},
        FailureCase{"Abort14",
                    "FLASH8",
                    {{2, "@A"}},
                    0,
                    QStringLiteral("プログラムメモリのプログラミングに失敗しました。  "
                                   "中断コードが返信されました。 "),
                    0},
        FailureCase{"Silent14",
                    "FLASH8",
                    {{5, ""}},
                    0,
                    kFailed + " 0x5アドレスでタイムアウトが発生しました。",
                    10},
        FailureCase{"SilentAtFirst14",
                    "FLASH8",
                    {{0, ""}},
                    0,
                    kFailed + " 0x0アドレスでタイムアウトが発生しました。",
                    10},
        FailureCase{"NoEnd14",
                    "FLASH8",
                    {{8, ""}},
                    0,
                    QStringLiteral("プログラムメモリのプログラミングに失敗しました。  "
                                   "受信タイムアウトが発生しました。 "),
                    10},
        FailureCase{"WrongEnd14",
                    "FLASH8",
                    {{8, "X"}},
                    0,
                    QStringLiteral("プログラムメモリのプログラミングに失敗しました。  "
                                   "終了コードを受信できませんでした。 "),
                    0},
        // 12-bit: stream word k + 1 is program word k.
        FailureCase{"Report12",
                    "12C5",
                    {{3, "*" + bytes({1, 2, 3})}},
                    0,
                    kFailed + " 0x1アドレスで書き込みに失敗しました。",
                    0},
        FailureCase{"ReportOnConfig12",
                    "12C5",
                    {{1, "*" + bytes({1, 2, 3})}},
                    0,
                    kFailed + " コンフィギュレーションワードの書き込みに失敗しました。",
                    0},
        FailureCase{"Abort12",
                    "12C5",
                    {{2, bytes({0x0F, 0xFF}) + "@"}},
                    0,
                    QStringLiteral("プログラムメモリのプログラミングに失敗しました。  (ABT) "
                                   "0x0アドレスで書き込みに失敗しました。 ( Read = 0FFF )"),
                    0},
        FailureCase{"AbortInPieces12",
                    "12C5",
                    {{2, bytes({0x0F, 0xFF}) + "@"}},
                    2,
                    QStringLiteral("プログラムメモリのプログラミングに失敗しました。  (ABT) "
                                   "0x0アドレスで書き込みに失敗しました。 ( Read = 0FFF )"),
                    0},
        FailureCase{"AbortAtOpening12",
                    "12C5",
                    {{0, bytes({0x00, 0x00}) + "@"}},
                    0,
                    QStringLiteral("プログラムメモリのプログラミングに失敗しました。  (ABT) "),
                    0},
        FailureCase{"Silent12",
                    "12C5",
                    {{4, ""}},
                    0,
                    QStringLiteral("プログラムメモリのプログラミングに失敗しました。  (TMO) ") +
                        kHint,
                    10},
        FailureCase{"NoEnd12",
                    "12C5",
                    {{13, ""}},
                    0,
                    QStringLiteral("プログラムメモリのプログラミングに失敗しました。  (RXO) ") +
                        kHint,
                    10},
        FailureCase{"WrongEnd12",
                    "12C5",
                    {{13, "X"}},
                    0,
                    QStringLiteral("プログラムメモリのプログラミングに失敗しました。  (EOF) "),
                    0},
        // PIC18: two panels; block k goes to panel k % 2, offset 8 * (k / 2).
        FailureCase{"SilentOpening18",
                    "18F_00",
                    {{0, ""}},
                    0,
                    QStringLiteral("プログラムメモリのプログラミングに失敗しました。 "
                                   "コマンド送信後、タイムアウトが発生しました。 "),
                    10},
        FailureCase{"AbortOpening18",
                    "18F_00",
                    {{0, "@A"}},
                    0,
                    QStringLiteral("プログラムメモリのプログラミングに失敗しました。  "
                                   "中断コードが返信されました。 "),
                    0},
        FailureCase{"SilentBlock18",
                    "18F_00",
                    {{4, ""}},
                    0,
                    kFailed + " 0x2008アドレスでタイムアウトが発生しました。",
                    10},
        FailureCase{"Report18",
                    "18F_00",
                    {{3, "*" + bytes({1, 2, 3})}},
                    0,
                    kFailed + " 0x0008アドレスで書き込みに失敗しました。",
                    0},
        FailureCase{"ReportOnPanel2",
                    "18F_00",
                    {{2, "*" + bytes({1, 2, 3})}},
                    0,
                    kFailed + " 0x2000アドレスで書き込みに失敗しました。",
                    0},
        FailureCase{"WrongEnd18",
                    "18F_00",
                    {{2048, "X"}},
                    0,
                    QStringLiteral("プログラムメモリのプログラミングに失敗しました。  "
                                   "終了コードを受信できませんでした。 "),
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StepFixture, Pic18PartSmallerThanHalfAPanelStillGetsItsPanelWritten) {
    part("18F_00", 1024, 0, "PIC18F1220");
    // A 1024-word part still travels as 1024 blocks, 8192 bytes, four times its 2048 bytes of
    // program. Its command ends in the same three bytes as the 8192-word part's.
    board.expectPaced(11, {1024, 8});
    WriteProgramMemory(channel, result);
    ASSERT_EQ(board.commands.size(), 1u);
    EXPECT_EQ(board.commands[0].right(3), bytes({0, 0, 2}));
    EXPECT_EQ(board.items.size(), 1024u);
    EXPECT_EQ(result, "OK");
}

TEST_F(StepFixture, Pic18BlocksTravelRoundByRoundWithEachPairSwapped) {
    part("18F_00", 8192, 0, "PIC18F4520");
    auto& image = session.buffer.ProgramImage;
    for (int i = 0; i < 16; ++i)
        image[i] = std::uint8_t(i);
    image[8192] = 0xA1;
    image[8193] = 0xB2;
    board.expectPaced(11, {2048, 8});
    WriteProgramMemory(channel, result);
    ASSERT_EQ(board.items.size(), 2048u);
    EXPECT_EQ(board.items[0], bytes({1, 0, 3, 2, 5, 4, 7, 6}));
    EXPECT_EQ(board.items[1].left(2), bytes({0xB2, 0xA1})); // panel 2, offset 0
    EXPECT_EQ(board.items[2], bytes({9, 8, 11, 10, 13, 12, 15, 14}));
}

} // namespace
