#include "blank_judgement.h"

#include "config_area_read.h"

#include "core/calibration_types.h"
#include "core/id_word_bits.h"
#include "core/program_type.h"

#include <QStringList>

#include <algorithm>

namespace tavrin {

namespace {
constexpr std::int32_t Erased12 = 0x0FFF;
constexpr std::int32_t Erased14 = 0x3FFF;
// The 16C5x keep bits 1:0 of their configuration word out of the erased state.
constexpr std::int32_t OscillatorBits16C5x = 0x3;
constexpr std::int32_t BandgapBits = 0x3000;
} // namespace

std::int32_t erasedProgramSummary(const QString& programType) {
    // A blank cell holds every bit the type's word has: on EPROM2 its parity bits unwritten too.
    return programWordBits(programType);
}

std::int32_t implementedConfigBits(const DeviceRecord& device, int k) {
    const auto i = std::size_t(k);
    return device.ConfigWordDefined[i] ? device.ConfigMask[i] : 0xFFFF;
}

bool configWordMatches(std::int32_t read, std::int32_t expected, std::int32_t implemented) {
    return ((read ^ expected) & implemented) == 0;
}

bool configWord12Erased(const DeviceRecord& device, std::int32_t word) {
    static const QStringList noLowBits{"PIC16C54", "PIC16C55", "PIC16C56", "PIC16C57"};
    std::int32_t judged = implementedConfigBits(device, 1) & Erased12;
    if (noLowBits.contains(device.SelectedDevice, Qt::CaseSensitive))
        judged &= ~OscillatorBits16C5x;
    return configWordMatches(word, Erased12, judged);
}

IdConfigWords14 idConfigWords14Of(const std::vector<std::uint8_t>& reply) {
    auto word = [&reply](std::size_t at) {
        return at + 1 < reply.size() ? reply[at] * 256 + reply[at + 1] : 0;
    };
    IdConfigWords14 words;
    for (std::size_t i = 0; i < words.id.size(); ++i)
        words.id[i] = word(2 * i);
    words.config1 = word(14);
    words.config2 = word(16);
    return words;
}

IdConfigRule14 idConfigRule14Of(const ConfigAreaCommand& command) {
    return {hasBandgapBits(QString::fromLatin1(command.programType)),
            command.layout == ConfigAreaLayout::Words16};
}

std::int32_t idConfigAnd14(const IdConfigWords14& words, IdConfigRule14 rule) {
    std::int32_t all = Erased14;
    for (std::int32_t id : words.id)
        all &= id;
    all &= rule.bandgapFromFactory ? words.config1 | BandgapBits : words.config1;
    if (rule.secondConfigWord) all &= words.config2;
    return all;
}

bool idConfigAnd14Erased(std::int32_t andWord, std::int32_t configMask1) {
    // Every implemented bit set, and the others all read 1 or all read 0.
    return configWordMatches(andWord, Erased14, configMask1) &&
           (andWord == Erased14 || (andWord & ~configMask1) == 0);
}

bool idWords14Erased(const IdConfigWords14& words, const QString& programType) {
    return std::all_of(words.id.begin(), words.id.end(),
                       [&programType](std::int32_t id) { return idWordErased(programType, id); });
}

bool idConfigArea14Erased(const IdConfigWords14& words, const ConfigAreaCommand& command,
                          std::int32_t configMask1) {
    return idConfigAnd14Erased(idConfigAnd14(words, idConfigRule14Of(command)), configMask1) &&
           idWords14Erased(words, QString::fromLatin1(command.programType));
}

bool pic18GenericConfigErased(const DeviceRecord& device, const Pic18ConfigWords& words) {
    for (int k = 1; k <= limits::ConfigWords; ++k) {
        const auto i = std::size_t(k);
        if (!device.ConfigWordDefined[i]) continue;
        const std::int32_t mask = device.ConfigMask[i] & 0xFFFF;
        if (!configWordMatches(words[i], mask, mask)) return false;
    }
    return true;
}

namespace {
constexpr std::size_t IdWords = 4;
constexpr std::size_t Config1High = 14; // ConfigIdImage byte of configuration word 1, high
constexpr std::size_t Pic18IdBytes = 8;
} // namespace

bool idConfigReadErased(const DeviceRecord& device, const PcBuffer& buffer) {
    const QString& type = device.ProgramType;
    const auto& area = buffer.ConfigIdImage;
    switch (coreGroupOf(type)) {
    case CoreGroup::Bit12:
        for (std::size_t k = 0; k < IdWords; ++k)
            if (!idWordErased(type, area[2 * k] * 256 + area[2 * k + 1])) return false;
        return configWord12Erased(device, area[Config1High] * 256 + area[Config1High + 1]);
    case CoreGroup::Bit14: {
        const ConfigAreaCommand* command = configAreaCommandOf(type);
        return command &&
               idConfigArea14Erased(idConfigWords14Of(area), *command, device.ConfigMask[1]);
    }
    case CoreGroup::Pic18: {
        for (std::size_t i = 0; i < Pic18IdBytes; ++i)
            if (!idWordErased(type, buffer.Id18Image[i])) return false;
        Pic18ConfigWords words{};
        for (std::size_t k = 1; k <= limits::ConfigWords; ++k)
            words[k] = buffer.Config18Bytes[2 * k - 1] * 256 + buffer.Config18Bytes[2 * k - 2];
        return pic18GenericConfigErased(device, words);
    }
    case CoreGroup::None:
        break;
    }
    return false;
}

} // namespace tavrin
