#include "operation_guard.h"

#include "operator_ui.h"
#include "session.h"
#include "status.h"

namespace tavrin {

bool operationRunning(const Session& s) {
    return s.run.OperationRunning;
}

bool refuseDuringOperation(const Session& s, OperatorUi& ui) {
    if (!operationRunning(s)) return false;
    // While the board's owed answer is awaited, the wait's own text says why nothing may start.
    if (!ui.boardWaitShown()) ShowStatusMessage(ui, kOperationRunningText);
    return true;
}

OperationScope::OperationScope(Session& s, OperatorUi& ui) : session_(s), ui_(ui) {
    if (refuseDuringOperation(s, ui)) return;
    s.run.OperationRunning = true;
    held_ = true;
    s.run.forgetChipFindings();
    ui.operationStarts();
}

OperationScope::~OperationScope() {
    if (!held_) return;
    session_.run.OperationRunning = false;
    ui_.operationEnds();
}

} // namespace tavrin
