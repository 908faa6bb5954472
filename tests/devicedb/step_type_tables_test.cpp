// Every row table of the generic steps knows every programming type of the device file we ship:
// a table without the row of a type would send the power letter alone and keep the result it was
// given, so a part of that type would seem to pass a step nothing did; the generic program
// sequence, without its row, refuses the part. The types whose every part is served by a device
// module of its own, from the main window and from the extended window alike, never reach the
// generic steps and are left out. A table that lacks a type fails naming the table, the type and
// the parts of that type.
#include "support/shipped_parts.h"

#include "devices/common/area_procedures.h"
#include "devices/common/device_modules.h"
#include "mainwindow/operations/extended_operations.h"
#include "mainwindow/operations/program_type_steps.h"
#include "steps/blank_check.h"
#include "steps/config_area_read.h"
#include "steps/config_write.h"
#include "steps/eeprom_write.h"
#include "steps/program_write.h"
#include "steps/read_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace tavrin::test {
namespace {

// Whether some button runs a generic sequence for the part: the main window's four for a part no
// module serves, and every button of the extended window that its group leaves to the generic
// sequences. The extended window's program of program memory is the main window's program run,
// which goes to the part's module when it has one.
bool reachesTheGenericSteps(const QString& part) {
    if (moduleNameFor(part).isEmpty()) return true;
    for (const Area area : {Area::ChipErase, Area::ProgramErase, Area::EepromErase,
                            Area::EepromProgram, Area::ProgramRead, Area::EepromRead})
        if (dispatchGroupFor(part, area) == DeviceGroup::Generic) return true;
    return false;
}

struct TypeUse {
    QStringList parts;
    bool eeprom = false;  // some part of the type has data EEPROM
    bool generic = false; // some part of the type runs a generic sequence
};

// The programming types of the shipped device file, with the parts that use each.
std::map<QString, TypeUse> typesOfTheDeviceFile() {
    std::map<QString, TypeUse> types;
    for (const LoadedPart& part : shippedParts().parts) {
        if (!part.loaded) continue;
        TypeUse& use = types[part.device.ProgramType];
        use.parts << part.name;
        use.eeprom = use.eeprom || part.device.EepromByteCount > 0;
        use.generic = use.generic || reachesTheGenericSteps(part.name);
    }
    return types;
}

struct StepTable {
    const char* name;
    std::function<bool(const QString& type)> knows;
    // Only a type with data EEPROM needs a row.
    bool eepromOnly = false;
};

const StepTable kTables[] = {
    {"read_commands.cpp (ReadCommands)",
     [](const QString& t) { return readCommandsFor(t) != nullptr; }},
    {"read_commands.cpp (ReadCommands, EEPROM letters)",
     [](const QString& t) {
         const ReadCommands* row = readCommandsFor(t);
         return row && row->eeprom;
     },
     true},
    {"config_area_read.cpp (ConfigAreaCommand)",
     [](const QString& t) { return configAreaCommandOf(t) != nullptr; }},
    // "12C5" is checked by summaries of its own, outside the table.
    {"blank_check_program.cpp (ProgramBlankRow)",
     [](const QString& t) {
         return programBlankRowFor(t) != nullptr || t == QLatin1String("12C5");
     }},
    {"program_write.cpp (ProgramWriteRow)",
     [](const QString& t) { return programWriteRowFor(t) != nullptr; }},
    {"eeprom_write.cpp (EepromWriteRow)",
     [](const QString& t) { return eepromWriteRowFor(t) != nullptr; }, true},
    {"config_write.cpp (ConfigWriteRow)",
     [](const QString& t) { return configWriteRowFor(t) != nullptr; }},
    {"program_type_steps.cpp (ProgramTypeSteps: erase before writing, configuration merge)",
     [](const QString& t) { return programTypeStepsFor(t) != nullptr; }},
};

TEST(StepTypeTables, EveryTableKnowsEveryTypeOfTheDeviceFile) {
    const std::map<QString, TypeUse> types = typesOfTheDeviceFile();
    ASSERT_GT(types.size(), 10u) << "the shipped device file did not load";
    for (const auto& [type, use] : types) {
        if (!use.generic) continue;
        for (const StepTable& table : kTables) {
            if (table.eepromOnly && !use.eeprom) continue;
            if (!table.knows(type))
                ADD_FAILURE() << table.name << " has no row for programming type "
                              << type.toStdString() << " (" << use.parts.join(u' ').toStdString()
                              << ")";
        }
    }
}

} // namespace
} // namespace tavrin::test
