// The question asked before a command empties or replaces a PC buffer that holds something found
// nowhere else (a chip's contents read into it, the person's edits), or ends the program with it.
// A buffer that holds just its file, or a fill, is replaced without a question.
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
};

// True when the command may go on: nothing would be lost, the person already agreed for this
// command, or the person agrees now. Keeping the buffer is the answer under Enter. images: the
// images of the buffer the command replaces (BufferImage bits); what the others hold is not
// asked about.
bool mayReplaceBuffer(MainContext& ctx, BufferReplacement replacement, unsigned images = ~0u);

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
