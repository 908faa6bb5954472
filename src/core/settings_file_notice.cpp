#include "settings_file_notice.h"

#include "operator_ui.h"
#include "settings_store.h"

#include <QDir>

namespace tavrin {

QString settingsFileLine(const QString& label, const QString& path) {
    return QStringLiteral("\r\n") + label + QDir::toNativeSeparators(path);
}

void tellDamagedSettingsFile(OperatorUi& ui, const SettingsStore& settings) {
    const QString copy = settings.damagedFileCopy();
    if (copy.isEmpty()) return;
    ui.messageBox(MessageIcon::Exclamation, MessageButtons::Ok, kSettingsNoticeTitle,
                  QStringLiteral("設定ファイルを正しく読み取れませんでした。読み取れた設定で"
                                 "設定ファイルを作り直しました。元のファイルは名前を変えて残して"
                                 "あります。\r\n") +
                      settingsFileLine(QStringLiteral("設定ファイル："), settings.fileName()) +
                      settingsFileLine(QStringLiteral("元のファイル："), copy));
}

} // namespace tavrin
