/*
 * Finds the programmer board on the chosen serial port, reads its identification, and checks
 * before each operation that the board still answers, with all port traffic going through a
 * BoardChannel. DetectProgrammer and CheckProgrammer both open the port, wait in
 * letBoardComeToRest until any answer the board still owed has settled, send the identify letter
 * and wait for the reply. takeIdentification accepts the reply only when it starts with the board
 * prefix. An accepted reply sets ProgrammerDetected and leads to CheckFirmwareVersion. The RTS
 * level chosen at detection is kept in rtsAtDetection_ and set again by setLines each time the
 * port is reopened.
 */
#include "board_link.h"

#include "core/clock.h"
#include "core/operator_ui.h"
#include "core/session.h"
#include "core/status.h"
#include "firmware_label.h"
#include "firmware_version.h"
#include "port_messages.h"

namespace tavrin {

namespace {
const QString BoardPrefix = QStringLiteral("QZ-WRT");
constexpr int IdentificationBytes = 18; // 16 characters of identification and two more
// The reply is cut to this many characters before the prefix check, so the last two of the
// eighteen bytes read never reach FirmwareReply.
constexpr int IdentificationChars = 16;
constexpr int DetectLimitMs = 3000;
// The first check waits 4000 ms; if that goes unanswered, a second attempt waits 3000 ms more.
constexpr int CheckFirstLimitMs = 4000;
constexpr int CheckSecondLimitMs = 3000;
constexpr int DetectRepeatMs = 200;
constexpr int ResyncSettleMs = 100;
constexpr int CloseSettleMs = 200;

// Added to several failure texts below so the person always learns where the port is chosen.
const QString ChoosePortHint =
    QStringLiteral("メニューバーの [オプション] から [ＣＯＭポート設定] を選択してください。");
const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

QString foundStatus(const QString& portName) {
    return QStringLiteral("ライターを ") + portName + QStringLiteral("に検出しました。");
}

const QString UnreadableVersionStatus =
    QStringLiteral("ファームウエアバージョンを読み出せませんでした。") + CR + ChoosePortHint;

const QString CheckNotFoundStatus =
    QStringLiteral("redライターを検出できませんでした。") + CRLF + ChoosePortHint + CRLF +
    QStringLiteral(
        "ライターのＢＵＳＹ ＬＥＤが消灯しないときは、ライターの電源を再投入してください。");
} // namespace

BoardLink::BoardLink(Session& session, OperatorUi& ui, SerialPort& port, Clock& clock,
                     PageOpener openPage)
    : session_(session), ui_(ui), channel_(session, ui, port, clock),
      openPage_(std::move(openPage)) {}

QString BoardLink::portName() const {
    return session_.link.ComPortName;
}

// Returns false when the port was lost, no port is chosen, or opening fails; the last two also
// clear ProgrammerDetected. A port that is already open is used as it is, and its lines are not
// set again.
bool BoardLink::openForIdentification() {
    SerialPort& port = channel_.port();
    // A port that went away since the last operation is reported as such, not reopened.
    if (channel_.lossFoundNow()) return false;
    if (!port.isOpen() && portName().isEmpty()) {
        // No port chosen: there is nothing to open, and the person is told where to choose one.
        session_.link.ProgrammerDetected = false;
        const QString text = QStringLiteral("通信ポートが選択されていません。");
        ShowStatusMessage(ui_, QStringLiteral("red") + text + CR + ChoosePortHint);
        ui_.messageBox(MessageIcon::Information, MessageButtons::Ok, QString(),
                       text + CR + ChoosePortHint);
        return false;
    }
    if (!port.isOpen()) {
        const PortStatus status = channel_.openPort();
        if (!status.ok()) {
            session_.link.ProgrammerDetected = false;
            reportOpenFailure(ui_, portName(), status);
            return false;
        }
        setLines();
    }
    return true;
}

// Before the first detection rtsAtDetection_ is empty, so RTS is the inverse of ComMode1Checked:
// with ComMode1Checked true, RTS goes false.
void BoardLink::setLines() {
    // The port forgets its lines when it closes: the choice made at detection holds for every
    // later opening.
    channel_.port().setRequestToSend(rtsAtDetection_.value_or(!session_.app.ComMode1Checked));
}

// Turns the channel's BoardRest into an Answer. A restart whose port cannot be reopened falls
// through to PortGone, the same as a lost port.
bool BoardLink::letBoardComeToRest(Answer& answer) {
    switch (channel_.beginIdentification()) {
    case BoardRest::AtRest:
        return true;
    case BoardRest::Restarted:
        if (channel_.reopenAfterRestart()) {
            setLines();
            return true;
        }
        break;
    case BoardRest::StillTalking:
        answer = Answer::NeverAtRest;
        return false;
    case BoardRest::Declined:
        answer = Answer::Declined;
        // declined_ is reset at the start of each search or check, so it only describes the most
        // recent one.
        declined_ = true;
        ShowStatusMessage(ui_, OwedAnswer::declinedStatus());
        return false;
    case BoardRest::PortGone:
        break;
    }
    answer = Answer::PortGone;
    return false;
}

BoardLink::Answer BoardLink::awaitIdentification(int limitMs) {
    // Complete only when all eighteen identification bytes arrive within the limit.
    switch (channel_.waitForBytes(IdentificationBytes, WaitLimit::identificationOf(limitMs))) {
    case WaitResult::Complete:
        return Answer::Identified;
    case WaitResult::TimedOut:
        return Answer::TimedOut;
    case WaitResult::PortGone:
        break;
    }
    return Answer::PortGone;
}

void BoardLink::DetectProgrammer() {
    auto& link = session_.link;
    declined_ = false;
    if (link.ProgrammerDetected) return;
    if (link.ComPortName.isEmpty()) {
        ui_.messageBox(MessageIcon::Information, MessageButtons::Ok, QString(),
                       QStringLiteral("通信ポートを選んでください。") + CR + ChoosePortHint);
        return;
    }
    ShowStatusMessage(ui_, QStringLiteral("ライターを探しています..... "));
    // Set before the port opens, so setLines, called inside openForIdentification, already uses
    // this level.
    rtsAtDetection_ = !session_.app.ComMode1Checked;
    const bool wasOpen = channel_.port().isOpen();
    if (!openForIdentification()) return;
    // An already open port skipped setLines, so the level chosen now is applied here instead.
    if (wasOpen) channel_.port().setRequestToSend(*rtsAtDetection_);

    Answer answer = Answer::TimedOut;
    if (letBoardComeToRest(answer)) {
        // Only the answer to the second request is read: the first wakes a board that was busy.
        channel_.discardInput();
        channel_.sendLetterNoPause(char(wire::Identify));
        // Gives the board time between the two requests, and lets window events run while waiting.
        channel_.pauseMs(DetectRepeatMs);
        channel_.pumpEvents();
        channel_.discardInput();
        channel_.sendLetterNoPause(char(wire::Identify));
        answer = awaitIdentification(DetectLimitMs);
    }

    switch (answer) {
    // Neither case sets a status here; a decline already showed its own status in
    // letBoardComeToRest.
    case Answer::PortGone:
    case Answer::Declined:
        return;
    case Answer::TimedOut:
    case Answer::NeverAtRest:
        link.ProgrammerDetected = false;
        ShowStatusMessage(ui_, QStringLiteral("ライターを検出できませんでした。") + ChoosePortHint);
        showFirmwareLabelNoBoard(ui_, portName());
        return;
    case Answer::Identified:
        break;
    }

    if (!takeIdentification()) {
        showFirmwareLabelNoBoard(ui_, portName());
        return;
    }
    link.ProgrammerDetected = true;
    ShowStatusMessage(ui_, foundStatus(portName()));
    // FirmwareId is updated only by detection, so later checks name this identification in their
    // update message.
    link.FirmwareId = link.FirmwareReply;
    // A version that is not a number counts as unknown, so the update message names what the
    // board did say.
    link.FirmwareVersion = firmwareVersionOf(link.FirmwareId).value_or(0.0f);
    showFirmwareLabelBoard(ui_, portName(), link.FirmwareReply);
    ui_.setControlEnabled(Control::mnuFirmwareUpdate, true);
    CheckFirmwareVersion();
}

// Returns false only when the port cannot be opened. Otherwise it returns true, with answer set
// either by letBoardComeToRest or by awaitIdentification.
bool BoardLink::attemptIdentification(int limitMs, Answer& answer) {
    channel_.discardInput();
    if (!openForIdentification()) return false;
    if (!letBoardComeToRest(answer)) return true;
    // Three resync letters end whatever the board was doing; anything it says to them is
    // thrown away before the request.
    for (int i = 0; i < 3; ++i)
        channel_.sendLetter(char(wire::Resync));
    channel_.pauseMs(ResyncSettleMs);
    channel_.discardInput();
    channel_.sendLetter(char(wire::Identify));
    answer = awaitIdentification(limitMs);
    return true;
}

bool BoardLink::takeIdentification() {
    auto& link = session_.link;
    const auto& reply = channel_.takeReply();
    // Latin-1 turns each byte into exactly one character, so eighteen bytes give eighteen
    // characters, and left keeps the first sixteen.
    link.FirmwareReply =
        QString::fromLatin1(reinterpret_cast<const char*>(reply.data()), qsizetype(reply.size()))
            .left(IdentificationChars);
    if (link.FirmwareReply.startsWith(BoardPrefix)) return true;
    link.ProgrammerDetected = false;
    ShowStatusMessage(ui_, UnreadableVersionStatus);
    return false;
}

void BoardLink::CheckProgrammer(QString& result) {
    auto& link = session_.link;
    declined_ = false;
    Answer answer = Answer::TimedOut;
    // If the first attempt times out, a "*" status marks the retry, and a second attempt runs with
    // the shorter limit.
    if (!attemptIdentification(CheckFirstLimitMs, answer)) {
        result = result::NG;
        return;
    }
    if (answer == Answer::TimedOut) {
        ShowStatusMessage(ui_, QStringLiteral("*"));
        channel_.pumpEvents();
        // Every path after this point sets result to OK or NG again.
        result = QString();
        if (!attemptIdentification(CheckSecondLimitMs, answer)) {
            result = result::NG;
            return;
        }
    }
    // A board that never fell silent is not asked a second time: nothing more is sent to it.
    if (answer == Answer::TimedOut || answer == Answer::NeverAtRest) {
        link.ProgrammerDetected = false;
        ShowStatusMessage(ui_, CheckNotFoundStatus);
        result = result::NG;
        return;
    }
    // No status is set here: a decline showed its own status when it happened.
    if (answer == Answer::PortGone || answer == Answer::Declined) {
        result = result::NG;
        return;
    }

    if (!takeIdentification()) {
        setFirmwareLabelFound(ui_, false);
        result = result::NG;
        return;
    }
    link.ProgrammerDetected = true;
    ui_.setControlText(Control::Label_FirmwareVersion,
                       firmwareLabelCaption(portName(), link.FirmwareReply));
    ShowStatusMessage(ui_, foundStatus(portName()));
    setFirmwareLabelFound(ui_, true);
    result = result::OK;
    // The version comes from this reply, but the update message still names FirmwareId from the
    // last detection.
    link.FirmwareVersion = firmwareVersionOf(link.FirmwareReply).value_or(0.0f);
    CheckFirmwareVersion();
}

void BoardLink::CheckFirmwareVersion() {
    auto& link = session_.link;
    // A version that could not be read is stored as 0.0 and is compared here as that number.
    if (link.FirmwareVersion >= RecommendedFirmwareVersion) return;
    // An empty stored URL falls back to the default. The URL is kept only when the person answers
    // OK.
    const QString url = link.UpdatePageUrl.isEmpty() ? DefaultUpdatePageUrl : link.UpdatePageUrl;
    const MessageAnswer answer =
        ui_.messageBox(MessageIcon::Critical, MessageButtons::OkCancel, FirmwareUpdateTitle,
                       firmwareUpdateMessage(link.FirmwareId, url));
    if (answer != MessageAnswer::Ok) return;
    link.UpdatePageUrl = url;
    // Without an opener, lastPageOpened_ keeps whatever value it had before.
    if (openPage_) lastPageOpened_ = openPage_(url);
}

// The pointer is reset first. After both buffers are cleared, the board gets two 200 ms pauses,
// with events run around them, before the port closes.
void BoardLink::ClosePort() {
    ui_.setBusy(false);
    channel_.discardInput();
    channel_.discardOutput();
    channel_.pumpEvents();
    channel_.pauseMs(CloseSettleMs);
    channel_.pumpEvents();
    channel_.pauseMs(CloseSettleMs);
    channel_.pumpEvents();
    channel_.closePort();
}

} // namespace tavrin
