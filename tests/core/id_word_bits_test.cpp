// The one ID rule, per programming type: what the HEX load keeps of a file's ID word, and what
// counts when a chip's word is judged against the buffer's.
#include "core/id_word_bits.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

struct IdRule {
    const char* type;
    std::uint16_t kept, counted;
    std::uint16_t fromDigit; // what the load makes of the file's word 0x0001
};

const IdRule kRules[] = {
    {"5X18", 0x000F, 0x000F, 0x0FF1},   {"5X28", 0x000F, 0x000F, 0x0FF1},
    {"12C5", 0x0FFF, 0x0FFF, 0x0001},   {"FLASH4", 0x000F, 0x000F, 0x3FF1},
    {"EPROM2", 0x000F, 0x000F, 0x3FF1}, {"18F_00", 0x00FF, 0x000F, 0x0001},
};

} // namespace

// Every bit that counts is one the load kept from the file: a chip that holds the buffer's ID
// words holds the file's on what counts, in either form the file writes them (the bare digit,
// or with every other bit of the cell set).
TEST(IdWordBits, WhatCountsIsWhatTheLoadKept) {
    for (const IdRule& r : kRules) {
        SCOPED_TRACE(r.type);
        const QString type = QString::fromLatin1(r.type);
        EXPECT_EQ(idWordBitsKept(type), r.kept);
        EXPECT_EQ(idWordBitsCounted(type), r.counted);
        EXPECT_EQ(r.counted & ~r.kept, 0);
        EXPECT_EQ(idWordAsLoaded(type, 0x0001), r.fromDigit);
        for (const std::uint16_t file : {std::uint16_t(0x0001), std::uint16_t(r.fromDigit)})
            EXPECT_TRUE(idWordsAgree(type, file, idWordAsLoaded(type, file)));
    }
    // A "12C5" word differs from its file on any bit of the core; the others by the digit alone.
    EXPECT_FALSE(idWordsAgree(QStringLiteral("12C5"), 0x0FF1, 0x0001));
    EXPECT_TRUE(idWordsAgree(QStringLiteral("5X18"), 0x0FF1, 0x0001));
    EXPECT_TRUE(idWordsAgree(QStringLiteral("18F_00"), 0xF1, 0x01));
}
