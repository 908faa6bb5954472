// The question asked before a command empties, fills or replaces a PC buffer, or one of its areas,
// that holds something found nowhere else (a chip's contents read into it, the person's edits), or
// ends the program with it. It names what would be lost; a buffer that holds just its file, or a
// fill, is replaced without a question.
#pragma once

namespace tavrin {

struct MainContext;

enum class BufferReplacement {
    PartChange,     // another part chosen (the device list, the folder history)
    Load,           // a HEX file opened
    Reload,         // the current HEX file opened again
    AssembleReload, // the assembler's run, which reloads the HEX file it makes
    SerialEnable,   // the serial-number window's tick, which reloads the current HEX file
    Read,           // the chip read into the buffer
    ProgramRead,    // the chip's program memory and ID and configuration words read (the extended
                    // window)
    EepromRead,     // the chip's data EEPROM read (the extended window)
    ProgramClear,   // the program image cleared (the extended window)
    EepromClear,    // the EEPROM image cleared (the extended window)
    Exit,           // the program ended (the File menu, the window's close box)
    Clear,          // the buffer filled with the erased state (the option menu, an area's clear)
    ZeroFill,       // the buffer filled with zeros (the option menu)
};

// True when the command may go on: nothing would be lost, the person already agreed for this
// command, or the person agrees now. Keeping the buffer is the answer under Enter.
// A command kept this way says on the status line, where it has words for it, that it was not
// done and the buffer is as it was.
bool mayReplaceBuffer(MainContext& ctx, BufferReplacement replacement);
// The same for a command that replaces only the images of these areas (BufferArea bits): it asks
// only about what they hold.
bool mayReplaceBufferAreas(MainContext& ctx, BufferReplacement replacement, unsigned areas);

// Lets a command that asked once replace the buffer again in its later steps without a second
// question, for as long as it lives.
class BufferReplacementAgreed {
  public:
    explicit BufferReplacementAgreed(MainContext& ctx);
    ~BufferReplacementAgreed();
    BufferReplacementAgreed(const BufferReplacementAgreed&) = delete;
    BufferReplacementAgreed& operator=(const BufferReplacementAgreed&) = delete;

  private:
    MainContext& ctx_;
    bool before_;
};

} // namespace tavrin
