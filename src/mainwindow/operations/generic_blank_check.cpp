// The Blank operation for every part without a device module of its own: the three area checks,
// the verdict in the status line and, for a written part, the box that names the written areas.
#include "devices/common/blank_check_end.h"
#include "devices/common/calibration_entry.h"
#include "generic_operations.h"
#include "operation_environment.h"

#include "core/calibration_types.h"
#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "core/utilities.h"
#include "link/board_link.h"
#include "steps/blank_check.h"

namespace tavrin {

namespace {

const QString kAreaBlank = QStringLiteral("：　ブランク。　　　　　　　　　　　　　");
const QString kAreaWritten = QStringLiteral("：　消去されていません。　　　　　　　　");
const QString kAreaProtected = QStringLiteral("：　コードプロテクトされています。　　　");

QString areaLine(const QString& area, const QString& areaResult) {
    const QString& found = areaResult == result::OK   ? kAreaBlank
                           : areaResult == result::CP ? kAreaProtected
                                                      : kAreaWritten;
    return area + QLatin1Char('\t') + found + QStringLiteral("\r\n");
}

// The blank check of a type whose calibration word comes with the program memory finds the word;
// the person copies it from here, so a word that was not read in this run is not shown as the
// chip's.
QString calibrationNote(const Session& s) {
    if (!calibrationWordComesWithProgram(s.device.ProgramType)) return QString();
    const RunState& run = s.run;
    return QStringLiteral("\r\n") +
           calibrationPlaceText(
               s, run.CalibWordRead
                      ? std::optional<std::uint16_t>(run.CalibWordHigh * 256 + run.CalibWordLow)
                      : std::nullopt);
}

struct AreaResults {
    const QString& program;
    const QString& eeprom;
    const QString& config;
};

// What the three checks found, on the status line and, for a written chip, in a box that names
// the written areas; true when the chip was found blank.
bool tellVerdict(OperatorUi& ui, const Session& s, const AreaResults& r, const QString& cpFlag) {
    const QString joined = r.program + r.eeprom + r.config;
    if (joined.contains(result::ER)) {
        ShowStatusMessage(ui, QStringLiteral("red通信エラーが発生しました。"));
    } else if (r.program == result::Skipped) {
        // Nothing was checked: no verdict may be given.
        ShowStatusMessage(ui, QStringLiteral("redこのマイコンは、この操作に対応していません。"));
    } else if (joined == QLatin1String("OK--OK") || joined == QLatin1String("OKOKOK")) {
        ShowStatusMessage(ui,
                          QStringLiteral("ブランクチェック終了。　デバイスは消去されています。") +
                              calibrationNote(s));
        return true;
    } else {
        ShowStatusMessage(ui,
                          QStringLiteral("redデバイスは消去されてません。。") + calibrationNote(s));
        QString report = areaLine(QStringLiteral("プログラムメモリ"), r.program);
        // A protected EEPROM reads as zeros: what it holds is not known.
        const bool eepromHidden = r.eeprom == result::NG && s.run.EepromProtected;
        if (r.eeprom != result::Skipped)
            report += areaLine(QStringLiteral("ＥＥＰＲＯＭデータメモリ"),
                               eepromHidden ? result::CP : r.eeprom);
        report += areaLine(QStringLiteral("ＣＯＮＦＩＧ　，　ＩＤ"), r.config);
        if (cpFlag == result::CP)
            report += QStringLiteral("このデバイスはコードプロテクトされています。");
        ui.messageBox(MessageIcon::Exclamation, MessageButtons::Ok,
                      QStringLiteral("ブランクチェック"), report);
    }
    return false;
}

} // namespace

void runGenericBlankCheck(OperationEnvironment& env) {
    Session& s = env.s;
    OperatorUi& ui = env.ui;
    BoardChannel& ch = env.link.channel();
    ShowStatusMessage(ui, QStringLiteral("ブランクチェック中.........."));
    ui.refreshViews(ViewProgram);
    s.run.CalibWordRead = false;

    QString program = result::Skipped, eeprom = result::Skipped, config = result::Skipped;
    QString cpFlag = result::Skipped;
    runBlankCheck(env,
                  {[&] { BlankCheckProgramMemory(ch, program); },
                   [&] {
                       if (program != result::ER) BlankCheckEepromMemory(ch, eeprom);
                   },
                   [&] {
                       if (program != result::ER && eeprom != result::ER)
                           BlankCheckConfigWords(ch, cpFlag, config);
                   }},
                  [&] {
                      return tellVerdict(ui, s, {program, eeprom, config}, cpFlag);
                  });
    s.run.CodeProtectState = cpFlag;
}

} // namespace tavrin
