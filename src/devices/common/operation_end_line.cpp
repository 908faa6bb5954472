#include "operation_end_line.h"

#include "module_context.h"
#include "program_run_line.h"

#include "core/operator_ui.h"
#include "core/session.h"
#include "link/board_channel.h"
#include "link/board_link.h"
#include "link/port_messages.h"

namespace tavrin {

namespace {
// An operation that stopped without a word of its own: never the plain line of a good one.
const QString kStopped = QStringLiteral("中断しました。");
} // namespace

QString endLineOutcome(const OperationEnding& ending) {
    if (ending.endedWell) return QString();
    if (!ending.lossRecord.isEmpty()) return ending.lossRecord;
    // A status may end in a line break (some verdicts keep room for a note): the record is one
    // line, and what it says ends at its last word.
    const QString told = ending.lastStatus.trimmed();
    return told.isEmpty() ? kStopped : told;
}

void writeOperationEndLine(ModuleContext& ctx, OperationEnd which, bool endedWell) {
    OperationEnding ending{endedWell, QString(), ctx.ui.lastStatusMessage()};
    if (boardLost(ctx))
        ending.lossRecord = portLostRecord(ctx.s.link.ComPortName, ctx.link.channel().lossStatus());
    writeLogLine(ctx.ui, ctx.dataDir, operationEndLine(which, ctx.now(), endLineOutcome(ending)));
}

OperationEndLine::OperationEndLine(ModuleContext& ctx, OperationEnd which)
    : ctx_(ctx), which_(which) {
    ctx_.s.run.EndedWell = false;
}

OperationEndLine::~OperationEndLine() {
    writeOperationEndLine(ctx_, which_, ctx_.s.run.EndedWell);
}

} // namespace tavrin
