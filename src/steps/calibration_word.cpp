#include "calibration_word.h"

#include "core/session.h"
#include "core/status.h"
#include "link/board_channel.h"
#include "link/reply_transfer.h"

namespace tavrin {

namespace {

constexpr int SingleWordLimitMs = 3000;
constexpr std::size_t SingleWordReplyBytes = 3;

const QString ReadDone = QStringLiteral("指定プログラムメモリのデータリード成功。");
const QString ReadFailed = QStringLiteral("指定プログラムメモリのデータリード失敗。");
const QString WriteDone = QStringLiteral("指定プログラムメモリのデータライト成功。");
const QString WriteFailed = QStringLiteral("指定プログラムメモリのデータライト失敗。");

} // namespace

bool chipCalibrationKeepable(const Session& s) {
    const std::uint8_t instruction = calibrationInstructionHigh(s.device.ProgramType);
    return s.run.CalibWordRead && instruction != 0 && s.run.CalibWordHigh == instruction;
}

bool ReadCalibrationWord(BoardChannel& channel, QString& result) {
    Session& s = channel.session();
    ShowStatusMessage(channel.ui(),
                      QStringLiteral("指定プログラムメモリのデータリード中.........."));
    channel.discardInput();
    channel.sendPowerLetter();
    // Other types have no word to read; "b r" without its count would leave the board waiting
    // for one that the next re-identification would supply.
    if (!readsCalibrationWord(s.device.ProgramType)) {
        ShowStatusMessage(channel.ui(), ReadFailed);
        return true;
    }
    channel.sendLetters("br");
    channel.sendCount16(s.device.ProgramWordCount);
    bool read = false;
    const bool answered =
        channel.waitForBytes(SingleWordReplyBytes, WaitLimit::total(SingleWordLimitMs)) ==
        WaitResult::Complete;
    if (answered) {
        const auto& reply = channel.takeReply();
        // The word is written back after the erase: a reply that is not the board's whole
        // answer alone may be shifted by a stray byte.
        read = endCodeAt(reply, 2) && !channel.surplusAfterReply(SingleWordReplyBytes);
        if (read) {
            s.run.CalibWordHigh = reply[0];
            s.run.CalibWordLow = reply[1];
        }
    }
    // The word held from an earlier read belongs to whatever chip was read then.
    s.run.CalibWordRead = read;
    result = read ? result::OK : result::ER;
    if (read)
        ShowStatusMessage(channel.ui(), ReadDone);
    else
        ShowStatusMessage(channel.ui(), ReadFailed);
    return answered;
}

void WriteCalibrationWord(BoardChannel& channel, QString& result, CalibrationSource source) {
    Session& s = channel.session();
    ShowStatusMessage(channel.ui(),
                      QStringLiteral("指定プログラムメモリのデータライト中.........."));
    channel.discardInput();
    result = QString();
    if (!writesCalibrationWord(s.device.ProgramType)) {
        // "b w" without its arguments would make the next re-identification a chip write.
        channel.sendPowerLetter();
        ShowStatusMessage(channel.ui(), WriteFailed);
        return;
    }
    // A factory calibration value lives only on the chip: never replace it with a value that
    // was not read from it cleanly.
    if (source == CalibrationSource::Chip && !chipCalibrationKeepable(s)) {
        result = result::ER;
        ShowStatusMessage(channel.ui(), WriteFailed);
        return;
    }
    channel.sendPowerLetter();
    channel.sendLetters("bw");
    channel.sendCount16(s.device.ProgramWordCount);
    channel.sendByte(kRetlwHigh);
    channel.sendByte(s.run.CalibWordLow);
    bool written = false;
    if (channel.waitForBytes(1, WaitLimit::total(SingleWordLimitMs)) == WaitResult::Complete)
        written = endCodeAt(channel.takeReply(), 0);
    result = written ? result::OK : result::ER;
    if (written)
        ShowStatusMessage(channel.ui(), WriteDone);
    else
        ShowStatusMessage(channel.ui(), WriteFailed);
}

} // namespace tavrin
