#include "log_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace tavrin {

QString currentLogName() {
    return QStringLiteral("LOG_NEW0.txt");
}

QString oldLogName(int n) {
    return QStringLiteral("LOG_OLD%1.txt").arg(n);
}

QStringList logFileNames() {
    QStringList names{currentLogName()};
    for (int n = 1; n <= kOldLogCount; ++n)
        names << oldLogName(n);
    return names;
}

bool moveToFreeName(const QString& from, const QString& to) {
    // A rename neither needs room on the disk nor replaces what it finds under the new name.
    return QDir().rename(from, to);
}

namespace {

// Where the oldest generation waits until every other one has moved, so that a failure can
// still put it back.
QString leavingLogName() {
    return oldLogName(kOldLogCount) + QStringLiteral(".leaving");
}

QString failure(const QString& dir, const QString& name, const QString& what) {
    return name + what + QStringLiteral("フォルダー ") +
           QDir::toNativeSeparators(QDir::cleanPath(dir)) + QDir::separator();
}

} // namespace

RotationResult EnsureAndRotateLogs(const QString& dir, const LogFileMove& move) {
    RotationResult result;
    const QDir d(dir);
    for (const QString& name : logFileNames()) {
        const QString path = d.filePath(name);
        if (QFileInfo::exists(path)) continue;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) && result.error.isEmpty())
            result.error = failure(dir, name, QStringLiteral(" を作成できませんでした。"));
    }
    const QString current = d.filePath(currentLogName());
    if (QFileInfo(current).size() <= 0) return result;

    // Every generation must be a file that can take the next one's place: a folder or a missing
    // file under one of the names would stop the shift half-way.
    for (const QString& name : logFileNames()) {
        if (!QFileInfo(d.filePath(name)).isFile()) {
            result.error = failure(dir, name, QStringLiteral(" を移動できませんでした。"));
            return result;
        }
    }
    const QString leaving = d.filePath(leavingLogName());
    if (QFileInfo::exists(leaving) && !QFile::remove(leaving)) {
        result.error = failure(dir, leavingLogName(), QStringLiteral(" を削除できませんでした。"));
        return result;
    }

    std::vector<std::pair<QString, QString>> moves{{oldLogName(kOldLogCount), leavingLogName()}};
    for (int n = kOldLogCount - 1; n >= 1; --n)
        moves.emplace_back(oldLogName(n), oldLogName(n + 1));
    moves.emplace_back(currentLogName(), oldLogName(1));

    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (move(d.filePath(moves[i].first), d.filePath(moves[i].second))) continue;
        for (std::size_t back = i; back-- > 0;)
            move(d.filePath(moves[back].second), d.filePath(moves[back].first));
        result.error = failure(dir, moves[i].first, QStringLiteral(" を移動できませんでした。"));
        return result;
    }
    // The oldest generation is the one the rotation gives up; a leftover is removed next time.
    QFile::remove(leaving);
    result.rotated = true;
    return result;
}

} // namespace tavrin
