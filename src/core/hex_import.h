// Intel HEX import into the PC buffer: LoadHexFile for the 12- and 14-bit parts (16-bit record
// addresses), LoadHexFile18 for the PIC18 parts (extended linear address pages).
//
// Both read the whole file, place every data record by its address, derive the configuration
// values the grids show, redraw the views, report on the status line and leave "OK" or "NG" in
// s.run.HexLoadResult. A load that fails leaves the images as they were: the whole file is read
// and every record checked against the address map before the first one is placed. A file with
// no record to place loads nothing and leaves "NG" too; a file larger than hex::kMaxFileBytes is
// refused unread. A file that does not fit the selected part (hex_fit.h) loads only when the
// person says so; declined, it leaves "NG" and the images as they were.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace tavrin {

struct DeviceRecord;
struct Session;
class OperatorUi;

// beforeLoading, when given, is the caller's preparation of the buffer for the file (the open
// command erases the buffer and names the file in the title). It runs only when the file loads,
// before the load places anything: a file that fails, holds nothing to load or is declined leaves
// the buffer, its views, the ID and the title as they were.
//
// partToCome, when given, is the part a load that also changes the part brings: the file is
// judged for it, and asked about by its name, before anything changes; beforeLoading makes it the
// selected part, and the file is then placed for it. Declined or failed, the load leaves the
// selected part as it was too.
//
// toldInQuestion: the person agreed to the load in a question that named what it passes over
// (a file that does not fit the part, or was cut short); no later notice repeats that.
using BeforeLoading = std::function<void(bool toldInQuestion)>;
void LoadHexFile(Session& s, OperatorUi& ui, const QString& path,
                 const BeforeLoading& beforeLoading = {}, const DeviceRecord* partToCome = nullptr);
void LoadHexFile18(Session& s, OperatorUi& ui, const QString& path,
                   const BeforeLoading& beforeLoading = {},
                   const DeviceRecord* partToCome = nullptr);

// The same loads from the text of a file already read.
void LoadHexText(Session& s, OperatorUi& ui, const QByteArray& text);
void LoadHexText18(Session& s, OperatorUi& ui, const QByteArray& text);

} // namespace tavrin
