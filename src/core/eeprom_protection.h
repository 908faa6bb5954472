// Whether a chip hides its data EEPROM: its "CPD" setting is on. The one answer: every module and
// step asks here, and this asks the part's option rows (settingInWord), so a part whose setting
// lies elsewhere is judged by its own rows everywhere. Such a chip reads every EEPROM
// location as 0, which is neither its data nor a difference from the buffer: a Read marks the
// EEPROM as what a protected chip gave, a Verify does not compare it and a Blank says it is
// protected, as each does for program memory under code protection.
#pragma once

#include <cstdint>

namespace tavrin {

struct DeviceRecord;

// Configuration word k as the chip reads it (PIC18: CONFIGkL + 256 x CONFIGkH) protects the data
// EEPROM: the part's CPD setting lies in word k and not every one of its bits is set (only the
// unprotected option sets them all). False for a part without the setting.
bool eepromProtected(const DeviceRecord& device, int k, std::int32_t word);

// The configuration word that holds the part's CPD setting: 1 on the 12/14-bit parts, 5 (CONFIG5)
// on PIC18; 0 for a part without it.
int eepromProtectWord(const DeviceRecord& device);

} // namespace tavrin
