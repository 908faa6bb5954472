#include "memory_usage.h"

#include "core/program_type.h"

#include <algorithm>

namespace tavrin {

namespace {
// The bits of an image word that judge it: a 14-bit part whose image words carry their parity in
// bits 15:14 has an erased word 0x7FFF there, still the erased 0x3FFF. Every other part's words
// are judged whole, as the chip's image holds them.
std::uint16_t judgedBits(const QString& programType) {
    const bool parity =
        coreGroupOf(programType) == CoreGroup::Bit14 && programWordBits(programType) != 0x3FFF;
    return parity ? 0x3FFF : 0xFFFF;
}
} // namespace

MemoryPicture memoryUsagePicture(const std::vector<std::uint8_t>& image, int wordCount,
                                 const QString& programType) {
    const std::uint16_t bits = judgedBits(programType);
    MemoryPicture picture;
    // The first page is painted short of its quarter or half for the smaller parts.
    if (wordCount >= 512) picture[0].usedFraction = 1 / 4.05;
    if (wordCount >= 1024) picture[0].usedFraction = 1 / 2.05;
    if (wordCount >= 2048) picture[0].usedFraction = 1;
    if (wordCount >= 4096) picture[1].usedFraction = 1;
    if (wordCount >= 8192) picture[2].usedFraction = picture[3].usedFraction = 1;

    const int drawn = std::min(wordCount, 4 * 2048);
    for (int k = 0; k < drawn; ++k) {
        const std::size_t i = static_cast<std::size_t>(k) * 2;
        if (i + 1 >= image.size()) break;
        const auto word = static_cast<std::uint16_t>((image[i] << 8) | image[i + 1]);
        if ((word & bits) == 0x3FFF)
            picture[static_cast<std::size_t>(k / 2048)].erasedOffsets.push_back(k % 2048);
    }
    return picture;
}

double erasedLineX(int offset, double stripWidth) {
    return offset * (stripWidth - 75) / 2048;
}

} // namespace tavrin
