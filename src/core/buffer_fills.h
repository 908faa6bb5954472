// The six fills of the PC buffer: erased or all-zero program, EEPROM and ID/configuration
// images, for the selected programming type and sizes. Each tells the buffer's origin that its
// area was filled.
#pragma once

#include <cstdint>
#include <vector>

namespace tavrin {

struct DeviceRecord;
struct Session;

void FillProgramErased(Session& s);
void FillProgramZero(Session& s);
void FillEepromErased(Session& s);
void FillEepromZero(Session& s);
void FillIdConfigErased(Session& s);
void FillIdConfigZero(Session& s);

// The erased ID/configuration image alone, the buffer's origin left untold: for a read that is
// about to put the chip's words there and judges by itself whether the buffer still holds what
// it held (ChipReadIntoBuffer). Its words equal FillIdConfigErased's.
void EraseIdConfigImage(Session& s);

// The ID/configuration image of a 12- or 14-bit part's erased buffer, as FillIdConfigErased
// leaves it, in an image that is not the session's: where a load that is still being judged
// places the file's words.
void EraseIdConfigImage(std::vector<std::uint8_t>& image, const DeviceRecord& part);

} // namespace tavrin
