/*
 * Holds the read-back failure texts and the receive helpers that read, verify and write steps
 * share. Each receive waits through BoardChannel::waitForBytes with a callback that moves the
 * progress bar, then takes the reply. receivePanels18 runs one receivePic18Block per panel and
 * reorders each word into the image. Every failure goes through failStep, failWait or
 * failPortGone; all of them hide the bar and set the result to NG, and only a time-out shows text,
 * because a lost port was reported already.
 */
#include "reply_transfer.h"

#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "core/utilities.h"

#include <algorithm>

namespace tavrin {

namespace {
// Each read-back has a short-reply text and an end-code-missing text. The accessors below bundle
// them into ReadBackFailures, which holds references, so these strings must live at namespace
// scope.
const QString kPanelVerifyShort =
    QStringLiteral("プログラムメモリ ベリファイ失敗。　　読み出しデータ不足。");
const QString kPanelVerifyEndMissing =
    QStringLiteral("プログラムメモリ ベリファイ失敗。　　終了コードを受信できませんでした。");
const QString kEepromVerifyShort =
    QStringLiteral("ＥＥＰＲＯＭデータメモリの ベリファイエラー。  読み出しデータ不足。");
const QString kEepromVerifyEndMissing = QStringLiteral(
    "ＥＥＰＲＯＭデータメモリの ベリファイエラー。  終了コードを受信できませんでした。");
const QString kEepromReadShort =
    QStringLiteral("ＥＥＰＲＯＭデータメモリ読み出し失敗。　　読み出しデータ不足。");
const QString kEepromReadEndMissing =
    QStringLiteral("ＥＥＰＲＯＭデータメモリ読み出し失敗。　　終了コードを受信できませんでした。");
} // namespace

const QString& surplusReplyTail() {
    static const QString tail = QStringLiteral("余分なデータを受信しました。");
    return tail;
}

const ReadBackFailures& programPanelVerifyFailures() {
    static const ReadBackFailures failures{kPanelVerifyShort, kPanelVerifyEndMissing};
    return failures;
}
const ReadBackFailures& eepromVerifyFailures() {
    static const ReadBackFailures failures{kEepromVerifyShort, kEepromVerifyEndMissing};
    return failures;
}
const ReadBackFailures& eepromReadFailures() {
    static const ReadBackFailures failures{kEepromReadShort, kEepromReadEndMissing};
    return failures;
}

WaitResult receiveWithProgress(BoardChannel& channel, qint64 count, WaitLimit limit, AckRule acks,
                               double progressMaximum, double progressBase) {
    OperatorUi& ui = channel.ui();
    // The callback gets the count of bytes waiting so far. Example: on the second panel (base
    // 8192), 100 bytes in shows 8292 of the maximum.
    return channel.waitForBytes(count, limit, acks, [&](qint64 waiting) {
        ShowProgress(ui, ProgressMode::On, 0, progressMaximum, progressBase + double(waiting));
    });
}

WaitResult receiveWords(BoardChannel& channel, std::int32_t words, WaitLimit limit) {
    // Two bytes per word plus the end code: 100 words wait for 201 bytes. The maximum equals the
    // total, so the bar is full exactly at completion.
    const qint64 total = 2 * qint64(words) + 1;
    const WaitResult wait =
        receiveWithProgress(channel, total, limit, AckRule::Every16, double(total));
    ShowProgress(channel.ui(), ProgressMode::Off, 0, 0, 0);
    // Only a complete reply is taken; the caller reads it from ReceiveBuffer.
    if (wait == WaitResult::Complete) channel.takeReply();
    return wait;
}

const std::vector<std::uint8_t>* receivePic18Block(BoardChannel& channel,
                                                   const Pic18BlockRead& read,
                                                   const ReadBackFailures& failures,
                                                   QString& result) {
    // Discarding first keeps bytes left from earlier from counting toward this block's reply.
    channel.discardInput();
    channel.sendLetters(read.letters);
    channel.sendCount24(read.startPlusOne);
    channel.sendCount24(read.count);
    // count data bytes plus the end code. endCodeAt then checks the byte at index count, right
    // after the data.
    const WaitResult wait =
        receiveWithProgress(channel, qint64(read.count) + 1, WaitLimit::perBlock(), read.acks,
                            read.progressMaximum, read.progressBase);
    if (read.hideProgressAfterWait) ShowProgress(channel.ui(), ProgressMode::Off, 0, 0, 0);
    if (wait != WaitResult::Complete) {
        failWait(channel, result, wait, failures.shortReply);
        return nullptr;
    }
    const auto& reply = channel.takeReply();
    if (!endCodeAt(reply, std::size_t(read.count))) {
        failStep(channel, result, failures.endCodeMissing);
        return nullptr;
    }
    return &reply;
}

bool receivePanels18(BoardChannel& channel, const char* letters, const ReadBackFailures& failures,
                     std::vector<std::uint8_t>& into, QString& result,
                     const std::function<void(std::int32_t base, std::int32_t bytes)>& stored) {
    // Example: 10000 words are 20000 bytes, so there are 3 panels. The last panel has base 16384
    // and reads min(8192, 3616) = 3616 bytes.
    const std::int32_t words = channel.session().device.ProgramWordCount;
    const std::int32_t panels = pic18PanelsFor(words);
    channel.session().device.Pic18PanelCount = panels;
    const double progressMax = double(panels) * Pic18PanelBytes;
    for (std::int32_t p = 1; p <= panels; ++p) {
        const std::int32_t base = (p - 1) * Pic18PanelBytes;
        // A part that ends inside its last panel is read to its end, not beyond it.
        const std::int32_t bytes = std::min(Pic18PanelBytes, 2 * words - base);
        const auto* reply = receivePic18Block(
            channel, {letters, base + 1, bytes, AckRule::Every8, progressMax, double(base), false},
            failures, result);
        if (!reply) return false;
        // The reply carries each word high byte first, while the image stores it low byte first,
        // so each pair is swapped.
        for (std::int32_t k = 0; k + 1 < bytes; k += 2) {
            into[base + k] = (*reply)[k + 1];
            into[base + k + 1] = (*reply)[k];
        }
        if (stored) stored(base, bytes);
    }
    ShowProgress(channel.ui(), ProgressMode::Off, 0, 0, 0);
    return true;
}

void failStep(BoardChannel& channel, QString& result, const QString& text, const QString& detail) {
    ShowProgress(channel.ui(), ProgressMode::Off, 0, 0, 0);
    ShowStatusMessage(channel.ui(), text, detail);
    result = result::NG;
}

// A lost port only changes the result, since its report was shown already; any other wait failure
// shows its text.
void failWait(BoardChannel& channel, QString& result, WaitResult wait, const QString& text) {
    if (wait == WaitResult::PortGone) return failPortGone(channel, result);
    failStep(channel, result, text);
}

void failPortGone(BoardChannel& channel, QString& result) {
    ShowProgress(channel.ui(), ProgressMode::Off, 0, 0, 0);
    result = result::NG;
}

QByteArray wordBytes(std::uint8_t high, std::uint8_t low) {
    QByteArray bytes(2, '\0');
    bytes[0] = char(high);
    bytes[1] = char(low);
    return bytes;
}

QByteArray wordBytes(std::uint8_t high, std::uint8_t low, std::uint16_t bits) {
    // Masking keeps the buffer's stray bits off the wire. Example: with kEepromLocationBits, high
    // 0xFF and low 0xAB go out as 0x3F and 0xAB.
    return wordBytes(std::uint8_t(high & (bits >> 8)), std::uint8_t(low & bits));
}

std::int32_t pic18PanelsFor(std::int32_t programWords) {
    // A ceiling division with no panels for zero or negative counts. Example: 4097 words give 2
    // panels, and 1 word gives 1.
    if (programWords <= 0) return 0;
    return (programWords + Pic18PanelWords - 1) / Pic18PanelWords;
}

QString hex3(std::int32_t value) {
    // Adding 0x1000 keeps leading zeros. Example: 0x2A becomes 0x102A, whose last three digits are
    // 02A.
    return hex4(value + 0x1000).right(3);
}

} // namespace tavrin
