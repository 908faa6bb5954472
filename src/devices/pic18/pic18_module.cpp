// The framing pieces every PIC18 procedure shares, and the device-ID check that opens the read,
// verify and program sequences.
#include "pic18_module.h"

#include "core/clock.h"
#include "core/eeprom_protection.h"
#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "devices/common/module_context.h"
#include "link/board_channel.h"
#include "link/board_link.h"
#include "link/reply_transfer.h"
#include "steps/pic18_protection.h"
#include "steps/socket_check.h"

#include <cmath>

namespace tavrin {

namespace {
const QString kChecking = QStringLiteral("デバイスチェック中..........");
const QString kIdShort = QStringLiteral("モジュールチェック失敗。　　読み出しデータ不足。");
const QString kIdEndMissing =
    QStringLiteral("モジュールチェック失敗。　　終了コードを受信できませんでした。");
const QString kConfirmed = QStringLiteral("書込みマイコンの種類の確認終了。");
const QString kNotSeated = QStringLiteral("redマイコンがソケットに正しくセットされていません。");
const QString kNotSeatedDetail = QStringLiteral(
    "キットの組立て直後の場合は、製作にミスがある可能性があります。メニューバー ⇒ ヘルプ ⇒ "
    "製作確認資料をご覧になり確認を行ってください。");
} // namespace

// Adds one to the word count before dividing: 16383 words give exactly 4 panels, 6143 words give
// 1.5 and round to 2, and 10239 words give 2.5 and also round to 2.
std::int32_t pic18PanelCount(std::int32_t programWords) {
    // The default rounding mode sends halves to the even neighbour.
    return std::int32_t(std::nearbyint(double(programWords + 1) / 4096.0));
}

// The first character is P or -, the second D or -; protectionFrom splits them into the run's two
// flags.
QString pic18ProtectionState(const DeviceRecord& device, std::int32_t config5) {
    QString state;
    state += pic18ProgramProtected(device, config5) ? QLatin1Char('P') : QLatin1Char('-');
    state +=
        eepromProtected(device, kPic18ProtectWord, config5) ? QLatin1Char('D') : QLatin1Char('-');
    return state;
}

bool pic18ConfigWordsErased(ConfigErasedTest test, const DeviceRecord& device,
                            const Pic18ConfigWords& words) {
    // Words are indexed from 1, so element 0 is never looked at; the first word that fails ends
    // the check.
    for (int k = 1; k <= limits::ConfigWords; ++k) {
        const auto i = std::size_t(k);
        // The bits a word holds when erased are the low 16 bits of its implemented mask plus its
        // fixed bits: mask 0x00FF with fixed 0x0100 gives 0x01FF, which Covering accepts in 0x03FF
        // and Exact accepts only as 0x01FF.
        const std::int32_t s = (device.ConfigMask[i] & 0xFFFF) | device.ConfigFixed[i];
        const bool erased =
            test == ConfigErasedTest::Covering ? (words[i] & s) == s : words[i] == s;
        if (!erased) return false;
    }
    return true;
}

void showProgress18(OperatorUi& ui, bool on, double minimum, double maximum, double value) {
    if (!on || value == maximum) ui.showProgressBar(false, minimum, maximum, value, QString());
    if (!on) return;
    // Redraws only at multiples of a truncated two-hundredth of the maximum: a maximum of 4098
    // gives a step of 20, so a value of 40 shows 0% and 2040 shows 49%.
    const std::int64_t step = std::int64_t(maximum / 200.0);
    if (step == 0 || std::int64_t(value) % step != 0) return;
    const auto percent = std::int64_t(value / maximum * 100.0);
    ui.showProgressBar(true, minimum, maximum, value, QString::number(percent) + QLatin1Char('%'));
    ui.pumpEvents();
}

// Keeps references to the variant and to the context's parts, so both must outlive the module; the
// settings are held as a value.
Pic18Module::Pic18Module(const Pic18Variant& variant, ModuleContext& ctx)
    : v_(variant), ctx_(ctx), s_(ctx.s), ui_(ctx.ui), ch_(ctx.link.channel()), clock_(ctx.clock),
      settings_(ctx.currentSettings()) {}

void Pic18Module::pause(int ms) {
    ui_.pumpEvents();
    clock_.sleepMs(ms);
}

void Pic18Module::sendHeader(const char* letters, std::int32_t start, std::int32_t count) {
    ch_.sendLetters(letters);
    ch_.sendCount24(start);
    ch_.sendCount24(count);
}

// Program words must be 1 to 65536 and the EEPROM must fit its image; the read and program runs
// stop before touching memory when this is false.
bool Pic18Module::sizesFit() {
    const auto& d = s_.device;
    return d.ProgramWordCount > 0 && d.ProgramWordCount <= 65536 && d.EepromByteCount >= 0 &&
           std::size_t(d.EepromByteCount) <= limits::EepromImageBytes;
}

QString Pic18Module::protectionFrom(std::int32_t config5) {
    const QString state = pic18ProtectionState(s_.device, config5);
    s_.run.Pic18ProgramProtect = state.left(1);
    s_.run.Pic18DataProtect = state.mid(1, 1);
    s_.run.EepromProtected = s_.run.Pic18DataProtect == QLatin1String("D");
    return state;
}

void Pic18Module::CheckDeviceId(QString& result) {
    socketCheckBegins(ch_);
    ShowStatusMessage(ui_, kChecking);
    ui_.pumpEvents();
    ch_.sendPowerLetter();
    s_.link.ReceiveBuffer.clear(); // stays empty when the reply never came
    // No acknowledgement: two bytes never make a block.
    const auto* reply = receivePic18Block(ch_, {"Xrsc", 0x3FFFFF, 2, AckRule::None, 3, 0, true},
                                          {kIdShort, kIdEndMissing}, result);
    // When the reply is missing or short, the result stays as the block receive left it.
    if (!reply) return;
    // Two bytes, low first, and the kind drops the low five bits: bytes 0x20 and 0x12 give 0x1220,
    // which is kind 145.
    const std::int32_t id = (*reply)[1] * 256 + (*reply)[0];
    const std::int32_t kind = id / 32;
    if (kind == v_.ExpectedDeviceKind) {
        ShowStatusMessage(ui_, kConfirmed);
        result = result::OK;
        return;
    }
    // A kind of 0 is taken to mean no part is seated in the socket.
    if (kind == 0) {
        ShowStatusMessage(ui_, kNotSeated, kNotSeatedDetail);
        result = result::NG;
        return;
    }
    // Any other kind leaves the choice to goesOnWithOtherPart on the channel.
    result = goesOnWithOtherPart(ch_) ? result::OK : result::NG;
}

} // namespace tavrin
