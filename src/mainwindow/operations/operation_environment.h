// Everything the operations of the main window work with: what a device module gets (the
// session, the person, the board, time, the log folder, the settings, the overwrite question),
// the question before the extended window's buttons replace images of the PC buffer, and the
// device modules themselves.
#pragma once

#include "devices/common/area_procedures.h"
#include "devices/common/device_modules.h"
#include "devices/common/module_context.h"
#include "image_replacement_question.h"

namespace tavrin {

struct OperationEnvironment : ModuleContext {
    OperationEnvironment(Session& session, OperatorUi& operatorUi, BoardLink& boardLink,
                         Clock& monotonic, QString logDir, ImageReplacementQuestion mayReplace)
        : ModuleContext(session, operatorUi, boardLink, monotonic, std::move(logDir)),
          mayReplaceImages(std::move(mayReplace)) {}

    // Asked by the extended window's reads and image clears before they replace images.
    ImageReplacementQuestion mayReplaceImages;
    DeviceModules modules;
    // The per-area procedures of the extended-programming window, by exact device name.
    AreaProcedureTable areas;
};

} // namespace tavrin
