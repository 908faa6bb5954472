#include "read_verdict.h"

#include "module_context.h"
#include "program_run_line.h"

#include "core/buffer_origin.h"
#include "core/config_grids.h"
#include "core/eeprom_protection.h"
#include "core/operator_ui.h"
#include "core/program_type.h"
#include "core/session.h"
#include "core/status.h"
#include "core/utilities.h"

namespace tavrin {

namespace {

QString findingText(ReadFinding finding) {
    switch (finding) {
    case ReadFinding::Erased:
        return QStringLiteral("読み出し完了。　デバイスは消去されています。");
    case ReadFinding::Written:
        return QStringLiteral("読み出し完了。");
    case ReadFinding::EepromProtected:
        return QStringLiteral(
            "redＥＥＰＲＯＭデータメモリがコードプロテクトされています。（ＥＥＰＲＯ"
            "Ｍデータは読み出せません。）");
    case ReadFinding::Protected:
        break;
    }
    return QStringLiteral("redコードプロテクトされています。（または不適切なデータがコードプロテ"
                          "クトビットにセットされています。）");
}

constexpr int Config5LowByte = 8; // CONFIGkL at byte 2k - 2, CONFIGkH after it

} // namespace

unsigned protectedAreasOf(ReadFinding finding) {
    switch (finding) {
    case ReadFinding::Protected:
        return kAllAreas;
    case ReadFinding::EepromProtected:
        return EepromArea;
    case ReadFinding::Erased:
    case ReadFinding::Written:
        break;
    }
    return 0;
}

bool eepromProtectedAsRead(const Session& s) {
    const int k = eepromProtectWord(s.device);
    if (k == 0) return false;
    if (isPic18Type(s.device.ProgramType)) {
        const auto& bytes = s.buffer.Config18Bytes;
        const std::size_t low = std::size_t(2 * k - 2);
        return eepromProtected(s.device, k, bytes[low] + 256 * bytes[low + 1]);
    }
    return eepromProtected(s.device, k, imageConfigWord(s.buffer.ConfigIdImage, k));
}

void tellReadVerdict(ModuleContext& ctx, ReadFinding finding) {
    // A read whose board went away ends on the loss, however much of the chip came in: the
    // buffer is not marked read whole nor its checksum shown, which no quiet status would stop.
    if (boardLostBeforeVerdict(ctx)) return;
    if (finding == ReadFinding::Erased || !tellReadOfOtherPart(ctx))
        ShowStatusMessage(ctx.ui, findingText(finding));
    finishCompleteRead(ctx, finding);
}

void tellAreaReadVerdict(ModuleContext& ctx, unsigned areas, ReadFinding finding,
                         const QString& done) {
    // Not the seam's alone: a lost read marks no buffer as a protected chip's.
    if (boardLostBeforeVerdict(ctx)) return;
    const bool hidden = (areas & protectedAreasOf(finding)) != 0;
    // What these areas now hold is this read's: a protected chip's words read before are gone.
    bufferAreasFromProtectedChip(ctx.s, areas, hidden);
    if (!hidden) {
        if (!done.isEmpty()) ShowStatusMessage(ctx.ui, done);
        return;
    }
    ShowStatusMessage(ctx.ui, findingText(finding));
}

bool tellReadOfOtherPart(ModuleContext& ctx) {
    if (!ctx.s.run.OtherPartInSocket) return false;
    ShowStatusMessage(ctx.ui, QStringLiteral("red読み出し完了。　指定しているマイコンとソケットにセ"
                                             "ットしているマイコンの種類が違います。"));
    return true;
}

void finishCompleteRead(ModuleContext& ctx, ReadFinding finding) {
    RunState& run = ctx.s.run;
    const unsigned hidden = run.OtherPartInSocket ? 0u : protectedAreasOf(finding);
    // Words the chosen part's reader can take for what they are: an erased chip, or the code of
    // the part chosen, unprotected.
    run.EndedWell = finding == ReadFinding::Erased ||
                    (finding == ReadFinding::Written && !run.OtherPartInSocket);
    bufferAreasFromProtectedChip(ctx.s, kAllAreas & ~hidden, false);
    bufferAreasFromProtectedChip(ctx.s, hidden, true);
    ctx.ui.setControlText(Control::LblCheckSUM, CalcProgramChecksum(ctx.s));
}

} // namespace tavrin
