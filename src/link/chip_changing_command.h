// Which commands erase or write the chip, told by their letters after the power letter. The
// channel looks at every command it sends, so a step that erases or writes marks the change by
// sending its command: no step has to remember to, and the person is told the chip may be
// partly written whenever a run stops, or the board goes away, after one went out.
#pragma once

#include <string_view>

namespace tavrin {

// The letters sent after the power letter so far: true once they name a command that erases or
// writes the chip ("w…": a write; "bd", "bD": an erase; "bw": the single-word write), also after
// the PIC18 commands' "X". Blank checks ("b" with another letter), the single-word read ("br")
// and every read ("r…") change nothing.
bool changesChip(std::string_view letters);

} // namespace tavrin
