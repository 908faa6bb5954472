#include "generic_area_procedures.h"

#include "calibration_preserving_erase.h"
#include "extended_type_rows.h"
#include "operation_environment.h"

#include "core/buffer_views.h"
#include "core/clock.h"
#include "core/operator_ui.h"
#include "core/program_type.h"
#include "core/session.h"
#include "core/status.h"
#include "devices/common/calibration_entry.h"
#include "devices/common/program_run_line.h"
#include "link/board_link.h"
#include "steps/eeprom_write.h"
#include "steps/erase.h"
#include "steps/memory_verify.h"
#include "steps/pic18_protection.h"
#include "steps/read.h"

#include <memory>
#include <optional>

namespace tavrin {

namespace {

bool failed(const QString& r) {
    return r == result::NG || r == result::ER;
}

// A part without a program-memory erase of its own is erased whole, its data EEPROM with it.
bool chipEraseForProgramAccepted(OperatorUi& ui) {
    return ui.messageBox(
               MessageIcon::Exclamation, MessageButtons::YesNo,
               QStringLiteral("プログラムメモリ消去"),
               QStringLiteral("このマイコンにはプログラムメモリだけを消去する方法がありません。"
                              "チップイレースで消去するため、ＥＥＰＲＯＭデータメモリの内容も"
                              "消えます。消去しますか？"),
               MessageDefault::Second) == MessageAnswer::Yes;
}

// What the generic program-memory erase leaves erased, by the way it erases, and what its status
// says: no more than the chip lost. The part's own program-memory erase clears program memory
// alone; the ID and configuration words stay, and with them any code protection, which only the
// chip erase releases. The chip erase clears them all, and so does the calibration-keeping erase
// of a "12F6" part, which writes the ID and configuration words back erased.
enum class ProgramEraseReach { ProgramMemoryAlone, ProgramMemoryConfigAndIds };

struct ProgramEraseTexts {
    ProgramEraseReach reach;
    const char* done;
    const char* failed;
};

constexpr ProgramEraseTexts kProgramEraseTexts[] = {
    {ProgramEraseReach::ProgramMemoryAlone,
     "プログラムメモリを消去しました。コンフィグとＩＤは消去していません。"
     "コードプロテクトされている時は、チップイレース(ＣＰ解除)で解除してください。",
     "プログラムメモリの消去に失敗しました。"
     "コードプロテクトされている時は、チップイレース(ＣＰ解除)で消去してください。"},
    {ProgramEraseReach::ProgramMemoryConfigAndIds,
     "プログラムメモリ、コンフィグ、ＩＤの消去しました。",
     "プログラムメモリ、コンフィグ、ＩＤの消去に失敗しました。"},
};

QString programEraseStatus(ProgramEraseReach reach, bool erased) {
    for (const ProgramEraseTexts& t : kProgramEraseTexts)
        if (t.reach == reach) return QString::fromUtf8(erased ? t.done : t.failed);
    return QString();
}

// The generic sequences of one click. The calibration a "12F6" part keeps across an erase is
// taken at the click (mayStart), before the board is asked anything, and used by that click's
// erase.
class GenericAreas {
  public:
    explicit GenericAreas(OperationEnvironment& env) : env_(env) {}

    bool mayStart(Area area);
    void eraseChip();
    void eraseProgramMemory();
    void eraseEepromMemory();
    void programEepromMemory();
    void readProgramMemory();
    void readConfigWords();
    void readEepromMemory();

  private:
    Session& s() { return env_.s; }
    OperatorUi& ui() { return env_.ui; }
    BoardChannel& ch() { return env_.link.channel(); }
    bool lost() { return boardLost(env_); }
    void status(const QString& text) {
        ShowStatusMessage(ui(), text);
        ui().pumpEvents();
    }
    // One erase step after a pause; false when it failed or the board was gone before it.
    bool step(const std::function<void(QString&)>& f);
    bool erase(const std::function<bool()>& eraseSteps);
    // A failed erase of a part that keeps its calibration: the values may have gone back all
    // the same, and the person is told so rather than left to think them lost.
    QString writtenBackAfterFailure() const {
        if (!calibration_ || calibration_->writtenBack().isEmpty()) return QString();
        return QStringLiteral("\r\n") + calibration_->writtenBack();
    }

    OperationEnvironment& env_;
    std::optional<CalibrationPreservingErase> calibration_;
};

bool GenericAreas::mayStart(Area area) {
    // Reference members make the wrapper constructible only.
    calibration_.reset();
    if (std::optional<CalibrationPreservingErase> c = calibrationPreservingEraseFor(env_, area))
        calibration_.emplace(std::move(*c));
    if (area == Area::ChipErase && !extendedTypeRowFor(s().device.ProgramType)) {
        // Without its row the erase cannot tell which erases must follow the chip erase.
        const QString text = QStringLiteral("%1 の PGM_TYPE %2 はチップイレースに未対応です。")
                                 .arg(s().device.SelectedDevice, s().device.ProgramType);
        ShowStatusMessage(ui(), QStringLiteral("red") + text);
        return false;
    }
    return !calibration_ || calibration_->accepted();
}

bool GenericAreas::step(const std::function<void(QString&)>& f) {
    if (lost()) return false;
    env_.clock.sleepMs(100);
    QString& result = s().run.OperationResult;
    result.clear();
    f(result);
    return !failed(result);
}

bool GenericAreas::erase(const std::function<bool()>& eraseSteps) {
    return calibration_ ? calibration_->run(eraseSteps) : eraseSteps();
}

void GenericAreas::eraseChip() {
    status(QStringLiteral("チップイレース....."));
    const ChipEraseFollowUp followUp = extendedTypeRowFor(s().device.ProgramType)->afterChipErase;
    // Every step counts: an earlier failure is not hidden by a later success.
    bool erased = erase([&] { return step([&](QString& r) { EraseChip(env_.link, r); }); });
    if (erased && followUp == ChipEraseFollowUp::ProgramThenEeprom)
        erased = step([&](QString& r) { EraseProgramMemory(ch(), r); });
    if (erased && followUp != ChipEraseFollowUp::None)
        erased = step([&](QString& r) { EraseEepromMemory(ch(), r); });
    ShowStatusMessage(ui(), erased ? QStringLiteral("チップイレースしました。")
                                   : QStringLiteral("チップイレースに失敗しました。") +
                                         writtenBackAfterFailure());
}

void GenericAreas::eraseProgramMemory() {
    // The button erases what it names: where the part has a program-memory erase of its own, the
    // data EEPROM is kept; only a part without one gets the chip erase, and when that takes an
    // EEPROM with it the person decides first.
    const bool programErase = erasesProgramAlone(s().device.SelectedDevice);
    if (!programErase && s().device.EepromByteCount > 0 && !chipEraseForProgramAccepted(ui())) {
        ShowStatusMessage(ui(), QStringLiteral("プログラムメモリの消去をやめました。"));
        return;
    }
    const bool erased = erase([&] {
        return programErase ? step([&](QString& r) { EraseProgramMemory(ch(), r); })
                            : step([&](QString& r) { EraseChip(env_.link, r); });
    });
    const ProgramEraseReach reach = programErase && !calibration_
                                        ? ProgramEraseReach::ProgramMemoryAlone
                                        : ProgramEraseReach::ProgramMemoryConfigAndIds;
    ShowStatusMessage(ui(), programEraseStatus(reach, erased) +
                                (erased ? QString() : writtenBackAfterFailure()));
}

void GenericAreas::eraseEepromMemory() {
    QString& result = s().run.OperationResult;
    result.clear();
    EraseEepromMemory(ch(), result);
    ShowStatusMessage(ui(), result == result::OK
                                ? QStringLiteral("データメモリの消去しました。")
                                : QStringLiteral("データメモリの消去に失敗しました。"));
}

void GenericAreas::programEepromMemory() {
    ui().refreshViews(ViewEeprom);
    const QString failedText = QStringLiteral("ＥＥＰＲＯＭデータメモリのプログラミング失敗。");
    auto fail = [&](const QString& title, const QString& text) {
        ui().messageBox(MessageIcon::Critical, MessageButtons::Ok, title, text);
        ShowStatusMessage(ui(), failedText);
    };
    QString& result = s().run.OperationResult;
    status(QStringLiteral("ＥＥＰＲＯＭデータメモリの消去.........."));
    result.clear();
    EraseEepromMemory(ch(), result);
    if (lost()) return;
    if (failed(result))
        return fail(QStringLiteral("ＥＥＰＲＯＭデータメモリ消去"),
                    QStringLiteral("ＥＥＰＲＯＭデータメモリの消去に失敗しました。"));
    status(QStringLiteral("ＥＥＰＲＯＭデータメモリのプログラミング.........."));
    result.clear();
    WriteEepromMemory(ch(), result);
    if (lost()) return;
    if (failed(result))
        return fail(QStringLiteral("ＥＥＰＲＯＭデータメモリプログラミング"),
                    QStringLiteral("ＥＥＰＲＯＭデータメモリのプログラミングに失敗しました。"));
    status(QStringLiteral("ＥＥＰＲＯＭデータメモリのベリファイ中.........."));
    env_.clock.sleepMs(500);
    QString& verify = s().run.EepromVerifyResult;
    verify.clear();
    VerifyEepromMemory(ch(), verify);
    if (verify == result::OK)
        return ShowStatusMessage(ui(),
                                 QStringLiteral("ＥＥＰＲＯＭデータメモリのプログラミング成功。"));
    fail(QStringLiteral("ＥＥＰＲＯＭデータメモリベリファイ"),
         QStringLiteral("ＥＥＰＲＯＭデータメモリのベリファイに失敗しました。"));
}

void GenericAreas::readProgramMemory() {
    status(QStringLiteral("プログラムメモリ読み出し中.........."));
    RunState& run = s().run;
    ReadProgramMemory(ch(), run.ProgramStepResult);
    // The calibration word comes with the program memory, as in the main window's Read.
    showCalibrationOfProgramRead(ui(), s(), env_.currentSettings().keepChipCalibration,
                                 run.ProgramStepResult);
}

// The grids take the words just read; the chip counts as protected by the rule the Read judges
// by (a PIC18 part names its protection in words of its own).
void GenericAreas::readConfigWords() {
    RunState& run = s().run;
    ReadConfigWords(ch(), run.ConfigStepResult);
    ShowIdAndConfig(s(), ui());
    if (run.ConfigStepResult != result::OK) return;
    const bool protectedChip = isPic18Type(s().device.ProgramType)
                                   ? pic18ProgramProtected(s().device, s().buffer)
                                   : s().device.CodeProtectOn;
    run.CodeProtectState = protectedChip ? result::CP : result::Skipped;
}

void GenericAreas::readEepromMemory() {
    status(QStringLiteral("ＥＥＰＲＯＭデータメモリ読み出し中.........."));
    ReadEepromMemory(ch(), s().run.EepromStepResult);
    ui().refreshViews(ViewEeprom);
}

} // namespace

AreaProcedures genericAreaProcedures(OperationEnvironment& env, std::function<void()> programRun) {
    auto g = std::make_shared<GenericAreas>(env);
    AreaProcedures p;
    p.mayStart = [g](Area area) { return g->mayStart(area); };
    p.eraseChip = [g] { g->eraseChip(); };
    p.eraseProgramMemory = [g] { g->eraseProgramMemory(); };
    p.eraseEepromMemory = [g] { g->eraseEepromMemory(); };
    p.programEepromMemory = [g] { g->programEepromMemory(); };
    p.programProgramMemoryAndConfig = std::move(programRun);
    p.readProgramMemory = [g] { g->readProgramMemory(); };
    p.readConfigWords = [g] { g->readConfigWords(); };
    p.readEepromMemory = [g] { g->readEepromMemory(); };
    return p;
}

} // namespace tavrin
