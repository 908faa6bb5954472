/*
 * Builds what the person is told about a serial port that will not open or that was lost, and
 * shows it on the status line and in a message box through OperatorUi. reportOpenFailure picks one
 * of three reports from the PortStatus error. The reasons and loss causes come from the port's
 * device file, which deviceFilePath locates and QFileInfo examines when the report is made. Status
 * line texts break lines with CR, message boxes with CRLF. The chip-partly-changed texts are notes
 * a caller can hand to reportPortLost, so that they follow the loss report in its box.
 */
#include "port_messages.h"

#include "core/operator_ui.h"
#include "core/status.h"

#include <QFileInfo>

namespace tavrin {

namespace {
// Each report uses CR between the lines of its status line text and CRLF between the lines of its
// message box.
const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");
const QString InfoTitle = QStringLiteral("ｲﾝﾌｫﾒｰｼｮﾝ");

// The only report whose box has an empty title; the others carry InfoTitle.
void reportInUse(OperatorUi& ui) {
    ShowStatusMessage(
        ui, QStringLiteral("他のソフトウエアが、すでに通信ポート使用しています。") + CR +
                QStringLiteral("通信ポートを使用しているソフトウエアを終了してください。"));
    ui.messageBox(
        MessageIcon::Critical, MessageButtons::Ok, QString(),
        QStringLiteral("他のソフトウエアが、すでに通信ポート使用しています。　　　　") + CRLF +
            QStringLiteral("通信ポートを使用しているソフトウエアを終了してください。　　　　"));
}

// The remedy names the group that owns the device file. When no group is found (the file does not
// exist), it falls back on the usual dialout group. USER falls back on a placeholder word, so the
// example command always names someone. Example: ttyUSB0 owned by uucp and user u gives "sudo
// usermod -aG uucp u".
void reportNoPermission(OperatorUi& ui, const QString& portName) {
    const QString path = deviceFilePath(portName);
    const QString group = deviceGroupOf(portName);
    const QString user = qEnvironmentVariable("USER", QStringLiteral("ユーザー名"));
    const QString first =
        QStringLiteral("通信ポート ") + path + QStringLiteral(" を開く権限がありません。");
    QString remedy;
    QString command;
    if (group.isEmpty()) {
        remedy = QStringLiteral(
            "ポートのデバイスファイルを持つグループ（多くは dialout）に参加してから、"
            "ログインし直してください。");
        command = QStringLiteral("sudo usermod -aG dialout ") + user;
    } else {
        remedy = QStringLiteral("グループ「") + group +
                 QStringLiteral("」に参加してから、ログインし直してください。");
        command = QStringLiteral("sudo usermod -aG ") + group + QLatin1Char(' ') + user;
    }
    ShowStatusMessage(ui, first + CR + remedy);
    ui.messageBox(MessageIcon::Critical, MessageButtons::Ok, InfoTitle,
                  first + CRLF + remedy + CRLF + QStringLiteral("（例： ") + command +
                      QStringLiteral(" ）") + CRLF);
}

// The status line gets the specific reason as its detail, while the box only asks for another
// port.
void reportCannotOpen(OperatorUi& ui, const QString& portName, const PortStatus& status) {
    ShowStatusMessage(ui, QStringLiteral("通信ポートが使用できませんでした。") + CR,
                      portOpenFailureReason(portName, status));
    ui.messageBox(
        MessageIcon::Critical, MessageButtons::Ok, InfoTitle,
        QStringLiteral("通信ポートが使用できませんでした。　他のシリアルポートを選択して下さい。"
                       "　　　") +
            CRLF);
}
} // namespace

// Names starting with "/", "./" or "../" are already paths and are kept as they are, as is every
// name on Windows. Elsewhere "ttyUSB0" becomes "/dev/ttyUSB0".
QString deviceFilePath(const QString& portName) {
    if (portName.startsWith(QLatin1Char('/')) || portName.startsWith(QLatin1String("./")) ||
        portName.startsWith(QLatin1String("../")))
        return portName;
#ifdef Q_OS_WIN
    return portName;
#else
    return QStringLiteral("/dev/") + portName;
#endif
}

QString deviceGroupOf(const QString& portName) {
    const QFileInfo info(deviceFilePath(portName));
    return info.exists() ? info.group() : QString();
}

// Only InUse and PermissionDenied get reports of their own; every other error, None included, gets
// the generic report.
void reportOpenFailure(OperatorUi& ui, const QString& portName, const PortStatus& status) {
    switch (status.error) {
    case PortError::InUse:
        reportInUse(ui);
        return;
    case PortError::PermissionDenied:
        reportNoPermission(ui, portName);
        return;
    default:
        reportCannotOpen(ui, portName, status);
        return;
    }
}

// The two errors with a known meaning are named outright. Any other error falls through to the
// device file: it is missing, it is a folder or plain file (so not a device), or it is a device
// that failed to open.
QString portOpenFailureReason(const QString& portName, const PortStatus& status) {
    const QString path = deviceFilePath(portName);
    const QFileInfo file(path);
    switch (status.error) {
    case PortError::InUse:
        return QStringLiteral("通信ポート ") + path +
               QStringLiteral(" は、他のソフトウエアが使用しています。");
    case PortError::PermissionDenied:
        return QStringLiteral("通信ポート ") + path + QStringLiteral(" を開く権限がありません。");
    case PortError::NotFound:
    case PortError::None:
    case PortError::Lost:
    case PortError::Other:
        break;
    }
    if (!file.exists())
        return QStringLiteral("通信ポートのデバイス ") + path + QStringLiteral(" がありません。");
    if (file.isDir() || file.isFile())
        return path + QStringLiteral(" は、シリアルポートのデバイスではありません。");
    return QStringLiteral("通信ポート ") + path +
           QStringLiteral(" を開けませんでした。ポートのデバイスに異常があります。");
}

QString portLostText(const QString& portName) {
    return QStringLiteral("通信ポート ") + portName + QStringLiteral(" との接続が切れました。");
}

// The system's detail is appended in full-width parentheses only when there is one.
QString portLostRecord(const QString& portName, const PortStatus& status) {
    if (status.detail.isEmpty()) return portLostText(portName);
    return portLostText(portName) + QStringLiteral("（") + status.detail + QStringLiteral("）");
}

// The checks run in order: existence first, then read and write permission. A file the user can
// still read and write counts as Unusable.
PortLossCause portLossCause(const QString& portName) {
    const QFileInfo file(deviceFilePath(portName));
    if (!file.exists()) return PortLossCause::Removed;
    if (!file.isReadable() || !file.isWritable()) return PortLossCause::NoPermission;
    return PortLossCause::Unusable;
}

QString portLossCauseText(const QString& portName, PortLossCause cause) {
    const QString path = deviceFilePath(portName);
    switch (cause) {
    case PortLossCause::Removed:
        return QStringLiteral("通信ポートのデバイス ") + path +
               QStringLiteral(" がなくなりました。ケーブルかＵＳＢアダプタが外れたか、"
                              "ライターの電源が切れた可能性があります。");
    case PortLossCause::NoPermission:
        return QStringLiteral("通信ポート ") + path +
               QStringLiteral(" を使う権限がなくなりました。");
    case PortLossCause::Unusable:
        break;
    }
    return QStringLiteral("通信ポート ") + path +
           QStringLiteral(" が使えなくなりました。他のソフトウエアが使用しているか、"
                          "ポートのデバイスに異常があります。");
}

QString chipPartlyChangedFact() {
    return QStringLiteral("チップは消去か書き込みの途中でした。一部だけ消去・書き込みされている"
                          "可能性があります。");
}

// The fact followed by the advice to write again.
QString chipPartlyChangedNote() {
    return chipPartlyChangedFact() + QStringLiteral("もう一度書き込んでください。");
}

void reportPortLost(OperatorUi& ui, const QString& portName, const PortStatus& status,
                    const QStringList& notes) {
    // The cause stands where the system's text stood: the reason in the person's words.
    const QString text =
        portLostText(portName) + CRLF +
        QStringLiteral("ライターの接続を確認してから、もう一度実行してください。") + CRLF +
        portLossCauseText(portName, portLossCause(portName));
    // Each note starts on its own line after the report. No notes adds nothing.
    const QString noted = notes.isEmpty() ? QString() : CRLF + notes.join(CRLF);
    // The "red" prefix colours the status line, and only the status line gets the system's detail.
    // The box gets the text without either, plus a final CRLF.
    ShowStatusMessage(ui, QStringLiteral("red") + text + noted, status.detail);
    ui.messageBox(MessageIcon::Critical, MessageButtons::Ok, InfoTitle, text + noted + CRLF);
}

} // namespace tavrin
