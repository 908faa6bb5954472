// The Read operation for every part without a device module of its own: socket check, program
// memory, EEPROM and the ID and configuration words into the PC buffer, the configuration grids
// set from what was read, and a verdict on whether the part was erased.
#include "devices/common/calibration_entry.h"
#include "devices/common/program_run_line.h"
#include "devices/common/read_verdict.h"
#include "generic_operations.h"
#include "operation_environment.h"

#include "core/config_grids.h"
#include "core/id_word_bits.h"
#include "core/operator_ui.h"
#include "core/program_type.h"
#include "core/session.h"
#include "core/status.h"
#include "core/utilities.h"
#include "link/board_link.h"
#include "steps/pic18_protection.h"
#include "steps/read.h"
#include "steps/socket_check.h"

#include <algorithm>

namespace tavrin {

namespace {

bool readFine(const QString& r) {
    return r == result::OK || r == result::Skipped;
}

std::int32_t erasedProgramWord(const QString& type) {
    switch (coreGroupOf(type)) {
    case CoreGroup::Bit12:
        return 0x0FFF;
    case CoreGroup::Pic18:
        return 0xFFFF;
    case CoreGroup::Bit14:
    case CoreGroup::None:
        break;
    }
    return 0x3FFF;
}

// The eight PIC18 ID locations; the image holds one byte more.
constexpr std::ptrdiff_t kPic18IdBytes = 8;

// The ID words (the PIC18 ID bytes) the read put into the buffer all read erased.
bool readIdsErased(const Session& s) {
    const QString& type = s.device.ProgramType;
    if (isPic18Type(type))
        return std::all_of(s.buffer.Id18Image.begin(), s.buffer.Id18Image.begin() + kPic18IdBytes,
                           [&type](std::uint8_t b) { return idWordErased(type, b); });
    const auto& config = s.buffer.ConfigIdImage;
    for (std::size_t at = 0; at < 8; at += 2)
        if (!idWordErased(type, config[at] * 256 + config[at + 1])) return false;
    return true;
}

// Every word ANDed together reads erased, and so do the ID words; an absent EEPROM does not
// count, and configuration bits the part does not implement may read 0.
bool readPartIsErased(const Session& s, const QString& eeprom) {
    const RunState& run = s.run;
    const QString& type = s.device.ProgramType;
    if (run.ProgramAndHigh * 256 + run.ProgramAndLow != erasedProgramWord(type)) return false;
    if (eeprom == result::OK && run.EepromAndLow != 0xFF) return false;
    if (!readIdsErased(s)) return false;
    if (isPic18Type(type)) return true;
    const auto& config = s.buffer.ConfigIdImage;
    const std::int32_t word = config[14] * 256 + config[15];
    const std::int32_t implemented = s.device.ConfigMask[1];
    return (word & implemented) == implemented;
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
