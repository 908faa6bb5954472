#include "read_verdict.h"

#include "module_context.h"
#include "program_run_line.h"

#include "core/buffer_origin.h"
#include "core/operator_ui.h"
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
    case ReadFinding::Protected:
        break;
    }
    return QStringLiteral("redコードプロテクトされています。（または不適切なデータがコードプロテ"
                          "クトビットにセットされています。）");
}

} // namespace

void tellReadVerdict(ModuleContext& ctx, ReadFinding finding) {
    // A read whose board went away ends on the loss, however much of the chip came in: the
    // buffer is not marked read whole nor its checksum shown, which no quiet status would stop.
    if (boardLostBeforeVerdict(ctx)) return;
    if (finding == ReadFinding::Erased || !tellReadOfOtherPart(ctx))
        ShowStatusMessage(ctx.ui, findingText(finding));
    finishCompleteRead(ctx, finding == ReadFinding::Protected);
}

void tellAreaReadVerdict(ModuleContext& ctx, unsigned areas, bool protectedChip,
                         const QString& done) {
    // Not the seam's alone: a lost read marks no buffer as a protected chip's.
    if (boardLostBeforeVerdict(ctx)) return;
    // What these areas now hold is this read's: a protected chip's words read before are gone.
    bufferAreasFromProtectedChip(ctx.s, areas, protectedChip);
    if (!protectedChip) {
        if (!done.isEmpty()) ShowStatusMessage(ctx.ui, done);
        return;
    }
    ShowStatusMessage(ctx.ui, findingText(ReadFinding::Protected));
}

bool tellReadOfOtherPart(ModuleContext& ctx) {
    if (!ctx.s.run.OtherPartInSocket) return false;
    ShowStatusMessage(ctx.ui, QStringLiteral("red読み出し完了。　指定しているマイコンとソケットにセ"
                                             "ットしているマイコンの種類が違います。"));
    return true;
}

void finishCompleteRead(ModuleContext& ctx, bool protectedChip) {
    bufferAreasFromProtectedChip(ctx.s, kAllAreas, protectedChip && !ctx.s.run.OtherPartInSocket);
    ctx.ui.setControlText(Control::LblCheckSUM, CalcProgramChecksum(ctx.s));
}

} // namespace tavrin
