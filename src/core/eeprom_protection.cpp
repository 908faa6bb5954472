#include "eeprom_protection.h"

#include "session.h"

namespace tavrin {

namespace {
const ConfigSetting* cpdSetting(const DeviceRecord& device, int k) {
    if (k < 1 || k > limits::ConfigWords) return nullptr;
    for (const ConfigSetting& setting : device.ConfigSettings[std::size_t(k)])
        if (setting.name == QLatin1String("CPD")) return &setting;
    return nullptr;
}
} // namespace

bool eepromProtected(const DeviceRecord& device, int k, std::int32_t word) {
    const ConfigSetting* setting = cpdSetting(device, k);
    if (!setting) return false;
    // Every bit the setting selects is set only by its unprotected option.
    const std::int32_t bits = settingInWord(*setting, word).bits;
    return (word & bits) != bits;
}

int eepromProtectWord(const DeviceRecord& device) {
    for (int k = 1; k <= limits::ConfigWords; ++k)
        if (cpdSetting(device, k)) return k;
    return 0;
}

} // namespace tavrin
