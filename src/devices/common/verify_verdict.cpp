#include "verify_verdict.h"

#include "module_context.h"
#include "program_run_line.h"
#include "verify_exchange.h"

#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "link/board_link.h"

namespace tavrin {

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
    if (verifyExchangeFailed(ctx.s.run)) {
        reportVerifyExchangeFailure(ctx.ui);
    } else if (allMatched) {
        ShowStatusMessage(ctx.ui, QStringLiteral("ベリファイは正常終了しました。"));
    } else {
        ShowStatusMessage(ctx.ui, QStringLiteral("redベリファイエラーを検出しました。"));
        ctx.ui.messageBox(MessageIcon::Critical, MessageButtons::Ok,
                          QStringLiteral("ベリファイエラー"), mismatchReport);
    }
}

} // namespace tavrin
