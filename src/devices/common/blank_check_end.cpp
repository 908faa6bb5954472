#include "blank_check_end.h"

#include "module_context.h"
#include "program_run_line.h"
#include "result_log.h"

namespace tavrin {

void runBlankCheck(ModuleContext& ctx, std::initializer_list<std::function<void()>> areaChecks,
                   const std::function<void()>& tellVerdict) {
    for (const auto& check : areaChecks) {
        if (boardLost(ctx)) break;
        check();
    }
    // A verdict also fills labels and grids the seam does not quieten; the port is looked at first.
    if (!boardLostBeforeVerdict(ctx)) tellVerdict();
    writeLogLine(ctx.ui, ctx.dataDir, operationEndLine(OperationEnd::BlankCheck, ctx.now()));
}

} // namespace tavrin
