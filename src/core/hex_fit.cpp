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

} // namespace

Misfit::Misfit(const StagedFile& file) {
    outside(file.firstUnplaced, file.unplacedBytes);
}

void Misfit::outside(std::uint32_t address, std::int64_t count) {
    if (count <= 0) return;
    if (outsideBytes_ == 0 || address < firstOutside_) firstOutside_ = address;
    outsideBytes_ += count;
}

void Misfit::smallerCore(std::uint32_t address, std::int64_t count) {
    if (count <= 0) return;
    if (smallerCoreBytes_ == 0 || address < firstSmallerCore_) firstSmallerCore_ = address;
    smallerCoreBytes_ += count;
}

void Misfit::wide(std::uint32_t at, std::uint16_t word, std::uint16_t bits) {
    if ((word & ~bits) == 0) return;
    if (wideWords_++ > 0) return;
    firstWideAt_ = at;
    firstWide_ = word;
    bits_ = bits;
}

QString Misfit::text() const {
    QStringList lines;
    if (outsideBytes_ > 0)
        lines << QStringLiteral("・デバイスにないアドレスのデータ：") +
                     QString::number(outsideBytes_) + QStringLiteral("バイト（最初はファイルの0x") +
                     hexNumber(firstOutside_, 4) + QStringLiteral("番地）");
    if (wideWords_ > 0)
        lines << QStringLiteral("・デバイスにないビットを含むワード：") +
                     QString::number(wideWords_) + QStringLiteral("ワード（最初は0x") +
                     hexNumber(firstWideAt_, 4) + QStringLiteral("番地の") +
                     hexNumber(firstWide_, 4) + QStringLiteral("、デバイスのビットは") +
                     hexNumber(bits_, 4) + QStringLiteral("）");
    if (smallerCoreBytes_ > 0)
        lines << QStringLiteral(
                     "・12ビット・14ビットコアのデバイス用のファイルのID・コンフィギュレーシ"
                     "ョン・EEPROMのデータ：") +
                     QString::number(smallerCoreBytes_) +
                     QStringLiteral("バイト（最初はファイルの0x") +
                     hexNumber(firstSmallerCore_, 4) + QStringLiteral("番地）");
    return lines.join(QStringLiteral("\r\n"));
}

bool loadsDespiteMisfit(OperatorUi& ui, const DeviceRecord& device, const Misfit& misfit) {
    if (!misfit.any()) return true;
    return ui.messageBox(
               MessageIcon::Exclamation, MessageButtons::YesNo, QStringLiteral("ファイルロード"),
               QStringLiteral("このHEXファイルは、選択しているデバイス（") + device.SelectedDevice +
                   QStringLiteral("）に合いません。\r\n") + misfit.text() +
                   QStringLiteral("\r\n\r\nロードすると、デバイスにないアドレスのデータは"
                                  "読み飛ばし、デバイスにないビットは捨てます。\r\n"
                                  "それでもロードしますか？"
                                  "（［いいえ］でＰＣバッファをそのまま残します）"),
               MessageDefault::Second) == MessageAnswer::Yes;
}

void declineMisfit(OperatorUi& ui, QString& loadResult) {
    ShowStatusMessage(ui, QStringLiteral("ファイルのロードを中止しました。"),
                      QStringLiteral("ＰＣバッファは変更していません。"));
    loadResult = result::NG;
}

} // namespace tavrin::hex
