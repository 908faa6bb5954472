#include "pic18_protection.h"

#include "core/session.h"

namespace tavrin {

namespace {
// CONFIG5 bits 0-14 protect program memory; the data EEPROM's protection is its CPD setting's
// (core/eeprom_protection.h).
constexpr std::int32_t Cp5ProgramProtectBits = 0x7FFF;
constexpr int Config5LowByte = 8; // CONFIGkL at byte 2k - 2, CONFIGkH after it
} // namespace

bool pic18ProgramProtected(const DeviceRecord& device, std::int32_t config5) {
    const std::int32_t programProtect = device.CpMaskCf5 & Cp5ProgramProtectBits;
    return (config5 & programProtect) != programProtect;
}

bool pic18ProgramProtected(const DeviceRecord& device, const PcBuffer& buffer) {
    const auto& bytes = buffer.Config18Bytes;
    return pic18ProgramProtected(device, bytes[Config5LowByte] + 256 * bytes[Config5LowByte + 1]);
}

} // namespace tavrin
