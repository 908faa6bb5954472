// The application-core services the main window calls to read the part's definition and to read
// and write HEX files. Bound to the real ones by the program, to fixtures by tests.
#pragma once

#include <QString>

#include <functional>

namespace tavrin {

struct DeviceRecord;
struct Session;
class OperatorUi;

struct CoreServices {
    // Loads s.device.SelectedDevice from the device file; false (and no part selected) when it
    // could not.
    std::function<bool(Session&, OperatorUi&)> loadDeviceDefinition;
    // Read the file into the buffer and set s.run.HexLoadResult. beforeLoading runs before the
    // load places anything, never for a file that fails, holds nothing to load or is declined;
    // it is told whether the person agreed in a question that named what the load passes over.
    // partToCome, when given, is the part the file is judged for, which beforeLoading selects
    // (hex_import.h).
    using HexLoad = std::function<void(Session&, OperatorUi&, const QString& path,
                                       const std::function<void(bool)>& beforeLoading,
                                       const DeviceRecord* partToCome)>;
    HexLoad loadHexFile;
    HexLoad loadHexFile18;
    // Write the buffer; false when the file could not be written.
    std::function<bool(Session&, OperatorUi&, const QString& path)> saveHexFile;
    std::function<bool(Session&, OperatorUi&, const QString& path)> saveHexFile18;
};

} // namespace tavrin
