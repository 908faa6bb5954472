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

#include <QStringList>

namespace tavrin {

namespace {

constexpr int StepPauseMs = 100;
constexpr std::size_t Config1High = 14; // ConfigAreaReply: the configuration word
constexpr std::size_t Config1Low = 15;
constexpr std::size_t IdBytes = 8; // the four ID words lead the configuration area

} // namespace

ErasedCalibrationGuard::ErasedCalibrationGuard(ModuleContext& ctx, CalibrationSource source)
    : ctx_(ctx), source_(source) {}

ErasedCalibrationGuard::~ErasedCalibrationGuard() {
    // The channel outlives every operation: a later loss, of any part, owes nothing of this one.
    ctx_.link.channel().setLossNote(QString());
}

void ErasedCalibrationGuard::arm(const SavedCalibration& saved) {
    saved_ = saved;
    area_ = ctx_.s.link.ConfigAreaReply;
    wordOwed_ = saved.keepsWord;
    bandgapOwed_ = true;
    lost_ = false;
    updateLossNote();
}

void ErasedCalibrationGuard::wordWritten() {
    wordOwed_ = false;
    updateLossNote();
}

void ErasedCalibrationGuard::bandgapWritten() {
    bandgapOwed_ = false;
    updateLossNote();
}

QString ErasedCalibrationGuard::settle() {
    if (!owed()) return {};
    const bool wordLost = wordOwed_ && !writeBackWord();
    const bool bandgapLost = bandgapOwed_ && !writeBackBandgap();
    wordOwed_ = bandgapOwed_ = false;
    updateLossNote();
    lost_ = wordLost || bandgapLost;
    if (lost_) {
        QString& result = ctx_.s.run.OperationResult;
        if (result == result::OK) result = result::ER;
        return lostNote(wordLost, bandgapLost);
    }
    return QStringLiteral("キャリブレーションデータ（") + valuesText(true, true) +
           QStringLiteral("）をチップに書き戻しました。");
}

// Each returns whether the value is on the chip, as it reads back after the write; a board that
// went away takes none.
bool ErasedCalibrationGuard::writeBackWord() {
    if (boardLost(ctx_)) return false;
    Session& s = ctx_.s;
    // The write sends RETLW whatever CalibWordHigh holds; the word kept says what went out.
    s.run.CalibWordHigh = kRetlwHigh;
    s.run.CalibWordLow = saved_.value;
    ctx_.clock.sleepMs(StepPauseMs);
    QString& result = s.run.OperationResult;
    result.clear();
    WriteCalibrationWord(ctx_.link.channel(), result, source_);
    if (result != result::OK) return false;
    // The "@" may be the late answer of an earlier command: the word counts once it reads back.
    ctx_.clock.sleepMs(StepPauseMs);
    result.clear();
    ReadCalibrationWord(ctx_.link.channel(), result);
    if (result != result::OK || s.run.CalibWordHigh != kRetlwHigh ||
        s.run.CalibWordLow != saved_.value) {
        result = result::ER;
        return false;
    }
    wordOwed_ = false;
    updateLossNote();
    return true;
}

bool ErasedCalibrationGuard::writeBackBandgap() {
    if (boardLost(ctx_)) return false;
    Session& s = ctx_.s;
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
    QString& result = s.run.OperationResult;
    result.clear();
    WriteConfigAreaWords(ctx_.link.channel(), result, source_);
    if (result != result::OK) return false;
    ctx_.clock.sleepMs(StepPauseMs);
    result.clear();
    ReadBandgapBits(ctx_.link.channel(), result);
    if (result != result::OK || s.run.BandgapBits != saved_.bandgap) {
        result = result::ER;
        return false;
    }
    bandgapOwed_ = false;
    updateLossNote();
    return true;
}

QString ErasedCalibrationGuard::valuesText(bool word, bool bandgap) const {
    QStringList values;
    if (word && saved_.keepsWord) values << hex4(std::uint16_t(kRetlwHigh * 256 + saved_.value));
    if (bandgap) values << QStringLiteral("ＢＧ：") + QString::number(saved_.bandgap);
    return values.join(QStringLiteral("、"));
}

// Names what could not go back; the typing names every value, since the fields are typed
// together.
QString ErasedCalibrationGuard::lostNote(bool word, bool bandgap) const {
    return QStringLiteral("このチップのキャリブレーションデータ（") + valuesText(word, bandgap) +
           QStringLiteral("）を書き戻せませんでした。次に書き込むときは、") +
           calibrationTypingOf(saved_.keepsWord ? std::optional<std::uint8_t>(saved_.value)
                                                : std::nullopt,
                               saved_.bandgap);
}

void ErasedCalibrationGuard::updateLossNote() {
    ctx_.link.channel().setLossNote(owed() ? lostNote(wordOwed_, bandgapOwed_) : QString());
}

} // namespace tavrin
