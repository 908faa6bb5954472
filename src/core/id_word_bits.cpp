#include "id_word_bits.h"

#include "program_type.h"

namespace tavrin {

namespace {
constexpr std::uint16_t OneDigit = 0x000F;

// The bits of an ID cell, the EPROM2 parity bits left out: the read sets those itself.
std::uint16_t idCellBits(const QString& programType) {
    switch (coreGroupOf(programType)) {
    case CoreGroup::Bit12:
        return 0x0FFF;
    case CoreGroup::Pic18:
        return 0x00FF;
    case CoreGroup::Bit14:
    case CoreGroup::None:
        break;
    }
    return 0x3FFF;
}

bool wholeWords(const QString& programType) {
    return programType == QLatin1String("12C5");
}
} // namespace

std::uint16_t idWordBitsKept(const QString& programType) {
    if (wholeWords(programType) || isPic18Type(programType)) return idCellBits(programType);
    return OneDigit;
}

std::uint16_t idWordBitsCounted(const QString& programType) {
    return wholeWords(programType) ? idCellBits(programType) : OneDigit;
}

std::uint16_t idWordAsLoaded(const QString& programType, std::uint16_t fileWord) {
    const std::uint16_t kept = idWordBitsKept(programType);
    return std::uint16_t((fileWord & kept) | (idCellBits(programType) & ~kept));
}

bool idWordsAgree(const QString& programType, std::int32_t chip, std::int32_t buffer) {
    return ((chip ^ buffer) & idWordBitsCounted(programType)) == 0;
}

bool idWordErased(const QString& programType, std::int32_t word) {
    const std::uint16_t cell = idCellBits(programType);
    return (word & cell) == cell;
}

} // namespace tavrin
