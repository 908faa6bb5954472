// What the person is told about the settings file itself: its title, the line that names a file,
// and the box about a damaged file that was kept aside and written afresh. Start-up says the
// latter first, before anything it finds with the settings read (a port that cannot be opened)
// has a box of its own.
#pragma once

#include <QString>

namespace tavrin {

class OperatorUi;
class SettingsStore;

inline const QString kSettingsNoticeTitle = QStringLiteral("設定ファイル");

// A line break, the label and the file as the person would look for it.
QString settingsFileLine(const QString& label, const QString& path);

// A settings file that could not be read whole was kept aside and written afresh from what could
// be read: said once, naming both files. Nothing when the file was read whole.
void tellDamagedSettingsFile(OperatorUi& ui, const SettingsStore& settings);

} // namespace tavrin
