// The result log LOG_NEW0.txt in the per-user data folder: one line per finished programming
// run, one end line per finished blank check, verify and read. UTF-8, CR LF, opened for
// appending and closed again for every line.
#pragma once

#include <QDateTime>
#include <QString>

namespace tavrin {

struct Session;
class OperatorUi;

// The date and time at the end of a log line, and the end time in the result text.
QString logDateTime(const QDateTime& when);
QString endTimeOfDay(const QDateTime& when);

enum class OperationEnd { BlankCheck, Verify, Read };
QString operationEndText(OperationEnd end);

// The programming line: result, device, "ID:" and the ID text, the calibration label for the
// calibrated types, the HEX path and, when the buffer differs from that file by the person's
// edits, the areas that differ; TAB and the date and time. Without the line end.
QString programLogLine(const Session& s, const QString& resultText, const QString& idText,
                       const QString& calibrationLabel, const QDateTime& when);
// The end line: TAB, the operation text, TAB, the date and time. An operation that did not end as
// it should has how it ended in front, where a programming line has its result: a line that
// begins with a TAB is one that ended well.
QString operationEndLine(OperationEnd end, const QDateTime& when, const QString& outcome = {});

// Appends one line and its CR LF, a line break inside it made a blank. Returns the reason when
// the line could not be written.
QString appendLogLine(const QString& dataDir, const QString& line);

// Appends the line; when that fails the person is warned and the operation goes on.
void writeLogLine(OperatorUi& ui, const QString& dataDir, const QString& line);

} // namespace tavrin
