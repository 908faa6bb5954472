// How every Blank runs its area checks and ends, the generic one and each module's: the area
// checks in their order, the verdict, then the log's end line whatever the check found, a check
// that failed or a board that went away included. A check that failed has been talking to the
// chip all the same: the log shows every blank check that went to it, as it shows every read.
//
// A board that goes away during an area check ends the Blank there, as it ends every other
// operation: its loss, told already (status line, box), stays the last word. The checks after it
// would only fail on the closed port, and a verdict would judge a chip that was never read; either
// would bury the loss under a failure or a second box.
#pragma once

#include <functional>
#include <initializer_list>

namespace tavrin {

struct ModuleContext;

// Runs the area checks in order while the board is there, then tellVerdict unless it went away,
// then writes the end line (operation_end_line.h): the plain one when tellVerdict found the chip
// blank and said so (it returns true), else with what the Blank found or what stopped it. The
// caller has begun the operation and finishes it.
void runBlankCheck(ModuleContext& ctx, std::initializer_list<std::function<void()>> areaChecks,
                   const std::function<bool()>& tellVerdict);

} // namespace tavrin
