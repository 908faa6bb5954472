#include "hex_fit.h"

#include "hex_scan.h"
#include "operator_ui.h"
#include "session.h"
#include "status.h"

#include <QStringList>

namespace tavrin::hex {

namespace {

QString hexNumber(std::uint32_t value, int digits) {
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// "プログラムメモリの0x0300番地（ファイルの0x0600番地）": the place as the views name it, the
// file's byte address beside it; the file's address alone where the family has no memory.
QString firstPlace(std::uint32_t address, const PlaceName& placeName) {
    const QString inFile =
        QStringLiteral("ファイルの0x") + hexNumber(address, 4) + QStringLiteral("番地");
    const QString place = placeName ? placeName(address) : QString();
    if (place.isEmpty()) return inFile;
    return place + QStringLiteral("（") + inFile + QStringLiteral("）");
}

// Bits of a word that are neither all clear nor all set: what a load that keeps or restores only
// those two forms loses.
bool mixed(std::uint16_t word, std::uint16_t bits) {
    return (word & bits) != 0 && (word & bits) != bits;
}

} // namespace

Misfit::Misfit(const StagedFile& file, PlaceName placeName)
    : placeName_(placeName), cutShort_(!file.endsWithEndRecord),
      lastRecordLine_(file.lastRecordLine), damagedLines_(file.damagedLines),
      damagedLineList_(file.damagedLineList) {
    outside(file.firstUnplaced, file.unplacedBytes);
}

void Misfit::outside(std::uint32_t address, std::int64_t count) {
    if (count <= 0) return;
    if (outsideBytes_ == 0 || address < firstOutside_) firstOutside_ = address;
    outsideBytes_ += count;
}

void Misfit::smallerCore(std::uint32_t address, std::int64_t count, PlaceName smallerCorePlace) {
    if (count <= 0) return;
    smallerCorePlace_ = smallerCorePlace;
    if (smallerCoreBytes_ == 0 || address < firstSmallerCore_) firstSmallerCore_ = address;
    smallerCoreBytes_ += count;
}

void Misfit::stripped(std::uint32_t at, std::uint16_t word, std::uint16_t kept, bool id) {
    if (strippedWords_++ > 0 && at >= firstStrippedAt_) return;
    firstStrippedAt_ = at;
    firstStripped_ = word;
    bits_ = kept;
    strippedToId_ = id;
}

void Misfit::wide(std::uint32_t at, std::uint16_t word, std::uint16_t bits) {
    const auto above = std::uint16_t(~bits);
    if (mixed(word, above)) ++wideWords_;
    if (word & above) stripped(at, word, bits);
}

void Misfit::idWord(std::uint32_t at, std::uint16_t word, std::uint16_t bits, std::uint16_t kept) {
    const auto above = std::uint16_t(~bits);
    if (mixed(word, above)) ++wideWords_;
    if (mixed(word, bits & ~kept))
        stripped(at, word, kept, true);
    else if (word & above)
        stripped(at, word, bits);
}

void Misfit::configWord(const DeviceRecord& part, int k, std::int32_t loaded, std::int32_t erased,
                        std::uint32_t at) {
    const auto i = std::size_t(k);
    for (const ConfigSetting& setting : part.ConfigSettings[i]) {
        const SettingInWord inFile = settingInWord(setting, loaded);
        const std::int32_t bits = inFile.bits;
        if (inFile.option >= 0 || (loaded & bits) == (erased & bits)) continue;
        const int erasedOption = settingInWord(setting, erased).option;
        const QString becomes = erasedOption >= 0 ? setting.options[std::size_t(erasedOption)].name
                                                  : QStringLiteral("値 0x") +
                                                        hexNumber(std::uint32_t(erased & bits), 4);
        namedBits_[i] |= bits;
        erasedWord_[i] = erased;
        settingLines_ << QStringLiteral("・") + firstPlace(at, placeName_) + QStringLiteral("の") +
                             hexNumber(std::uint32_t(loaded), 4) + QStringLiteral("：") +
                             setting.name + QStringLiteral("の値 0x") +
                             hexNumber(std::uint32_t(loaded & bits), 4) +
                             QStringLiteral("はこのデバイスの選択肢にありません。ロードすると") +
                             setting.name + QStringLiteral("は消去状態の") + becomes +
                             QStringLiteral("になります");
    }
}

QString Misfit::text() const {
    QStringList lines;
    if (outsideBytes_ > 0)
        lines << QStringLiteral("・デバイスにないアドレスのデータ：") +
                     QString::number(outsideBytes_) + QStringLiteral("バイト、最初は") +
                     firstPlace(firstOutside_, placeName_);
    if (doesNotFit() && strippedWords_ > 0)
        lines << QStringLiteral("・デバイスにないビットを含むワード：") +
                     QString::number(strippedWords_) + QStringLiteral("ワード、最初は") +
                     firstPlace(2 * firstStrippedAt_, placeName_) + QStringLiteral("の") +
                     hexNumber(firstStripped_, 4) +
                     (strippedToId_ ? QStringLiteral("、IDとして残るビットは")
                                    : QStringLiteral("、デバイスのビットは")) +
                     hexNumber(bits_, 4);
    if (smallerCoreBytes_ > 0)
        lines << QStringLiteral(
                     "・12ビット・14ビットコアのデバイス用のファイルのID・コンフィギュレーシ"
                     "ョン・EEPROMのデータ：") +
                     QString::number(smallerCoreBytes_) +
                     QStringLiteral("バイト、最初は12ビット・14ビットコアの") +
                     firstPlace(firstSmallerCore_, smallerCorePlace_);
    lines << settingLines_;
    if (cutShort_)
        lines << QStringLiteral("・終わりのレコード（:00000001FF）がありません："
                                "ファイルが途中で切れています（最後のレコードは") +
                     QString::number(lastRecordLine_) + QStringLiteral("行目）");
    if (damagedLines_ > 0)
        lines << QStringLiteral("・ＨＥＸデータでない行：") + QString::number(damagedLines_) +
                     QStringLiteral("行（") + damagedLineList_.chopped(1) + QStringLiteral("行目") +
                     (damagedLines_ > kListedBadLines ? QStringLiteral("ほか") : QString()) +
                     QStringLiteral("）");
    return lines.join(QStringLiteral("\r\n"));
}

bool loadsDespiteMisfit(OperatorUi& ui, const DeviceRecord& device, const Misfit& misfit) {
    if (!misfit.any()) return true;
    const QString what = misfit.doesNotFit()
                             ? QStringLiteral("このHEXファイルは、選択しているデバイス（") +
                                   device.SelectedDevice + QStringLiteral("）に合いません。")
                             : QStringLiteral("このHEXファイルは、途中で切れています。");
    const QString loading =
        misfit.doesNotFit()
            ? QStringLiteral("ロードすると、ここに挙げたデータは読み飛ばし、デバイスにないビットは"
                             "捨てます。")
            : QStringLiteral("ロードすると、ファイルにある行だけを読み込みます。");
    return ui.messageBox(MessageIcon::Exclamation, MessageButtons::YesNo,
                         QStringLiteral("ファイルロード"),
                         what + QStringLiteral("\r\n") + misfit.text() +
                             QStringLiteral("\r\n\r\n") + loading +
                             QStringLiteral("\r\nそれでもロードしますか？"
                                            "（［いいえ］でＰＣバッファをそのまま残します）"),
                         MessageDefault::Second) == MessageAnswer::Yes;
}

void declineMisfit(OperatorUi& ui, QString& loadResult) {
    ShowStatusMessage(ui, QStringLiteral("ファイルのロードを中止しました。"),
                      QStringLiteral("ＰＣバッファは変更していません。"));
    loadResult = result::NG;
}

} // namespace tavrin::hex
