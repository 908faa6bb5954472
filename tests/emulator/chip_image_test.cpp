// Chip images as Intel HEX: gpasm-made fixtures go into the chip and come out of --dump the same,
// with srec_cmp as the judge.
#include "emulator/chip_image.h"
#include "emusupport/emulator_process.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

using tavrin::test::EmulatorProcess;

namespace {

std::string fixture(const char* name) {
    return std::string(TAVRIN_SOURCE_DIR) + "/tests/emulator/data/" + name;
}

emu::ByteImage readHex(const std::string& path) {
    const auto text = EmulatorProcess::readFile(path);
    EXPECT_TRUE(text) << path;
    std::string error;
    auto image = emu::parseIntelHex(text.value_or(""), &error);
    EXPECT_TRUE(image) << error;
    return image.value_or(emu::ByteImage{});
}

bool haveTool(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

TEST(ChipImage, GpasmFixtureLandsInTheRightCells) {
    emu::Chip chip(emu::findPart("PIC16F877A"));
    std::string error;
    ASSERT_TRUE(emu::loadChipImage(chip, readHex(fixture("p16f877a_sample.hex")), &error)) << error;
    EXPECT_EQ(chip.program[0], 0x2805);      // goto start
    EXPECT_EQ(chip.program[4], 0x0009);      // retfie
    EXPECT_EQ(chip.program[0x1FFF], 0x3442); // retlw 0x42
    EXPECT_EQ(chip.ids, (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(chip.readConfig(0), 0x3F72);
    EXPECT_EQ(chip.eeprom[2], 0xA5);
    EXPECT_EQ(chip.eeprom[5], 0xFF);

    emu::Chip pic18(emu::findPart("PIC18F452"));
    ASSERT_TRUE(emu::loadChipImage(pic18, readHex(fixture("p18f452_sample.hex")), &error)) << error;
    EXPECT_EQ(pic18.program18[0x7FFE], 0x42);
    EXPECT_EQ(pic18.id18[7], 0x08);
    EXPECT_EQ(pic18.readByte18(0x300001), 0x22);
    EXPECT_EQ(pic18.eeprom[1], 0x22);
}

TEST(ChipImage, AnAddressThePartLacksIsRefused) {
    emu::Chip small(emu::findPart("PIC16F84A"));
    std::string error;
    EXPECT_FALSE(emu::loadChipImage(small, readHex(fixture("p16f877a_sample.hex")), &error));
    EXPECT_NE(error.find("PIC16F84A"), std::string::npos) << error;
}

// A 12/14-bit image laid out as the host's HEX save writes it: every program word, the data
// EEPROM twice (at byte 0x4200 and again at 0x8000, a data byte and 0x00 per location), the ID
// words at 0x4000 and, for a 14-bit part, the configuration word at 0x400E and the eight words
// 0x2008-0x200F after it; a 12-bit part's configuration word at 0x1FFE.
struct SavedForm {
    std::vector<std::uint16_t> program;
    std::vector<std::uint8_t> eeprom;
    std::array<std::uint16_t, 4> ids;
    std::uint16_t config;
    std::array<std::uint16_t, 8> after2007; // 0x2008-0x200F
    bool baseline = false;

    emu::ByteImage image() const {
        emu::ByteImage out;
        const auto word = [&out](std::uint32_t byteAddress, std::uint16_t w) {
            out[byteAddress] = std::uint8_t(w & 0xFF);
            out[byteAddress + 1] = std::uint8_t(w >> 8);
        };
        for (std::uint32_t k = 0; k < program.size(); ++k)
            word(2 * k, program[k]);
        for (std::uint32_t m = 0; m < eeprom.size(); ++m) {
            word(0x4200 + 2 * m, eeprom[m]);
            word(0x8000 + 2 * m, eeprom[m]);
        }
        for (std::uint32_t i = 0; i < 4; ++i)
            word(0x4000 + 2 * i, ids[i]);
        if (baseline) {
            word(0x1FFE, config);
            return out;
        }
        word(0x400E, config);
        for (std::uint32_t i = 0; i < 8; ++i)
            word(0x4010 + 2 * i, after2007[i]);
        return out;
    }
};

// What the host saves for a part with data EEPROM: program word 0 and EEPROM location 0 set, the
// rest erased.
SavedForm savedFor(std::uint32_t programWords, std::uint32_t eepromBytes) {
    SavedForm form{std::vector<std::uint16_t>(programWords, 0x3FFF),
                   std::vector<std::uint8_t>(eepromBytes, 0xFF),
                   {0x3FF1, 0x3FF2, 0x3FF3, 0x3FF4},
                   0x3F72,
                   {0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF}};
    form.program[0] = 0x2805;
    if (eepromBytes) form.eeprom[0] = 0x12;
    return form;
}

TEST(ChipImage, TheHostsOwnSaveLoads) {
    std::string error;
    {
        emu::Chip chip(emu::findPart("PIC16F877A"));
        ASSERT_TRUE(emu::loadChipImage(chip, savedFor(8192, 256).image(), &error)) << error;
        EXPECT_EQ(chip.program[0], 0x2805);
        EXPECT_EQ(chip.program[1], 0x3FFF);
        EXPECT_EQ(chip.eeprom[0], 0x12);
        EXPECT_EQ(chip.eeprom[1], 0xFF);
        EXPECT_EQ(chip.ids, (std::array<std::uint16_t, 4>{0x3FF1, 0x3FF2, 0x3FF3, 0x3FF4}));
        EXPECT_EQ(chip.readConfig(0), 0x3F72);
    }
    {
        // The second configuration word is the first of the words after 0x2007.
        SavedForm form = savedFor(4096, 256);
        form.after2007[0] = 0x3FFC;
        emu::Chip chip(emu::findPart("PIC16F88"));
        ASSERT_TRUE(emu::loadChipImage(chip, form.image(), &error)) << error;
        EXPECT_EQ(chip.readConfig(1), 0x3FFC);
        EXPECT_EQ(chip.eeprom[0], 0x12);
    }
    {
        // A 12-bit part: its IDs where the host saves them.
        SavedForm form = savedFor(1024, 0);
        form.program[0] = 0x0A05;
        form.ids = {0x0001, 0x0002, 0x0003, 0x0004};
        form.config = 0x0FEA;
        form.baseline = true;
        emu::Chip chip(emu::findPart("PIC12C509A"));
        ASSERT_TRUE(emu::loadChipImage(chip, form.image(), &error)) << error;
        EXPECT_EQ(chip.program[0], 0x0A05);
        EXPECT_EQ(chip.ids, (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
        EXPECT_EQ(chip.readConfig(0), 0x0FEA);
    }
}

// Data at a word the part lacks is refused, naming the word, also among the words the host
// saves; so is a second EEPROM copy that says otherwise than the first.
TEST(ChipImage, DataWhereThePartHasNothingIsRefused) {
    struct Case {
        const char* part;
        std::uint32_t programWords, eepromBytes;
        std::function<void(SavedForm&)> change;
        emu::ByteImage bytes; // put over the saved form's
        const char* named;
    };
    const auto keep = [](SavedForm&) {};
    const Case cases[] = {
        {"PIC16F877A", 8192, 256, [](SavedForm& f) { f.after2007[1] = 0x1234; }, {}, "0x002009"},
        {"PIC16F877A", 8192, 256, [](SavedForm& f) { f.after2007[0] = 0x3FFE; }, {}, "0x002008"},
        {"PIC16F877A", 8192, 256, keep, {{0x8002, 0x55}}, "0x004001"},
        {"PIC16F84A", 1024, 64, keep, {{0x4280, 0x00}}, "0x002140"},
        {"PIC16F84A", 1024, 64, keep, {{0x0800, 0x00}}, "0x000400"},
    };
    for (const Case& c : cases) {
        SavedForm form = savedFor(c.programWords, c.eepromBytes);
        c.change(form);
        emu::ByteImage image = form.image();
        for (const auto& [a, b] : c.bytes)
            image[a] = b;
        emu::Chip chip(emu::findPart(c.part));
        std::string error;
        EXPECT_FALSE(emu::loadChipImage(chip, image, &error)) << c.part << " " << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(ChipImage, IntelHexRoundTripAcrossA64KBoundaryAndChecksums) {
    emu::ByteImage image{{0xFFFE, 1}, {0xFFFF, 2}, {0x10000, 3}, {0x300001, 0x22}};
    const auto text = emu::formatIntelHex(image);
    EXPECT_NE(text.find(":020000040001F9"), std::string::npos) << text;
    EXPECT_EQ(emu::parseIntelHex(text), image);
    std::string error;
    EXPECT_FALSE(emu::parseIntelHex(":0100000001FF\n", &error));
    EXPECT_NE(error.find("checksum"), std::string::npos);
}

TEST(ChipImage, LoadAndDumpThroughTheCliAgreeWithTheFixture) {
    if (!haveTool("srec_cmp")) GTEST_SKIP() << "srecord not installed";
    for (auto [part, file] : {std::pair{"PIC16F877A", "p16f877a_sample.hex"},
                              std::pair{"PIC18F452", "p18f452_sample.hex"}}) {
        const auto dump = EmulatorProcess::uniquePath("tavrin-dump") + ".hex";
        EmulatorProcess emu(
            {"--part", part, "--baud", "0", "--load", fixture(file), "--dump", dump});
        std::string error;
        ASSERT_TRUE(emu.start(&error)) << error;
        EXPECT_EQ(emu.stop(), 0);
        const std::string cmp = "srec_cmp " + fixture(file) + " -intel " + dump +
                                " -intel -crop -within " + fixture(file) +
                                " -intel >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmp.c_str()), 0) << part;
        // The dump holds the whole chip: a 877A's 8192 program words at least.
        EXPECT_GE(readHex(dump).size(), 8192u * 2) << part;
        std::remove(dump.c_str());
    }
}
