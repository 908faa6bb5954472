// A part's memories as the emulator dumps them, for the window tests of the extended-programming
// window: where each memory lies in a dump (read with srec_cat), and the dump of a chip that
// nothing touched.
#pragma once

#include "hex_oracle.h"

#include "emusupport/emulator_process.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::test {

struct ChipPart {
    const char* name;
    bool pic18;
    std::uint32_t programWords; // PIC18: byte pairs
    std::uint32_t eepromBytes;
    std::uint16_t config; // 14-bit parts: an unprotected configuration word
};

// One memory of the chip as srec_cat reads a HEX file of it: words from a word address, masked to
// what the memory holds.
struct Region {
    std::uint32_t first;
    std::uint32_t count;
    std::uint16_t mask;
};

inline Region programRegion(const ChipPart& p) {
    return {0, p.programWords, std::uint16_t(p.pic18 ? 0xFFFF : 0x3FFF)};
}
inline Region eepromRegion(const ChipPart& p) {
    // PIC18: two EEPROM bytes a word at 0xF00000; 14-bit: one byte a word at 0x2100.
    return p.pic18 ? Region{0x780000, p.eepromBytes / 2, 0xFFFF}
                   : Region{0x2100, p.eepromBytes, 0x00FF};
}
inline Region configRegion(const ChipPart& p) {
    return p.pic18 ? Region{0x180000, 7, 0xFFFF} : Region{0x2007, 1, 0x3FFF};
}
// PIC18: eight ID bytes at 0x200000; 14-bit: four ID words at 0x2000.
inline Region idRegion(const ChipPart& p) {
    return p.pic18 ? Region{0x100000, 4, 0xFFFF} : Region{0x2000, 4, 0x3FFF};
}

inline std::vector<std::uint16_t> wordsOf(const QString& hexFile, const Region& r) {
    auto words = hexWordsBySrecCat(hexFile, r.first, r.count);
    for (auto& w : words)
        w &= r.mask;
    return words;
}

// The chip as the emulator dumps it when nothing touched it: fresh (erased), or loaded with a
// HEX file (the memories the file leaves out as the chip has them, its configuration bytes).
inline QString untouchedChipDump(const ChipPart& p, const QString& dumpFile,
                                 const QString& load = {}) {
    std::vector<std::string> args{"--part", p.name,   "--baud",
                                  "0",      "--dump", dumpFile.toStdString()};
    if (!load.isEmpty()) args.insert(args.end(), {"--load", load.toStdString()});
    EmulatorProcess emu(args);
    if (!emu.start()) return {};
    emu.stop();
    return dumpFile;
}

} // namespace tavrin::test
