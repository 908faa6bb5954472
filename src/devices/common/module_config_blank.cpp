#include "module_config_blank.h"

namespace tavrin {

std::int32_t moduleIdConfigAnd14(const IdConfigWords14& words) {
    return idConfigAnd14(words, IdConfigRule14{});
}

bool moduleIdConfig14Erased(const DeviceRecord& device, std::int32_t andWord) {
    return idConfigAnd14Erased(andWord, device.ConfigMask[1]);
}

} // namespace tavrin
