// Verify: each area read back and compared with the PC buffer. Program memory and EEPROM use the
// read-back comparison every 14-bit part shares, with this family's read letters; the ID and
// configuration words are compared here.
#include "pic16f87x_module.h"

#include "devices/common/module_context.h"
#include "devices/common/operation_epilogue.h"
#include "devices/common/verify_verdict.h"

#include "core/eeprom_protection.h"
#include "core/id_word_bits.h"
#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "core/utilities.h"
#include "link/board_channel.h"
#include "steps/blank_judgement.h"
#include "steps/memory_verify.h"
#include "steps/read_commands.h"

namespace tavrin {

namespace {

const QString kConfigEndMissing = QStringLiteral(
    "コンフィギュレーションワードのベリファイに失敗しました。  終了コードを受信できませんでした。");
const QString kProtected = QStringLiteral("このデバイスはコードプロテクトされています。");

// The read-back letters with the family letter in place.
struct FamilyReads {
    char program[4];
    char eeprom[4];
    char config[4];
    ReadCommands row() const { return {"FLASH8", CoreGroup::Bit14, program, eeprom, config}; }
};

FamilyReads readsOf(const Pic16F87xVariant& v) {
    const char f = v.familyLetter;
    return {{'r', f, 'p', 0}, {'r', f, 'd', 0}, {'r', f, 'c', 0}};
}

} // namespace

void Pic16F87xModule::VerifyProgramMemory(QString& result) {
    ShowStatusMessage(ui(), QStringLiteral("ベリファイ中..........プログラムメモリー"));
    channel().pumpEvents();
    const FamilyReads reads = readsOf(v_);
    VerifyProgramMemoryWith(channel(), reads.row(), result);
}

void Pic16F87xModule::VerifyEepromMemory(QString& result) {
    ShowStatusMessage(ui(), QStringLiteral("ベリファイ中..........データメモリー"));
    const FamilyReads reads = readsOf(v_);
    VerifyEepromMemoryWith(channel(), reads.row(), result);
}

void Pic16F87xModule::VerifyConfigWords(QString& result, QString& cpState) {
    verifyConfigWords(result, cpState, false);
}

bool Pic16F87xModule::verifyConfigWords(QString& result, QString& cpState, bool judgeModule) {
    BoardChannel& ch = channel();
    Session& ss = s();
    RunState& run = ss.run;
    ShowStatusMessage(ui(), QStringLiteral("ベリファイ中..........コンフィギュレーションワード"));
    // The protection is this chip's, read now: a reply cut short leaves it unknown.
    cpState.clear();
    startCommand();
    ch.sendLetter('r');
    ch.sendLetter(v_.familyLetter);
    ch.sendLetter('c');
    ch.sendCount16(8);
    // Until the reply is there whole, nothing was compared: the exchange failed.
    result = result::ER;
    const WaitResult wait = ch.waitForBytes(17, WaitLimit::perBlock(), AckRule::Every16);
    if (wait == WaitResult::PortGone) return true;
    const auto& r = ch.takeReply();
    if (!endCodeAt(r, 16)) {
        ShowStatusMessage(ui(), kConfigEndMissing);
        return true;
    }
    result = result::NG;
    // Another module's words, or an empty socket's zeros, would read as protection.
    if (judgeModule && !moduleInPlace(r)) return false;
    const std::int32_t config = r[14] * 256 + r[15];
    const std::int32_t cpMask = ss.device.CodeProtectMask;
    cpState = QStringLiteral("--");
    run.EepromProtected = eepromProtected(ss.device, 1, config);
    if ((config & cpMask) != cpMask) {
        cpState = result::CP;
        ShowStatusMessage(ui(), kProtected);
    }
    run.ConfigVerifyText = hex4(config);
    QString ids;
    for (int i = 0; i < 8; i += 2)
        ids += NibbleToHexChar(r[i + 1] & 0x0F);
    run.IdVerifyText = ids;

    // The ID words count by the bits that carry their data, the configuration word
    // on the bits the part implements; 0x2004-0x2006 are the chip's own.
    const auto& image = ss.buffer.ConfigIdImage;
    bool same =
        configWordMatches(config, image[14] * 256 + image[15], implementedConfigBits(ss.device, 1));
    for (int i = 0; i < 8; i += 2)
        same = same && idWordsAgree(ss.device.ProgramType, r[i] * 256 + r[i + 1],
                                    image[i] * 256 + image[i + 1]);
    if (same) {
        result = result::OK;
        return true;
    }
    ShowStatusMessage(ui(),
                      QStringLiteral("コンフィギュレーションワードのベリファイエラー\r\n"
                                     "デバイスにプログラミングされているデータ。ＣＯＮＦＩＧ：") +
                          run.ConfigVerifyText + QStringLiteral("ＩＤ：") + run.IdVerifyText);
    return true;
}

void Pic16F87xModule::VerifyDevice() {
    Session& ss = s();
    RunState& run = ss.run;
    {
        beginOperation(ctx_);
        OperationEpilogue epilogue(ctx_, OperationKind::Verify);
        ShowStatusMessage(ui(),
                          QStringLiteral("ベリファイ中..........コンフィギュレーションワード"));
        channel().pumpEvents();
        ui().refreshViews(ViewEeprom | ViewProgram);
        run.ProgramVerifyResult = run.EepromVerifyResult = run.ConfigVerifyResult = result::OK;
        if (v_.check == SocketCheck::DeviceKind) {
            CheckDeviceId(run.ConfigStepResult);
            if (run.ConfigStepResult == result::NG) return;
        }
        // The module variants run no module check: the configuration read judges the module.
        if (!verifyConfigWords(run.ConfigVerifyResult, run.CodeProtectState,
                               v_.check == SocketCheck::Module))
            return;
        if (run.CodeProtectState == result::CP) return tellVerifySkippedForProtection(ctx_);
        if (verifyGoesOn(ctx_)) {
            ShowStatusMessage(ui(), QStringLiteral("ベリファイ中..........プログラムメモリー"));
            channel().pumpEvents();
            VerifyProgramMemory(run.ProgramVerifyResult);
        }
        if (verifyGoesOn(ctx_) && !eepromSkippedForProtection(ctx_, run.EepromVerifyResult)) {
            ShowStatusMessage(ui(),
                              QStringLiteral("ベリファイ中..........ＥＥＰＲＯＭデータメモリ"));
            channel().pumpEvents();
            VerifyEepromMemory(run.EepromVerifyResult);
        }
        reportVerify();
        BoardChannel& ch = channel();
        ch.pumpEvents();
        ch.pauseMs(200);
        ch.pumpEvents();
        ch.pauseMs(200);
        ch.pumpEvents();
    }
    ui().focusControl(Control::frmMain);
}

void Pic16F87xModule::reportVerify() {
    RunState& run = s().run;
    run.VerifySummary = run.ProgramVerifyResult + run.EepromVerifyResult + run.ConfigVerifyResult;
    const QString gap = QStringLiteral("　　　　　");
    run.VerifyReportProgram = QStringLiteral("プログラムメモリ\t：　") + run.ProgramVerifyResult +
                              gap + QStringLiteral("\r");
    run.VerifyReportEeprom = run.EepromVerifyResult == result::Skipped
                                 ? QString()
                                 : QStringLiteral("ＥＥＰＲＯＭデータメモリ\t：　") +
                                       run.EepromVerifyResult + gap + QStringLiteral("\r");
    run.VerifyReportConfig = QStringLiteral("Ｃｏｎｆｉｇワード \t：　") + run.ConfigVerifyResult +
                             QStringLiteral("　（Ｃｏｎｆｉｇ：") + run.ConfigVerifyText +
                             QStringLiteral("，ＩＤ：") + run.IdVerifyText +
                             QStringLiteral("）　　");
    const QString judged = judgedVerifySummary(run.ProgramVerifyResult, run.EepromVerifyResult,
                                               run.ConfigVerifyResult);
    tellVerifyVerdict(ctx_, judged == QLatin1String("OK--OK") || judged == QLatin1String("OKOKOK"),
                      QStringLiteral("\r\n") + run.VerifyReportProgram + run.VerifyReportEeprom +
                          run.VerifyReportConfig);
}

} // namespace tavrin
