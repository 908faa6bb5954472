#include "chip_changing_command.h"

#include <array>

namespace tavrin {

namespace {
// The PIC18 commands of the generic procedures put this letter before their own.
constexpr char Pic18Prefix = 'X';
// The letters that begin a command which erases or writes the chip.
constexpr std::array<std::string_view, 4> kChangingCommands{"w", "bd", "bD", "bw"};
} // namespace

bool changesChip(std::string_view letters) {
    if (!letters.empty() && letters.front() == Pic18Prefix) letters.remove_prefix(1);
    for (std::string_view command : kChangingCommands)
        if (letters.substr(0, command.size()) == command) return true;
    return false;
}

} // namespace tavrin
