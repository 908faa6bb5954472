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

#include <utility>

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
    run.OperationStartTimeUs = clock_.nowUs();
    ui_.setControlText(Control::Lbl_Calib_ReadWrite_Data, QStringLiteral("--"));
    ui_.refreshViews(ViewProgram | ViewEeprom);
    run.ProgramVerifyResult = run.EepromVerifyResult = run.ConfigVerifyResult = result::OK;
    ui_.pumpEvents();

    run.ConfigStepResult.clear();
    CheckDeviceId(run.ConfigStepResult);
    if (boardLost(ctx_) || run.ConfigStepResult == result::NG || !sizesFit()) return;
    if (!settings_.skipBlankCheck && !programBlankCheckAllowsWriting(programOnly)) return;
    if (!programEraseStep(programOnly) || boardLost(ctx_)) return;
    // An attempt is counted where the verdict will count a pass or a failure.
    if (!programOnly) ++run.AttemptCount;
    if (!programWriteMemories(programOnly)) return;
    if (!programVerifyMemories(programOnly)) return;
    if ((!programOnly || run.IncludeConfigInPartial) && !programConfiguration()) return;
    if (programOnly) return tellProgramMemoryOnlyEnd(line);
    line.judge(
        programRunPassed(run.ProgramVerifyResult, run.EepromVerifyResult, run.ConfigVerifyResult),
        verifyReport(run));
}

void Pic18Module::programStop(const QString& text) {
    ShowStatusMessage(ui_, kHead + text);
}

// A blank chip goes on; a written one only when the person agrees to overwrite it. A run of
// program memory alone judges only what it writes: the data EEPROM counts as blank.
bool Pic18Module::programBlankCheckAllowsWriting(bool programOnly) {
    RunState& run = s_.run;
    ShowStatusMessage(ui_, kHead + kBlankChecking);
    ui_.pumpEvents();
    run.ProgramStepResult = run.EepromStepResult = run.ConfigStepResult = result::Skipped;
    run.CodeProtectState = result::Skipped;
    // A board that went away has had its last word: nothing more is asked or told.
    BlankCheckProgramMemory(run.ProgramStepResult);
    if (programOnly)
        run.EepromStepResult = result::OK;
    else if (!boardLost(ctx_))
        BlankCheckEepromMemory(run.EepromStepResult);
    if (!boardLost(ctx_)) BlankCheckConfigWords(run.ConfigStepResult, run.CodeProtectState);
    if (boardLost(ctx_)) return false;
    const std::pair<const QString*, const QString*> unanswered[] = {
        {&run.ProgramStepResult, &kProgramNoAnswer},
        {&run.EepromStepResult, &kEepromNoAnswer},
        {&run.ConfigStepResult, &kConfigNoAnswer},
    };
    for (const auto& [stepResult, text] : unanswered) {
        if (*stepResult != result::ER) continue;
        clock_.sleepMs(100);
        programStop(*text);
        return false;
    }
    if (run.ProgramStepResult + run.EepromStepResult + run.ConfigStepResult ==
        QLatin1String("OKOKOK")) {
        ShowStatusMessage(ui_, kHead + kBlank);
        return true;
    }
    ShowStatusMessage(ui_, kHead + kWritten);
    return overwriteAgreed(ctx_, kWrittenLine, kHead);
}

// Program memory, then the data EEPROM unless only program memory is programmed. A write that
// fails ends the run on its text.
bool Pic18Module::programWriteMemories(bool programOnly) {
    RunState& run = s_.run;
    ShowStatusMessage(ui_, kHead + kWritingProgram);
    pause(100);
    WriteProgramMemory(run.ProgramStepResult);
    if (run.ProgramStepResult != result::OK) {
        programStop(kProgramWriteFailed);
        return false;
    }
    if (programOnly) return true;
    ShowStatusMessage(ui_, kHead + kWritingEeprom);
    pause(100);
    WriteEepromMemory(run.EepromStepResult);
    if (run.EepromStepResult == result::OK || run.EepromStepResult == result::Skipped) return true;
    programStop(kEepromWriteFailed);
    return false;
}

// A verify that finds a difference goes on: the verdict tells it. False when the board went away.
bool Pic18Module::programVerifyMemories(bool programOnly) {
    RunState& run = s_.run;
    ShowStatusMessage(ui_, kHead + kVerifyingProgram);
    pause(100);
    VerifyProgramMemory(run.ProgramVerifyResult);
    if (boardLost(ctx_)) return false;
    if (run.ProgramVerifyResult != result::OK) ShowStatusMessage(ui_, kHead + kProgramVerifyFailed);
    if (programOnly) return true;
    ShowStatusMessage(ui_, kHead + kVerifyingEeprom);
    pause(100);
    VerifyEepromMemory(run.EepromVerifyResult);
    if (boardLost(ctx_)) return false;
    if (run.EepromVerifyResult != result::OK) ShowStatusMessage(ui_, kHead + kEepromVerifyFailed);
    return true;
}

// The ID and configuration words written and verified; a write that fails ends the run.
bool Pic18Module::programConfiguration() {
    RunState& run = s_.run;
    ShowStatusMessage(ui_, kHead + kWritingConfig);
    ui_.pumpEvents();
    clock_.sleepMs(200);
    WriteConfigWords(run.ConfigStepResult);
    if (run.ConfigStepResult != result::OK) {
        programStop(kConfigWriteFailed);
        return false;
    }
    ShowStatusMessage(ui_, kHead + kVerifyingConfig);
    ui_.pumpEvents();
    clock_.sleepMs(200);
    VerifyConfigWords(run.ConfigVerifyResult, run.CodeProtectState);
    if (boardLost(ctx_)) return false;
    if (run.ConfigVerifyResult != result::OK) ShowStatusMessage(ui_, kHead + kConfigVerifyFailed);
    return true;
}

// The extended window's program: a short summary of its own, no counters. The line break
// between its two texts shows them on two lines of the status line.
void Pic18Module::tellProgramMemoryOnlyEnd(ProgramRunLine& line) {
    RunState& run = s_.run;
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
