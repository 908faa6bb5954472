// Whether a PIC18 chip's program memory is code protected, as its configuration reads back:
// a program-protect bit of CONFIG5 that the part implements (its CP mask) is cleared. A protected
// chip reads its program memory as zeros; the Verify skips it and the Read says so, by this one
// rule.
#pragma once

#include <cstdint>

namespace tavrin {

struct DeviceRecord;
struct PcBuffer;

// CONFIG5 as the chip reads it: CONFIG5L + 256 x CONFIG5H.
bool pic18ProgramProtected(const DeviceRecord& device, std::int32_t config5);

// The same from the configuration bytes a read left in the buffer (Config18Bytes).
bool pic18ProgramProtected(const DeviceRecord& device, const PcBuffer& buffer);

} // namespace tavrin
