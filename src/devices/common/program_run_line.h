// The one line in the result log that every program run which sent anything to the board leaves,
// however the run ended: its verdict, or what stopped it. A person who programs a tray of chips
// reads the log to know what happened to each; a run that touched a chip and left no line is a
// lost record, and a refused erase, a wrong part in the socket, a cancelled overwrite or a blank
// check that failed may all have touched it.
//
// What stopped the run is named as the person was told it: the text of a failed write's box,
// else the status line as the run left it; the loss of the port when the board went away (every
// further step would only fail on the closed port and bury the loss), with what its box said of the
// chip. A run stopped after an erase or write went out, short of its verdict, has left the chip
// erased or partly written: close() alone adds that note, to its red status line, its record and
// a failed write's box, once. The channel knows whether the change began (it sees the commands go
// out), so no step and no run has to say it.
// LastResultText belongs to the last run that was judged, and is never used for a stopped run.
// The ID text is the window's at the click, the calibration label as the run left it.
#pragma once

#include "operation_settings.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace tavrin {

struct ModuleContext;
class ErasedCalibrationGuard;

// The board went away during this run; the loss has been told (status line, box). What a sequence
// asks to stop sending; what it would still say needs no such check (OperatorUi drops it).
bool boardLost(ModuleContext& ctx);
// The same, after looking at the port: what every verdict asks first, since a board pulled right
// after its last reply leaves nothing else to notice the loss by (BoardChannel::lostOnLooking).
bool boardLostBeforeVerdict(ModuleContext& ctx);

class ProgramRunLine {
  public:
    // Made when the run starts, before its first exchange with the board.
    ProgramRunLine(ModuleContext& ctx, OperationSettings settings);
    // The stop line, when the run reached the board and wrote none yet.
    ~ProgramRunLine() { close(); }
    ProgramRunLine(const ProgramRunLine&) = delete;
    ProgramRunLine& operator=(const ProgramRunLine&) = delete;

    // The calibration the run's erase took off the chip: whatever it still owes is settled
    // before the line is written, on every way out, and what it tells goes with the run's own
    // words (status line, box, line). The guard outlives this line.
    void settleFirst(ErasedCalibrationGuard& guard) { guard_ = &guard; }
    // The verdict of a run that reached its verifies, as every program sequence tells it: the
    // pass or fail counter, LastResultText with the elapsed time (from
    // RunState::OperationStartTimeUs), the end time and the counters, the status line (red on
    // failure), the line and, on failure, the "ベリファイ" box with the report.
    void judge(bool passed, const QString& failureReport);
    // The run's own result text as its line (a run with a verdict worded its own way).
    void logResult(const QString& resultText);
    // The run got through its writes: what it tells from here on, a verify that failed too, is
    // its verdict on a chip written whole, not a stop, and its line carries no partly-written
    // note. For a run whose verdict is its last status (close() writes it).
    void reachedVerdict() { verdict_ = true; }
    // A write after the erase failed: the run ends on this text, its line first (close()), then
    // the box with the title, both with what close() adds. After a told loss the box reaches
    // nobody and the line records the loss.
    void writeFailed(const QString& title, const QString& text);
    // Writes the stop line now, unless a line was written or the run never reached the board;
    // later calls do nothing. For a run that gives the controls back itself. A run stopped
    // after its erase or a write went out, short of its verdict, has left the chip erased or
    // partly written: its red status line and its line say so, after what stopped it.
    void close() { finish(); }

  private:
    // close(): what the run ended on, with the notes added; empty when nothing was written.
    QString finish();
    // The line of a run that ended on the loss of the board: the port's words and what the box
    // said of the chip.
    void writeLoss();
    void write(const QString& resultText, const QDateTime& when);
    // Settles the guard: what it tells now; empty without one or when nothing was owed.
    QString settleCalibration();

    ModuleContext& ctx_;
    ErasedCalibrationGuard* guard_ = nullptr;
    const OperationSettings settings_;
    const std::uint64_t sentBefore_;
    QString told_;
    bool written_ = false;
    bool verdict_ = false;
};

} // namespace tavrin
