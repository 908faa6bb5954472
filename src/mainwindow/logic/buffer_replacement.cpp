#include "buffer_replacement.h"

#include "main_context.h"

#include "core/buffer_origin.h"
#include "core/status.h"

#include <cstddef>
#include <iterator>

namespace tavrin {

namespace {

const QString kTitle = QStringLiteral("ＰＣバッファ");

// How the question names the command, what it asks, what the command would lose (a load, a read
// or a fill keeps the typed calibration value, a part change resets it, the end of the program
// loses everything) and what the status line says when the person keeps the buffer; nothing where
// the command tells that its own way or there is nothing to tell.
struct Question {
    BufferReplacement replacement;
    const char16_t* command;
    const char16_t* ask;
    unsigned lost;
    const char16_t* kept = nullptr;
};

constexpr const char16_t* kGoOn =
    u"破棄して続けますか？（［いいえ］でＰＣバッファをそのまま残します）";

constexpr Question kQuestions[] = {
    {BufferReplacement::PartChange, u"デバイスを変更する", kGoOn, ~0u,
     u"デバイスの変更を中止しました。"},
    {BufferReplacement::Load, u"HEXファイルをロードする", kGoOn, kImageChanges,
     u"ファイルのロードを中止しました。"},
    {BufferReplacement::Reload, u"HEXファイルを再ロードする", kGoOn, kImageChanges,
     u"ファイルの再ロードを中止しました。"},
    {BufferReplacement::AssembleReload, u"HEXファイルを生成して再ロードする", kGoOn, kImageChanges,
     u"ＨＥＸファイルの生成と再ロードを中止しました。"},
    {BufferReplacement::SerialEnable, u"【設定を有効にする】のチェックでHEXファイルを再ロードする",
     u"破棄して続けますか？（［いいえ］でＰＣバッファをそのまま残し、HEXファイルを再ロードせずに"
     u"シリアライゼーションを有効にします）",
     kImageChanges},
    {BufferReplacement::Read, u"マイコンからリードする", kGoOn, kImageChanges,
     u"リードを中止しました。"},
    {BufferReplacement::ProgramRead, u"プログラムメモリをマイコンからリードする", kGoOn,
     kImageChanges, u"プログラムメモリのリードを中止しました。"},
    {BufferReplacement::EepromRead, u"ＥＥＰＲＯＭデータメモリをマイコンからリードする", kGoOn,
     kImageChanges, u"ＥＥＰＲＯＭデータメモリのリードを中止しました。"},
    {BufferReplacement::ProgramClear, u"ＰＣバッファのプログラムメモリをクリアする", kGoOn,
     kImageChanges, u"ＰＣバッファのプログラムメモリのクリアを中止しました。"},
    {BufferReplacement::EepromClear, u"ＰＣバッファのＥＥＰＲＯＭデータメモリをクリアする", kGoOn,
     kImageChanges, u"ＰＣバッファのＥＥＰＲＯＭデータメモリのクリアを中止しました。"},
    {BufferReplacement::Exit, u"終了する",
     u"破棄して終了しますか？（［いいえ］で終了せずにＰＣバッファをそのまま残します）", ~0u},
    {BufferReplacement::Clear, u"ＰＣバッファをクリアする", kGoOn, kImageChanges,
     u"ＰＣバッファのクリアを中止しました。"},
    {BufferReplacement::ZeroFill, u"ＰＣバッファをすべて０にする", kGoOn, kImageChanges,
     u"ＰＣバッファを０にする操作を中止しました。"},
};

// Every command is named here once, with no default: a command added to BufferReplacement does not
// build until it is (the switch's missing case is an error, not a warning), and then not until
// its row is in the table.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
constexpr bool isCommand(int value) {
    switch (BufferReplacement(value)) {
    case BufferReplacement::PartChange:
    case BufferReplacement::Load:
    case BufferReplacement::Reload:
    case BufferReplacement::AssembleReload:
    case BufferReplacement::SerialEnable:
    case BufferReplacement::Read:
    case BufferReplacement::ProgramRead:
    case BufferReplacement::EepromRead:
    case BufferReplacement::ProgramClear:
    case BufferReplacement::EepromClear:
    case BufferReplacement::Exit:
    case BufferReplacement::Clear:
    case BufferReplacement::ZeroFill:
        return true;
    }
    return false;
}
#pragma GCC diagnostic pop

// One row per command, in the order of the commands' values, so that a command's value is its row.
constexpr bool oneRowPerCommandInOrder() {
    std::size_t commands = 0;
    while (isCommand(int(commands)))
        ++commands;
    if (commands != std::size(kQuestions)) return false;
    for (std::size_t i = 0; i < commands; ++i)
        if (kQuestions[i].replacement != BufferReplacement(i)) return false;
    return true;
}
static_assert(oneRowPerCommandInOrder(), "a command that replaces the buffer has no question");

const Question& questionFor(BufferReplacement replacement) {
    return kQuestions[std::size_t(replacement)];
}

} // namespace

namespace {

bool mayLose(MainContext& ctx, BufferReplacement replacement, unsigned changes) {
    if (ctx.bufferReplacementAgreed) return true;
    const Question& question = questionFor(replacement);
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
