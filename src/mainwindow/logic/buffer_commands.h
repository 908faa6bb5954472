// The PC buffer fills of the option menu: the erased state and all zeros.
#pragma once

namespace tavrin {

struct MainContext;

enum class BufferFill { Erased, Zero };

// Fills the program, ID/configuration and EEPROM images for the selected part, sets the
// configuration values, ID texts and PIC18 ID bytes of the fill, and redraws the views. Nothing
// happens without a selected part: false then.
bool FillPcBuffer(MainContext& ctx, BufferFill fill);

// The option menu's fill, asked for by the person: when the buffer holds something found nowhere
// else it asks first, as a load does, naming what would be lost; kept (the answer under Enter),
// nothing changes. Either way the status line says what was done.
void FillPcBufferOnRequest(MainContext& ctx, BufferFill fill);

} // namespace tavrin
