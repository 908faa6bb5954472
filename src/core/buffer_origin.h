// Where the PC buffer's contents are found besides the buffer: the HEX file it holds, and what it
// holds that is nowhere else (a chip read into it, the person's edits). Whatever changes the
// buffer tells it here, so that the commands that would replace the buffer know whether to ask
// first, and nothing names a file the buffer no longer holds.
#pragma once

#include <QString>

#include <memory>

namespace tavrin {

struct Session;

enum BufferChange : unsigned {
    ChipRead = 1u << 0,
    IdEdited = 1u << 1,
    ConfigEdited = 1u << 2,
    EepromEdited = 1u << 3,
    // The typed calibration value lives in its field and in no HEX file: a load or a save leaves
    // it as it is; choosing a part resets it.
    CalibrationEdited = 1u << 4,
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

// The images of the buffer, some of which a command replaces alone (a read or a clear of one
// area).
enum BufferImage : unsigned {
    ProgramImagePart = 1u << 0,
    EepromImagePart = 1u << 1,
    IdConfigImagePart = 1u << 2,
};
inline constexpr unsigned kAllImages = ProgramImagePart | EepromImagePart | IdConfigImagePart;

// The images now hold the file (loaded from it or saved into it).
void bufferHoldsFile(Session& s, const QString& path);
// One image was filled: the buffer holds no file any more; the other images keep what they held.
void bufferPartlyFilled(Session& s);
// Every image was filled: no file, and nothing in the images is lost by replacing them.
void bufferFilled(Session& s);
// A read from the chip went into the images: they hold the chip's contents, no file's.
void bufferReadFromChip(Session& s);
// A Read got every area of the chip: whether the chip was found code-protected, so that what the
// images hold is what it hides its words behind. A load or a fill of the images forgets it.
void bufferReadCompletely(Session& s, bool fromProtectedChip);

// A read from the chip that is about to run: when it ends, the buffer counts as read from the
// chip (bufferReadFromChip) if the read changed any image on what the verify judges (program
// words on the core's bits, EEPROM data, ID digits, configuration words on their implemented
// bits; not the chip's calibration word or device ID). A read that stopped before any data came
// in (another part in the socket, a board that did not answer) leaves the buffer holding what it
// held, and naming its file; so does one that read back what the buffer held.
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
// The same when only the images `images` are replaced: a chip's contents where a read put them,
// each edit with its image; the typed calibration value lives in no image.
unsigned unsavedChangesIn(const Session& s, unsigned images, unsigned changes = ~0u);
// One line for each change, in the program's words.
QString unsavedChangesText(unsigned changes);

// The window's caption: the title and the current HEX file, with a note when the buffer does not
// hold that file; the title alone without a current file. A note follows when the buffer holds
// what a protected chip gave.
QString bufferCaption(const Session& s);

} // namespace tavrin
