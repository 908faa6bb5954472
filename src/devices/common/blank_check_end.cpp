#include "blank_check_end.h"

#include "module_context.h"
#include "result_log.h"

namespace tavrin {

void endBlankCheck(ModuleContext& ctx) {
    writeLogLine(ctx.ui, ctx.dataDir, operationEndLine(OperationEnd::BlankCheck, ctx.now()));
}

} // namespace tavrin
