/*
 * Fills the PC buffer for the selected part with one of two fixed variants, the erased state or
 * zeros, each a table row of fill functions and values. FillPcBuffer applies the row in a set
 * order: program image, ID and configuration image, configuration words, EEPROM when the part has
 * any, then the ID text and, for PIC18 parts, the ID bytes. FillPcBufferOnRequest asks
 * mayReplaceBuffer first and reports on the status line only when the fill happened.
 */
#include "buffer_commands.h"

#include "buffer_replacement.h"
#include "main_context.h"

#include "core/buffer_fills.h"
#include "core/buffer_origin.h"
#include "core/buffer_views.h"
#include "core/config_grids.h"
#include "core/operation_controls.h"
#include "core/program_type.h"
#include "core/status.h"

namespace tavrin {

namespace {

// One row per BufferFill; the pic18 fields are used for PIC18 parts and the others for every other
// part.
struct FillVariant {
    void (*program)(Session&);
    void (*idConfig)(Session&);
    void (*eeprom)(Session&);
    std::int32_t pic18ConfigValue; // word 1 only
    const char* pic18IdText;
    std::uint8_t pic18IdByte;
    std::int32_t configValue; // words 1..7
    const char* idText;
};

constexpr FillVariant kErased{FillProgramErased,
                              FillIdConfigErased,
                              FillEepromErased,
                              0xFFFF,
                              "FFFFFFFF",
                              0x0F,
                              0x3FFF,
                              "FFFF"};
constexpr FillVariant kZero{
    FillProgramZero, FillIdConfigZero, FillEepromZero, 0, "00000000", 0x00, 0, "0000"};

} // namespace

bool FillPcBuffer(MainContext& ctx, BufferFill fill) {
    const FillVariant& v = fill == BufferFill::Erased ? kErased : kZero;
    Session& s = ctx.s;
    OperatorUi& ui = ctx.ui;
    // The init controls are hidden before the device check, so they stay hidden even when the call
    // returns false.
    ui.setControlVisible(Control::TxtInit, false);
    ui.setControlVisible(Control::CmbInit, false);
    if (!CheckDeviceSelected(s, ui, s.run.OperationResult)) return false;

    bufferFilled(s);
    v.program(s);
    ui.refreshViews(ViewProgram);
    v.idConfig(s);
    ShowIdAndConfig(s, ui);

    const bool pic18 = isPic18Type(s.device.ProgramType);
    if (pic18) {
        // For PIC18 only word 1 is set: through pic18PartConfigWord when the part defines that
        // word, else the fill value as it is.
        s.device.ConfigValue[1] = s.device.ConfigWordDefined[1] != 0
                                      ? pic18PartConfigWord(s.device, 1, v.pic18ConfigValue)
                                      : v.pic18ConfigValue;
    } else {
        // Indexes run from 1 to ConfigWords, so slot 0 is never written.
        for (int k = 1; k <= limits::ConfigWords; ++k)
            s.device.ConfigValue[k] = v.configValue;
    }
    RefreshConfigGrids(s);
    ui.refreshViews(ViewConfigGrids);
    ctx.view.selectConfigTab(0);
    // A part with no EEPROM bytes keeps its EEPROM image untouched and unredrawn.
    if (s.device.EepromByteCount != 0) {
        v.eeprom(s);
        ui.refreshViews(ViewEeprom);
    }
    const QString idText = QString::fromLatin1(pic18 ? v.pic18IdText : v.idText);
    ui.setControlText(Control::Text_ID, idText);
    s.buffer.IdText = idText;
    if (pic18) {
        for (int k = 0; k < 8; ++k)
            s.buffer.Id18Image[k] = v.pic18IdByte;
        ui.setControlText(Control::Label_DEV_id, QStringLiteral("--"));
        ui.setControlText(Control::Label_DEV_rev, QStringLiteral("--"));
    }
    return true;
}

void FillPcBufferOnRequest(MainContext& ctx, BufferFill fill) {
    if (!mayReplaceBuffer(ctx, fill == BufferFill::Erased ? BufferReplacement::Clear
                                                          : BufferReplacement::ZeroFill))
        return;
    // A kept buffer or an unselected part returns here, leaving the status line to those callees.
    if (!FillPcBuffer(ctx, fill)) return;
    // The status line tells this command, not what an earlier one said.
    ShowStatusMessage(ctx.ui, fill == BufferFill::Erased
                                  ? QStringLiteral("ＰＣバッファをクリアしました。")
                                  : QStringLiteral("ＰＣバッファをすべて０にしました。"));
}

} // namespace tavrin
