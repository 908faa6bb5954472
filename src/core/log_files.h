// The result log and its generations: LOG_NEW0.txt is the current log, LOG_OLD1.txt ..
// LOG_OLD9.txt the older ones, all in the per-user data folder.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tavrin {

inline constexpr int kOldLogCount = 9;

QString currentLogName();   // "LOG_NEW0.txt"
QString oldLogName(int n);  // "LOG_OLD<n>.txt", n = 1..9
QStringList logFileNames(); // the current log, then the nine old ones

struct RotationResult {
    bool rotated = false; // a non-empty current log started a new generation
    QString error;        // names the file and the folder; empty when every step succeeded
};

// Moves one file to a name that must be free; false, with nothing changed, when it cannot.
using LogFileMove = std::function<bool(const QString& from, const QString& to)>;
bool moveToFreeName(const QString& from, const QString& to);

// Creates the missing log files empty; when the current log is not empty, shifts every
// generation down by one and starts a new current log. The rotation happens whole or not at all:
// a generation that cannot be moved undoes the moves made before it, so however many starts
// fail alike, no generation is lost or held twice, and the current log keeps its records and is
// written on.
RotationResult EnsureAndRotateLogs(const QString& dir, const LogFileMove& move = moveToFreeName);

} // namespace tavrin
