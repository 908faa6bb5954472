// The end of a Read that got every area, as every read tells it: what the chip was found to hold on
// the status line and the checksum of the buffer. The end line is the operation frame's
// (operation_end_line.h), written however the read ended.
#pragma once

#include <QString>

namespace tavrin {

struct ModuleContext;
struct Session;

enum class ReadFinding {
    Erased,          // every word read erased
    Written,         // code, readable
    Protected,       // code protection set (or bits that read as if it were)
    EepromProtected, // program memory readable, the data EEPROM protected (CPD): read as zeros
};

// Erased wins over protection: a blank chip has nothing to protect. Code protection covers the
// EEPROM's.
inline ReadFinding readFinding(bool erased, bool protectedChip, bool eepromProtected = false) {
    if (erased) return ReadFinding::Erased;
    if (protectedChip) return ReadFinding::Protected;
    return eepromProtected ? ReadFinding::EepromProtected : ReadFinding::Written;
}

// The areas (BufferArea bits) that count as what a protected chip gave after a read with this
// finding: every area of a code-protected chip, the data EEPROM of a data-protected one, none
// otherwise.
unsigned protectedAreasOf(ReadFinding finding);

// Whether the configuration a read has just put into the buffer (ConfigIdImage; PIC18:
// Config18Bytes) protects the data EEPROM (core/eeprom_protection.h).
bool eepromProtectedAsRead(const Session& s);

// A read that got every area: the finding on the status line, then finishCompleteRead. A chip
// that is not erased is judged only as the part chosen: when the person went on with another part
// in the socket, that is what is said (tellReadOfOtherPart).
void tellReadVerdict(ModuleContext& ctx, ReadFinding finding);

// The end of a read of one area of the chip (the extended window's) that got the words of these
// areas (BufferArea bits): a chip that hides them (finding Protected, or EepromProtected for the
// EEPROM's read) is told as a Read tells it, and those areas count as what a protected chip gave;
// any other ends on `done` (nothing when empty), and those areas no longer hold what a protected
// chip gave before. A board found gone, after its last reply too, ends it on the loss with
// nothing said of the chip.
void tellAreaReadVerdict(ModuleContext& ctx, unsigned areas, ReadFinding finding,
                         const QString& done);

// When the person went on with another part at the device-ID check, the status says what was
// read is that part's, and true: its words, laid out as the chosen part's are not, tell nothing
// of protection or of what was written.
bool tellReadOfOtherPart(ModuleContext& ctx);

// The checksum, and which areas of the buffer hold what a protected chip gave (protectedAreasOf;
// the window's caption says so), for a read with this finding that tells it in words of its own.
// What another part in the socket gave tells nothing of protection. The Read ended well
// (RunState::EndedWell) on an erased chip, or on the readable code of the part chosen.
void finishCompleteRead(ModuleContext& ctx, ReadFinding finding);

} // namespace tavrin
