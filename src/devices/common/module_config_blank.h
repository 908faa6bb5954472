// How the 14-bit device modules judge the ID and configuration words of a blank chip: the one
// rule their blank checks call, so that the tests of the device file ask the same code instead of
// stating again which rule each module applies. (The 12C5xx module judges its configuration word
// with the generic 12-bit check, configWord12Erased in steps/blank_judgement.h; the PIC18 modules
// with the tests of their variant table, pic18/pic18_variant.h.)
#pragma once

#include "steps/blank_judgement.h"

namespace tavrin {

// The 14-bit modules (PIC12F683, PIC16F87x): the AND of the four ID words and configuration
// word 1. The words after it take no part: 0x2004-0x2006 hold the device ID, and the PIC12F683's
// 0x2008 its calibration word; no module part has band-gap bits.
std::int32_t moduleIdConfigAnd14(const IdConfigWords14& words);

// That AND says erased, with the part's configuration mask.
bool moduleIdConfig14Erased(const DeviceRecord& device, std::int32_t andWord);

} // namespace tavrin
