// The extended-programming window's procedures for every part no module serves there: the
// sequences of the generic steps, chosen by the part's programming type, registered as the
// modules' are (area_registration.h) so that the window runs every part one way.
#pragma once

#include "devices/common/area_procedures.h"

#include <functional>

namespace tavrin {

struct OperationEnvironment;

// programRun: the main window's program run, within the window's operation; with the window's
// flags it writes program memory and the configuration and leaves the data EEPROM alone.
AreaProcedures genericAreaProcedures(OperationEnvironment& env, std::function<void()> programRun);

} // namespace tavrin
