// The commands that empty, fill or replace the PC buffer, or some of its areas: what the question
// before one names (mainwindow/logic/buffer_replacement.h), and what the extended window's
// buttons ask it about (mainwindow/operations/operation_environment.h).
#pragma once

namespace tavrin {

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

} // namespace tavrin
