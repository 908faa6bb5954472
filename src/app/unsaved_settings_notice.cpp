#include "unsaved_settings_notice.h"

#include "core/operator_ui.h"
#include "core/settings_file_notice.h"

#include <QTimer>

namespace tavrin {

namespace {

// True in a fresh home as well as over older settings: whatever the file held before, what was
// changed now is not in it.
const QString kNotKeptText =
    QStringLiteral("設定を保存できませんでした。今回の変更は、次回の起動時には残りません。");

} // namespace

void UnsavedSettingsNotice::changeNotKept() {
    if (told_) {
        changedSinceTold_ = true;
        return;
    }
    if (pending_ || ending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (pending_ && !ending_) tell();
    });
}

void UnsavedSettingsNotice::tellAtEnd() {
    if (told_ && !changedSinceTold_) return;
    tell();
}

void UnsavedSettingsNotice::tell() {
    pending_ = false;
    told_ = true;
    changedSinceTold_ = false;
    QString text = kNotKeptText;
    if (!settingsFile_.isEmpty())
        text += QStringLiteral("\r\n") +
                settingsFileLine(QStringLiteral("設定ファイル："), settingsFile_);
    ui_.messageBox(MessageIcon::Exclamation, MessageButtons::Ok, kSettingsNoticeTitle, text);
}

} // namespace tavrin
