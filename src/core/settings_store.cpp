#include "settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace tavrin {

namespace {
QString keyOf(const QString& key) {
    return QLatin1String(kSettingsSection) + QLatin1Char('/') + key;
}

QString userIniPath() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope,
                     QLatin1String(kSettingsApplication), QLatin1String(kSettingsApplication))
        .fileName();
}

// A key as a write can name it: QSettings drops an empty part of a key ("Settings6/" from a line
// "=" or "/=x"), so a value under such a key is never read back.
bool writableKey(const QString& key) {
    return !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/')) &&
           !key.contains(QLatin1String("//"));
}

// A value of this program's own section that no write of the program gave: stray bytes read as
// control characters, or bytes that were no text at all. Read as it stands it would name a port
// or a folder made of unreadable characters at every start; it starts from its default instead.
// Tabs and line breaks can be part of a folder's name and are kept.
bool unreadableValue(const QString& key, const QVariant& value) {
    if (!key.startsWith(QLatin1String(kSettingsSection) + QLatin1Char('/'))) return false;
    const QString text = value.toString();
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return false;
        return c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter;
    });
}

struct FileValues {
    std::map<QString, QVariant> values;
    bool whole = true; // every line was understood, and every value can be read and written back
};

FileValues readAll(const QString& path) {
    FileValues read;
    const QSettings file(path, QSettings::IniFormat);
    for (const QString& key : file.allKeys()) {
        const QVariant value = file.value(key);
        if (writableKey(key) && !unreadableValue(key, value))
            read.values[key] = value;
        else
            read.whole = false;
    }
    if (file.status() == QSettings::FormatError) read.whole = false;
    return read;
}

// "settings.ini.damaged", or with a number when an earlier one is kept there already.
QString freeDamagedName(const QString& path) {
    const QString base = path + QStringLiteral(".damaged");
    if (!QFileInfo::exists(base)) return base;
    for (int n = 2; n < 1000; ++n) {
        const QString numbered = base + QString::number(n);
        if (!QFileInfo::exists(numbered)) return numbered;
    }
    return {};
}
} // namespace

bool settingIsTrue(const QString& value) {
    const QString v = value.trimmed();
    return v == QLatin1String("1") || v == QLatin1String("-1") ||
           v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QtSettingsStore::QtSettingsStore() : QtSettingsStore(userIniPath()) {}

QtSettingsStore::QtSettingsStore(const QString& iniPath) : path_(iniPath) {
    FileValues read = readAll(iniPath);
    values_ = std::move(read.values);
    if (read.whole || !QFileInfo::exists(iniPath)) return;
    damaged_ = true;
    dirty_ = true;
    // Replaced now, not at the first change: a run that changes nothing would leave the damaged
    // file for the next start to find again.
    sync();
}

QtSettingsStore::~QtSettingsStore() {
    sync();
}

QString QtSettingsStore::value(const QString& key, const QString& defaultValue) const {
    const auto it = values_.find(keyOf(key));
    return it == values_.end() ? defaultValue : it->second.toString();
}

void QtSettingsStore::setValue(const QString& key, const QString& value) {
    QVariant& stored = values_[keyOf(key)];
    if (stored.isValid() && stored.toString() == value) return;
    stored = value;
    dirty_ = true;
    // Kept on disk as it changes, as the person expects after a crash or from another copy.
    if (!sync()) saveFailed();
}

bool QtSettingsStore::contains(const QString& key) const {
    return values_.count(keyOf(key)) != 0;
}

// The damaged file's bytes stay as they were, beside the fresh one; without that copy nothing
// replaces it.
bool QtSettingsStore::keepDamagedFileAside() {
    if (!damagedCopy_.isEmpty()) return true;
    const QString copy = freeDamagedName(path_);
    if (copy.isEmpty() || !QFile::copy(path_, copy)) return false;
    damagedCopy_ = copy;
    return true;
}

// What was read from a damaged file may hold a value that no write gives back as it was read;
// the fresh file keeps every other one. Nothing at all given back is a write that failed (a full
// disk), not a file of values no write can hold.
bool QtSettingsStore::keepOnlyWhatAWriteGivesBack(const QString& staging) {
    const std::map<QString, QVariant> back = readAll(staging).values;
    if (back.empty() && !values_.empty()) return false;
    for (auto it = values_.begin(); it != values_.end();) {
        const auto found = back.find(it->first);
        it = found != back.end() && found->second == it->second ? std::next(it) : values_.erase(it);
    }
    return true;
}

bool QtSettingsStore::sync() {
    if (!dirty_) return true;
    if (damaged_ && !keepDamagedFileAside()) return false;
    const QString staging = path_ + QStringLiteral(".new");
    const auto writeStaging = [&] {
        QFile::remove(staging);
        QSettings out(staging, QSettings::IniFormat);
        for (const auto& [key, value] : values_)
            out.setValue(key, value);
        out.sync();
        return out.status() == QSettings::NoError;
    };
    bool written = writeStaging();
    if (written && damaged_) written = keepOnlyWhatAWriteGivesBack(staging) && writeStaging();
    // A short write shows only as missing or different values.
    if (!written || readAll(staging).values != values_ ||
        std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(path_).constData()) !=
            0) {
        QFile::remove(staging);
        return false;
    }
    dirty_ = false;
    if (damaged_) replacedDamaged_ = true;
    damaged_ = false;
    return true;
}

} // namespace tavrin
