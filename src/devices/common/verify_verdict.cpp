/*
 * Decides and tells how a Verify ends. verifyGoesOn lets each next compare start only while no
 * area result is ER and the board is still there. eepromSkippedForProtection marks the EEPROM
 * result "CP" before its compare. judgedVerifySummary and tellVerifyVerdict then read that mark:
 * the summary counts it as a match, and the verdict adds a skip note to its status and box.
 */
#include "verify_verdict.h"

#include "module_context.h"
#include "program_run_line.h"
#include "verify_exchange.h"

#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "link/board_link.h"

namespace tavrin {

namespace {
const QString kEepromSkipped = QStringLiteral(
    "（ＥＥＰＲＯＭデータメモリはコードプロテクトされているため、ベリファイをスキップしました。）");
} // namespace

bool eepromSkippedForProtection(ModuleContext& ctx, QString& eepromResult) {
    const RunState& run = ctx.s.run;
    // Only the chosen part with its EEPROM protection seen is skipped; otherwise eepromResult is
    // left as the caller set it.
    if (!run.EepromProtected || run.OtherPartInSocket) return false;
    eepromResult = result::CP;
    return true;
}

QString judgedVerifySummary(const QString& program, const QString& eeprom, const QString& config) {
    // Example: "OK", "CP", "OK" gives "OKOKOK", the same as a matched EEPROM.
    return program + (eeprom == result::CP ? result::OK : eeprom) + config;
}

bool verifyGoesOn(ModuleContext& ctx) {
    return !verifyExchangeFailed(ctx.s.run) && !boardLost(ctx);
}

void tellVerifySkippedForProtection(ModuleContext& ctx) {
    const QString text =
        ctx.s.run.OtherPartInSocket
            ? QStringLiteral(
                  "指定しているマイコンとソケットにセットしているマイコンの種類が違います。")
            : QStringLiteral("このデバイスはコードプロテクトされています。");
    ShowStatusMessage(ctx.ui, QStringLiteral("red") + text);
    ctx.ui.messageBox(MessageIcon::Critical, MessageButtons::Ok, QStringLiteral("ベリファイ"),
                      text + QStringLiteral("\rベリファイををスキップしました。             "));
}

void tellVerifyVerdict(ModuleContext& ctx, bool allMatched, const QString& mismatchReport) {
    // Looking at the port is what finds a board gone after the last reply, before any verdict.
    if (boardLostBeforeVerdict(ctx)) return;
    // The CP mark left by eepromSkippedForProtection adds the skip note to every branch but the
    // exchange failure's.
    const QString skipped = ctx.s.run.EepromVerifyResult == result::CP ? kEepromSkipped : QString();
    if (verifyExchangeFailed(ctx.s.run)) {
        reportVerifyExchangeFailure(ctx.ui);
    } else if (allMatched) {
        ShowStatusMessage(ctx.ui, QStringLiteral("ベリファイは正常終了しました。") + skipped);
        // An area left uncompared is no whole verify: its record names the skip.
        ctx.s.run.EndedWell = skipped.isEmpty();
    } else {
        ShowStatusMessage(ctx.ui, QStringLiteral("redベリファイエラーを検出しました。") + skipped);
        ctx.ui.messageBox(
            MessageIcon::Critical, MessageButtons::Ok, QStringLiteral("ベリファイエラー"),
            skipped.isEmpty() ? mismatchReport : mismatchReport + QStringLiteral("\r") + skipped);
    }
}

} // namespace tavrin
