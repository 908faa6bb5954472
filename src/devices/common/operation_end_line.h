// Every Verify and Read leaves the result log's end line however it ends, as every Blank does:
// after its verdict, a difference found, a code-protected chip skipped, another part refused at
// the device-ID question, a failed exchange or a board that went away. A person who works through
// a tray of chips reads the log to know that each operation ended; one that went to the chip and
// left no line looks as if it never ran.
//
// The main window's operation frame holds one around the generic sequence and every module's
// procedure, so a module writes no end line of its own and a new module has it too.
#pragma once

#include "result_log.h"

namespace tavrin {

struct ModuleContext;

class OperationEndLine {
  public:
    OperationEndLine(ModuleContext& ctx, OperationEnd which) : ctx_(ctx), which_(which) {}
    // The end line, at the moment the operation is over.
    ~OperationEndLine();
    OperationEndLine(const OperationEndLine&) = delete;
    OperationEndLine& operator=(const OperationEndLine&) = delete;

  private:
    ModuleContext& ctx_;
    OperationEnd which_;
};

} // namespace tavrin
