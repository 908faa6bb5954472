#include "device_modules.h"

#include <string_view>
#include <utility>

namespace tavrin {

namespace {
constexpr ModuleGroup kModuleGroups[] = {
    {"PIC12C5XXX", DeviceGroup::Generic},  {"PIC12F683", DeviceGroup::Pic12F683},
    {"PIC16F877", DeviceGroup::Pic16F87x}, {"PIC16F877A", DeviceGroup::Pic16F87x},
    {"QZWRT400", DeviceGroup::Pic16F87x},  {"QZWRT400A", DeviceGroup::Pic16F87x},
    {"PIC18F252", DeviceGroup::Pic18},     {"PIC18F452", DeviceGroup::Pic18},
    {"PIC18F8720", DeviceGroup::Pic18},
};

// In the order they are compared; the first match wins.
constexpr ModulePart kModuleParts[] = {
    {"PIC12C508", "PIC12C5XXX"},  {"PIC12C508A", "PIC12C5XXX"}, {"PIC12C509", "PIC12C5XXX"},
    {"PIC12C509A", "PIC12C5XXX"}, {"PIC12C518", "PIC12C5XXX"},  {"PIC12C519", "PIC12C5XXX"},
    {"PIC12F683", "PIC12F683"},   {"PIC16F877", "PIC16F877"},   {"PIC16F877A", "PIC16F877A"},
    {"QZ-WRT400", "QZWRT400"},    {"QZ-WRT400A", "QZWRT400A"},  {"PIC18F252", "PIC18F252"},
    {"PIC18F452", "PIC18F452"},   {"PIC18F8720", "PIC18F8720"},
};

constexpr const ModuleGroup* groupRowOf(std::string_view module) {
    for (const ModuleGroup& row : kModuleGroups)
        if (module == row.module) return &row;
    return nullptr;
}

// Every part's module has its group, and a module has one group.
constexpr bool everyModuleHasOneGroup() {
    for (const ModulePart& part : kModuleParts)
        if (!groupRowOf(part.module)) return false;
    for (const ModuleGroup& row : kModuleGroups)
        if (groupRowOf(row.module) != &row) return false;
    return true;
}
static_assert(everyModuleHasOneGroup(),
              "a module of kModuleParts lacks its one row in kModuleGroups");

const ModulePart* modulePartFor(const QString& deviceName) {
    for (const ModulePart& part : kModuleParts)
        if (deviceName == QLatin1String(part.device)) return &part;
    return nullptr;
}
} // namespace

const std::function<void()>& DeviceModule::procedureFor(OperationKind kind) const {
    switch (kind) {
    case OperationKind::Blank:
        return blankCheckDevice;
    case OperationKind::Program:
        return programDevice;
    case OperationKind::Verify:
        return verifyDevice;
    case OperationKind::Read:
        break;
    }
    return readDevice;
}

std::span<const ModuleGroup> moduleGroups() {
    return kModuleGroups;
}

std::span<const ModulePart> moduleParts() {
    return kModuleParts;
}

QString moduleNameFor(const QString& deviceName) {
    const ModulePart* part = modulePartFor(deviceName);
    return part ? QString::fromLatin1(part->module) : QString();
}

DeviceGroup deviceGroupFor(const QString& deviceName) {
    const ModulePart* part = modulePartFor(deviceName);
    return part ? groupRowOf(part->module)->group : DeviceGroup::Generic;
}

void DeviceModules::add(const QString& moduleName, DeviceModule module) {
    modules_.add(moduleName, std::move(module));
}

const std::function<void()>* DeviceModules::procedureFor(const QString& deviceName,
                                                         OperationKind kind) const {
    const DeviceModule* module = modules_.forDevice(deviceName);
    if (!module) return nullptr;
    const std::function<void()>& procedure = module->procedureFor(kind);
    return procedure ? &procedure : nullptr;
}

PartSelectionHook DeviceModules::partSelectionHookFor(const QString& deviceName) const {
    const DeviceModule* module = modules_.forDevice(deviceName);
    return module ? module->partSelected : PartSelectionHook{};
}

} // namespace tavrin
