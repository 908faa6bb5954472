// The end of a Read that got every area, as every read tells it: what the chip was found to hold on
// the status line and the checksum of the buffer. The end line is the operation frame's
// (operation_end_line.h), written however the read ended.
#pragma once

#include <QString>

namespace tavrin {

struct ModuleContext;

enum class ReadFinding {
    Erased,    // every word read erased
    Written,   // code, readable
    Protected, // code protection set (or bits that read as if it were)
};

// Erased wins over protection: a blank chip has nothing to protect.
inline ReadFinding readFinding(bool erased, bool protectedChip) {
    if (erased) return ReadFinding::Erased;
    return protectedChip ? ReadFinding::Protected : ReadFinding::Written;
}

// A read that got every area: the finding on the status line, then finishCompleteRead. A chip
// that is not erased is judged only as the part chosen: when the person went on with another part
// in the socket, that is what is said (tellReadOfOtherPart).
void tellReadVerdict(ModuleContext& ctx, ReadFinding finding);

// The end of a read of one area of the chip (the extended window's) that got the words of these
// areas (BufferArea bits): a code-protected chip is told as a Read tells it, and those areas count
// as what a protected chip gave; any other ends on `done` (nothing when empty), and those areas
// no longer hold what a protected chip gave before. A board found gone, after its last reply too,
// ends it on the loss with nothing said of the chip.
void tellAreaReadVerdict(ModuleContext& ctx, unsigned areas, bool protectedChip,
                         const QString& done);

// When the person went on with another part at the device-ID check, the status says what was
// read is that part's, and true: its words, laid out as the chosen part's are not, tell nothing
// of protection or of what was written.
bool tellReadOfOtherPart(ModuleContext& ctx);

// The checksum, and whether the buffer holds what a code-protected chip gave (the window's
// caption says so), for a read that tells its finding in words of its own. What another part in
// the socket gave tells nothing of protection.
void finishCompleteRead(ModuleContext& ctx, bool protectedChip);

} // namespace tavrin
