#include "operation_end_line.h"

#include "module_context.h"

namespace tavrin {

OperationEndLine::~OperationEndLine() {
    writeLogLine(ctx_.ui, ctx_.dataDir, operationEndLine(which_, ctx_.now()));
}

} // namespace tavrin
