// Which bits of an ID word say what was written to it: the one rule by which the HEX load takes a
// file's ID words, and every verify, read verdict and blank judgement looks at a chip's ID words
// (a PIC18 part's ID bytes).
//
// The HEX load keeps the low four bits of each 14-bit and 16C5x ID word (one hexadecimal digit,
// what the ID box shows) and writes the rest as the erased word has them, so a chip that holds a
// file's ID words 0x0001 and the buffer that holds 0x3FF1 from the same file are the same on the
// bits that count; a chip read, saved and opened again likewise. A "12C5" part keeps its ID words
// whole, as the file gives them: its cells are written once, and the bits a file clears above the
// digit are cleared on the chip, so every bit of its core counts. A PIC18 ID byte is kept whole
// and counts by its digit, its low four bits.
#pragma once

#include <QString>

#include <cstdint>

namespace tavrin {

// The bits of a file's ID word (PIC18: ID byte) the HEX load keeps; it writes the others as the
// erased word has them. A save writes the words whole, so it gives back every bit kept.
std::uint16_t idWordBitsKept(const QString& programType);

// The bits of an ID word that count in every verdict: a chip's word holds the buffer's when they
// are equal on these.
std::uint16_t idWordBitsCounted(const QString& programType);

// The ID word the load makes of a file's 12- or 14-bit ID word: the bits kept, the others erased
// (the "EPROM2" parity bits aside, which the load sets after).
std::uint16_t idWordAsLoaded(const QString& programType, std::uint16_t fileWord);

// The chip's ID word holds what the buffer's says: equal on the bits that count.
bool idWordsAgree(const QString& programType, std::int32_t chip, std::int32_t buffer);

// An ID word as a chip reads it is erased: every bit of its core reads 1 (0x0FFF, 0x3FFF; a
// PIC18 ID byte 0xFF), as the blank checks judge it. A word with its digit still F but other
// bits cleared was written all the same.
bool idWordErased(const QString& programType, std::int32_t word);

} // namespace tavrin
