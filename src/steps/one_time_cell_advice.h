// What a configuration or ID word of a one-time part did not take can tell the person. A cell of an
// OTP or EPROM type (core/program_type.h) is programmed from 1 to 0 only: a word whose new value
// needs a bit the chip holds at 0 to be 1 cannot be written into that chip, however often the
// write is tried. Such a failure names the word and those bits, and says what can help instead.
#pragma once

#include <QString>

#include <cstdint>

namespace tavrin {

// The word of the 14-bit configuration area at `index` (0 = 0x2000) as the person reads it.
QString configAreaWordName(int index);
// The 12-bit configuration word.
QString configWord12Name();

// The advice for a word of `programType` written as `written` and read back as `read`, both on
// the core's `bits`; empty unless the type is one-time and the chip holds a 0 where a 1 was
// written.
QString oneTimeCellAdvice(const QString& programType, const QString& wordName,
                          std::uint16_t written, std::uint16_t read, std::uint16_t bits);

} // namespace tavrin
