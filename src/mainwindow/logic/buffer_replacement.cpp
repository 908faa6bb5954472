#include "buffer_replacement.h"

#include "main_context.h"

#include "core/buffer_origin.h"
#include "core/status.h"

namespace tavrin {

namespace {

const QString kTitle = QStringLiteral("ＰＣバッファ");

// How the question names the command, what it asks, what the command would lose (a load, a read
// or a fill keeps the typed calibration value, a part change resets it, the end of the program
// loses everything) and what the status line says when the person keeps the buffer; nothing where
// the command tells that its own way or there is nothing to tell.
struct Question {
    const char16_t* command;
    const char16_t* ask;
    unsigned lost;
    const char16_t* kept = nullptr;
};

constexpr const char16_t* kGoOn =
    u"破棄して続けますか？（［いいえ］でＰＣバッファをそのまま残します）";

// One case per command, and no default: a command added to BufferReplacement does not build
// without its own question.
Question questionFor(BufferReplacement replacement) {
    switch (replacement) {
    case BufferReplacement::PartChange:
        return {u"デバイスを変更する", kGoOn, ~0u, u"デバイスの変更を中止しました。"};
    case BufferReplacement::Load:
        return {u"HEXファイルをロードする", kGoOn, kImageChanges,
                u"ファイルのロードを中止しました。"};
    case BufferReplacement::Reload:
        return {u"HEXファイルを再ロードする", kGoOn, kImageChanges,
                u"ファイルの再ロードを中止しました。"};
    case BufferReplacement::AssembleReload:
        return {u"HEXファイルを生成して再ロードする", kGoOn, kImageChanges,
                u"ＨＥＸファイルの生成と再ロードを中止しました。"};
    case BufferReplacement::SerialEnable:
        return {u"【設定を有効にする】のチェックでHEXファイルを再ロードする",
                u"破棄して続けますか？（［いいえ］でＰＣバッファをそのまま残し、HEXファイルを"
                u"再ロードせずにシリアライゼーションを有効にします）",
                kImageChanges};
    case BufferReplacement::Read:
        return {u"マイコンからリードする", kGoOn, kImageChanges, u"リードを中止しました。"};
    case BufferReplacement::ProgramRead:
        return {u"プログラムメモリをマイコンからリードする", kGoOn, kImageChanges,
                u"プログラムメモリのリードを中止しました。"};
    case BufferReplacement::EepromRead:
        return {u"ＥＥＰＲＯＭデータメモリをマイコンからリードする", kGoOn, kImageChanges,
                u"ＥＥＰＲＯＭデータメモリのリードを中止しました。"};
    case BufferReplacement::ProgramClear:
        return {u"ＰＣバッファのプログラムメモリをクリアする", kGoOn, kImageChanges,
                u"ＰＣバッファのプログラムメモリのクリアを中止しました。"};
    case BufferReplacement::EepromClear:
        return {u"ＰＣバッファのＥＥＰＲＯＭデータメモリをクリアする", kGoOn, kImageChanges,
                u"ＰＣバッファのＥＥＰＲＯＭデータメモリのクリアを中止しました。"};
    case BufferReplacement::Exit:
        return {u"終了する",
                u"破棄して終了しますか？（［いいえ］で終了せずにＰＣバッファをそのまま残します）",
                ~0u};
    case BufferReplacement::Clear:
        return {u"ＰＣバッファをクリアする", kGoOn, kImageChanges,
                u"ＰＣバッファのクリアを中止しました。"};
    case BufferReplacement::ZeroFill:
        return {u"ＰＣバッファをすべて０にする", kGoOn, kImageChanges,
                u"ＰＣバッファを０にする操作を中止しました。"};
    }
    // Only a value outside the enumeration gets here: it is asked about as the end of the
    // program is, about everything the buffer holds, and its command is named as none.
    return {u"この操作を実行する", kGoOn, ~0u};
}

} // namespace

namespace {

bool mayLose(MainContext& ctx, BufferReplacement replacement, unsigned changes) {
    if (ctx.bufferReplacementAgreed) return true;
    const Question question = questionFor(replacement);
    const unsigned lost = unsavedChanges(ctx.s, question.lost & changes);
    if (lost == 0) return true;
    const bool agreed =
        ctx.ui.messageBox(MessageIcon::Exclamation, MessageButtons::YesNo, kTitle,
                          QStringLiteral("ＰＣバッファには、ファイルに保存していない次の内容が"
                                         "あります。\r\n") +
                              unsavedChangesText(lost) + QStringLiteral("\r\n\r\n") +
                              QString::fromUtf16(question.command) +
                              QStringLiteral("と、この内容は失われます。\r\n") +
                              QString::fromUtf16(question.ask),
                          MessageDefault::Second) == MessageAnswer::Yes;
    if (!agreed && question.kept)
        ShowStatusMessage(ctx.ui, QString::fromUtf16(question.kept),
                          QStringLiteral("ＰＣバッファは変更していません。"));
    return agreed;
}

} // namespace

bool mayReplaceBuffer(MainContext& ctx, BufferReplacement replacement) {
    return mayLose(ctx, replacement, ~0u);
}

bool mayReplaceBufferAreas(MainContext& ctx, BufferReplacement replacement, unsigned areas) {
    return mayLose(ctx, replacement, changesIn(areas));
}

BufferReplacementAgreed::BufferReplacementAgreed(MainContext& ctx)
    : ctx_(ctx), before_(ctx.bufferReplacementAgreed) {
    ctx_.bufferReplacementAgreed = true;
}

BufferReplacementAgreed::~BufferReplacementAgreed() {
    ctx_.bufferReplacementAgreed = before_;
}

} // namespace tavrin
