// Which bits of an ID word say what was written to it: the one rule by which every verify, read
// verdict and blank judgement looks at a chip's ID words (a PIC18 part's ID bytes).
//
// The HEX load keeps the low four bits of each 12- and 14-bit ID word (one hexadecimal digit, what
// the ID box shows) and writes the rest as the erased word has them, so a chip that holds a file's
// ID words 0x0001 and the buffer that holds 0x3FF1 from the same file are the same on the bits
// that count; a chip read, saved and opened again likewise. A PIC18 ID byte carries one digit,
// its low four bits.
#pragma once

#include <QString>

#include <cstdint>

namespace tavrin {

// The bits of an ID word (PIC18: an ID byte) of the programming type that carry its data: the
// digit, on every type.
std::uint16_t idWordBitsKept(const QString& programType);

// The chip's ID word holds what the buffer's says: equal on the bits that carry data.
bool idWordsAgree(const QString& programType, std::int32_t chip, std::int32_t buffer);

// An ID word as a chip reads it is erased: every bit of its core reads 1 (0x0FFF, 0x3FFF; a
// PIC18 ID byte 0xFF), as the blank checks judge it. A word with its digit still F but other
// bits cleared was written all the same.
bool idWordErased(const QString& programType, std::int32_t word);

} // namespace tavrin
