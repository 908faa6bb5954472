// The ID words of a 12-bit file, on every 12-bit part of the device file we ship: where the part
// keeps them (right after its program memory, as assemblers write them), which of their bits the
// load keeps, and that the save gives those bits back.
#include "hex_fixture.h"

#include "core/hex_export.h"
#include "core/program_type.h"
#include "support/intel_hex.h"
#include "support/shipped_parts.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

int idWord(const Session& s, int k) {
    return s.buffer.ConfigIdImage[std::size_t(2 * k)] << 8 |
           s.buffer.ConfigIdImage[std::size_t(2 * k + 1)];
}

} // namespace

// A "12C5" part keeps its ID words as the file gives them: its one-time cells get what the file
// says, no bit more cleared or left set. The other 12-bit parts keep the digit and hold the rest
// as the erased word has it. Either way the ID box shows the digits, and a save and a load of
// what was saved keep the words.
TEST(IdWordsOfA12BitFile, LoadFromRightAfterTheProgramMemoryOnEvery12BitPart) {
    int parts = 0;
    for (const QString& name : shippedDeviceNames()) {
        const DeviceRecord* device = shippedDevice(name);
        if (!device || coreGroupOf(device->ProgramType) != CoreGroup::Bit12) continue;
        ++parts;
        const std::string partName = name.toStdString();
        const Part part{partName.c_str()};
        const bool whole = device->ProgramType == QLatin1String("12C5");
        for (const std::uint16_t above : {0x0000, 0x0FF0}) {
            SCOPED_TRACE(partName + (above ? ", ID words 0x0FFN" : ", ID words 0x000N"));
            std::map<std::uint32_t, std::uint16_t> words;
            for (int k = 0; k < 4; ++k)
                words[std::uint32_t(device->ProgramWordCount + k)] = std::uint16_t(above | (k + 1));
            Loaded loaded = loadText(part, intelHexWordsText(words));
            EXPECT_TRUE(loaded.ui.messages.empty());
            EXPECT_EQ(loaded.session->buffer.IdText, QStringLiteral("1234"));
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(idWord(*loaded.session, k), (whole ? above : 0x0FF0) | (k + 1));

            Loaded again = loadText(part, hexFileText(*loaded.session));
            EXPECT_EQ(again.session->buffer.IdText, QStringLiteral("1234"));
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(idWord(*again.session, k), idWord(*loaded.session, k));
        }
    }
    EXPECT_GE(parts, 16) << "the shipped device file's 12-bit parts";
}
