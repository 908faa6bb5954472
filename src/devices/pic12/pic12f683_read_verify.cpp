// Read and Verify from the main window, and the EEPROM-only programming of the extended window.
// Each checks the chip in the socket first, then works area by area.
#include "pic12f683.h"
#include "read_summary.h"

#include "core/config_grids.h"
#include "core/operation_controls.h"
#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "core/utilities.h"
#include "devices/common/operation_epilogue.h"
#include "devices/common/program_run_line.h"
#include "devices/common/read_verdict.h"
#include "devices/common/verify_verdict.h"
#include "link/board_channel.h"
#include "link/board_link.h"

namespace tavrin::pic12 {

namespace {

QString verifyReport(const RunState& run) {
    return QStringLiteral("\r\nプログラムメモリ\t：　") + run.ProgramVerifyResult +
           QStringLiteral("　　　　　\r") + QStringLiteral("ＥＥＰＲＯＭデータメモリ\t：　") +
           run.EepromVerifyResult + QStringLiteral("　　　　　\r") +
           QStringLiteral("Ｃｏｎｆｉｇワード \t：　") + run.ConfigVerifyResult +
           QStringLiteral("　（Ｃｏｎｆｉｇ：") + run.ConfigVerifyText +
           QStringLiteral("，ＩＤ：") + run.IdVerifyText + QStringLiteral("）　　");
}

} // namespace

void Pic12F683::ReadDevice() {
    Session& s = ctx_.s;
    RunState& run = s.run;
    OperatorUi& ui = ctx_.ui;
    beginOperation(ctx_);
    const OperationEpilogue end(ctx_, OperationKind::Read);
    ui.setControlText(Control::Lbl_ID_Rev, QString());
    ui.setControlText(Control::Lbl_ID_Dev, QString());
    run.CodeProtectState = result::Skipped;

    CheckDeviceId(run.ConfigStepResult);
    bool read = run.ConfigStepResult != result::NG;
    if (read) {
        status(QStringLiteral("プログラムメモリ読み出し中.........."));
        ReadProgramMemory(run.ProgramStepResult);
        read = run.ProgramStepResult == result::OK;
    }
    if (read && !boardLost(ctx_)) {
        status(QStringLiteral("ＥＥＰＲＯＭデータメモリ読み出し中.........."));
        ReadEepromMemory(run.EepromStepResult);
        read = run.EepromStepResult == result::OK;
    }
    if (read && !boardLost(ctx_)) {
        status(QStringLiteral("コンフィギュレーションワード読み出し中.........."));
        ReadConfigWords(run.ConfigStepResult, run.CodeProtectState);
        read = run.ConfigStepResult == result::OK;
    }
    // An area that failed has told why; a lost board's notice stays the last word.
    if (read && !boardLost(ctx_))
        finishRead(ctx_,
                   (run.ProgramAndHigh & run.EepromAndHigh & run.ConfigAndHigh) * 256 +
                       (run.ProgramAndLow & run.EepromAndLow & run.ConfigAndLow),
                   0x3FFF, [&run] { return run.CodeProtectState == result::CP; });
    s.device.ConfigFromDevice = false;
}

void Pic12F683::VerifyDevice() {
    Session& s = ctx_.s;
    RunState& run = s.run;
    OperatorUi& ui = ctx_.ui;
    beginOperation(ctx_);
    const OperationEpilogue end(ctx_, OperationKind::Verify);
    status(QStringLiteral("ベリファイ中..........コンフィギュレーションワード"));
    ui.pumpEvents();
    ui.refreshViews(ViewProgram | ViewEeprom);
    run.ProgramVerifyResult = result::OK;
    run.EepromVerifyResult = result::OK;
    run.ConfigVerifyResult = result::OK;
    run.CodeProtectState = result::Skipped;

    CheckDeviceId(run.ConfigStepResult);
    if (run.ConfigStepResult != result::NG) {
        status(QStringLiteral("ベリファイ中..........コンフィギュレーションワード"));
        VerifyConfigWords(run.ConfigVerifyResult, run.CodeProtectState);
        if (run.CodeProtectState == result::CP) {
            tellVerifySkippedForProtection(ctx_);
        } else {
            if (verifyGoesOn(ctx_)) {
                status(QStringLiteral("ベリファイ中..........プログラムメモリー"));
                ui.pumpEvents();
                VerifyProgramMemory(run.ProgramVerifyResult);
            }
            if (verifyGoesOn(ctx_) && !eepromSkippedForProtection(ctx_, run.EepromVerifyResult)) {
                status(QStringLiteral("ベリファイ中..........ＥＥＰＲＯＭデータメモリ"));
                ui.pumpEvents();
                VerifyEepromMemory(run.EepromVerifyResult);
            }
            run.VerifySummary =
                run.ProgramVerifyResult + run.EepromVerifyResult + run.ConfigVerifyResult;
            tellVerifyVerdict(ctx_,
                              judgedVerifySummary(run.ProgramVerifyResult, run.EepromVerifyResult,
                                                  run.ConfigVerifyResult) ==
                                  QLatin1String("OKOKOK"),
                              verifyReport(run));
        }
    }
}

void Pic12F683::ProgramEepromMemory() {
    RunState& run = ctx_.s.run;
    OperatorUi& ui = ctx_.ui;
    ui.setBusy(true);
    CheckDeviceId(run.ConfigStepResult);
    if (run.ConfigStepResult != result::NG) {
        EraseEepromMemory(run.EepromStepResult);
        if (run.EepromStepResult == result::OK) WriteEepromMemory(run.EepromStepResult);
        if (run.EepromStepResult == result::OK && !boardLost(ctx_)) {
            VerifyEepromMemory(run.EepromVerifyResult);
            if (run.EepromVerifyResult == result::OK)
                status(QStringLiteral("ＥＥＰＲＯＭデータメモリのプログラミングが終了しました。"));
            else
                status(QStringLiteral("redＥＥＰＲＯＭデータメモリのベリファイに失敗しました。"));
        }
    }
    ctx_.link.ClosePort();
    ui.setBusy(false);
}

} // namespace tavrin::pic12
