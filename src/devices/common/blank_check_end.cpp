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
    if (!boardLostBeforeVerdict(ctx)) tellVerdict();
    writeLogLine(ctx.ui, ctx.dataDir, operationEndLine(OperationEnd::BlankCheck, ctx.now()));
}

} // namespace tavrin
