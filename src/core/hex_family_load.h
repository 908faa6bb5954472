// One HEX load, whatever the family: the file read whole and staged by the family's address map,
// judged for the part (what it cannot hold, the configuration settings it would give), asked
// about when it does not fit or was cut short, and only then placed, once, into the buffer. The
// 12/14-bit and PIC18 loaders are rows of FamilyLoad (hex_import_14.cpp, hex_import_18.cpp).
#pragma once

#include "hex_fit.h"
#include "hex_import.h"
#include "hex_scan.h"

namespace tavrin::hex {

struct FamilyLoad {
    // Which records the family's address map can place, by address and length alone.
    Placement (*judge)(std::uint32_t address, int count);
    // The detail of the status line of a load that fails: the likely cause.
    const QString& failDetail;
    // What the family calls the addresses it has no memory for.
    const QString& outsideWhere;
    // Whether the family loads for the part at all; nullptr: for every part.
    bool (*loadsFor)(const DeviceRecord& part);
    // What of the staged file the part cannot hold: addresses, bits, another family's records.
    Misfit (*misfitOf)(const DeviceRecord& part, const StagedFile& file);
    // The configuration settings of the file that select none of the part's options, named in
    // misfit from the configuration words alone, as the load would leave them.
    void (*judgeSettings)(Misfit& misfit, const DeviceRecord& part, const StagedFile& file);
    // Places the file into the selected part's buffer, leaving out what misfit named, derives
    // the configuration values and the ID, and redraws the views.
    void (*place)(Session& s, OperatorUi& ui, const StagedFile& file, const Misfit& misfit);
};

const FamilyLoad& familyLoad14();
const FamilyLoad& familyLoad18();

// Every step of a load after the file was read (beginLoad done): see hex_import.h.
void loadText(Session& s, OperatorUi& ui, const QByteArray& text, LoadProgress& progress,
              const BeforeLoading& beforeLoading, const DeviceRecord* partToCome,
              const FamilyLoad& family);

// The whole load of a file.
void loadFile(Session& s, OperatorUi& ui, const QString& path, const BeforeLoading& beforeLoading,
              const DeviceRecord* partToCome, const FamilyLoad& family);

// The whole load of a text already read.
void loadText(Session& s, OperatorUi& ui, const QByteArray& text, const FamilyLoad& family);

} // namespace tavrin::hex
