#include "area_procedures.h"

#include "module_context.h"
#include "program_run_line.h"

namespace tavrin {

namespace {

// The procedures that need nothing from the caller; nullptr for the program of program memory.
const std::function<void()>* plainProcedure(const AreaProcedures& p, Area area) {
    switch (area) {
    case Area::ChipErase:
        return &p.eraseChip;
    case Area::ProgramErase:
        return &p.eraseProgramMemory;
    case Area::EepromErase:
        return &p.eraseEepromMemory;
    case Area::EepromProgram:
        return &p.programEepromMemory;
    case Area::ProgramProgram:
        return nullptr;
    case Area::ProgramRead:
        return &p.readProgramMemoryAndConfig;
    case Area::EepromRead:
        break;
    }
    return &p.readEepromMemory;
}

} // namespace

void AreaProcedureTable::add(const QString& moduleName, AreaProcedures procedures) {
    byModule_.add(moduleName, std::move(procedures));
}

bool AreaProcedureTable::has(const QString& deviceName, Area area) const {
    const AreaProcedures* p = byModule_.forDevice(deviceName);
    if (!p) return false;
    if (area == Area::ProgramProgram) return bool(p->programProgramMemoryAndConfig);
    return bool(*plainProcedure(*p, area));
}

void AreaProcedureTable::run(ModuleContext& ctx, const QString& deviceName, Area area) const {
    if (!has(deviceName, area)) return;
    const AreaProcedures& p = *byModule_.forDevice(deviceName);
    if (area != Area::ProgramProgram) return (*plainProcedure(p, area))();
    ProgramRunLine line(ctx, ctx.currentSettings());
    p.programProgramMemoryAndConfig(line);
}

} // namespace tavrin
