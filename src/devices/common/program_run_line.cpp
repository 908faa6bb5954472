#include "program_run_line.h"

#include "erased_calibration_guard.h"
#include "module_context.h"
#include "program_result.h"
#include "result_log.h"

#include "core/clock.h"
#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "link/board_channel.h"
#include "link/board_link.h"
#include "link/port_messages.h"

#include <QStringList>

namespace tavrin {

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
} // namespace

bool boardLost(ModuleContext& ctx) {
    return ctx.link.channel().lostSinceOpened();
}

bool boardLostBeforeVerdict(ModuleContext& ctx) {
    return ctx.link.channel().lostOnLooking();
}

ProgramRunLine::ProgramRunLine(ModuleContext& ctx, OperationSettings settings)
    : ctx_(ctx), settings_(std::move(settings)), sentBefore_(ctx.link.channel().bytesSent()) {
    ctx.s.run.ConfigWriteAdvice.clear();
}

QString ProgramRunLine::settleCalibration() {
    if (!guard_ || !guard_->owed()) return {};
    return guard_->settle();
}

void ProgramRunLine::judge(bool passed, const QString& failureReport) {
    // Gone after the last reply: the run ends on the loss, and close() records it.
    if (boardLostBeforeVerdict(ctx_)) return;
    const QString calibration = settleCalibration();
    RunState& run = ctx_.s.run;
    const std::int64_t elapsedSeconds = (ctx_.clock.nowUs() - run.OperationStartTimeUs) / 1000000;
    const QDateTime end = ctx_.now();
    const QString noted = calibration.isEmpty() ? QString() : kLineBreak + calibration;
    if (passed) {
        ++run.PassCount;
        run.LastResultText = passText(elapsedSeconds, endTimeOfDay(end), run);
        ShowStatusMessage(ctx_.ui, run.LastResultText + noted);
    } else {
        ++run.FailCount;
        run.LastResultText = failText(endTimeOfDay(end), run);
        ShowStatusMessage(ctx_.ui, QStringLiteral("red") + run.LastResultText + noted);
    }
    write(run.LastResultText, end);
    if (!passed)
        ctx_.ui.messageBox(MessageIcon::Information, MessageButtons::Ok,
                           QStringLiteral("ベリファイ"), failureReport);
}

void ProgramRunLine::logResult(const QString& resultText) {
    write(resultText, ctx_.now());
}

void ProgramRunLine::writeFailed(const QString& title, const QString& text) {
    told_ = text;
    const QString told = finish();
    ctx_.ui.messageBox(MessageIcon::Critical, MessageButtons::Ok, title,
                       told.isEmpty() ? text : told);
}

QString ProgramRunLine::finish() {
    const BoardChannel& channel = ctx_.link.channel();
    if (written_ || channel.bytesSent() == sentBefore_) return {};
    // Asked before the calibration goes back: its write-back is no part of the run's own change.
    // A run that reached its verdict has its chip written whole.
    QString chip = verdict_ ? QString() : channel.chipChangeNote();
    // Writing a one-time cell again cannot set a bit it holds at 0: the failure's own advice says
    // what can help, and the note only that the chip is partly written.
    if (!chip.isEmpty() && !ctx_.s.run.ConfigWriteAdvice.isEmpty()) chip = chipPartlyChangedFact();
    const QString message = ctx_.ui.lastStatusMessage();
    const QString detail = ctx_.ui.lastStatusDetail();
    const QString calibration = settleCalibration();
    if (boardLost(ctx_)) {
        writeLoss();
        return {};
    }
    const QString told = told_.isEmpty() ? message : told_;
    QStringList notes;
    if (!chip.isEmpty()) notes << chip;
    if (!calibration.isEmpty()) notes << calibration;
    const QString noted = notes.isEmpty() ? QString() : kLineBreak + notes.join(kLineBreak);
    if (!noted.isEmpty()) {
        // The status line keeps what stopped the run as it showed it, its detail too, unless the
        // calibration's write-back has said its own texts there since: then the run's words.
        const QString shown =
            calibration.isEmpty() ? message + (detail.isEmpty() ? QString() : u' ' + detail) : told;
        ShowStatusMessage(ctx_.ui, QStringLiteral("red") + shown + noted);
    }
    write(told + noted, ctx_.now());
    return told + noted;
}

void ProgramRunLine::writeLoss() {
    const BoardChannel& channel = ctx_.link.channel();
    QStringList record{portLostRecord(ctx_.s.link.ComPortName, channel.lossStatus())};
    record << channel.lossNotes();
    write(record.join(kLineBreak), ctx_.now());
}

void ProgramRunLine::write(const QString& resultText, const QDateTime& when) {
    written_ = true;
    const Session& s = ctx_.s;
    writeLogLine(ctx_.ui, ctx_.dataDir,
                 programLogLine(s, resultText, settings_.idText.value_or(s.buffer.IdText),
                                ctx_.calibrationLabel, when));
}

} // namespace tavrin
