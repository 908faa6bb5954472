/*
 * Builds the text a person reads when a word of a one-time part did not take its value.
 * configAreaWordName and configWord12Name name the word, and oneTimeCellAdvice lists the bits
 * written as 1 that the chip reads as 0.
 */
#include "one_time_cell_advice.h"

#include "core/program_type.h"

#include <QStringList>

namespace tavrin {

namespace {
constexpr int kFirstIdWord = 0, kLastIdWord = 3, kConfigWord1 = 7, kConfigWord2 = 8;
constexpr int kAreaStart = 0x2000;
} // namespace

QString configAreaWordName(int index) {
    const QString address =
        QStringLiteral("（0x%1）").arg(kAreaStart + index, 4, 16, QLatin1Char('0'));
    if (index >= kFirstIdWord && index <= kLastIdWord)
        return QStringLiteral("ＩＤワード") + address;
    if (index == kConfigWord1 || index == kConfigWord2)
        return QStringLiteral("コンフィギュレーションワード") + address;
    return QStringLiteral("ワード") + address;
}

QString configWord12Name() {
    return QStringLiteral("コンフィギュレーションワード");
}

QString oneTimeCellAdvice(const QString& programType, const QString& wordName,
                          std::uint16_t written, std::uint16_t read, std::uint16_t bits) {
    if (!isOtpOrEpromType(programType)) return {};
    // The bits kept are those 1 in written, 0 in read and on the core: written 0x3FFF, read 0x3FFB
    // and bits 0x3FFF give held 0x0004, so bit 2 is named; several bits are listed from the
    // highest down.
    const std::uint16_t held = written & ~read & bits;
    if (held == 0) return {};
    QStringList numbers;
    for (int bit = 15; bit >= 0; --bit)
        if (held & (1u << bit)) numbers << QString::number(bit);
    return QStringLiteral("一度だけ書き込めるマイコン（ＯＴＰ・ＥＰＲＯＭ）は、書き込まれた 0 を 1 "
                          "に戻せません。") +
           wordName + QStringLiteral("のビット ") + numbers.join(QStringLiteral("・")) +
           QStringLiteral(" がチップで 0 になっているため、この値はこのチップに書き込めません。"
                          "紫外線で消去できる窓付きのチップは消去してから、"
                          "それ以外のチップは新しいチップに書き込んでください。");
}

} // namespace tavrin
