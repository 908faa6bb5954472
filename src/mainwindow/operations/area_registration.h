// The per-area procedures of the extended-programming window, put where the window finds them by
// device name: each module's under its module name, the generic sequences for every other part.
#pragma once

#include <functional>

namespace tavrin {

struct OperationEnvironment;

// programRun: the main window's program run within the window's operation (the program of
// program memory of the generic parts and the PIC12F683).
void registerAreaProcedures(OperationEnvironment& env, const std::function<void()>& programRun);

} // namespace tavrin
