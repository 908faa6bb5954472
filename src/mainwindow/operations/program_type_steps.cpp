#include "program_type_steps.h"

namespace tavrin {

namespace {

constexpr ProgramTypeSteps kTypeSteps[] = {
    {"5X18", false, false},   {"5X28", false, false},
    {"12C5", false, false},   {"12C6", false, true},
    {"12F6", true, true},     {"EPROM", false, true},
    {"EPROM2", false, true},  {"FLASH0", true, true},
    {"FLASH1", true, true},   {"FLASH2", true, true},
    {"FLASH4", true, true},   {"FLASH4.9", true, true},
    {"FLASH8", true, true},   {"18F_00", true, false},
    {"18F_01", false, false}, // its one part is programmed by its module
    {"WRT400", true, true},   {"WRT400A", true, true},
};

} // namespace

const ProgramTypeSteps* programTypeStepsFor(const QString& type) {
    for (const ProgramTypeSteps& row : kTypeSteps)
        if (type == QLatin1String(row.type)) return &row;
    return nullptr;
}

} // namespace tavrin
