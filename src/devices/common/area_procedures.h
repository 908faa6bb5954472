// The per-area procedures the extended-programming window calls: one memory area erased,
// programmed or read instead of a whole operation. Every part has them: a module registers its
// own once under its module name, and every part whose extended-window group is the generic one
// gets the generic procedures. A device name reaches them through its group (deviceGroupFor) and
// the module serving it (moduleNameFor). A module part with nothing registered for an area has no
// such procedure, and the window says so instead of running anything.
#pragma once

#include "device_modules.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavrin {

struct ModuleContext;

enum class Area {
    ChipErase,
    ProgramErase,
    EepromErase,
    EepromProgram,
    ProgramProgram,
    ProgramRead,
    EepromRead,
};

// Each procedure reports its own outcome (status, message boxes), apart from the reads, whose end
// the window tells the same way for every part. The window holds the operation guard, checks the
// selection and the board, disables the controls around the call and closes the port afterwards.
struct AreaProcedures {
    // Asked at the click, before the board is: whether the area may start. A refusal has told
    // why, and nothing reaches the board. Unset: every area may start.
    std::function<bool(Area)> mayStart;

    std::function<void()> eraseChip;
    std::function<void()> eraseProgramMemory;
    std::function<void()> eraseEepromMemory;
    std::function<void()> programEepromMemory;
    // Program memory with the ID and configuration words, the data EEPROM left alone (the window
    // sets ProgramMemoryOnlyMode and IncludeConfigInPartial around it): a program run, which
    // leaves its one record in the result log however it ends.
    std::function<void()> programProgramMemoryAndConfig;
    // The reads put what they get into the buffer and leave their result in ProgramStepResult,
    // ConfigStepResult and EepromStepResult. The configuration read also leaves in
    // CodeProtectState whether the chip is code protected (codeProtectStateProtects).
    std::function<void()> readProgramMemory;
    std::function<void()> readConfigWords;
    std::function<void()> readEepromMemory;
    // What the status says when the program-memory read is done; empty: the module's own last
    // word stays.
    QString programReadDone = QStringLiteral("プログラムメモリ読み出し成功。");
};

// Whether a CodeProtectState left by a configuration read says the chip is code protected: "CP",
// or a PIC18 module's "P-", "-D" or "PD".
bool codeProtectStateProtects(const QString& state);

class AreaProcedureTable {
  public:
    void add(const QString& moduleName, AreaProcedures procedures);
    // The procedures of every part no module serves in the extended window.
    void addGeneric(AreaProcedures procedures);
    // The procedures serving the device name; nullptr for a module part whose module registered
    // none.
    const AreaProcedures* forDevice(const QString& deviceName) const;
    // Whether the procedure of the area exists for the name (a read: each of its steps).
    bool has(const QString& deviceName, Area area) const;

  private:
    ByModule<AreaProcedures> byModule_;
    std::optional<AreaProcedures> generic_;
};

} // namespace tavrin
