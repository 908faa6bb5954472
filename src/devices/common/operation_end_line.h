// Every Verify and Read leaves the result log's end line however it ends, as every Blank does:
// after its verdict, a difference found, a code-protected chip skipped, another part refused at
// the device-ID question, a failed exchange or a board that went away. A person who works through
// a tray of chips reads the log to know that each operation ended; one that went to the chip and
// left no line looks as if it never ran.
//
// The line tells how the operation ended, decided here for every operation: the plain line for
// one that reached its verdict and found what it should (every area matched, every area read and
// readable, the chip blank); any other has how it ended in front of the line, as a program run's
// record has its result, so that a failed, refused or cut-short operation never reads as a good
// one. The verdicts mark the good end (RunState::EndedWell); what the person was told says the
// rest.
//
// The main window's operation frame holds one around the generic sequence and every module's
// procedure, so a module writes no end line of its own and a new module has it too.
#pragma once

#include "result_log.h"

#include <QString>

namespace tavrin {

struct ModuleContext;

// How an operation ended, as far as its end line tells it.
struct OperationEnding {
    // It reached its verdict and found what it should.
    bool endedWell = false;
    // The loss of the port as a record names it (portLostRecord); empty while the board is there.
    QString lossRecord;
    // What the status line last told the person, without its colour.
    QString lastStatus;
};

// What goes in front of the end line: nothing for an operation that ended well; else the loss of
// the board, which is what ended it; else the last status, the verdict or the reason in the
// operation's own words; a short text of its own when the operation told nothing.
QString endLineOutcome(const OperationEnding& ending);

// The end line of the operation now ending, with endedWell as its verdict found it.
void writeOperationEndLine(ModuleContext& ctx, OperationEnd which, bool endedWell);

class OperationEndLine {
  public:
    // Made before the operation's first step: no verdict has been reached yet.
    OperationEndLine(ModuleContext& ctx, OperationEnd which);
    // The end line, at the moment the operation is over.
    ~OperationEndLine();
    OperationEndLine(const OperationEndLine&) = delete;
    OperationEndLine& operator=(const OperationEndLine&) = delete;

  private:
    ModuleContext& ctx_;
    OperationEnd which_;
};

} // namespace tavrin
