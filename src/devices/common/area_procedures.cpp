#include "area_procedures.h"

namespace tavrin {

bool codeProtectStateProtects(const QString& state) {
    return !state.isEmpty() && state != QLatin1String("--");
}

void AreaProcedureTable::add(const QString& moduleName, AreaProcedures procedures) {
    byModule_.add(moduleName, std::move(procedures));
}

void AreaProcedureTable::addGeneric(AreaProcedures procedures) {
    generic_ = std::move(procedures);
}

const AreaProcedures* AreaProcedureTable::forDevice(const QString& deviceName) const {
    if (deviceGroupFor(deviceName) != DeviceGroup::Generic) return byModule_.forDevice(deviceName);
    return generic_ ? &*generic_ : nullptr;
}

bool AreaProcedureTable::has(const QString& deviceName, Area area) const {
    const AreaProcedures* p = forDevice(deviceName);
    if (!p) return false;
    switch (area) {
    case Area::ChipErase:
        return bool(p->eraseChip);
    case Area::ProgramErase:
        return bool(p->eraseProgramMemory);
    case Area::EepromErase:
        return bool(p->eraseEepromMemory);
    case Area::EepromProgram:
        return bool(p->programEepromMemory);
    case Area::ProgramProgram:
        return bool(p->programProgramMemoryAndConfig);
    case Area::ProgramRead:
        return p->readProgramMemory && p->readConfigWords;
    case Area::EepromRead:
        break;
    }
    return p->readEepromMemory && p->readConfigWords;
}

} // namespace tavrin
