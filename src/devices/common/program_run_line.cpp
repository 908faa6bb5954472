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
    : ctx_(ctx), settings_(std::move(settings)), sentBefore_(ctx.link.channel().bytesSent()) {}

QString ProgramRunLine::settleCalibration() {
    if (!guard_ || !guard_->owed()) return {};
    calibrationNote_ = guard_->settle();
    return calibrationNote_;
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
    const QString calibration = settleCalibration();
    QString told = text;
    // The chip is erased or half written now, as after a loss: the person must program it again.
    if (ctx_.link.channel().chipChangeBegun()) told += kLineBreak + chipPartlyChangedNote();
    if (!calibration.isEmpty()) {
        told += kLineBreak + calibration;
        // The write-back's own texts are not what ended the run.
        ShowStatusMessage(ctx_.ui, QStringLiteral("red") + told);
    }
    stop(told);
    close();
    ctx_.ui.messageBox(MessageIcon::Critical, MessageButtons::Ok, title, told);
}

void ProgramRunLine::close() {
    const BoardChannel& channel = ctx_.link.channel();
    if (written_ || channel.bytesSent() == sentBefore_) return;
    const QString told = told_.isEmpty() ? ctx_.ui.lastStatusMessage() : told_;
    // Asked before the calibration goes back: its write-back is no part of the run's own change.
    const bool changeBegun = channel.chipChangeBegun();
    const QString calibration = settleCalibration();
    if (boardLost(ctx_)) {
        // What the loss's box said of the chip: perhaps partly written, and the values owed then.
        QStringList record{portLostRecord(ctx_.s.link.ComPortName, channel.lossStatus())};
        if (changeBegun) record << chipPartlyChangedNote();
        if (!calibrationNote_.isEmpty()) record << calibrationNote_;
        write(record.join(kLineBreak), ctx_.now());
        return;
    }
    // Whatever stopped the run, an erase that failed or a step the board did not answer, the chip
    // is erased or half written now, as after a loss: the person must program it again.
    QStringList notes;
    if (changeBegun && !verdict_ && !told.contains(chipPartlyChangedNote()))
        notes << chipPartlyChangedNote();
    if (!calibration.isEmpty()) notes << calibration;
    const QString noted = notes.isEmpty() ? QString() : kLineBreak + notes.join(kLineBreak);
    if (!noted.isEmpty()) ShowStatusMessage(ctx_.ui, QStringLiteral("red") + told + noted);
    write(told + noted, ctx_.now());
}

void ProgramRunLine::write(const QString& resultText, const QDateTime& when) {
    written_ = true;
    const Session& s = ctx_.s;
    writeLogLine(ctx_.ui, ctx_.dataDir,
                 programLogLine(s, resultText, settings_.idText.value_or(s.buffer.IdText),
                                ctx_.calibrationLabel, when));
}

} // namespace tavrin
