// Where the PC buffer's contents are found besides the buffer: the HEX file it holds, and what it
// holds that is nowhere else (a chip read into it, the person's edits), area by area. Whatever
// changes the buffer tells it here, so that the commands that would replace the buffer or one of
// its areas know whether to ask first, and nothing names a file the buffer no longer holds.
#pragma once

#include <QString>

#include <memory>

namespace tavrin {

struct Session;

// The areas of the PC buffer a command reads, fills or empties, each with its own images: the
// program memory, the data EEPROM, the ID words (the PIC18 ID bytes) and the configuration words.
enum BufferArea : unsigned {
    ProgramArea = 1u << 0,
    EepromArea = 1u << 1,
    IdArea = 1u << 2,
    ConfigArea = 1u << 3,
};
inline constexpr unsigned kAllAreas = ProgramArea | EepromArea | IdArea | ConfigArea;

enum BufferChange : unsigned {
    IdEdited = 1u << 1,
    ConfigEdited = 1u << 2,
    EepromEdited = 1u << 3,
    // The typed calibration value lives in its field and in no HEX file: a load or a save leaves
    // it as it is; choosing a part resets it.
    CalibrationEdited = 1u << 4,
    // What a read from the chip brought into each area. A read of one area replaces only that
    // area's images, so what it brought is lost only to what replaces that area.
    ProgramReadFromChip = 1u << 5,
    EepromReadFromChip = 1u << 6,
    IdReadFromChip = 1u << 7,
    ConfigReadFromChip = 1u << 8,
    ChipRead = ProgramReadFromChip | EepromReadFromChip | IdReadFromChip | ConfigReadFromChip,
};

// Not a change: a program run and the calibration-preserving erase put the calibration word into
// the last program word and the band-gap bits into configuration word 1. The values are the chip's
// own, read from it (and found there again by the next Read), or the typed ones, which
// CalibrationEdited already counts while they differ from the defaults. Replacing the buffer loses
// nothing of them, so they tell nothing here; the buffer keeps naming its file, since the program
// writes these places from the chip or the fields whatever the file holds there, and a Read
// passes over them as the verify does.

// The changes a load, a save or a fill of the images makes good.
inline constexpr unsigned kImageChanges = ChipRead | IdEdited | ConfigEdited | EepromEdited;

// The changes held in the images of these areas.
unsigned changesIn(unsigned areas);

// The images now hold the file (loaded from it or saved into it). What it put into each area is
// kept, so that a later read that brings the same back gives the area to the file again.
void bufferHoldsFile(Session& s, const QString& path);
// The images of these areas were filled (erased, zeros): the buffer holds no file any more, what
// those images held is gone (a protected chip's words too), the other areas keep what they held.
void bufferAreasFilled(Session& s, unsigned areas);
// Every image was filled: no file, and nothing in the images is lost by replacing them.
void bufferFilled(Session& s);
// A read from the chip went into the images of these areas: they hold the chip's contents, and
// what they held before (an earlier read, the person's edits) is gone; the buffer holds no file.
void bufferAreasReadFromChip(Session& s, unsigned areas);
// A read that got these areas of the chip found it code-protected or not: the images of those
// areas hold what a protected chip hides its words behind, or no longer. The note goes with the
// areas: a later read or fill that replaces them ends it, and a load or a fill of every image.
void bufferAreasFromProtectedChip(Session& s, unsigned areas, bool fromProtectedChip);

// A read from the chip that is about to run: when it ends, each area whose images the read changed
// on what the verify judges (program words on the core's bits, EEPROM data, ID digits,
// configuration words on their implemented bits; not the chip's calibration word or device ID)
// counts as read from the chip (bufferAreasReadFromChip). A read that stopped before any data came
// in (another part in the socket, a board that did not answer) leaves the buffer holding what it
// held, and naming its file; so does one that read back what the buffer held, area by area. An
// area that now holds what the current file put there is the file's again, edits and all gone:
// the chip holds the file there, and the file holds the area.
class ChipReadIntoBuffer {
  public:
    explicit ChipReadIntoBuffer(Session& s);
    ~ChipReadIntoBuffer();
    ChipReadIntoBuffer(const ChipReadIntoBuffer&) = delete;
    ChipReadIntoBuffer& operator=(const ChipReadIntoBuffer&) = delete;

  private:
    struct Images;
    Session& s_;
    std::unique_ptr<const Images> before_;
};

// The person changed the buffer: it still holds its file, with a change found nowhere else.
void bufferEdited(Session& s, BufferChange change);
// The calibration fields are back at their defaults.
void calibrationEntryReset(Session& s);

// The changes among `changes` that replacing the buffer would lose.
unsigned unsavedChanges(const Session& s, unsigned changes = ~0u);
// What filling, emptying or reading into these areas would lose.
unsigned unsavedChangesIn(const Session& s, unsigned areas);
// One line for each change, in the program's words.
QString unsavedChangesText(unsigned changes);

// The areas in which the buffer differs from the file it holds by the person's edits; none when
// it holds no file.
unsigned areasEditedFromFile(const Session& s);
// The areas the person edited after a read from the chip put them into the buffer: what the
// buffer holds there is neither the chip's nor a file's.
unsigned areasEditedFromRead(const Session& s);
// The HEX file a program run's record names: the one the buffer holds, else the current file
// while some area still holds what it gave (a Read brought the others from the chip); empty
// when no area holds a file.
QString recordedFile(const Session& s);
// The areas that are not what recordedFile gave: read from the chip or filled since, or edited by
// the person; none when it is empty.
unsigned areasNotFromRecordedFile(const Session& s);
// The areas by name, in the order program, EEPROM, ID, configuration, joined by "・".
QString bufferAreaNames(unsigned areas);

// The window's caption: the title and the current HEX file, marked "*" when the buffer holds it
// with the person's edits, as an editor marks a document not saved; the title alone without a
// current file. When the buffer does not hold that file, or holds what a protected chip gave, one
// note says so (naming the data EEPROM when that area alone is a protected chip's), and the file is
// named without its folder so that title, name and note stay readable across the window.
QString bufferCaption(const Session& s);

} // namespace tavrin
