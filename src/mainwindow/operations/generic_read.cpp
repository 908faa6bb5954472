// The Read operation for every part without a device module of its own: socket check, program
// memory, EEPROM and the ID and configuration words into the PC buffer, the configuration grids
// set from what was read, and a verdict on whether the part was erased.
#include "devices/common/calibration_entry.h"
#include "devices/common/program_run_line.h"
#include "devices/common/read_verdict.h"
#include "generic_operations.h"
#include "operation_environment.h"

#include "core/config_grids.h"
#include "core/operator_ui.h"
#include "core/program_type.h"
#include "core/session.h"
#include "core/status.h"
#include "core/utilities.h"
#include "link/board_link.h"
#include "steps/blank_judgement.h"
#include "steps/pic18_protection.h"
#include "steps/read.h"
#include "steps/socket_check.h"

namespace tavrin {

namespace {

bool readFine(const QString& r) {
    return r == result::OK || r == result::Skipped;
}

// The chip reads erased as the blank check would find it: the AND of the program words read (the
// calibration word left out, as the blank scan leaves it out) is the erased summary of the type,
// the data EEPROM reads 0xFF where the part has one, and the ID and configuration words are erased
// by the blank check's own judgement.
bool readPartIsErased(const Session& s, const QString& eeprom) {
    const RunState& run = s.run;
    if (run.ProgramAndHigh * 256 + run.ProgramAndLow != erasedProgramSummary(s.device.ProgramType))
        return false;
    if (eeprom == result::OK && run.EepromAndLow != 0xFF) return false;
    return idConfigReadErased(s.device, s.buffer);
}

} // namespace

void runGenericRead(OperationEnvironment& env) {
    Session& s = env.s;
    RunState& run = s.run;
    OperatorUi& ui = env.ui;
    BoardChannel& ch = env.link.channel();
    ui.setControlText(Control::Lbl_ID_Rev, QString());
    ui.setControlText(Control::Lbl_ID_Dev, QString());

    QString socket;
    CheckDeviceId(ch, socket);
    if (socket == result::NG) return;

    QString program, eeprom, config;
    ShowStatusMessage(ui, QStringLiteral("プログラムメモリ読み出し中.........."));
    ReadProgramMemory(ch, program);
    // The calibration word comes with the program memory: from here on it is this chip's, whatever
    // the rest of the Read gives.
    showCalibrationOfProgramRead(ui, s, env.currentSettings().keepChipCalibration, program);
    if (readFine(program) && !boardLost(env)) {
        ShowStatusMessage(ui, QStringLiteral("ＥＥＰＲＯＭデータメモリ読み出し中.........."));
        ReadEepromMemory(ch, eeprom);
    }
    if (readFine(program) && readFine(eeprom) && !boardLost(env)) {
        ShowStatusMessage(ui, QStringLiteral("コンフィギュレーションワード読み出し中.........."));
        ReadConfigWords(ch, config);
    }
    run.ProgramStepResult = program;
    run.EepromStepResult = eeprom;
    run.ConfigStepResult = config;
    if (program != result::OK || !readFine(eeprom) || config != result::OK || boardLost(env)) {
        // The failing step has said what went wrong (after a told loss of the board the operator
        // seam lets nothing more through); the buffer holds what arrived before it.
        s.device.ConfigFromDevice = false;
        return;
    }

    // The grids take the words just read from the buffer; CodeProtectOn follows them.
    RefreshConfigGrids(s);
    ui.refreshViews(ViewConfigGrids | ViewIdConfig);
    // A PIC18 part names its protection in words of its own (CP0, CP1, ...): the configuration
    // read back tells it, by the rule the Verify judges by.
    const bool protectedChip = isPic18Type(s.device.ProgramType)
                                   ? pic18ProgramProtected(s.device, s.buffer)
                                   : s.device.CodeProtectOn;
    tellReadVerdict(
        env, readFinding(readPartIsErased(s, eeprom), protectedChip, eepromProtectedAsRead(s)));
    s.device.ConfigFromDevice = false;
}

} // namespace tavrin
