// The Program button's whole run: the chip checked, blank checked (with the question before a
// written chip is overwritten), erased, written and verified area by area, then judged, counted
// and logged. Every way out that reached the board leaves the run's line (program_run_line.h).
#include "pic16f87x_module.h"

#include "devices/common/module_context.h"
#include "devices/common/operation_epilogue.h"
#include "devices/common/overwrite_question.h"
#include "devices/common/program_result.h"
#include "devices/common/program_run_line.h"

#include "core/clock.h"
#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "link/board_channel.h"
#include "link/board_link.h"

namespace tavrin {

namespace {
constexpr int StepPauseMs = 200;
const QString kProgramming =
    QStringLiteral("Ｆｌａｓｈプログラムメモリ プログラミング中..........");
} // namespace

void Pic16F87xModule::ProgramDevice() {
    RunState& run = s().run;
    const OperationSettings settings = ctx_.currentSettings();
    run.OperationStartTimeUs = ctx_.clock.nowUs();
    beginOperation(ctx_);
    OperationEpilogue epilogue(ctx_, OperationKind::Program);
    ProgramRunLine line(ctx_, settings);
    ui().setControlText(Control::Lbl_Calib_ReadWrite_Data, QString());
    ui().refreshViews(ViewProgram | ViewEeprom);
    run.ProgramVerifyResult = run.EepromVerifyResult = run.ConfigVerifyResult = result::OK;

    channel().pumpEvents();
    if (!programSocketChecked()) return;
    if (!settings.skipBlankCheck && !programBlankCheckAllowsWriting()) return;
    if (!programErase()) return;
    ++run.AttemptCount;
    // From here the chip is being written: a write that fails ends the run with its box and the
    // run's line.
    if (!programWriteMemories(line)) return;
    if (!programVerifyMemories()) return;
    if (!programConfiguration(line)) return;
    programVerdict(line);
}

// False when the run ends here: another part or module in the socket, or the board gone.
bool Pic16F87xModule::programSocketChecked() {
    BoardChannel& ch = channel();
    QString check;
    if (v_.check == SocketCheck::Module) {
        // The module is checked with the programming status already showing, and anything but a
        // plain match stops the run.
        ShowStatusMessage(ui(), kProgramming);
        ch.pumpEvents();
        CheckDeviceId(check);
        return !boardLost(ctx_) && check == result::OK;
    }
    CheckDeviceId(check);
    if (boardLost(ctx_) || check == result::NG) return false;
    ShowStatusMessage(ui(), kProgramming);
    ch.pumpEvents();
    return true;
}

// A blank chip goes on; a written one only when the person agrees to overwrite it.
bool Pic16F87xModule::programBlankCheckAllowsWriting() {
    QString p = result::Skipped, e = result::Skipped, c = result::Skipped;
    ShowStatusMessage(ui(), QStringLiteral("ブランクチェック中.........."));
    BlankCheckProgramMemory(p);
    if (boardLost(ctx_) || p == result::ER) return false;
    BlankCheckEepromMemory(e);
    if (boardLost(ctx_) || e == result::ER) return false;
    RunState& run = s().run;
    BlankCheckConfigWords(c, run.CodeProtectState);
    if (boardLost(ctx_) || c == result::ER) return false;
    const QString joined = p + e + c;
    if (joined == QLatin1String("YB--YB") || joined == QLatin1String("YBYBYB")) {
        ShowStatusMessage(ui(),
                          QStringLiteral("ブランクチェック終了。　デバイスは消去されています。"));
        return true;
    }
    ShowStatusMessage(ui(), QStringLiteral("デバイスにコードが書き込まれています。"));
    return overwriteAgreed(ctx_, writtenLineFor(run.CodeProtectState));
}

// The chip is erased on every run, blank or not.
bool Pic16F87xModule::programErase() {
    BoardChannel& ch = channel();
    ch.pauseMs(StepPauseMs);
    ShowStatusMessage(ui(), QStringLiteral("チップイレース中.........."));
    ch.pumpEvents();
    QString erase;
    EraseChip(erase);
    if (boardLost(ctx_)) return false;
    if (erase == result::OK) return true;
    ShowStatusMessage(ui(), QStringLiteral("チップイレース失敗。"));
    return false;
}

// Program memory, then the data EEPROM unless only program memory is programmed.
bool Pic16F87xModule::programWriteMemories(ProgramRunLine& line) {
    BoardChannel& ch = channel();
    ShowStatusMessage(ui(),
                      QStringLiteral("Ｆｌａｓｈプログラムメモリのプログラミング中.........."));
    ch.pumpEvents();
    ch.pauseMs(StepPauseMs);
    QString written;
    WriteProgramMemory(written);
    if (written != result::OK) {
        ctx_.link.ClosePort();
        line.writeFailed(QStringLiteral("プログラムメモリプログラミング"),
                         QStringLiteral("プログラムメモリのプログラミングに失敗しました。"));
        return false;
    }
    if (s().run.ProgramMemoryOnlyMode) return true;
    ShowStatusMessage(ui(), QStringLiteral("ＥＥＰＲＯＭデータメモリのプログラミング.........."));
    ch.pumpEvents();
    WriteEepromMemory(written);
    if (written != result::ER && written != result::NG) return true;
    line.writeFailed(QStringLiteral("ＥＥＰＲＯＭデータメモリプログラミング"),
                     QStringLiteral("ＥＥＰＲＯＭデータメモリのプログラミングに失敗しました。"));
    return false;
}

// A verify that finds a difference goes on: the verdict tells it. False when the board went away.
bool Pic16F87xModule::programVerifyMemories() {
    BoardChannel& ch = channel();
    RunState& run = s().run;
    ShowStatusMessage(ui(), QStringLiteral("プログラムメモリのベリファイ中.........."));
    ch.pumpEvents();
    ch.pauseMs(StepPauseMs);
    VerifyProgramMemory(run.ProgramVerifyResult);
    if (boardLost(ctx_)) return false;
    if (run.ProgramMemoryOnlyMode) return true;
    ShowStatusMessage(ui(), QStringLiteral("ＥＥＰＲＯＭデータメモリのベリファイ中.........."));
    ch.pumpEvents();
    VerifyEepromMemory(run.EepromVerifyResult);
    return !boardLost(ctx_);
}

// The ID and configuration words written and verified, unless a run of program memory alone
// leaves them out.
bool Pic16F87xModule::programConfiguration(ProgramRunLine& line) {
    BoardChannel& ch = channel();
    RunState& run = s().run;
    if (run.ProgramMemoryOnlyMode && !run.IncludeConfigInPartial) return true;
    ShowStatusMessage(ui(),
                      QStringLiteral("コンフィギュレーションワード プログラミング中.........."));
    ch.pumpEvents();
    ch.pauseMs(StepPauseMs);
    QString written;
    WriteConfigWords(written);
    if (written != result::OK) {
        line.writeFailed(QString(),
                         QStringLiteral("コンフィグレーションのプログラミングに失敗しました。"));
        return false;
    }
    ShowStatusMessage(ui(), QStringLiteral("コンフィギュレーションワードのベリファイ中.........."));
    VerifyConfigWords(run.ConfigVerifyResult, run.CodeProtectState);
    return !boardLost(ctx_);
}

void Pic16F87xModule::programVerdict(ProgramRunLine& line) {
    RunState& run = s().run;
    if (run.ProgramMemoryOnlyMode) {
        run.EepromVerifyResult = result::Skipped;
        if (!run.IncludeConfigInPartial) run.ConfigVerifyResult = result::Skipped;
    }
    line.judge(
        programRunPassed(run.ProgramVerifyResult, run.EepromVerifyResult, run.ConfigVerifyResult),
        verifyFailureReport(run));
}

} // namespace tavrin
