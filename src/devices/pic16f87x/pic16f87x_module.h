// One module of the PIC16F877 family, for the variant it was made with. The whole operations of
// the main window (BlankCheckDevice, ReadDevice, VerifyDevice, ProgramDevice) open and end the
// operation themselves; the steps below them talk to the board over a port the caller has
// opened and leave it open. The extended programming window calls the steps and the two
// single-area procedures directly. Results come back as the system's two-letter texts.
#pragma once

#include "variant.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tavrin {

struct ModuleContext;
struct Session;
class OperatorUi;
class BoardChannel;
class ProgramRunLine;

class Pic16F87xModule {
  public:
    Pic16F87xModule(ModuleContext& ctx, const Pic16F87xVariant& variant);

    const Pic16F87xVariant& variant() const { return v_; }

    // --- whole operations ------------------------------------------------------------------
    void BlankCheckDevice(QString& programResult, QString& eepromResult, QString& configResult,
                          QString& cpFlag);
    void ReadDevice();
    void VerifyDevice();
    void ProgramDevice();

    // --- steps -------------------------------------------------------------------------------
    // "OK" or "NG"; a chip of another kind may become "OK" when the person chooses to go on.
    void CheckDeviceId(QString& result);

    // "YB" blank, "NB" not blank, "ER" no proper answer; EEPROM "--" when the part has none.
    void BlankCheckProgramMemory(QString& result);
    void BlankCheckEepromMemory(QString& result);
    // cpFlag: "CP" when the configuration word shows code protection, else "--".
    void BlankCheckConfigWords(QString& result, QString& cpFlag);

    // "OK" or "NG"; EEPROM "--" when the part has none. cpFlag: "CP" or empty.
    void ReadProgramMemory(QString& result);
    void ReadEepromMemory(QString& result);
    void ReadConfigWords(QString& result, QString& cpFlag);

    // Single erases: "OK" or "ER". EraseChip: "OK" or "NG" (the step that failed says why).
    void EraseCodeProtect(QString& result);
    void EraseProgramMemory(QString& result);
    void EraseEepromMemory(QString& result);
    void EraseChip(QString& result);

    // "OK" or "NG"; EEPROM "--" when the part has none.
    void WriteProgramMemory(QString& result);
    void WriteEepromMemory(QString& result);
    void WriteConfigWords(QString& result);

    // "OK" or "NG"; EEPROM "--" when the part has none. cpState: "CP" or "--".
    void VerifyProgramMemory(QString& result);
    void VerifyEepromMemory(QString& result);
    void VerifyConfigWords(QString& result, QString& cpState);

    // For the extended programming window: one area without the whole sequence. Both close the
    // port when they end. True when the program memory's run got through its writes or a verify
    // judged them: its last status is then its verdict, not a stop.
    bool ProgramProgramMemoryAndConfig();
    void ProgramEepromMemory();

  private:
    Session& s();
    OperatorUi& ui();
    BoardChannel& channel();
    // The power letter with the input cleared after it, where every command of this family
    // starts.
    void startCommand();
    void singleErase(const QString& startText, std::uint8_t selector, QString& result);
    bool chipEraseStep(const QString& runningText, const QString& failedText, QString& stepResult,
                       void (Pic16F87xModule::*erase)(QString&));
    // What the Blank found, on the status line and, for a written chip, in a box; true when the
    // chip was found blank.
    bool tellBlankVerdict(const QString& p, const QString& e, const QString& c,
                          const QString& cpFlag);
    void readSummary();
    void reportVerify();
    // VerifyConfigWords; with judgeModule, the module in the socket is judged first by the
    // device-ID word the reply carries (the Verify runs no module check): false, told, when it
    // is another module or none, and nothing compared.
    bool verifyConfigWords(QString& result, QString& cpState, bool judgeModule);
    // The module check's verdict on the configuration area's device-ID word, for a module
    // variant: true when it is the chosen module; otherwise the empty socket or the other module
    // told, false.
    bool moduleInPlace(const std::vector<std::uint8_t>& area);
    // A module other than the variant's: named when it is the sibling module, else unknown.
    void tellOtherModule(int kind);
    bool isSiblingModule(int kind) const;
    // The steps of ProgramDevice, in their order; each false when the run ends there, having
    // told why (a failed write through the run's line, with its box).
    bool programSocketChecked();
    bool programBlankCheckAllowsWriting();
    bool programErase();
    bool programWriteMemories(ProgramRunLine& line);
    bool programVerifyMemories();
    bool programConfiguration(ProgramRunLine& line);
    void programVerdict(ProgramRunLine& line);

    ModuleContext& ctx_;
    const Pic16F87xVariant& v_;
};

} // namespace tavrin
