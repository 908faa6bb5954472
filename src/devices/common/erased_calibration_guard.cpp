#include "erased_calibration_guard.h"

#include "calibration_entry.h"
#include "module_context.h"
#include "program_run_line.h"

#include "core/clock.h"
#include "core/session.h"
#include "core/status.h"
#include "core/utilities.h"
#include "link/board_channel.h"
#include "link/board_link.h"
#include "steps/config_area_keep.h"

namespace tavrin {

namespace {

constexpr int StepPauseMs = 100;
constexpr std::uint8_t Retlw = 0x34;
constexpr std::size_t Config1High = 14; // ConfigAreaReply: the configuration word
constexpr std::size_t Config1Low = 15;
constexpr std::size_t IdBytes = 8; // the four ID words lead the configuration area

} // namespace

ErasedCalibrationGuard::ErasedCalibrationGuard(ModuleContext& ctx, CalibrationSource source)
    : ctx_(ctx), source_(source) {}

ErasedCalibrationGuard::~ErasedCalibrationGuard() {
    if (!owed()) return;
    const QString note = settle();
    ShowStatusMessage(ctx_.ui, (lost_ ? QStringLiteral("red") : QString()) + note);
}

void ErasedCalibrationGuard::arm(const SavedCalibration& saved) {
    saved_ = saved;
    area_ = ctx_.s.link.ConfigAreaReply;
    wordOwed_ = saved.keepsWord;
    bandgapOwed_ = true;
    lost_ = false;
    showLossNote(true);
}

QString ErasedCalibrationGuard::settle() {
    if (!owed()) return {};
    Session& s = ctx_.s;
    BoardChannel& ch = ctx_.link.channel();
    QString& result = s.run.OperationResult;
    bool written = !boardLost(ctx_);
    if (written && wordOwed_) {
        s.run.CalibWordHigh = Retlw;
        s.run.CalibWordLow = saved_.value;
        ctx_.clock.sleepMs(StepPauseMs);
        result.clear();
        WriteCalibrationWord(ch, result, source_);
        written = result == result::OK;
    }
    if (written && bandgapOwed_) {
        // The ID words erased, the configuration word erased but for the band-gap bits.
        auto& area = s.link.ConfigAreaReply;
        area = area_;
        for (std::size_t i = 0; i < IdBytes; i += 2) {
            area[i] = 0x3F;
            area[i + 1] = 0xFF;
        }
        area[Config1High] = std::uint8_t(saved_.bandgap * 16 + 0x0F);
        area[Config1Low] = 0xFF;
        s.run.BandgapBits = saved_.bandgap;
        ctx_.clock.sleepMs(StepPauseMs);
        result.clear();
        WriteConfigAreaWords(ch, result, source_);
        written = result == result::OK;
    }
    wordOwed_ = bandgapOwed_ = false;
    lost_ = !written;
    showLossNote(false);
    if (lost_) {
        if (result == result::OK) result = result::ER;
        return lostNote();
    }
    return QStringLiteral("キャリブレーションデータ（") + valuesText() +
           QStringLiteral("）をチップに書き戻しました。");
}

QString ErasedCalibrationGuard::valuesText() const {
    const QString bandgap = QStringLiteral("ＢＧ：") + QString::number(saved_.bandgap);
    if (!saved_.keepsWord) return bandgap;
    return hex4(std::uint16_t(Retlw * 256 + saved_.value)) + QStringLiteral("、") + bandgap;
}

QString ErasedCalibrationGuard::lostNote() const {
    return QStringLiteral("このチップのキャリブレーションデータ（") + valuesText() +
           QStringLiteral("）を書き戻せませんでした。次に書き込むときは、") +
           calibrationTypingOf(saved_.keepsWord ? std::optional<std::uint8_t>(saved_.value)
                                                : std::nullopt,
                               saved_.bandgap);
}

void ErasedCalibrationGuard::showLossNote(bool show) {
    ctx_.link.channel().setLossNote(show ? lostNote() : QString());
}

} // namespace tavrin
