#include "calibration_preserving_erase.h"

#include "core/buffer_views.h"
#include "core/clock.h"
#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "core/utilities.h"
#include "devices/common/calibration_entry.h"
#include "devices/common/erased_calibration_guard.h"
#include "devices/common/module_context.h"
#include "devices/common/program_run_line.h"
#include "link/board_link.h"
#include "steps/calibration_word.h"
#include "steps/config_area_keep.h"
#include "steps/config_area_read.h"

#include <algorithm>

namespace tavrin {

namespace {

constexpr int StepPauseMs = 100;
constexpr std::size_t Config1High = 14; // ConfigAreaReply and ConfigIdImage: configuration word
constexpr std::size_t Config1Low = 15;
constexpr std::uint16_t ErasedWord = 0x3FFF;

const QString BoxTitle = QStringLiteral("キャリブレーションデータ");

} // namespace

// The erase takes the calibration word and the band-gap bits: both go back.
bool keepsCalibrationAcrossErase(const QString& programType) {
    return hasBandgapBits(programType);
}

std::optional<CalibrationPreservingErase> calibrationPreservingEraseFor(ModuleContext& env,
                                                                        Area area) {
    if (!keepsCalibrationAcrossErase(env.s.device.ProgramType)) return std::nullopt;
    if (area == Area::ChipErase)
        return CalibrationPreservingErase(env, CalibrationEraseForm::ChipErase);
    if (area == Area::ProgramErase)
        return CalibrationPreservingErase(env, CalibrationEraseForm::ProgramMemoryErase);
    return std::nullopt;
}

CalibrationPreservingErase::CalibrationPreservingErase(ModuleContext& env,
                                                       CalibrationEraseForm form)
    : env_(env), form_(form), settings_(env.currentSettings()) {}

bool CalibrationPreservingErase::accepted() {
    if (settings_.keepChipCalibration) return true;
    const CalibrationCheck check = checkTypedCalibration(
        env_.s.device.ProgramType, settings_.calibrationText, settings_.bandgapText);
    if (check.typed) {
        typed_ = *check.typed;
        return true;
    }
    ShowStatusMessage(env_.ui, QStringLiteral("red") + check.problem);
    env_.ui.messageBox(MessageIcon::Exclamation, MessageButtons::Ok, BoxTitle, check.problem);
    return false;
}

bool CalibrationPreservingErase::run(const std::function<bool()>& erase) {
    if (!save()) return false;
    ErasedCalibrationGuard owed(env_, settings_.keepChipCalibration ? CalibrationSource::Chip
                                                                    : CalibrationSource::Typed);
    owed.arm(saved_);
    const bool erased = erase();
    // Also after an erase that reported a failure: the chip may have been erased all the same,
    // and the values known now are the right ones to put back.
    putValuesIntoBuffer();
    const bool restored = restore(owed);
    return erased && restored;
}

void CalibrationPreservingErase::pause() {
    env_.clock.sleepMs(StepPauseMs);
}

bool CalibrationPreservingErase::save() {
    Session& s = env_.s;
    OperatorUi& ui = env_.ui;
    BoardChannel& ch = env_.link.channel();
    QString& result = s.run.OperationResult;
    if (!settings_.keepChipCalibration) {
        // The band-gap bits are factory calibration too: a typed OSCCAL value leaves the chip's
        // own bits on it unless the person typed the band-gap bits as well. Bits that cannot be
        // read are the field's.
        if (!settings_.bandgapTyped) {
            pause();
            result.clear();
            ReadBandgapBits(ch, result);
            if (boardLost(env_)) return false;
            if (result == result::OK) {
                typed_.bandgap = bandgapForTypedRun(typed_, false, s.run.BandgapBits);
                ui.setControlText(Control::Text_BG, QString::number(typed_.bandgap));
            }
        }
        // Words 0x2004-0x2006 go back as the PC buffer holds them.
        std::copy_n(s.buffer.ConfigIdImage.begin(), s.link.ConfigAreaReply.size(),
                    s.link.ConfigAreaReply.begin());
        saved_ = {.value = typed_.value, .bandgap = typed_.bandgap};
        return true;
    }
    const bool chipForm = form_ == CalibrationEraseForm::ChipErase;
    pause();
    result.clear();
    ReadCalibrationWord(ch, result);
    const bool wordRead = result == result::OK;
    const bool keepable = wordRead && chipCalibrationKeepable(s);
    // A word erased already holds no value to keep: the chip may be erased all the same.
    const bool nothingToKeep =
        wordRead && s.run.CalibWordHigh * 256 + s.run.CalibWordLow == ErasedWord;
    if (keepable && chipForm) ui.setControlText(Control::Text_Calib_Data, hex2(s.run.CalibWordLow));
    bool bandgapRead = false;
    if (wordRead) {
        pause();
        result.clear();
        ReadBandgapBits(ch, result);
        bandgapRead = result == result::OK;
    }
    if (bandgapRead && (keepable || nothingToKeep)) {
        if (chipForm) ui.setControlText(Control::Text_BG, QString::number(s.run.BandgapBits));
        saved_ = {.value = s.run.CalibWordLow, .bandgap = s.run.BandgapBits, .keepsWord = keepable};
        return true;
    }
    // Erasing now would leave the chip with whatever values an earlier read left behind: its
    // factory calibration would be gone for good.
    const auto& area = s.link.ConfigAreaReply;
    const bool codeProtected =
        bandgapRead &&
        isCodeProtected(area[Config1High] * 256 + area[Config1Low], s.device.CodeProtectMask);
    ui.messageBox(
        MessageIcon::Critical, MessageButtons::Ok, BoxTitle,
        chipCalibrationRefusal(s.device.ProgramType, codeProtected, StoppedOperation::Erase));
    return false;
}

void CalibrationPreservingErase::putValuesIntoBuffer() {
    Session& s = env_.s;
    OperatorUi& ui = env_.ui;
    RunState& run = s.run;
    if (!settings_.keepChipCalibration) {
        run.CalibWordHigh = calibrationInstructionHigh(s.device.ProgramType);
        run.CalibWordLow = typed_.value;
        run.BandgapBits = typed_.bandgap;
    }
    // A later program of the buffer writes the same band-gap bits.
    auto& image = s.buffer.ConfigIdImage;
    image[Config1High] = std::uint8_t(run.BandgapBits * 16) | (image[Config1High] & 0x0F);
    s.device.ConfigValue[1] = image[Config1High] * 256 + image[Config1Low];
    if (settings_.keepChipCalibration) {
        if (saved_.keepsWord) ui.setControlText(Control::Text_Calib_Data, hex2(run.CalibWordLow));
        ui.setControlText(Control::Text_BG, QString::number(run.BandgapBits));
    }
    ui.refreshViews(ViewIdConfig);
    ShowIdAndConfig(s, ui);
}

bool CalibrationPreservingErase::restore(ErasedCalibrationGuard& owed) {
    const QString told = owed.settle();
    // A board that went away told the values with its loss.
    if (boardLost(env_)) return false;
    if (owed.lost()) {
        // The chip may now be without its calibration: the values are all the person has left.
        env_.ui.messageBox(MessageIcon::Critical, MessageButtons::Ok, BoxTitle, told);
        return false;
    }
    writtenBack_ = told;
    if (!saved_.keepsWord)
        env_.ui.messageBox(
            MessageIcon::Information, MessageButtons::Ok, BoxTitle,
            QStringLiteral("ＰＩＣ内部のキャリブレーションデータは消去されていたため、"
                           "キャリブレーションデータは保存していません。\r\n") +
                told);
    return true;
}

} // namespace tavrin
