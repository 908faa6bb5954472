// How every Verify tells its outcome, the generic one and each module's: a code-protected chip is
// not compared (it reads back only zeros); a verify that went through its compares ends on a
// failed exchange, on every area matching, or on the difference with the areas' report. A board
// that went away ends the Verify on its loss: that notice, told already, stays the last status
// and the only box. The end line is the operation frame's (operation_end_line.h).
#pragma once

#include <QString>

namespace tavrin {

struct ModuleContext;

// The next area is compared: no exchange failed so far and the board is still there.
bool verifyGoesOn(ModuleContext& ctx);

// The red status and the "ベリファイ" box of a chip whose configuration shows code protection.
// When the person went on with another part at the device-ID check, they say that instead: that
// part's words only look like protection of the chosen one.
void tellVerifySkippedForProtection(ModuleContext& ctx);

// A chip whose configuration, read by this Verify, shows its data EEPROM protected (CPD) reads it
// as zeros: the EEPROM is not compared, its result is "CP", and true. The other areas are
// compared as on any chip. When the person went on with another part, its words tell nothing.
bool eepromSkippedForProtection(ModuleContext& ctx, QString& eepromResult);

// The areas' results joined (program, EEPROM, configuration) as the verdict judges them: an
// EEPROM skipped for its protection counts as matching.
QString judgedVerifySummary(const QString& program, const QString& eeprom, const QString& config);

// The verdict of a verify that went through its compares: the failed exchange
// (reportVerifyExchangeFailure), "ベリファイは正常終了しました。", or the red status and the
// "ベリファイエラー" box with the report; each says when the EEPROM was skipped for its
// protection (eepromSkippedForProtection). Only every area matching, none skipped, ends the Verify
// well (RunState::EndedWell). The port is looked at first: a board gone after its last
// reply is found there, and the Verify ends on its loss with no verdict.
void tellVerifyVerdict(ModuleContext& ctx, bool allMatched, const QString& mismatchReport);

} // namespace tavrin
