// Every row table of the generic steps knows every programming type of the device file we ship:
// a table without the row of a type would send the power letter alone and keep the result it was
// given, so a part of that type would seem to pass a step nothing did; the generic program
// sequence, without its row, refuses the part. The types whose every part is served by a device
// module of its own, from the main window and from the extended window alike, never reach the
// generic steps and are left out, but for the extended window's rows, which every part's buttons
// and image clears use. A table that lacks a type fails naming the table, the type and the parts
// of that type.
#include "support/shipped_parts.h"

#include "core/calibration_types.h"
#include "core/program_type.h"
#include "devices/common/area_procedures.h"
#include "devices/common/device_modules.h"
#include "mainwindow/operations/extended_type_rows.h"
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
// module serves, and every button of the extended window where its group leaves the buttons to
// the generic sequences.
bool reachesTheGenericSteps(const QString& part) {
    return moduleNameFor(part).isEmpty() || deviceGroupFor(part) == DeviceGroup::Generic;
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
    // Every type needs a row, whichever sequences serve its parts.
    bool everyType = false;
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
    // The extended window's buttons and image clears serve every part; its chip erase runs the
    // generic follow-up erases on the parts its group leaves to the generic sequences.
    {"extended_type_rows.cpp (ExtendedTypeRow: chip erase follow-ups, program image clear, area "
     "buttons)",
     [](const QString& t) { return extendedTypeRowFor(t) != nullptr; }, false, true},
    // The main window's calibration fields and every run, verify and blank check of a part, by a
    // module or not, ask what its type keeps of the chip's factory calibration.
    {"calibration_types.cpp (CalibrationTypeRow: calibration cell, word read and write, band-gap "
     "bits)",
     [](const QString& t) { return calibrationTypeRowFor(t) != nullptr; }, false, true},
};

TEST(StepTypeTables, EveryTableKnowsEveryTypeOfTheDeviceFile) {
    const std::map<QString, TypeUse> types = typesOfTheDeviceFile();
    ASSERT_GT(types.size(), 10u) << "the shipped device file did not load";
    for (const auto& [type, use] : types) {
        for (const StepTable& table : kTables) {
            if (!use.generic && !table.everyType) continue;
            if (table.eepromOnly && !use.eeprom) continue;
            if (!table.knows(type))
                ADD_FAILURE() << table.name << " has no row for programming type "
                              << type.toStdString() << " (" << use.parts.join(u' ').toStdString()
                              << ")";
        }
    }
}

// The calibration rows against the parts themselves: a part's block names a calibration word
// exactly when its type's row says the last program word is one, and names it as the row's
// instruction (CALIB(movlw) or CALIB(retlw)), which is the MOVLW of the 12-bit core or the RETLW
// of the 14-bit core.
TEST(StepTypeTables, TheCalibrationRowsAgreeWithThePartsOfTheirType) {
    int calibrated = 0;
    for (const LoadedPart& part : shippedParts().parts) {
        if (!part.loaded) continue;
        const QString& type = part.device.ProgramType;
        SCOPED_TRACE(part.name.toStdString() + " (" + type.toStdString() + ")");
        const QString& instruction = part.device.CalibrationInstruction;
        EXPECT_EQ(isCalibratedType(type), !instruction.isEmpty());
        calibrated += !instruction.isEmpty();
        // The one question every place asks: the row's answer, the last program word.
        const std::optional<CalibrationWord> word = calibrationWordOf(part.device);
        EXPECT_EQ(word.has_value(), isCalibratedType(type));
        if (!isCalibratedType(type)) {
            EXPECT_EQ(calibrationInstructionHigh(type), 0);
            EXPECT_TRUE(calibrationKeyOf(type).isEmpty());
            continue;
        }
        const bool movlw = coreGroupOf(type) == CoreGroup::Bit12;
        EXPECT_EQ(calibrationInstructionHigh(type), movlw ? kMovlwHigh : kRetlwHigh);
        const QString keyword = movlw ? QStringLiteral("movlw") : QStringLiteral("retlw");
        EXPECT_EQ(calibrationKeyOf(type), QStringLiteral("CALIB(%1)").arg(keyword));
        EXPECT_TRUE(instruction.startsWith(keyword + QLatin1Char(' ')))
            << instruction.toStdString();
        ASSERT_TRUE(word);
        EXPECT_EQ(word->address, part.device.ProgramWordCount - 1);
        EXPECT_EQ(word->instructionHigh, calibrationInstructionHigh(type));
        EXPECT_EQ(calibrationInstructionText(word->opcode, 0x5A),
                  keyword + QStringLiteral(" 0x5A"));
    }
    EXPECT_GT(calibrated, 0) << "no part of the shipped device file has a calibration word";
}

} // namespace
} // namespace tavrin::test
