// The program operation for every part without a device module of its own: socket check,
// calibration saved, blank check and the overwrite question, chip erase, program memory and
// EEPROM written and verified, configuration merged, written and verified, then the verdict with
// the counters, the log line and, on failure, the verify box. A write that fails after the erase
// ends the run with its box; a board that goes away ends it at once. Every way out that reached
// the board leaves the run's line (program_run_line.h), and every way out after the erase of a
// part that carries its calibration puts the calibration back first (erased_calibration_guard.h).
#include "devices/common/calibration_entry.h"
#include "devices/common/erased_calibration_guard.h"
#include "devices/common/overwrite_question.h"
#include "devices/common/program_result.h"
#include "devices/common/program_run_line.h"
#include "devices/common/result_log.h"
#include "devices/common/verify_opening.h"
#include "generic_operations.h"
#include "operation_environment.h"
#include "program_type_steps.h"

#include "core/clock.h"
#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "link/board_link.h"
#include "steps/blank_check.h"
#include "steps/calibration_word.h"
#include "steps/config_area_keep.h"
#include "steps/config_area_read.h"
#include "steps/config_verify.h"
#include "steps/config_write.h"
#include "steps/eeprom_write.h"
#include "steps/erase.h"
#include "steps/memory_verify.h"
#include "steps/program_write.h"
#include "steps/read.h"

#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

namespace {

bool isBlank(const QString& program, const QString& eeprom, const QString& config) {
    const QString joined = program + eeprom + config;
    return joined == QLatin1String("OK--OK") || joined == QLatin1String("OKOKOK");
}

bool failed(const QString& r) {
    return r == result::NG || r == result::ER;
}

class GenericProgram {
  public:
    GenericProgram(OperationEnvironment& env, const OperationSettings& settings,
                   QString& calibrationLabel)
        : env_(env), s_(env.s), run_(env.s.run), ui_(env.ui), ch_(env.link.channel()),
          settings_(settings), steps_(programTypeStepsFor(env.s.device.ProgramType)),
          calibrationLabel_(calibrationLabel),
          calibrationOwed_(env, settings.keepChipCalibration ? CalibrationSource::Chip
                                                             : CalibrationSource::Typed),
          line_(env, settings) {
        line_.settleFirst(calibrationOwed_);
    }

    void run();

  private:
    void status(const QString& text) { ShowStatusMessage(ui_, text); }
    void statusAndPump(const QString& text) {
        status(text);
        ui_.pumpEvents();
    }
    void critical(const QString& title, const QString& text) {
        ui_.messageBox(MessageIcon::Critical, MessageButtons::Ok, title, text);
    }
    // The board went away (the loss is told): the run ends.
    bool endedForLoss() { return boardLost(env_); }
    // A write after the erase failed: the run's line with what the box tells, then the box.
    bool writeFailed(const QString& title, const QString& text) {
        line_.writeFailed(title, text);
        return false;
    }
    void refuse(const QString& text) {
        status(QStringLiteral("red") + text);
        critical(QStringLiteral("キャリブレーションデータ"), text);
    }
    void setCalibrationLabel(const QString& text) {
        calibrationLabel_ = text;
        ui_.setControlText(Control::Lbl_Calib_ReadWrite_Data, text);
    }

    void refuseType();
    bool typedCalibrationUsable();
    // Reads the chip's calibration word and band-gap bits for the write-back. False when the
    // board left a read unanswered.
    bool saveChipCalibration();
    bool blankCheckAllowsWriting();
    bool chipCalibrationKnown();
    void keepChipBandgapUnlessTyped();
    bool chipProtected() const;
    bool saveChipEeprom();
    bool eraseChip();
    bool restoreChipEeprom();
    void putCalibrationIntoImages();
    bool writeProgramAndEeprom();
    bool verifyProgramAndEeprom();
    bool writeAndVerifyConfiguration();
    void judge();

    bool calibrated() const { return isCalibratedType(s_.device.ProgramType); }
    bool memoryOnly() const { return run_.ProgramMemoryOnlyMode; }
    bool configSkipped() const { return memoryOnly() && !run_.IncludeConfigInPartial; }

    OperationEnvironment& env_;
    Session& s_;
    RunState& run_;
    OperatorUi& ui_;
    BoardChannel& ch_;
    const OperationSettings& settings_;
    // nullptr for a type the sequence has no row for: the run is refused.
    const ProgramTypeSteps* steps_;
    QString& calibrationLabel_;
    // Declared before the line: the line settles it on its way out.
    ErasedCalibrationGuard calibrationOwed_;
    ProgramRunLine line_;
    TypedCalibration typed_;
    bool bandgapRead_ = false;
    QString cpFlag_;
    // What the chip's data EEPROM held before the chip erase of a program-memory-only run.
    std::optional<std::vector<std::uint8_t>> chipEeprom_;
};

void GenericProgram::run() {
    // Without its row the sequence cannot tell whether the chip needs an erase before it is
    // written: nothing is sent rather than a write that would fail on a programmed chip.
    if (!steps_) {
        refuseType();
        return;
    }
    // The typed values are checked before the chip is touched: once it is erased, a value that
    // cannot be written would leave it without its calibration.
    if (!typedCalibrationUsable()) return;
    const bool socketChecked = resetVerifyResultsAndCheckSocket(ui_, ch_, run_);
    if (endedForLoss() || !socketChecked) return;
    ch_.pauseMs(300);

    const bool answered = saveChipCalibration();
    if (endedForLoss()) return;
    // A read the board left unanswered leaves nothing more to send in this run: what the person
    // is told is that the chip's values could not be taken (or the read's own failure), not the
    // failure of a blank check that could not go out.
    if (!answered) {
        chipCalibrationKnown();
        return;
    }
    if (!blankCheckAllowsWriting()) return;
    if (!chipCalibrationKnown()) return;
    ch_.pauseMs(200);
    if (!saveChipEeprom()) return;
    if (!eraseChip()) return;

    ++run_.AttemptCount;
    statusAndPump(QStringLiteral("プログラムメモリのプログラミング中.........."));
    ch_.pauseMs(100);
    setCalibrationLabel(QString());
    if (calibrated()) putCalibrationIntoImages();

    if (!writeProgramAndEeprom()) return;
    if (!restoreChipEeprom()) return;
    if (!verifyProgramAndEeprom()) return;
    if (!configSkipped() && !writeAndVerifyConfiguration()) return;
    judge();
}

void GenericProgram::refuseType() {
    const QString text = QStringLiteral("%1 の PGM_TYPE %2 はプログラミングに未対応です。")
                             .arg(s_.device.SelectedDevice, s_.device.ProgramType);
    status(QStringLiteral("red") + text);
    critical(QStringLiteral("プログラミング"), text);
}

bool GenericProgram::typedCalibrationUsable() {
    if (!calibrated() || settings_.keepChipCalibration) return true;
    const CalibrationCheck check = checkTypedCalibration(
        s_.device.ProgramType, settings_.calibrationText, settings_.bandgapText);
    if (check.typed) {
        typed_ = *check.typed;
        return true;
    }
    status(QStringLiteral("red") + check.problem);
    ui_.messageBox(MessageIcon::Exclamation, MessageButtons::Ok,
                   QStringLiteral("キャリブレーションデータ"), check.problem);
    return false;
}

bool GenericProgram::saveChipCalibration() {
    // What an earlier run read belongs to the chip of that run.
    run_.CalibWordRead = false;
    bandgapRead_ = false;
    const QString& type = s_.device.ProgramType;
    bool answered = true;
    if (readsCalibrationWord(type)) answered = ReadCalibrationWord(ch_, run_.OperationResult);
    if (hasBandgapBits(type)) {
        QString bandgap;
        answered = ReadBandgapBits(ch_, bandgap) && answered;
        bandgapRead_ = bandgap == result::OK;
    }
    return answered;
}

bool GenericProgram::blankCheckAllowsWriting() {
    if (settings_.skipBlankCheck) return true;
    status(QStringLiteral("ブランクチェック中.........."));
    QString program = result::Skipped, eeprom = result::Skipped, config = result::Skipped;
    QString cpFlag = result::Skipped;
    BlankCheckProgramMemory(ch_, program);
    if (endedForLoss() || program == result::ER) return false;
    // A run of program memory alone judges only what it writes: the data EEPROM it keeps asks
    // no overwrite question.
    if (!memoryOnly()) BlankCheckEepromMemory(ch_, eeprom);
    if (endedForLoss() || eeprom == result::ER) return false;
    BlankCheckConfigWords(ch_, cpFlag, config);
    if (endedForLoss() || config == result::ER) return false;
    cpFlag_ = cpFlag;
    if (isBlank(program, eeprom, config)) {
        status(QStringLiteral("ブランクチェック終了。　デバイスは消去されています。"));
        return true;
    }
    status(QStringLiteral("デバイスにコードが書き込まれています。"));
    return overwriteAgreed(env_, writtenLineFor(cpFlag));
}

bool GenericProgram::chipCalibrationKnown() {
    if (!calibrated()) return true;
    if (!settings_.keepChipCalibration) {
        if (hasBandgapBits(s_.device.ProgramType)) keepChipBandgapUnlessTyped();
        const QString refusal = oneTimeCalibrationRefusal(s_, typed_, chipProtected());
        if (refusal.isEmpty()) return true;
        refuse(refusal);
        return false;
    }
    const bool known =
        chipCalibrationKeepable(s_) && (!hasBandgapBits(s_.device.ProgramType) || bandgapRead_);
    if (known) return true;
    // Writing a word left from another chip, or one built from stray or lost bytes, would lose
    // this chip's factory calibration.
    refuse(chipCalibrationRefusal(s_.device.ProgramType, chipProtected()));
    return false;
}

void GenericProgram::keepChipBandgapUnlessTyped() {
    const std::uint8_t bits = bandgapForTypedRun(
        typed_, settings_.bandgapTyped,
        bandgapRead_ ? std::optional<std::uint8_t>(run_.BandgapBits) : std::nullopt);
    if (bits == typed_.bandgap) return;
    typed_.bandgap = bits;
    // The field shows what goes on the chip.
    ui_.setControlText(Control::Text_BG, QString::number(bits));
}

// Protection hides the calibration word: the blank check tells, else the configuration word the
// band-gap read brought.
bool GenericProgram::chipProtected() const {
    if (!cpFlag_.isEmpty()) return cpFlag_ == result::CP;
    if (!bandgapRead_) return false;
    const auto& area = s_.link.ConfigAreaReply;
    return isCodeProtected(area[14] * 256 + area[15], s_.device.CodeProtectMask);
}

// The chip erase before the writes takes the data EEPROM with it. A run of program memory alone
// reads the chip's EEPROM first and puts it back after the erase; only a protected chip, whose
// EEPROM cannot be read, loses it, and the person is told.
bool GenericProgram::saveChipEeprom() {
    if (!memoryOnly() || !steps_->chipErase || s_.device.EepromByteCount == 0) return true;
    if (cpFlag_.isEmpty()) {
        QString config;
        cpFlag_ = result::Skipped;
        BlankCheckConfigWords(ch_, cpFlag_, config);
        if (endedForLoss() || config == result::ER) return false;
    }
    if (cpFlag_ == result::CP) return true;
    statusAndPump(QStringLiteral("ＥＥＰＲＯＭデータメモリ読み出し中.........."));
    auto& image = s_.buffer.EepromImage;
    const std::vector<std::uint8_t> buffer = image;
    QString read;
    ReadEepromMemory(ch_, read);
    chipEeprom_ = std::exchange(image, buffer);
    ui_.refreshViews(ViewEeprom);
    if (read == result::OK) return true;
    chipEeprom_.reset();
    if (endedForLoss()) return false;
    const QString text =
        QStringLiteral("ＥＥＰＲＯＭデータメモリを読み出せませんでした。書込みを中止しました。");
    status(QStringLiteral("red") + text);
    critical(QStringLiteral("ＥＥＰＲＯＭデータメモリ"), text);
    return false;
}

bool GenericProgram::restoreChipEeprom() {
    if (!memoryOnly() || !steps_->chipErase || s_.device.EepromByteCount == 0) return true;
    if (!chipEeprom_) {
        status(
            QStringLiteral("コードプロテクトのため、ＥＥＰＲＯＭデータメモリーも消去しました。"));
        return true;
    }
    statusAndPump(QStringLiteral("ＥＥＰＲＯＭデータメモリのプログラミング.........."));
    auto& image = s_.buffer.EepromImage;
    std::swap(image, *chipEeprom_);
    QString written, verified;
    WriteEepromMemory(ch_, written);
    if (written == result::OK) VerifyEepromMemory(ch_, verified);
    std::swap(image, *chipEeprom_);
    if (written == result::OK && verified == result::OK) return true;
    return writeFailed(QStringLiteral("ＥＥＰＲＯＭデータメモリプログラミング"),
                       QStringLiteral("ＥＥＰＲＯＭデータメモリのプログラミングに失敗しました。"));
}

bool GenericProgram::eraseChip() {
    if (!steps_->chipErase) return true;
    // The erase takes the calibration with it, whether it answers or not.
    if (calibrated() && hasBandgapBits(s_.device.ProgramType)) {
        const bool keep = settings_.keepChipCalibration;
        calibrationOwed_.arm({.value = keep ? run_.CalibWordLow : typed_.value,
                              .bandgap = keep ? run_.BandgapBits : typed_.bandgap});
    }
    status(QStringLiteral("チップイレース中.........."));
    EraseChip(env_.link, run_.OperationResult);
    if (endedForLoss()) return false;
    if (run_.OperationResult == result::OK) return true;
    status(QStringLiteral("チップイレース失敗。"));
    return false;
}

void GenericProgram::putCalibrationIntoImages() {
    const std::optional<std::uint16_t> saved =
        run_.CalibWordRead
            ? std::optional<std::uint16_t>(run_.CalibWordHigh * 256 + run_.CalibWordLow)
            : std::nullopt;
    setCalibrationLabel(calibrationReadLabel(saved));
    placeCalibration(s_, ui_, settings_.keepChipCalibration, typed_);
    ui_.refreshViews(ViewProgram | ViewIdConfig);
}

bool GenericProgram::writeProgramAndEeprom() {
    statusAndPump(QStringLiteral("プログラムメモリのプログラミング中.........."));
    ch_.pauseMs(200);
    WriteProgramMemory(ch_, run_.OperationResult);
    if (failed(run_.OperationResult))
        return writeFailed(QStringLiteral("プログラムメモリプログラミング"),
                           QStringLiteral("プログラムメモリのプログラミングに失敗しました。"));
    calibrationOwed_.wordWritten();
    if (memoryOnly()) return true;
    statusAndPump(QStringLiteral("ＥＥＰＲＯＭデータメモリのプログラミング.........."));
    WriteEepromMemory(ch_, run_.OperationResult);
    if (failed(run_.OperationResult))
        return writeFailed(
            QStringLiteral("ＥＥＰＲＯＭデータメモリプログラミング"),
            QStringLiteral("ＥＥＰＲＯＭデータメモリのプログラミングに失敗しました。"));
    return true;
}

bool GenericProgram::verifyProgramAndEeprom() {
    statusAndPump(QStringLiteral("プログラムメモリのベリファイ中.........."));
    ch_.pauseMs(200);
    // The calibration word is taken from this read-back, never from an earlier reply.
    s_.link.ReceiveBuffer.clear();
    VerifyProgramMemory(ch_, run_.ProgramVerifyResult);
    if (endedForLoss()) return false;
    if (calibrated())
        setCalibrationLabel(calibrationLabel_ + QStringLiteral("W:") +
                            calibrationWordText(calibrationWordReadBack(s_)));
    if (memoryOnly()) return true;
    statusAndPump(QStringLiteral("ＥＥＰＲＯＭデータメモリのベリファイ中.........."));
    VerifyEepromMemory(ch_, run_.EepromVerifyResult);
    return !endedForLoss();
}

bool GenericProgram::writeAndVerifyConfiguration() {
    if (steps_->configMerge) {
        statusAndPump(QStringLiteral("コンフィグレーションの修正データ修得中.........."));
        ReadConfigForMerge(ch_, run_.OperationResult);
        if (run_.OperationResult != result::OK)
            return writeFailed(
                QString(), QStringLiteral("コンフィグレーションの修正データ修得に失敗しました。"));
    }
    statusAndPump(QStringLiteral("コンフィギュレーションワード プログラミング中.........."));
    ch_.pauseMs(200);
    WriteConfigWords(ch_, run_.OperationResult);
    if (run_.OperationResult != result::OK)
        return writeFailed(QString(), configWriteFailedText(s_));
    calibrationOwed_.bandgapWritten();
    status(QStringLiteral("コンフィギュレーションワードのベリファイ中.........."));
    QString cpFlag = result::Skipped;
    VerifyWrittenConfigWords(ch_, cpFlag, run_.ConfigVerifyResult);
    return !endedForLoss();
}

void GenericProgram::judge() {
    if (memoryOnly()) {
        run_.EepromVerifyResult = result::Skipped;
        if (!run_.IncludeConfigInPartial) run_.ConfigVerifyResult = result::Skipped;
    }
    line_.judge(programRunPassed(run_.ProgramVerifyResult, run_.EepromVerifyResult,
                                 run_.ConfigVerifyResult),
                verifyFailureReport(run_));
}

} // namespace

void runGenericProgram(OperationEnvironment& env, const OperationSettings& settings,
                       QString& calibrationLabel) {
    GenericProgram(env, settings, calibrationLabel).run();
}

} // namespace tavrin
