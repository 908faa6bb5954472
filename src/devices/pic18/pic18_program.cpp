// The Program operation: device check, blank check with the overwrite question, erase, writes
// and verifies of program memory, EEPROM, ID and configuration, the verdict with its counters,
// the log line. The extended window's program-memory-only run leaves the chip's data EEPROM
// alone: it erases the program blocks instead of the whole chip. Every way out that reached the
// board leaves the run's line (program_run_line.h).
#include "pic18_module.h"

#include "core/clock.h"
#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "devices/common/module_context.h"
#include "devices/common/operation_epilogue.h"
#include "devices/common/overwrite_question.h"
#include "devices/common/program_result.h"
#include "devices/common/program_run_line.h"
#include "link/board_channel.h"

namespace tavrin {

namespace {
const QString kHead = QStringLiteral("プログラミング..........");
const QString kBlankChecking = QStringLiteral("ブランクチェック中..........");
const QString kProgramNoAnswer =
    QStringLiteral("ブランクチェック終了（ＦＳＬＡＨプログラムメモリー）通信エラー。");
const QString kEepromNoAnswer =
    QStringLiteral("ブランクチェック終了（ＥＥＰＲＯＭデータメモリー）通信エラー。");
const QString kConfigNoAnswer =
    QStringLiteral("ブランクチェック終了（コンフィギュレーションワード）通信エラー。");
const QString kBlank = QStringLiteral("ブランクチェック終了。　デバイスは消去されています。");
const QString kWritten =
    QStringLiteral("ブランクチェック終了。　デバイスにコードが書き込まれています。");
const QString kErasing = QStringLiteral("チップイレース(コードプロテクト解除)中..........");
const QString kEraseFailed = QStringLiteral("チップイレース(コードプロテクト解除)　失敗。");
const QString kErased = QStringLiteral("チップイレース(コードプロテクト解除)　成功。");
const QString kBlocksErasing = QStringLiteral("ＦＬＡＳＨプログラムメモリーの消去中..........");
const QString kBlocksEraseFailed =
    QStringLiteral("ＦＬＡＳＨプログラムメモリーの消去に失敗しました。");
const QString kWritingProgram =
    QStringLiteral("ＦＬＡＳＨプログラムメモリーのプログラミング中..........");
const QString kProgramWriteFailed =
    QStringLiteral("ＦＬＡＳＨプログラムメモリーのプログラミングに失敗しました。");
const QString kWritingEeprom =
    QStringLiteral("ＥＥＰＲＯＭデータメモリーのプログラミング中..........");
const QString kEepromWriteFailed =
    QStringLiteral("ＥＥＰＲＯＭデータメモリーのプログラミングに失敗しました。");
const QString kVerifyingProgram =
    QStringLiteral("ＦＬＡＳＨプログラムメモリーのベリファイ中..........");
const QString kProgramVerifyFailed =
    QStringLiteral("ＦＬＡＳＨプログラムメモリーのベリファイに失敗しました。");
const QString kVerifyingEeprom =
    QStringLiteral("ＥＥＰＲＯＭデータメモリーのベリファイ中..........");
const QString kEepromVerifyFailed =
    QStringLiteral("ＥＥＰＲＯＭデータメモリーのベリファイに失敗しました。");
const QString kWritingConfig =
    QStringLiteral("コンフィギュレーションワードのプログラミング中..........");
const QString kConfigWriteFailed =
    QStringLiteral("コンフィグレーションワードのプログラミングに失敗しました。");
const QString kVerifyingConfig =
    QStringLiteral("コンフィギュレーションワードのベリファイ中..........");
const QString kConfigVerifyFailed =
    QStringLiteral("コンフィギュレーションワードのベリファイに失敗しました。");
const QString kProtectedTitle = QStringLiteral("プログラムメモリの消去");
const QString kProtectedQuestion = QStringLiteral(
    "プログラムメモリがコードプロテクトされているため、ブロックごとには消去できません。\r\n"
    "チップイレースを行うと、ＥＥＰＲＯＭデータメモリも消去されます。\r\n\r\n"
    "チップイレースを行う時は『ＯＫ』を、中止する時は『キャンセル』を押してください。");
const QString kFiller5 = QStringLiteral("　　　　　");
} // namespace

// Erase before writing. The whole chip, unless only program memory is programmed: then the
// boot block and the program blocks, so that the data EEPROM stays as the chip holds it. A chip
// whose program memory is protected can only be released by the chip erase, which takes the
// EEPROM with it: the person decides. False when the run ends here.
bool Pic18Module::programEraseStep(bool programOnly) {
    RunState& run = s_.run;
    const bool programProtected = run.CodeProtectState.startsWith(QLatin1Char('P'));
    if (programOnly && !programProtected) {
        ShowStatusMessage(ui_, kHead + kBlocksErasing);
        pause(100);
        EraseProgramMemory(run.ProgramStepResult);
        if (boardLost(ctx_)) return false;
        if (run.ProgramStepResult == result::OK) return true;
        ShowStatusMessage(ui_, kHead + kBlocksEraseFailed);
        return false;
    }
    // The chip erase takes the data EEPROM with it: Enter keeps the chip as it is.
    if (programOnly &&
        ui_.messageBox(MessageIcon::Exclamation, MessageButtons::OkCancel, kProtectedTitle,
                       kProtectedQuestion, MessageDefault::Second) != MessageAnswer::Ok) {
        run.ProgramStepResult = result::NG;
        ShowStatusMessage(ui_, kHead + kOverwriteCancelled);
        return false;
    }
    ShowStatusMessage(ui_, kHead + kErasing);
    pause(100);
    EraseChip(run.ProgramStepResult);
    if (boardLost(ctx_)) return false;
    if (run.ProgramStepResult != result::OK) {
        ShowStatusMessage(ui_, kHead + kEraseFailed);
        return false;
    }
    ShowStatusMessage(ui_, kHead + kErased);
    return true;
}

// The "ベリファイ" box of a failed run: all three areas, in this family's words.
QString Pic18Module::verifyReport(const RunState& run) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Ｆｌａｓｈプログラムメモリ\t=　 ") + run.ProgramVerifyResult + kFiller5 +
           crlf + QStringLiteral("ＥＥＰＲＯＭデータメモリ　\t=　 ") + run.EepromVerifyResult +
           kFiller5 + crlf + QStringLiteral("コンフィグレーションワード\t= 　") +
           run.ConfigVerifyResult + kFiller5 + crlf;
}

void Pic18Module::ProgramDevice() {
    ProgramRunLine line(ctx_, settings_);
    ProgramDevice(line);
}

void Pic18Module::ProgramDevice(ProgramRunLine& line) {
    beginOperation(ctx_);
    programRun(line);
    line.close(); // before the controls come back
    finishOperation(ctx_, OperationKind::Program, settings_);
}

// Every way out before the verdict leaves the status it showed last as the run's line; a board
// that went away ends the run at once, its loss the last word.
void Pic18Module::programRun(ProgramRunLine& line) {
    RunState& run = s_.run;
    const bool programOnly = run.ProgramMemoryOnlyMode;
    const bool withConfig = !programOnly || run.IncludeConfigInPartial;
    run.OperationStartTimeUs = clock_.nowUs();
    ui_.setControlText(Control::Lbl_Calib_ReadWrite_Data, QStringLiteral("--"));
    ui_.refreshViews(ViewProgram | ViewEeprom);
    run.ProgramVerifyResult = run.EepromVerifyResult = run.ConfigVerifyResult = result::OK;
    ui_.pumpEvents();

    auto lost = [&] { return boardLost(ctx_); };
    // Ends the run on this text.
    auto stop = [&](const QString& text) { ShowStatusMessage(ui_, kHead + text); };

    run.ConfigStepResult.clear();
    CheckDeviceId(run.ConfigStepResult);
    if (lost() || run.ConfigStepResult == result::NG || !sizesFit()) return;

    if (!settings_.skipBlankCheck) {
        ShowStatusMessage(ui_, kHead + kBlankChecking);
        ui_.pumpEvents();
        run.ProgramStepResult = run.EepromStepResult = run.ConfigStepResult = result::Skipped;
        run.CodeProtectState = result::Skipped;
        // A board that went away has had its last word: nothing more is asked or told.
        BlankCheckProgramMemory(run.ProgramStepResult);
        if (programOnly)
            run.EepromStepResult = result::OK;
        else if (!lost())
            BlankCheckEepromMemory(run.EepromStepResult);
        if (!lost()) BlankCheckConfigWords(run.ConfigStepResult, run.CodeProtectState);
        if (lost()) return;
        if (run.ProgramStepResult == result::ER) {
            clock_.sleepMs(100);
            return stop(kProgramNoAnswer);
        }
        if (run.EepromStepResult == result::ER) {
            clock_.sleepMs(100);
            return stop(kEepromNoAnswer);
        }
        if (run.ConfigStepResult == result::ER) {
            clock_.sleepMs(100);
            return stop(kConfigNoAnswer);
        }
        if (run.ProgramStepResult + run.EepromStepResult + run.ConfigStepResult ==
            QLatin1String("OKOKOK")) {
            ShowStatusMessage(ui_, kHead + kBlank);
        } else {
            ShowStatusMessage(ui_, kHead + kWritten);
            if (!overwriteAgreed(ctx_, kWrittenLine, kHead)) return;
        }
    }

    if (!programEraseStep(programOnly) || lost()) return;
    // An attempt is counted where the verdict will count a pass or a failure.
    if (!programOnly) ++run.AttemptCount;

    ShowStatusMessage(ui_, kHead + kWritingProgram);
    pause(100);
    WriteProgramMemory(run.ProgramStepResult);
    if (run.ProgramStepResult != result::OK) return stop(kProgramWriteFailed);
    if (!programOnly) {
        ShowStatusMessage(ui_, kHead + kWritingEeprom);
        pause(100);
        WriteEepromMemory(run.EepromStepResult);
        if (run.EepromStepResult != result::OK && run.EepromStepResult != result::Skipped)
            return stop(kEepromWriteFailed);
    }
    ShowStatusMessage(ui_, kHead + kVerifyingProgram);
    pause(100);
    VerifyProgramMemory(run.ProgramVerifyResult);
    if (lost()) return;
    if (run.ProgramVerifyResult != result::OK) ShowStatusMessage(ui_, kHead + kProgramVerifyFailed);
    if (!programOnly) {
        ShowStatusMessage(ui_, kHead + kVerifyingEeprom);
        pause(100);
        VerifyEepromMemory(run.EepromVerifyResult);
        if (lost()) return;
        if (run.EepromVerifyResult != result::OK)
            ShowStatusMessage(ui_, kHead + kEepromVerifyFailed);
    }
    if (withConfig) {
        ShowStatusMessage(ui_, kHead + kWritingConfig);
        ui_.pumpEvents();
        clock_.sleepMs(200);
        WriteConfigWords(run.ConfigStepResult);
        if (run.ConfigStepResult != result::OK) return stop(kConfigWriteFailed);
        ShowStatusMessage(ui_, kHead + kVerifyingConfig);
        ui_.pumpEvents();
        clock_.sleepMs(200);
        VerifyConfigWords(run.ConfigVerifyResult, run.CodeProtectState);
        if (lost()) return;
        if (run.ConfigVerifyResult != result::OK)
            ShowStatusMessage(ui_, kHead + kConfigVerifyFailed);
    }

    if (!programOnly) {
        line.judge(programRunPassed(run.ProgramVerifyResult, run.EepromVerifyResult,
                                    run.ConfigVerifyResult),
                   verifyReport(run));
        return;
    }
    // The extended window's program: a short summary of its own, no counters. The line break
    // between its two texts shows them on two lines of the status line.
    run.LastResultText = run.ProgramVerifyResult == result::OK
                             ? QStringLiteral("プログラムメモリのプログラミング成功。")
                             : QStringLiteral("プログラムメモリのプログラミング失敗。");
    if (run.IncludeConfigInPartial)
        run.LastResultText +=
            QLatin1Char('\r') + (run.ConfigVerifyResult == result::OK
                                     ? QStringLiteral("コンフィグワードのプログラミング成功。")
                                     : QStringLiteral("コンフィグワードのプログラミングエラー。"));
    ShowStatusMessage(ui_, run.LastResultText);
    line.logResult(run.LastResultText);
}

} // namespace tavrin
