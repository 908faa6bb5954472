// The end of a Blank, as every blank check ends it, the generic one and each module's: the log's
// end line, whatever the check found, a check that failed or a board that went away included. A
// check that failed has been talking to the chip all the same: the log shows every blank check
// that went to it, as it shows every read.
#pragma once

namespace tavrin {

struct ModuleContext;

void endBlankCheck(ModuleContext& ctx);

} // namespace tavrin
