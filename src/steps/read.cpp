/*
 * Reads program memory, EEPROM data and the configuration area of the part on the board into the
 * session's images, with one reader per core group (12-bit, 14-bit, PIC18). Each public entry
 * looks up the ReadCommands row of the programming type, drops stale input for the word-based
 * groups, and hands the group readers to powerThenGroupStep. Every reader checks the reply length
 * and end code before touching an image, so a short or cut-off reply leaves the images as they
 * were. Each reader also fills the AND summaries in RunState and refreshes the views it changed.
 */
#include "read.h"

#include "core/buffer_fills.h"
#include "core/calibration_types.h"
#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "core/utilities.h"
#include "group_steps.h"
#include "link/board_channel.h"
#include "link/program_size.h"
#include "link/reply_transfer.h"
#include "read_commands.h"

namespace tavrin {

namespace {

const QString kProgramEndMissing12 =
    QStringLiteral("プログラムメモリ読み出し失敗。　　終了コードを受信できませんでした。");
const QString kProgramEndMissing = QStringLiteral(
    "プログラムメモリ読み出しブランクチェック失敗。　　終了コードを受信できませんでした。");
const QString kProgramShort =
    QStringLiteral("プログラムメモリ読み出し失敗。　　読み出しデータ不足。");
const QString kNoEeprom =
    QStringLiteral("ＯＴＰ版は、ＥＥＰＲＯＭデータメモリを内蔵していません。");
const QString kConfigShort =
    QStringLiteral("コンフィギュレーションワード読み出し失敗。　　読み出しデータ不足。");
const QString kConfigEndMissing = QStringLiteral(
    "コンフィギュレーションワード読み出し失敗。　　終了コードを受信できませんでした。");

// An accumulator started at 255 stays 255 only while every byte ANDed into it is 0xFF, so it tells
// whether the area read blank.
void andInto(std::int32_t& accumulator, std::uint8_t byte) {
    accumulator &= byte;
}

// Stores reply[from + j] in image[j] for every j below `bytes`, two bytes a word, and ANDs each
// word's first byte into `high` and its second into `low`.
void storeWords(std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& reply,
                std::size_t from, std::int64_t bytes, std::int32_t& high, std::int32_t& low) {
    // The j + 1 < bytes test drops a trailing odd byte; a count of 0 or 1 stores nothing and
    // leaves the accumulators untouched.
    for (std::int64_t j = 0; j + 1 < bytes; j += 2) {
        image[j] = reply[from + j];
        image[j + 1] = reply[from + j + 1];
        andInto(high, reply[from + j]);
        andInto(low, reply[from + j + 1]);
    }
}

// The calibration word that came with the program memory, at reply byte `at`: kept as the chip's
// and shown with the instruction the part's calibration row names.
void takeCalibrationWord(BoardChannel& ch, const CalibrationWord& calibration,
                         const std::vector<std::uint8_t>& reply, std::size_t at) {
    RunState& run = ch.session().run;
    // The chip's calibration word replaces any earlier one; the text box shows only its low byte.
    run.CalibWordHigh = reply[at];
    run.CalibWordLow = reply[at + 1];
    ch.session().device.CalibrationInstruction =
        calibrationInstructionText(calibration.opcode, run.CalibWordLow);
    ch.ui().setControlText(Control::Text_Calib_Data, hex2(run.CalibWordLow));
}

// The 12-bit stream: configuration word, program words, four ID words.
void readProgram12(BoardChannel& ch, const ReadCommands& cmd, QString& result) {
    Session& s = ch.session();
    RunState& run = s.run;
    auto& image = s.buffer.ProgramImage;
    auto& config = s.buffer.ConfigIdImage;
    ch.sendLetters(cmd.program);
    // The board answers with two bytes per counted word and then the end code, so the reply is 2 *
    // stream bytes before that code.
    const std::int32_t stream = sendStreamSize(ch);

    const WaitResult wait = receiveWords(ch, stream, WaitLimit::perBlock());
    if (wait != WaitResult::Complete) return failWait(ch, result, wait, kProgramShort);
    const auto& r = s.link.ReceiveBuffer;

    const std::optional<CalibrationWord> calibration = calibrationWordOf(s.device);
    // Reply layout: r[0..1] configuration word, program words from r[2], the four ID words in the
    // last eight bytes, and the end code at r[S2]. With stream = 20, S2 = 40, the IDs are
    // r[32..39] and the last program word r[30..31] goes to image[28..29].
    const std::int32_t S2 = 2 * stream;
    run.ReadDataLastIndex = S2 - (calibration ? 11 : 9);
    if (!endCodeAt(r, std::size_t(S2))) return failStep(ch, result, kProgramEndMissing12);

    if (calibration) takeCalibrationWord(ch, *calibration, r, S2 - 10);
    run.ProgramAndHigh = 255;
    run.ProgramAndLow = 255;
    // With a calibration word, bytes is S2 - 12, so storeWords fills image[0..S2-13] and the
    // calibration word stays out of the blank summary. Without one, bytes is S2 - 10, which
    // already covers the last word.
    storeWords(image, r, 2, run.ReadDataLastIndex - 1, run.ProgramAndHigh, run.ProgramAndLow);
    // The last program word goes into the image whether or not it is the calibration word.
    image[S2 - 12] = r[S2 - 10];
    image[S2 - 11] = r[S2 - 9];

    // The ID/configuration image is cleared first, so bytes this stream does not carry do not keep
    // an earlier part's values.
    EraseIdConfigImage(s);
    run.IdAndHigh = 255;
    run.IdAndLow = 255;
    // The AND goes by byte position: even bytes feed IdAndHigh and odd bytes feed IdAndLow.
    for (int k = 0; k < 8; ++k) {
        config[k] = r[S2 - 8 + k];
        andInto(k % 2 == 0 ? run.IdAndHigh : run.IdAndLow, config[k]);
    }
    run.ConfigAndHigh = 255;
    run.ConfigAndLow = 255;
    // The configuration word sits in config[14..15], the slot that readConfig12 also fills.
    config[14] = r[0];
    config[15] = r[1];
    andInto(run.ConfigAndHigh, r[0]);
    andInto(run.ConfigAndLow, r[1]);

    QString id;
    // The ID text is the low nibble of the second byte of each ID word, four hex digits in all.
    for (int k : {1, 3, 5, 7})
        id += NibbleToHexChar(config[k] & 0x0F);
    s.buffer.IdText = id;
    ch.ui().setControlText(Control::Text_ID, id);
    ch.ui().refreshViews(ViewProgram | ViewIdConfig);
    result = result::OK;
}

// The 14-bit program read: ProgramWordCount words, sent as a 16-bit count, with no configuration
// or ID words in the stream.
void readProgram14(BoardChannel& ch, const ReadCommands& cmd, QString& result) {
    Session& s = ch.session();
    const DeviceRecord& dev = s.device;
    RunState& run = s.run;
    auto& image = s.buffer.ProgramImage;
    const std::int32_t words = dev.ProgramWordCount;
    ch.sendLetters(cmd.program);
    ch.sendCount16(words);

    const WaitResult wait = receiveWords(ch, words, WaitLimit::perBlock());
    if (wait != WaitResult::Complete) return failWait(ch, result, wait, kProgramShort);
    const auto& r = s.link.ReceiveBuffer;

    const std::optional<CalibrationWord> calibration = calibrationWordOf(dev);
    const std::int32_t P2 = 2 * words;
    // With 1024 words, P2 = 2048, the end code is at r[2048] and a calibration word is at
    // r[2046..2047]. Then only 2046 bytes go through storeWords, so the calibration word is kept
    // out of the summary but still copied below.
    run.ReadDataLastIndex = P2 - (calibration ? 3 : 1);
    if (!endCodeAt(r, std::size_t(P2))) return failStep(ch, result, kProgramEndMissing);

    if (calibration) takeCalibrationWord(ch, *calibration, r, P2 - 2);
    run.ProgramAndHigh = 255;
    run.ProgramAndLow = 255;
    storeWords(image, r, 0, run.ReadDataLastIndex + 1, run.ProgramAndHigh, run.ProgramAndLow);
    // With zero words, P2 - 2 would be negative; the guard keeps the copy from indexing before the
    // image.
    if (words > 0) {
        image[P2 - 2] = r[P2 - 2];
        image[P2 - 1] = r[P2 - 1];
    }
    ch.ui().refreshViews(ViewProgram);
    result = result::OK;
}

void readProgram18(BoardChannel& ch, const ReadCommands& cmd, QString& result) {
    Session& s = ch.session();
    RunState& run = s.run;
    auto& image = s.buffer.ProgramImage;
    // The result is OK and the summaries are reset before the transfer. A false return from
    // receivePanels18 leaves the function without refreshing the view.
    result = result::OK;
    run.ProgramAndHigh = 255;
    run.ProgramAndLow = 255;
    // The blank summary: the AND of every low and every high byte read.
    auto summarise = [&](std::int32_t base, std::int32_t bytes) {
        // PIC18 words arrive low byte first, the reverse of the 12-bit and 14-bit streams, so even
        // bytes feed the low summary here.
        for (std::int32_t e = 0; e + 1 < bytes; e += 2) {
            andInto(run.ProgramAndLow, image[base + e]);
            andInto(run.ProgramAndHigh, image[base + e + 1]);
        }
    };
    if (!receivePanels18(ch, cmd.program, {kProgramShort, kProgramEndMissing}, image, result,
                         summarise))
        return;
    ch.ui().refreshViews(ViewProgram);
}

void readEeprom14(BoardChannel& ch, const ReadCommands& cmd, QString& result) {
    Session& s = ch.session();
    RunState& run = s.run;
    auto& image = s.buffer.EepromImage;
    const std::int32_t count = s.device.EepromByteCount;
    ch.sendLetters(cmd.eeprom);
    // The high summary starts at 63, so no byte can take it above 0x3F.
    run.EepromAndHigh = 63;
    run.EepromAndLow = 255;
    ch.sendCount16(count);
    // The whole EEPROM reply gets one 10-second limit rather than a per-block wait.
    const WaitResult wait = receiveWords(ch, count, WaitLimit::total(10000));
    const ReadBackFailures& failures = eepromReadFailures();
    if (wait != WaitResult::Complete) return failWait(ch, result, wait, failures.shortReply);
    const auto& r = s.link.ReceiveBuffer;
    // The end code follows the count words, at byte 2 * count.
    if (!endCodeAt(r, std::size_t(2 * count))) return failStep(ch, result, failures.endCodeMissing);
    // A count larger than the image is cut to the image size, so the copy never writes past
    // EepromImage.
    const std::size_t stored = std::min<std::size_t>(2 * std::size_t(count), image.size());
    storeWords(image, r, 0, std::int64_t(stored), run.EepromAndHigh, run.EepromAndLow);
    ch.ui().refreshViews(ViewEeprom);
    result = result::OK;
}

// The PIC18 EEPROM read returns one byte per location, with no high byte, so the byte count equals
// EepromByteCount.
void readEeprom18(BoardChannel& ch, const ReadCommands& cmd, QString& result) {
    Session& s = ch.session();
    RunState& run = s.run;
    auto& image = s.buffer.EepromImage;
    const std::int32_t count = s.device.EepromByteCount;
    run.EepromAndHigh = 255;
    run.EepromAndLow = 255;
    const auto* reply =
        receivePic18Block(ch, {cmd.eeprom, 1, count, AckRule::None, double(count) + 1, 0, true},
                          eepromReadFailures(), result);
    if (!reply) return;
    const auto& r = *reply;
    // As in the 14-bit read, the copy is capped at the image size.
    const std::size_t stored = std::min<std::size_t>(std::size_t(count), image.size());
    for (std::size_t i = 0; i < stored; ++i) {
        image[i] = r[i];
        // Only the low summary is updated; EepromAndHigh keeps the 255 set above.
        andInto(run.EepromAndLow, r[i]);
    }
    ch.ui().refreshViews(ViewEeprom);
    result = result::OK;
}

void readConfig12(BoardChannel& ch, const ReadCommands& cmd, QString& result) {
    auto& config = ch.session().buffer.ConfigIdImage;
    ch.sendLetters(cmd.config);
    // One word is asked for, so the reply is three bytes: two data bytes, then the end code at
    // r[2].
    ch.sendCount16(1);
    const WaitResult wait = ch.waitForBytes(3, WaitLimit::perBlock());
    if (wait != WaitResult::Complete) return failWait(ch, result, wait, kConfigShort);
    const auto& r = ch.takeReply();
    if (!endCodeAt(r, 2)) return failStep(ch, result, kConfigEndMissing);
    config[14] = r[0];
    config[15] = r[1];
    ch.ui().refreshViews(ViewIdConfig);
    result = result::OK;
}

// Device ID and revision from the word at 0x2006 (bytes 12 and 13 of the area).
void showDeviceId14(OperatorUi& ui, std::uint8_t high, std::uint8_t low) {
    ui.setControlText(Control::Lbl_ID_Rev, QString());
    ui.setControlText(Control::Lbl_ID_Dev, QString());
    ui.setControlText(Control::Lbl_ID_Rev, hex3(low & 0x1F));
    // The ID word is 14 bits; the top nine are the device and the low five the revision. For high
    // 0x06 and low 0x60, the word 0x0660 gives device 51 and revision 0.
    ui.setControlText(Control::Lbl_ID_Dev, hex3(((high & 0x3F) * 256 + low) / 32));
}

void readConfig14(BoardChannel& ch, const ReadCommands& cmd, QString& result) {
    Session& s = ch.session();
    RunState& run = s.run;
    auto& config = s.buffer.ConfigIdImage;
    const QLatin1String type(cmd.type);
    // Sixteen configuration words make a 32-byte reply that the board sends with an
    // acknowledgement every 16 bytes. Otherwise eight words arrive as 16 bytes, the reader
    // acknowledges, and then waits for the 17th byte, the end code.
    const bool twoWords = cmd.configWords == 16;
    ch.sendLetters(cmd.config);
    std::size_t endAt;
    WaitResult wait;
    if (twoWords) {
        ch.sendCount16(0x10);
        endAt = 32;
        wait = ch.waitForBytes(33, WaitLimit::total(10000), AckRule::Every16);
    } else {
        ch.sendCount16(8);
        endAt = 16;
        wait = ch.waitForBytes(16, WaitLimit::total(10000));
        if (wait == WaitResult::Complete) {
            ch.acknowledge();
            wait = ch.waitForBytes(17, WaitLimit::perBlock());
        }
    }
    if (wait != WaitResult::Complete) return failWait(ch, result, wait, kConfigShort);
    const auto& r = ch.takeReply();
    if (!endCodeAt(r, endAt)) return failStep(ch, result, kConfigEndMissing);

    showDeviceId14(ch.ui(), r[12], r[13]);
    run.ConfigAndHigh = 255;
    run.ConfigAndLow = 255;
    // Nine words (18 bytes) are kept for the 16-word read and eight (16 bytes) otherwise; the rest
    // of the 32-byte reply is not stored.
    const int stored = twoWords ? 18 : 16;
    for (int i = 0; i < stored; ++i)
        config[i] = r[i];
    // Only whole words are ANDed. Bytes 8, 10 and 12 are skipped, which leaves words 0-3 (ID),
    // word 7 and, for 18 bytes, word 8 in the summary.
    for (int i = 0; i < stored; i += 2) {
        if (i >= 8 && i <= 12) continue; // 0x2004-0x2006 are the chip's own words
        andInto(run.ConfigAndHigh, r[i]);
        andInto(run.ConfigAndLow, r[i + 1]);
    }
    // The bandgap field is bits 4-5 of config[14], shown as 0-3.
    if (hasBandgapBits(type))
        ch.ui().setControlText(Control::Text_BG, QString::number((config[14] & 0x30) / 16));
    result = result::OK;
    // The EPROM2 adjustment comes after the summary and after result is set to OK. It changes the
    // four ID words and the top two bits of config[14] in the image only.
    if (type == QLatin1String("EPROM2")) {
        for (int i = 0; i < 8; i += 2)
            SetWordParityBits(config[i], config[i + 1]);
        config[14] |= 0xC0;
    }
    ch.ui().refreshViews(ViewIdConfig);
}

// One PIC18 read of the configuration read: `count` bytes from device address start - 1.
bool readPic18Block(BoardChannel& ch, const ReadCommands& cmd, std::int32_t start,
                    std::int32_t count, QString& result) {
    // The end code is tested here too: a reply cut short must not become ID or configuration.
    return receivePic18Block(
               ch, {cmd.config, start, count, AckRule::Every8, double(count) + 1, 0, true},
               {kConfigShort, kConfigEndMissing}, result) != nullptr;
}

// Three block reads in a fixed order: ID, configuration, device ID. Each fills
// s.link.ReceiveBuffer, and r is read from it after each call. Any failure returns at once,
// keeping what the earlier blocks stored.
void readConfig18(BoardChannel& ch, const ReadCommands& cmd, QString& result) {
    Session& s = ch.session();
    PcBuffer& buf = s.buffer;
    OperatorUi& ui = ch.ui();
    const auto& r = s.link.ReceiveBuffer;

    if (!readPic18Block(ch, cmd, 0x200001, 8, result)) return;
    QString id;
    for (int i = 0; i < 8; ++i) {
        buf.Id18Image[i] = r[i];
        id += NibbleToHexChar(r[i] & 0x0F);
    }
    buf.IdText = id;
    ui.setControlText(Control::Text_ID, id);

    if (!readPic18Block(ch, cmd, 0x300001, 256, result)) return;
    for (int i = 0; i < 256; ++i)
        buf.Config18Bytes[i] = r[i];
    // ConfigValue is indexed from 1, low byte first: ConfigValue[1] = r[0] + 256 * r[1].
    for (int k = 1; k <= limits::ConfigWords; ++k)
        s.device.ConfigValue[k] = r[2 * k - 2] + 256 * r[2 * k - 1];
    ui.refreshViews(ViewConfigGrids | ViewIdConfig);

    if (!readPic18Block(ch, cmd, 0x3FFFFF, 2, result)) return;
    buf.Pic18DeviceIdBytes = {r[0], r[1]};
    // The device ID comes low byte first. With r[1] = 0x05 and r[0] = 0x40, 0x0540 / 32 gives the
    // device 0x02A and the revision 0.
    ui.setControlText(Control::Label_DEV_id, QStringLiteral("0x") + hex3((r[1] * 256 + r[0]) / 32));
    ui.setControlText(Control::Label_DEV_rev, QStringLiteral("0x") + hex3(r[0] & 0x1F));
    result = result::OK;
}

} // namespace

namespace {
// Input left from an earlier exchange is dropped before the 12-bit and 14-bit reads; the PIC18
// reads clear it themselves.
void discardBeforeWordRead(BoardChannel& channel, const ReadCommands& row) {
    // The PIC18 readers and any other group read without discarding here.
    if (row.group == CoreGroup::Bit12 || row.group == CoreGroup::Bit14) channel.discardInput();
}
} // namespace

void ReadProgramMemory(BoardChannel& channel, QString& result) {
    ReadProgramMemoryWith(channel, readCommandsOrUnserved(channel.session().device.ProgramType),
                          result);
}

void ReadProgramMemoryWith(BoardChannel& channel, const ReadCommands& row, QString& result) {
    discardBeforeWordRead(channel, row);
    powerThenGroupStep(channel, row, {readProgram12, readProgram14, readProgram18}, result);
}

void ReadEepromMemory(BoardChannel& channel, QString& result) {
    ReadEepromMemoryWith(channel, readCommandsOrUnserved(channel.session().device.ProgramType),
                         result);
}

void ReadEepromMemoryWith(BoardChannel& channel, const ReadCommands& row, QString& result) {
    Session& s = channel.session();
    // A part with no EEPROM is skipped before any letter is sent, with the status text and Skipped
    // as the result.
    if (s.device.EepromByteCount == 0) {
        ShowStatusMessage(channel.ui(), kNoEeprom);
        result = result::Skipped;
        return;
    }
    // A row without EEPROM letters, or of no group, still gets the power letter but no read, and
    // result is left as the caller had it.
    const bool served = row.eeprom && row.group != CoreGroup::None;
    if (served) discardBeforeWordRead(channel, row);
    channel.sendPowerLetter();
    if (!served) return;
    if (row.group == CoreGroup::Pic18) return readEeprom18(channel, row, result);
    readEeprom14(channel, row, result);
}

void ReadConfigWords(BoardChannel& channel, QString& result) {
    ReadConfigWordsWith(channel, readCommandsOrUnserved(channel.session().device.ProgramType),
                        result);
}

void ReadConfigWordsWith(BoardChannel& channel, const ReadCommands& row, QString& result) {
    // From here on the configuration values are the chip's own; the grids show them unchanged.
    channel.session().device.ConfigFromDevice = true;
    // The flag is set before the read, so it is true even when the read then fails.
    discardBeforeWordRead(channel, row);
    powerThenGroupStep(channel, row, {readConfig12, readConfig14, readConfig18}, result);
}

} // namespace tavrin
