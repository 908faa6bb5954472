#include "overwrite_question.h"

#include "module_context.h"

#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "link/board_channel.h"
#include "link/board_link.h"

namespace tavrin {

QString writtenLineFor(const QString& cpFlag) {
    return cpFlag == result::CP ? kWrittenProtectedLine : kWrittenLine;
}

bool overwriteAgreed(ModuleContext& ctx, const QString& firstLine, const QString& head) {
    RunState& run = ctx.s.run;
    run.HintAnswer = ctx.ui.askInOwnWindow(
        [&] {
            return ctx.askOverwrite ? ctx.askOverwrite(firstLine, kOverwriteLine) : hint::Cancel;
        },
        hint::EnterAnswer);
    ctx.link.channel().pumpEvents();
    if (consentsToOverwrite(run.HintAnswer)) return true;
    ShowStatusMessage(ctx.ui, head + kOverwriteCancelled);
    return false;
}

OverwriteQuestion overwriteQuestionByMessageBox(OperatorUi& ui) {
    return [&ui](const QString& line1, const QString& line2) -> std::int16_t {
        // Overwriting loses what the chip holds: Enter keeps it.
        const MessageAnswer answer = ui.messageBox(
            MessageIcon::Question, MessageButtons::OkCancel, QStringLiteral("Tavrin Writer"),
            line1 + QStringLiteral("\r\n") + line2, MessageDefault::Second);
        const bool yes = answer == MessageAnswer::Ok || answer == MessageAnswer::Yes;
        return yes ? hint::Overwrite : hint::Cancel;
    };
}

} // namespace tavrin
