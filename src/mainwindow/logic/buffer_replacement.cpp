#include "buffer_replacement.h"

#include "main_context.h"

#include "core/buffer_origin.h"

namespace tavrin {

namespace {

const QString kTitle = QStringLiteral("ＰＣバッファ");

// How the question names the command, what it asks, and what the command would lose: a load or
// a read keeps the typed calibration value, a part change resets it, the end of the program loses
// everything.
struct Question {
    BufferReplacement replacement;
    const char16_t* command;
    const char16_t* ask;
    unsigned lost;
};

constexpr const char16_t* kGoOn =
    u"破棄して続けますか？（［いいえ］でＰＣバッファをそのまま残します）";

constexpr Question kQuestions[] = {
    {BufferReplacement::PartChange, u"デバイスを変更する", kGoOn, ~0u},
    {BufferReplacement::Load, u"HEXファイルをロードする", kGoOn, kImageChanges},
    {BufferReplacement::Reload, u"HEXファイルを再ロードする", kGoOn, kImageChanges},
    {BufferReplacement::AssembleReload, u"HEXファイルを生成して再ロードする", kGoOn, kImageChanges},
    {BufferReplacement::SerialEnable, u"【設定を有効にする】のチェックでHEXファイルを再ロードする",
     u"破棄して続けますか？（［いいえ］でＰＣバッファをそのまま残し、HEXファイルを再ロードせずに"
     u"シリアライゼーションを有効にします）",
     kImageChanges},
    {BufferReplacement::Read, u"マイコンからリードする", kGoOn, kImageChanges},
    {BufferReplacement::ProgramRead, u"プログラムメモリをマイコンからリードする", kGoOn,
     kImageChanges},
    {BufferReplacement::EepromRead, u"ＥＥＰＲＯＭデータメモリをマイコンからリードする", kGoOn,
     kImageChanges},
    {BufferReplacement::ProgramClear, u"ＰＣバッファのプログラムメモリをクリアする", kGoOn,
     kImageChanges},
    {BufferReplacement::EepromClear, u"ＰＣバッファのＥＥＰＲＯＭデータメモリをクリアする", kGoOn,
     kImageChanges},
    {BufferReplacement::Exit, u"終了する",
     u"破棄して終了しますか？（［いいえ］で終了せずにＰＣバッファをそのまま残します）", ~0u},
};

const Question& questionFor(BufferReplacement replacement) {
    for (const Question& q : kQuestions)
        if (q.replacement == replacement) return q;
    return kQuestions[0];
}

} // namespace

bool mayReplaceBuffer(MainContext& ctx, BufferReplacement replacement, unsigned images) {
    if (ctx.bufferReplacementAgreed) return true;
    const Question& question = questionFor(replacement);
    const unsigned lost = unsavedChangesIn(ctx.s, images, question.lost);
    if (lost == 0) return true;
    return ctx.ui.messageBox(MessageIcon::Exclamation, MessageButtons::YesNo, kTitle,
                             QStringLiteral("ＰＣバッファには、ファイルに保存していない次の内容が"
                                            "あります。\r\n") +
                                 unsavedChangesText(lost) + QStringLiteral("\r\n\r\n") +
                                 QString::fromUtf16(question.command) +
                                 QStringLiteral("と、この内容は失われます。\r\n") +
                                 QString::fromUtf16(question.ask),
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
