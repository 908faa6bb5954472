#include "blank_check_end.h"

#include "module_context.h"
#include "operation_end_line.h"
#include "program_run_line.h"

namespace tavrin {

void runBlankCheck(ModuleContext& ctx, std::initializer_list<std::function<void()>> areaChecks,
                   const std::function<bool()>& tellVerdict) {
    for (const auto& check : areaChecks) {
        if (boardLost(ctx)) break;
        check();
    }
    // A verdict also fills labels and grids the seam does not quieten; the port is looked at first.
    const bool blank = !boardLostBeforeVerdict(ctx) && tellVerdict();
    writeOperationEndLine(ctx, OperationEnd::BlankCheck, blank);
}

} // namespace tavrin
