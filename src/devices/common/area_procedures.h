// The per-area procedures of a device module, called by the extended-programming window: one
// memory area erased, programmed or read instead of a whole operation. A module registers them
// once under its module name; a device name reaches them through the module serving it
// (moduleNameFor). A name with nothing registered has no such procedure, and the window says so
// instead of running anything.
#pragma once

#include "device_modules.h"

#include <QString>

#include <functional>

namespace tavrin {

struct ModuleContext;
class ProgramRunLine;

// Each procedure reports its own outcome (status, message boxes). The window holds the operation
// guard, disables the controls around the call and closes the port afterwards.
struct AreaProcedures {
    std::function<void()> eraseChip;
    std::function<void()> eraseProgramMemory;
    std::function<void()> eraseEepromMemory;
    std::function<void()> programEepromMemory;
    // Program memory with the ID and configuration words, the data EEPROM left alone: a program
    // run, whose record in the result log is the line it is given (a verdict worded its own way
    // goes in with logResult; without one the line keeps the last status, or the loss of the
    // board).
    std::function<void(ProgramRunLine&)> programProgramMemoryAndConfig;
    // Program memory, then the ID and configuration words.
    std::function<void()> readProgramMemoryAndConfig;
    std::function<void()> readEepromMemory;
};

enum class Area {
    ChipErase,
    ProgramErase,
    EepromErase,
    EepromProgram,
    ProgramProgram,
    ProgramRead,
    EepromRead,
};

class AreaProcedureTable {
  public:
    void add(const QString& moduleName, AreaProcedures procedures);
    // Whether something is registered for the name and area.
    bool has(const QString& deviceName, Area area) const;
    // Runs what is registered for the name and area, if anything. The program of program memory
    // runs within its program-run line, made here for every module: each write of it that reached
    // the board leaves exactly one record in the result log, whatever way it ends.
    void run(ModuleContext& ctx, const QString& deviceName, Area area) const;

  private:
    ByModule<AreaProcedures> byModule_;
};

} // namespace tavrin
