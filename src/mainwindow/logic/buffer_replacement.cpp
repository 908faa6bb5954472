#include "buffer_replacement.h"

#include "main_context.h"

#include "core/buffer_origin.h"

namespace tavrin {

namespace {

const QString kTitle = QStringLiteral("ＰＣバッファ");

QString commandText(BufferReplacement replacement) {
    switch (replacement) {
    case BufferReplacement::PartChange:
        return QStringLiteral("デバイスを変更する");
    case BufferReplacement::Load:
        return QStringLiteral("HEXファイルをロードする");
    case BufferReplacement::Reload:
        return QStringLiteral("HEXファイルを再ロードする");
    case BufferReplacement::SerialEnable:
        return QStringLiteral("【設定を有効にする】のチェックでHEXファイルを再ロードする");
    case BufferReplacement::AssembleReload:
        break;
    }
    return QStringLiteral("HEXファイルを生成して再ロードする");
}

// What ［いいえ］ leaves: the buffer, and for the tick the serialisation turned on all the same.
QString keepingText(BufferReplacement replacement) {
    if (replacement == BufferReplacement::SerialEnable)
        return QStringLiteral(
            "（［いいえ］でＰＣバッファをそのまま残し、HEXファイルを再ロードせずに"
            "シリアライゼーションを有効にします）");
    return QStringLiteral("（［いいえ］でＰＣバッファをそのまま残します）");
}

// What the command would lose: a load keeps the typed calibration value, a part change resets it.
unsigned changesLostBy(BufferReplacement replacement) {
    return replacement == BufferReplacement::PartChange ? ~0u : kImageChanges;
}

} // namespace

bool mayReplaceBuffer(MainContext& ctx, BufferReplacement replacement) {
    if (ctx.bufferReplacementAgreed) return true;
    const unsigned lost = unsavedChanges(ctx.s, changesLostBy(replacement));
    if (lost == 0) return true;
    return ctx.ui.messageBox(MessageIcon::Exclamation, MessageButtons::YesNo, kTitle,
                             QStringLiteral("ＰＣバッファには、ファイルに保存していない次の内容が"
                                            "あります。\r\n") +
                                 unsavedChangesText(lost) + QStringLiteral("\r\n\r\n") +
                                 commandText(replacement) +
                                 QStringLiteral("と、この内容は失われます。\r\n"
                                                "破棄して続けますか？") +
                                 keepingText(replacement),
                             MessageDefault::Second) == MessageAnswer::Yes;
}

BufferReplacementAgreed::BufferReplacementAgreed(MainContext& ctx)
    : ctx_(ctx), before_(ctx.bufferReplacementAgreed) {
    ctx_.bufferReplacementAgreed = true;
}

BufferReplacementAgreed::~BufferReplacementAgreed() {
    ctx_.bufferReplacementAgreed = before_;
}

} // namespace tavrin
