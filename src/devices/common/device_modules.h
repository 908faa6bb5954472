// The parts served by device modules of their own. The main window hands the whole of an
// operation to the module for these names, compared exactly, case and every character; every
// other name runs the generic sequences. A module that is not built yet leaves its names to the
// generic sequences too.
#pragma once

#include "core/part_selection_hook.h"

#include <QString>

#include <functional>
#include <map>
#include <span>
#include <utility>

namespace tavrin {

enum class OperationKind { Blank, Program, Verify, Read };

// The four procedures of one module. Each owns its operation to the end: status, message boxes,
// log line, closing the port and giving the controls back. Beside them, what the main window
// shows of the module's parts when one is chosen.
struct DeviceModule {
    std::function<void()> blankCheckDevice;
    std::function<void()> programDevice;
    std::function<void()> verifyDevice;
    std::function<void()> readDevice;
    PartSelectionHook partSelected;

    const std::function<void()>& procedureFor(OperationKind kind) const;
};

// The group whose procedures the extended-programming window's buttons run for a part. The
// 12-bit one-time-programmable parts have a module for the four buttons of the main window only:
// their areas go to the generic sequences.
enum class DeviceGroup { Pic12F683, Pic16F87x, Pic18, Generic };

// One module: its name (under which it registers its procedures, DeviceModules::add and
// AreaProcedureTable::add) and the group of its parts' extended-window buttons, the same for
// every part it serves.
struct ModuleGroup {
    const char* module;
    DeviceGroup group;
};

// One part served by a module of its own: the device list's name and its module's name. With the
// modules above, the one list on the host of which module serves which part; a new part of a
// module is one row of it, a new module one row more there.
struct ModulePart {
    const char* device;
    const char* module;
};

std::span<const ModuleGroup> moduleGroups();
std::span<const ModulePart> moduleParts();

// The module name serving a device name ("PIC12C5XXX", "PIC16F877A", ...); empty for the generic
// sequences.
QString moduleNameFor(const QString& deviceName);

// The extended window's group of a device name; Generic for a name no module serves.
DeviceGroup deviceGroupFor(const QString& deviceName);

// What each module registers under its module name, found by a device name the module serves.
template <class T> class ByModule {
  public:
    void add(const QString& moduleName, T value) { byModule_[moduleName] = std::move(value); }
    // nullptr for a name no module serves, or whose module registered nothing.
    const T* forDevice(const QString& deviceName) const {
        const QString module = moduleNameFor(deviceName);
        const auto it = module.isEmpty() ? byModule_.end() : byModule_.find(module);
        return it == byModule_.end() ? nullptr : &it->second;
    }

  private:
    std::map<QString, T> byModule_;
};

// The modules that exist, by module name.
class DeviceModules {
  public:
    void add(const QString& moduleName, DeviceModule module);
    // The procedure that owns the operation for the device name; nullptr for the generic
    // sequences.
    const std::function<void()>* procedureFor(const QString& deviceName, OperationKind kind) const;
    // What the module serving the device name adds when the part is chosen; nothing for the
    // generic sequences.
    PartSelectionHook partSelectionHookFor(const QString& deviceName) const;

  private:
    ByModule<DeviceModule> modules_;
};

} // namespace tavrin
