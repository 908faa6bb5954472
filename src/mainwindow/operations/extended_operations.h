// The extended-programming window's buttons: one memory area erased, programmed or read, the
// chip erase, and the two image clears. Every part runs the per-area procedure registered for it
// (area_procedures.h): its module's, or the generic sequences chosen by its programming type.
// Every button holds the operation guard, takes the controls of both windows away while it runs
// and closes the port at its end.
#pragma once

#include "core/buffer_replacement_kind.h"
#include "core/operator_ui.h"
#include "devices/common/area_procedures.h"

namespace tavrin {

class MainOperations;

// The reads and image clears ask the operation environment's question (mayReplaceImages) before
// they replace images of the buffer; a kept buffer ends the button before anything reaches the
// board.
class ExtendedOperations {
  public:
    explicit ExtendedOperations(MainOperations& main) : main_(main) {}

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
    bool mayReplace(BufferReplacement replacement, unsigned images) const;

    MainOperations& main_;
};

} // namespace tavrin
