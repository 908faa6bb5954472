// The requests the host's device modules send for their parts. A part that a module of its own
// serves (the 12C5xx parts, the PIC12F683, the PIC16F87x family and the board's own modules, the
// PIC18F252, PIC18F452 and PIC18F8720) is addressed by that module's procedures only, and each of
// them asks for exactly the areas the part has: the whole program memory, the whole EEPROM, the
// configuration area, one 8 KB panel of a PIC18 program memory at a time. A strict board flags
// every other request to such a part. The generic procedures size their requests from the host's
// device file, so a part they serve is judged by its memory bounds only.
#pragma once

#include "emulator/command_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace emu {

struct PartFacts;

// One request as a module sends it: its letters after the power letter (or after "X" alone) and
// every argument value, in order (an erase sends its code).
struct ModuleRequest {
    std::string letters;
    std::vector<std::uint32_t> arguments;
};

// Every request the modules send for this part; nullopt when no module of its own serves it.
std::optional<std::vector<ModuleRequest>> moduleRequests(const PartFacts& part);

enum class RequestVerdict {
    Sent,       // one of the module's requests
    Unfinished, // its letters are the module's, but the command ended before its arguments
    NotSent,    // the module never sends it
};

RequestVerdict judgeModuleRequest(const std::vector<ModuleRequest>& requests,
                                  const CommandRecord& command);

} // namespace emu
