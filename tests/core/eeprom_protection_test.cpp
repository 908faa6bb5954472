// Whether a chip hides its data EEPROM is the part's CPD setting, as its option rows say: a part
// whose setting sits at a bit of its own is judged by that bit and no other.
#include "core/eeprom_protection.h"
#include "core/session.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// A part with CPD in configuration word k at `bits`: ON clears them, OFF sets them.
DeviceRecord partWithCpdAt(int k, std::int32_t bits) {
    DeviceRecord d;
    d.ConfigSettings[std::size_t(k)] = {
        {QStringLiteral("CP"),
         {{QStringLiteral("ON"), 0x0040, 0}, {QStringLiteral("OFF"), 0x0040, 0x0040}}},
        {QStringLiteral("CPD"),
         {{QStringLiteral("ON"), bits, 0}, {QStringLiteral("OFF"), bits, bits}}},
    };
    return d;
}

TEST(EepromProtection, IsThePartsCpdSettingWhereverItLies) {
    const struct {
        const char* name;
        int k;
        std::int32_t bits;
        std::int32_t word;
        bool protectedEeprom;
    } cases[] = {
        {"the shipped 14-bit place, off", 1, 0x0100, 0x3FFF, false},
        {"the shipped 14-bit place, on", 1, 0x0100, 0x3EFF, true},
        {"a bit of its own, off, with bit 8 and bit 7 clear", 1, 0x0400, 0x3E7F, false},
        {"a bit of its own, on", 1, 0x0400, 0x3BFF, true},
        {"two bits, one of them clear", 1, 0x0300, 0x3DFF, true},
        {"CONFIG5 of a PIC18 part at bit 13, bit 15 clear", 5, 0x2000, 0x7FFF, false},
        {"CONFIG5 of a PIC18 part at bit 13, on", 5, 0x2000, 0xDFFF, true},
    };
    for (const auto& c : cases) {
        const DeviceRecord d = partWithCpdAt(c.k, c.bits);
        EXPECT_EQ(eepromProtectWord(d), c.k) << c.name;
        EXPECT_EQ(eepromProtected(d, c.k, c.word), c.protectedEeprom) << c.name;
        // Only the word that holds the setting says anything.
        EXPECT_FALSE(eepromProtected(d, c.k == 1 ? 2 : 1, 0)) << c.name;
    }
    EXPECT_FALSE(eepromProtected(DeviceRecord{}, 1, 0));
    EXPECT_EQ(eepromProtectWord(DeviceRecord{}), 0);
}

} // namespace
