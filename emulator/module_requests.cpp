#include "emulator/module_requests.h"

#include "emulator/part_catalogue.h"

#include <cmath>
#include <string_view>

namespace emu {

namespace {

using Requests = std::vector<ModuleRequest>;

// The 12C5xx module reads, blank-scans and writes the 12-bit stream: the configuration word,
// the program memory (its last word the calibration word) and the four IDs, W + 5 words. Its
// blank scan covers the first W, W + 1 and W + 5 stream words; its Read takes the
// configuration word alone as a stream of 1, its blank check and configuration verify as an
// area read of 1, its configuration write is one word. (The extended window is not offered for
// these one-time-programmable parts.)
Requests baselineModule(const PartFacts& p) {
    const std::uint32_t w = p.programWords, stream = w + 5;
    return {{"bs", {w}},  {"bs", {w + 1}}, {"bs", {stream}},  {"rsp", {stream}},
            {"rsp", {1}}, {"rsc", {1}},    {"wsp", {stream}}, {"wsc", {1}}};
}

// The PIC12F683 module: program memory, EEPROM and the configuration area (its device check
// and read take words 0x2000-0x2007, its blank check the 16 words from 0x2000); the program
// erase 0x0E (with the configuration word) and the EEPROM erase 0x0F.
Requests pic12f683Module(const PartFacts& p) {
    const std::uint32_t w = p.programWords, e = p.eepromBytes;
    return {{"bs", {w}},    {"rsp", {w}},   {"rsd", {e}}, {"rsc", {8}}, {"rsc", {16}},
            {"bd", {0x0E}}, {"bd", {0x0F}}, {"we8", {w}}, {"wed", {e}}, {"wec", {8}}};
}

// The PIC16F87x modules: one family letter for blank check, reads and verifies, one erase letter
// with three codes (protection release, program memory, EEPROM), and three write commands.
struct Pic16f87xVariant {
    std::string_view part;
    char family;
    char erase;
    std::uint32_t codes[3];
    const char* programWrite;
    const char* eepromWrite;
    const char* configWrite;
};

constexpr Pic16f87xVariant kPic16f87xVariants[] = {
    {"PIC16F877", 's', 'd', {0x01, 0x02, 0x03}, "we8", "wed", "wec"},
    {"PIC16F877A", 's', 'd', {0x0A, 0x0B, 0x0C}, "wGe", "wed", "wFc"},
    {"QZ-WRT400", '8', 'D', {0x01, 0x02, 0x03}, "w84", "w8d", "w8c"},
    {"QZ-WRT400A", '8', 'D', {0x0A, 0x0B, 0x0C}, "w7e", "w8d", "w6c"},
};

Requests pic16f87xModule(const PartFacts& p, const Pic16f87xVariant& v) {
    const std::uint32_t w = p.programWords, e = p.eepromBytes;
    const std::string f(1, v.family);
    Requests r{{"b" + f, {w}},       {"r" + f + "p", {w}},  {"r" + f + "d", {e}},
               {"r" + f + "c", {8}}, {v.programWrite, {w}}, {v.eepromWrite, {e}},
               {v.configWrite, {8}}};
    for (std::uint32_t code : v.codes)
        r.push_back({std::string("b") + v.erase, {code}});
    return r;
}

// START is the byte address + 1; the program write sends START 0 and the panel count + 1.
constexpr std::uint32_t kIdStart = 0x200001, kConfigStart = 0x300001, kDeviceIdStart = 0x3FFFFF;
constexpr std::uint32_t kPanelBytes = 0x2000;

// The 8 KB panels of the memory: (W + 1) / 4096, rounded to the nearest, halves to even.
std::uint32_t panelCount(std::uint32_t words) {
    return std::uint32_t(std::nearbyint(double(words + 1) / 4096.0));
}

Requests pic18Module(const PartFacts& p) {
    const std::uint32_t w = p.programWords, e = p.eepromBytes, panels = panelCount(w);
    Requests r{{"Xrsd", {1, e}},
               {"Xrsc", {kIdStart, 8}},
               {"Xrsc", {kConfigStart, 0x100}},
               {"Xrsc", {kDeviceIdStart, 2}},
               {"Xbs", {1, w}},
               {"Xwep", {0, panels + 1}},
               {"Xwed", {1, e}},
               {"Xwec", {11, 11}},
               {"Xbd", {0x80}},
               {"Xbd", {0x81}},
               {"Xbd", {0x83}}};
    if (p.pic18Procedures == Pic18Procedures::ModuleWholeMemory) {
        // The whole memory and one word more, in 8-byte packets.
        r.push_back({"Xrsp", {1, (w + 1) * 2}});
    } else {
        for (std::uint32_t m = 0; m < panels; ++m)
            r.push_back({"Xrsp", {m * kPanelBytes + 1, kPanelBytes}});
    }
    for (int block = 1; block <= p.protectBlocks; ++block)
        r.push_back({"Xbd", {std::uint32_t(0x87 + block)}});
    return r;
}

} // namespace

std::optional<Requests> moduleRequests(const PartFacts& p) {
    if (p.core == Core::Pic18)
        return p.pic18Procedures == Pic18Procedures::Generic ? std::nullopt
                                                             : std::optional(pic18Module(p));
    if (p.programType == "12C5") return baselineModule(p);
    if (p.name == "PIC12F683") return pic12f683Module(p);
    for (const auto& v : kPic16f87xVariants)
        if (p.name == v.part) return pic16f87xModule(p, v);
    return std::nullopt;
}

RequestVerdict judgeModuleRequest(const Requests& requests, const CommandRecord& command) {
    for (const auto& r : requests) {
        if (r.letters != command.letters) continue;
        if (command.arguments == r.arguments) return RequestVerdict::Sent;
        if (!command.ended && command.arguments.size() < r.arguments.size())
            return RequestVerdict::Unfinished;
    }
    return RequestVerdict::NotSent;
}

} // namespace emu
