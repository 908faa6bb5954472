/*
 * Finds and reports a failed board exchange during a Verify: any of the configuration, program or
 * EEPROM results set to ER counts as a failure, and the report shows it in red and in a Critical
 * box.
 */
#include "verify_exchange.h"

#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"

namespace tavrin {

bool verifyExchangeFailed(const RunState& run) {
    return run.ConfigVerifyResult == result::ER || run.ProgramVerifyResult == result::ER ||
           run.EepromVerifyResult == result::ER;
}

void reportVerifyExchangeFailure(OperatorUi& ui) {
    const QString text = QStringLiteral("ベリファイ中に通信エラーが発生しました。");
    ShowStatusMessage(ui, QStringLiteral("red") + text);
    ui.messageBox(MessageIcon::Critical, MessageButtons::Ok, QStringLiteral("ベリファイ"),
                  text + QStringLiteral("\rベリファイを完了できませんでした。"));
}

} // namespace tavrin
