#include "config_verify.h"

#include "config_verify_parts.h"
#include "core/calibration_types.h"
#include "core/session.h"
#include "core/status.h"
#include "core/utilities.h"
#include "link/board_channel.h"

namespace tavrin {

using namespace config_verify;

namespace {

// On a type with band-gap bits, configuration bits 12-15 (the band-gap calibration among them) are
// the chip's, not the buffer's.
constexpr std::int32_t ConfigBitsBelowBandgap = 0x0FFF;

constexpr std::size_t IdLowBytes[] = {1, 3, 5, 7};

// One hexadecimal digit per ID word: the digit it carries.
QString idDigits(const std::vector<std::uint8_t>& reply) {
    QString digits;
    for (std::size_t at : IdLowBytes)
        digits += hex2(reply[at]).right(1);
    return digits;
}

} // namespace

namespace {
void verifyConfig(BoardChannel& channel, const ConfigAreaCommand* area, QString& cpFlag,
                  QString& result) {
    Session& s = channel.session();
    const ConfigAreaCommand* command = verifyOrReadWordsArea(channel, area, cpFlag, result);
    if (!command) return;
    const auto& reply = s.link.ReceiveBuffer;
    const bool bandgap = hasBandgapBits(QString::fromLatin1(command->programType));
    const bool twoWords = command->layout == ConfigAreaLayout::Words16;
    const std::uint8_t* image = s.buffer.ConfigIdImage.data();
    const int differences =
        idWordDifferences(reply, image, QString::fromLatin1(command->programType)) +
        configWordDifferences(reply, image, s.device, twoWords,
                              bandgap ? ConfigBitsBelowBandgap : 0xFFFF);
    if (differences == 0) {
        s.run.ConfigVerifyText = result::OK;
        s.run.IdVerifyText = result::OK;
        if (bandgap) s.run.ConfigWordText = hex2(reply[14]) + hex2(reply[15]);
        result = result::OK;
        return;
    }
    s.run.IdVerifyText = idDigits(reply);
    s.run.ConfigVerifyText = hex2(reply[14]) + hex2(reply[15]);
    if (twoWords) {
        s.run.ConfigVerifyText = QStringLiteral("CF1:") + s.run.ConfigVerifyText +
                                 QStringLiteral(",CF2:") + hex2(reply[16]) + hex2(reply[17]);
    }
    result = result::NG;
    ShowStatusMessage(channel.ui(), Mismatch + QStringLiteral("\r\n") + ProgrammedData +
                                        s.run.ConfigVerifyText + QStringLiteral("ＩＤ：") +
                                        s.run.IdVerifyText);
}
} // namespace

void VerifyConfigWords(BoardChannel& channel, QString& cpFlag, QString& result) {
    verifyConfig(channel, configAreaCommandOf(channel.session().device.ProgramType), cpFlag,
                 result);
}

void VerifyConfigWordsWith(BoardChannel& channel, const ConfigAreaCommand& command, QString& cpFlag,
                           QString& result) {
    verifyConfig(channel, &command, cpFlag, result);
}

} // namespace tavrin
