// The extended-programming window's buttons: one memory area erased, programmed or read, the
// chip erase, and the two image clears. Every part runs the per-area procedure registered for it
// (area_procedures.h): its module's, or the generic sequences chosen by its programming type.
// Every button holds the operation guard, takes the controls of both windows away while it runs
// and closes the port at its end.
#pragma once

#include "core/operator_ui.h"
#include "devices/common/area_procedures.h"

#include <functional>

namespace tavrin {

class MainOperations;

// What a button of the window replaces in the PC buffer.
enum class ExtendedReplacement { ProgramRead, EepromRead, ProgramClear, EepromClear };

// Whether the button may replace the images (BufferArea bits) of the buffer, asked by the rule
// and the question of a load: true when nothing found nowhere else would be lost there, or the
// person agrees; false keeps the buffer, and the button does nothing.
using MayReplaceImages = std::function<bool(ExtendedReplacement, unsigned images)>;

class ExtendedOperations {
  public:
    ExtendedOperations(MainOperations& main, MayReplaceImages mayReplace)
        : main_(main), mayReplace_(std::move(mayReplace)) {}

    void Cmd_Chip_Erace_Click();
    void Cmd_PGM_Erase_Click();
    void Cmd_DATA_Erase_Click();
    void Cmd_DATA_Program_Click();
    void Cmd_PGM_Program_Click();
    void Cmd_PGM_Read_Click();
    void Cmd_DATA_Read_Click();
    void Cmd_DATA_PcbufferClear_Click();
    void Cmd_PGM_PcbufferClear_Click();

    // Whether the procedure the button needs exists for the selected device.
    bool available(Area area) const;
    // Whether a button of the window is usable for the selected device.
    bool buttonEnabled(Control button) const;
    // Every button of the window as the device allows.
    void restoreButtons();

  private:
    void run(Area area);
    void runProcedure(const AreaProcedures& procedures, Area area);
    void read(const AreaProcedures& procedures, Area area);
    void tellReadEnd(const AreaProcedures& procedures, Area area);
    bool mayReplace(ExtendedReplacement replacement, unsigned images) const {
        return !mayReplace_ || mayReplace_(replacement, images);
    }

    MainOperations& main_;
    MayReplaceImages mayReplace_;
};

} // namespace tavrin
