#include "extended_operations.h"

#include "extended_type_rows.h"
#include "operation_frame.h"

#include "core/buffer_fills.h"
#include "core/buffer_origin.h"
#include "core/buffer_views.h"
#include "core/config_grids.h"
#include "core/eeprom_layout.h"
#include "core/operation_controls.h"
#include "core/operation_guard.h"
#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "core/utilities.h"
#include "devices/common/declined_operation_record.h"
#include "devices/common/program_run_line.h"
#include "devices/common/read_verdict.h"
#include "link/board_link.h"

#include <array>
#include <optional>

namespace tavrin {

namespace {

// Every button of the window but its close button.
constexpr std::array kWindowButtons{
    Control::frmExtend_Program_Cmd_PGM_Program,   Control::frmExtend_Program_Cmd_PGM_Erase,
    Control::frmExtend_Program_Cmd_PGM_Read,      Control::frmExtend_Program_Cmd_PGM_PcbufferClear,
    Control::frmExtend_Program_Cmd_DATA_Program,  Control::frmExtend_Program_Cmd_DATA_Erase,
    Control::frmExtend_Program_Cmd_DATA_Read,     Control::frmExtend_Program_Cmd_DATA_PcbufferClear,
    Control::frmExtend_Program_Cmd_EEDATA_modify, Control::frmExtend_Program_Cmd_Chip_Erace,
};

// What the window does around the procedure of each area, the same for every part.
struct AreaFrame {
    Area area;
    bool hidesGridEditors; // the main window's in-place editors over the grids
    bool detectsProgrammer;
    bool busy; // the hourglass while the procedure runs
    // The status before the procedure; the procedures that need one more show their own.
    const char* opening;
};

constexpr AreaFrame kFrames[] = {
    {Area::ChipErase, true, true, false, nullptr},
    {Area::ProgramErase, true, false, false, nullptr},
    {Area::EepromErase, true, false, false, nullptr},
    {Area::EepromProgram, true, false, true, "ＥＥＰＲＯＭデータメモリのプログラミング.........."},
    {Area::ProgramProgram, false, false, true, nullptr},
    {Area::ProgramRead, true, false, true, nullptr},
    {Area::EepromRead, true, false, true, nullptr},
};

const AreaFrame& frameOf(Area area) {
    for (const AreaFrame& f : kFrames)
        if (f.area == area) return f;
    return kFrames[0];
}

bool failed(const QString& r) {
    return r == result::NG || r == result::ER;
}

// The configuration read of an EEPROM read tells whether the chip is protected; the buffer keeps
// its own ID and configuration words, and the grids and fields show them again. What the read
// made of the buffer's areas is buffer_origin's to say (ChipReadIntoBuffer): only the images of
// those two areas go back here.
class IdAndConfigurationKept {
  public:
    IdAndConfigurationKept(Session& s, OperatorUi& ui)
        : s_(s), ui_(ui), configId_(s.buffer.ConfigIdImage),
          mergedConfigId_(s.buffer.MergedConfigIdImage), idText_(s.buffer.IdText),
          id18_(s.buffer.Id18Image), config18_(s.buffer.Config18Bytes),
          deviceId18_(s.buffer.Pic18DeviceIdBytes), configValue_(s.device.ConfigValue),
          configFromDevice_(s.device.ConfigFromDevice), codeProtectOn_(s.device.CodeProtectOn) {}
    ~IdAndConfigurationKept() {
        PcBuffer& b = s_.buffer;
        b.ConfigIdImage = std::move(configId_);
        b.MergedConfigIdImage = mergedConfigId_;
        b.IdText = idText_;
        b.Id18Image = id18_;
        b.Config18Bytes = config18_;
        b.Pic18DeviceIdBytes = std::move(deviceId18_);
        s_.device.ConfigValue = configValue_;
        s_.device.ConfigFromDevice = configFromDevice_;
        s_.device.CodeProtectOn = codeProtectOn_;
        ShowIdAndConfigTexts(s_, ui_);
    }
    IdAndConfigurationKept(const IdAndConfigurationKept&) = delete;
    IdAndConfigurationKept& operator=(const IdAndConfigurationKept&) = delete;

  private:
    Session& s_;
    OperatorUi& ui_;
    std::vector<std::uint8_t> configId_;
    decltype(PcBuffer::MergedConfigIdImage) mergedConfigId_;
    QString idText_;
    decltype(PcBuffer::Id18Image) id18_;
    decltype(PcBuffer::Config18Bytes) config18_;
    std::vector<std::int32_t> deviceId18_;
    decltype(DeviceRecord::ConfigValue) configValue_;
    bool configFromDevice_;
    bool codeProtectOn_;
};

// The program of program memory leaves the data EEPROM alone, for as long as it runs.
struct ProgramMemoryOnly {
    explicit ProgramMemoryOnly(RunState& run) : run_(run) {
        run_.ProgramMemoryOnlyMode = true;
        run_.IncludeConfigInPartial = true;
    }
    ~ProgramMemoryOnly() {
        run_.ProgramMemoryOnlyMode = false;
        run_.IncludeConfigInPartial = false;
    }
    ProgramMemoryOnly(const ProgramMemoryOnly&) = delete;
    ProgramMemoryOnly& operator=(const ProgramMemoryOnly&) = delete;
    RunState& run_;
};

// The areas whose images the program memory read replaces: its words come with the ID and
// configuration words.
constexpr unsigned kProgramReadAreas = ProgramArea | IdArea | ConfigArea;

} // namespace

bool ExtendedOperations::mayReplace(BufferReplacement replacement, unsigned images) const {
    return main_.environment().mayReplaceImages(replacement, images);
}

bool ExtendedOperations::available(Area area) const {
    const OperationEnvironment& env = main_.environment();
    return env.areas.has(env.s.device.SelectedDevice, area);
}

void ExtendedOperations::Cmd_Chip_Erace_Click() {
    run(Area::ChipErase);
}
void ExtendedOperations::Cmd_PGM_Erase_Click() {
    run(Area::ProgramErase);
}
void ExtendedOperations::Cmd_DATA_Erase_Click() {
    run(Area::EepromErase);
}
void ExtendedOperations::Cmd_DATA_Program_Click() {
    run(Area::EepromProgram);
}
void ExtendedOperations::Cmd_PGM_Program_Click() {
    run(Area::ProgramProgram);
}
void ExtendedOperations::Cmd_PGM_Read_Click() {
    run(Area::ProgramRead);
}
void ExtendedOperations::Cmd_DATA_Read_Click() {
    run(Area::EepromRead);
}

void ExtendedOperations::Cmd_DATA_PcbufferClear_Click() {
    OperationEnvironment& env = main_.environment();
    if (refuseDuringOperation(env.s, env.ui) || env.s.device.EepromByteCount == 0) return;
    if (!mayReplace(BufferReplacement::EepromClear, EepromArea)) return;
    FillEepromErased(env.s);
    env.ui.refreshViews(ViewEeprom);
    // The status line tells this click, not what an earlier one said.
    ShowStatusMessage(env.ui,
                      QStringLiteral("ＰＣバッファのＥＥＰＲＯＭデータメモリをクリアしました。"));
}

void ExtendedOperations::Cmd_PGM_PcbufferClear_Click() {
    OperationEnvironment& env = main_.environment();
    Session& s = env.s;
    if (refuseDuringOperation(s, env.ui)) return;
    const ProgramImageClear clear =
        programImageClearFor(s.device.SelectedDevice, s.device.ProgramType);
    const bool idConfig = clear == ProgramImageClear::WithIdAndConfiguration;
    if (!mayReplace(BufferReplacement::ProgramClear,
                    ProgramArea | (idConfig ? (IdArea | ConfigArea) : 0u)))
        return;
    FillProgramErased(s);
    // The status line tells this click, not what an earlier one said.
    ShowStatusMessage(env.ui, QStringLiteral("ＰＣバッファのプログラムメモリをクリアしました。"));
    if (!idConfig) {
        env.ui.refreshViews(ViewProgram);
        // The checksum sums program memory; it is otherwise shown with the ID and configuration.
        env.ui.setControlText(Control::LblCheckSUM, CalcProgramChecksum(s));
        return;
    }
    // The fill gives every configuration word the part defines its erased state on the bits the
    // part holds; the grids take them from there.
    FillIdConfigErased(s);
    RefreshConfigGrids(s);
    env.ui.refreshViews(ViewProgram | ViewIdConfig | ViewConfigGrids);
    ShowIdAndConfig(s, env.ui);
}

void ExtendedOperations::run(Area area) {
    OperationEnvironment& env = main_.environment();
    Session& s = env.s;
    OperatorUi& ui = env.ui;
    const OperationScope scope(s, ui);
    if (!scope.held()) return;
    // A read replaces images of the buffer: what they hold nowhere else is let go only when the
    // person says so, and a kept buffer ends the button before anything reaches the board.
    if (area == Area::ProgramRead && !mayReplace(BufferReplacement::ProgramRead, kProgramReadAreas))
        return;
    if (area == Area::EepromRead && !mayReplace(BufferReplacement::EepromRead, EepromArea)) return;
    const QString name = s.device.SelectedDevice;
    const AreaProcedures* procedures = env.areas.forDevice(name);
    if (!procedures || !env.areas.has(name, area)) {
        ShowStatusMessage(ui, QStringLiteral("この操作は %1 では使えません。").arg(name));
        return;
    }
    for (Control c : kWindowButtons)
        ui.setControlEnabled(c, false);
    DisableOperationControls(ui);
    // Whatever way the button ends, the port is closed and both windows' controls come back.
    struct End {
        ExtendedOperations& ops;
        OperationEnvironment& env;
        bool busy = false;
        ~End() {
            env.link.ClosePort();
            EnableOperationControls(env.s, env.ui);
            ops.restoreButtons();
            if (busy) env.ui.setBusy(false);
        }
    } end{*this, env};

    const AreaFrame& frame = frameOf(area);
    if (frame.hidesGridEditors) {
        ui.setControlVisible(Control::CmbInit, false);
        ui.setControlVisible(Control::TxtInit, false);
    }
    QString& result = s.run.OperationResult;
    if (!CheckDeviceSelected(s, ui, result)) return;
    if (procedures->mayStart && !procedures->mayStart(area)) return;
    if (area == Area::ProgramProgram) {
        ShowStatusMessage(ui, QStringLiteral("ライターチェック中.........."));
        ui.pumpEvents();
    }
    env.link.CheckProgrammer(result);
    if (result == result::NG) {
        // The writes leave their record however they end, also when nothing was sent.
        if (area == Area::EepromProgram || area == Area::ProgramProgram)
            recordDeclinedForOwedAnswer(env, OperationKind::Program);
        return;
    }
    if (frame.detectsProgrammer) {
        env.link.DetectProgrammer();
        if (!s.link.ProgrammerDetected) return;
    }
    end.busy = frame.busy;
    if (end.busy) ui.setBusy(true);
    if (frame.opening) {
        ShowStatusMessage(ui, QString::fromUtf8(frame.opening));
        ui.pumpEvents();
    }
    runProcedure(*procedures, area);
}

void ExtendedOperations::runProcedure(const AreaProcedures& p, Area area) {
    OperationEnvironment& env = main_.environment();
    switch (area) {
    case Area::ChipErase:
        p.eraseChip();
        break;
    case Area::ProgramErase:
        p.eraseProgramMemory();
        break;
    case Area::EepromErase:
        p.eraseEepromMemory();
        break;
    case Area::EepromProgram: {
        // A write of the data EEPROM that reached the board leaves its record, as a program run
        // does: the last status it told, or the loss of the board.
        ProgramRunLine record(env, env.currentSettings());
        env.s.run.EepromVerifyResult.clear();
        p.programEepromMemory();
        // Every part verifies only what it wrote whole: a verify that ran tells a verdict, and
        // anything else that ended the run after its erase began stopped it short.
        if (!env.s.run.EepromVerifyResult.isEmpty()) record.reachedVerdict();
        break;
    }
    case Area::ProgramProgram: {
        const ProgramMemoryOnly only(env.s.run);
        p.programProgramMemoryAndConfig();
        break;
    }
    case Area::ProgramRead:
    case Area::EepromRead:
        return read(p, area);
    }
    env.ui.refreshViews(ViewAll);
}

// Either read ends the same way on every part: a lost board's notice stays the last word, a
// failed step is told, a code-protected chip is told as the Read tells it and marks the buffer,
// and only a chip that showed its words ends on the read done.
void ExtendedOperations::read(const AreaProcedures& p, Area area) {
    OperationEnvironment& env = main_.environment();
    Session& s = env.s;
    RunState& run = s.run;
    const bool program = area == Area::ProgramRead;
    run.ProgramStepResult.clear();
    run.EepromStepResult.clear();
    run.ConfigStepResult.clear();
    run.CodeProtectState.clear();
    {
        const ChipReadIntoBuffer into(s);
        if (program) {
            p.readProgramMemory();
            if (!boardLost(env)) p.readConfigWords();
        } else {
            p.readEepromMemory();
            if (!boardLost(env) && !failed(run.EepromStepResult)) {
                const IdAndConfigurationKept kept(s, env.ui);
                p.readConfigWords();
                // The words read go when the buffer's own come back: judged now.
                run.EepromProtected = eepromProtectedAsRead(s);
            }
        }
    }
    tellReadEnd(p, area);
    // The views, and the title with them, show what the read left and what it found.
    env.ui.refreshViews(ViewAll);
}

void ExtendedOperations::tellReadEnd(const AreaProcedures& p, Area area) {
    OperationEnvironment& env = main_.environment();
    const RunState& run = env.s.run;
    const bool program = area == Area::ProgramRead;
    // A board gone after its last reply is found here, before anything is said of the chip.
    if (boardLostBeforeVerdict(env)) return;
    const QString& areaResult = program ? run.ProgramStepResult : run.EepromStepResult;
    if (failed(areaResult) || failed(run.ConfigStepResult)) {
        ShowStatusMessage(env.ui, program
                                      ? QStringLiteral("プログラムメモリの読み出し失敗。")
                                      : QStringLiteral("ＥＥＰＲＯＭデータメモリの読み出し失敗。"));
        return;
    }
    tellAreaReadVerdict(env, program ? kProgramReadAreas : unsigned(EepromArea),
                        readFinding(false, codeProtectStateProtects(run.CodeProtectState),
                                    !program && run.EepromProtected),
                        program ? p.programReadDone
                                : QStringLiteral("ＥＥＰＲＯＭデータメモリ読み出し成功。"));
}

bool ExtendedOperations::buttonEnabled(Control button) const {
    const Session& s = main_.environment().s;
    if (button == Control::frmExtend_Program_Cmd_Chip_Erace) return available(Area::ChipErase);
    const ExtendedTypeRow* row = extendedTypeRowFor(s.device.ProgramType);
    if (!row || !row->areaButtons) return false;
    switch (button) {
    case Control::frmExtend_Program_Cmd_PGM_Program:
        return available(Area::ProgramProgram);
    case Control::frmExtend_Program_Cmd_PGM_Erase:
        return available(Area::ProgramErase);
    case Control::frmExtend_Program_Cmd_PGM_Read:
        return available(Area::ProgramRead);
    case Control::frmExtend_Program_Cmd_DATA_Program:
        return available(Area::EepromProgram);
    case Control::frmExtend_Program_Cmd_DATA_Erase:
        return available(Area::EepromErase);
    case Control::frmExtend_Program_Cmd_DATA_Read:
        return available(Area::EepromRead);
    // Clearing an image the part does not have would do nothing.
    case Control::frmExtend_Program_Cmd_DATA_PcbufferClear:
        return s.device.EepromByteCount > 0;
    case Control::frmExtend_Program_Cmd_EEDATA_modify:
        return hasEditableEeprom(s);
    default:
        return true;
    }
}

void ExtendedOperations::restoreButtons() {
    OperatorUi& ui = main_.environment().ui;
    for (Control c : kWindowButtons)
        ui.setControlEnabled(c, buttonEnabled(c));
}

} // namespace tavrin
