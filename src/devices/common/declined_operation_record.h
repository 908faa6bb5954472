// The record of an operation that sent nothing because the board still owed the answer to an
// earlier command and the person chose not to go on: one line that says why, so that a person
// reading the log after a tray of chips sees that this operation ran and why it stopped.
#pragma once

#include "device_modules.h"

namespace tavrin {

struct ModuleContext;

// Writes the line when the board check just ended so (BoardLink::declinedForOwedAnswer()); true
// when it did.
bool recordDeclinedForOwedAnswer(ModuleContext& ctx, OperationKind kind);

} // namespace tavrin
