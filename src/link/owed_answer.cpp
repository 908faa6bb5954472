#include "owed_answer.h"

#include "core/clock.h"
#include "core/operator_ui.h"
#include "core/serial_port.h"

#include <algorithm>

namespace tavrin {

namespace {
// The wait wakes at least this often to let window events run, even with no data.
constexpr int EventSliceMs = 50;
const QString CRLF = QStringLiteral("\r\n");
} // namespace

const QString& OwedAnswer::waitingStatus() {
    static const QString text = QStringLiteral("ライターの応答を待っています.....");
    return text;
}

const QString& OwedAnswer::declinedRecord() {
    static const QString text = QStringLiteral(
        "ライターが前のコマンドを終えていないため、何も送らずに操作を終了しました。");
    return text;
}

const QString& OwedAnswer::declinedText() {
    static const QString text =
        declinedRecord() + CRLF +
        QStringLiteral("ライターの電源を入れ直してから、もう一度操作してください。");
    return text;
}

const QString& OwedAnswer::declinedStatus() {
    static const QString text = QStringLiteral("red") + declinedText();
    return text;
}

const QString& OwedAnswer::questionTitle() {
    static const QString text = QStringLiteral("ライターの応答待ち");
    return text;
}

const QString& OwedAnswer::questionText() {
    static const QString text =
        QStringLiteral("ライターが前のコマンドをまだ終えていません。"
                       "チップへの書き込みを続けている可能性があります。") +
        CRLF +
        QStringLiteral(
            "このままライターにデータを送ると、チップに書き込まれてしまうことがあります。") +
        CRLF + QStringLiteral("　") + CRLF +
        QStringLiteral("ライターの電源を切ってから入れ直してください"
                       "（電源のプラグを抜いて、差し直してください）。") +
        CRLF + QStringLiteral("　") + CRLF +
        QStringLiteral("[はい]　　：電源を入れ直しました。操作を続けます。") + CRLF +
        QStringLiteral("[いいえ]　：ライターに何も送らずに、操作を終了します。");
    return text;
}

OwedAnswer::OwedAnswer(OwedAnswerState& state, OperatorUi& ui, SerialPort& port, Clock& clock)
    : state_(state), ui_(ui), port_(port), clock_(clock) {}

bool OwedAnswer::owed() const {
    return state().owed && state().port == port_.portName();
}

void OwedAnswer::clear() {
    state() = OwedAnswerState{};
}

void OwedAnswer::timedOut() {
    const std::int64_t nowUs = clock_.nowUs();
    state() = OwedAnswerState{true, port_.portName(), nowUs, false, nowUs};
}

void OwedAnswer::settled() {
    if (owed()) clear();
}

void OwedAnswer::bytesCame() {
    if (!owed()) return;
    state().answerSeen = true;
    state().quietSinceUs = clock_.nowUs();
}

void OwedAnswer::lookAtLine() {
    if (owed() && port_.isOpen() && port_.bytesWaiting() > 0) bytesCame();
}

void OwedAnswer::portOpened() {
    if (owed()) state().quietSinceUs = std::max(state().quietSinceUs, clock_.nowUs());
}

bool OwedAnswer::personSaysGoOn() {
    return ui_.messageBox(MessageIcon::Exclamation, MessageButtons::YesNo, questionTitle(),
                          questionText(), MessageDefault::Second) == MessageAnswer::Yes;
}

bool OwedAnswer::portWentAway() {
    port_.waitForData(0);
    return !port_.isOpen() || port_.status().error == PortError::Lost;
}

BoardRest OwedAnswer::awaitRest(const Tell& tell, const Usable& usable) {
    if (!owed()) return BoardRest::AtRest;
    OwedAnswerState& o = state();
    const std::int64_t quietUs = std::int64_t(wire::BoardRestMs + RestMarginMs) * 1000;
    const std::int64_t answerByUs = o.sinceUs + std::int64_t(LateAnswerMs) * 1000;
    // Drops what came; `at`: when it came at the latest.
    auto dropArrived = [&](std::int64_t at) {
        if (port_.bytesWaiting() <= 0) return;
        port_.readAll();
        o.answerSeen = true;
        o.quietSinceUs = at;
    };
    // What waits in the port at the first look came before it, however late the look is: only
    // bytes that keep coming after the bound mean a board that does not fall silent.
    const std::int64_t startUs = clock_.nowUs();
    if (usable()) dropArrived(startUs);
    std::int64_t lastByteByUs = std::max(answerByUs, startUs);
    bool told = false;
    for (;;) {
        if (!usable()) return BoardRest::PortGone;
        dropArrived(clock_.nowUs());
        if (!usable()) return BoardRest::PortGone;
        const std::int64_t nowUs = clock_.nowUs();
        if (o.answerSeen && nowUs - o.quietSinceUs > quietUs) {
            clear();
            return BoardRest::AtRest;
        }
        if (o.answerSeen && nowUs > lastByteByUs + quietUs) return BoardRest::StillTalking;
        if (!o.answerSeen && nowUs > answerByUs) {
            // A board that never answered cannot be told from one still writing: only the person,
            // who can turn it off and on, may let anything go out.
            if (!personSaysGoOn()) return BoardRest::Declined;
            if (portWentAway()) {
                clear();
                return BoardRest::Restarted;
            }
            if (!usable()) return BoardRest::PortGone;
            if (port_.bytesWaiting() <= 0) {
                clear();
                return BoardRest::AtRest;
            }
            // What came while the question was open is the late answer after all: the board is
            // let finish, its silence counted from now.
            dropArrived(clock_.nowUs());
            lastByteByUs = o.quietSinceUs;
            continue;
        }
        if (!told) {
            told = true;
            if (tell) tell(waitingStatus());
        }
        ui_.pumpEvents();
        // Look again when the silence would be long enough, or when no answer can come any more;
        // a byte that comes first wakes the wait.
        const std::int64_t dueUs = o.answerSeen ? o.quietSinceUs + quietUs : answerByUs;
        port_.waitForData(
            int(std::clamp<std::int64_t>((dueUs - clock_.nowUs()) / 1000 + 1, 1, EventSliceMs)));
    }
}

} // namespace tavrin
