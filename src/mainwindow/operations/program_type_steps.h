// What the generic program sequence does differently by programming type: whether the chip is
// erased before it is written, and whether the chip's words 0x2004-0x2006 are merged into the
// configuration written. Every type of the device file has its row, those programmed by device
// modules alone included; a type added to the device file needs one here as in the step tables
// (src/steps/README.md).
#pragma once

#include <QString>

namespace tavrin {

struct ProgramTypeSteps {
    const char* type;
    bool chipErase;   // erased before writing
    bool configMerge; // the chip's words 0x2004-0x2006 merged into the configuration written
};

// nullptr for a type with no row: the sequence refuses such a part rather than guess whether an
// erase belongs before its writes.
const ProgramTypeSteps* programTypeStepsFor(const QString& type);

} // namespace tavrin
