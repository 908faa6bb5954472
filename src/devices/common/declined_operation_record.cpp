#include "declined_operation_record.h"

#include "module_context.h"
#include "result_log.h"

#include "core/session.h"
#include "link/board_link.h"

namespace tavrin {

bool recordDeclinedForOwedAnswer(ModuleContext& ctx, OperationKind kind) {
    if (!ctx.link.declinedForOwedAnswer()) return false;
    const QString& why = OwedAnswer::declinedRecord();
    const QDateTime when = ctx.now();
    QString line;
    switch (kind) {
    case OperationKind::Program:
        line =
            programLogLine(ctx.s, why, ctx.currentSettings().idText.value_or(ctx.s.buffer.IdText),
                           ctx.calibrationLabel, when);
        break;
    case OperationKind::Blank:
        line = operationEndLine(OperationEnd::BlankCheck, when, why);
        break;
    case OperationKind::Verify:
        line = operationEndLine(OperationEnd::Verify, when, why);
        break;
    case OperationKind::Read:
        line = operationEndLine(OperationEnd::Read, when, why);
        break;
    }
    writeLogLine(ctx.ui, ctx.dataDir, line);
    return true;
}

} // namespace tavrin
