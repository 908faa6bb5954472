// What a failed assembler or compiler run said about its errors, for the message window: the
// lines of its output that report an error, or else those of its error file (gpasm's listing
// with -q, each error with the number of its source line), or else whatever it wrote; with the
// source named, so that the reason is on screen even when no editor opens the error file. A
// text in gpasm's form counts its Error lines only, not comments or warnings that say "error".
#pragma once

#include <QString>
#include <QStringList>

namespace tavrin {

// At most this many lines are shown; the rest are counted.
inline constexpr int kToolErrorLinesShown = 20;

// output: what the tool wrote (both channels); errorFileText: the error file's text, empty when
// there is none. Empty when the tool said nothing at all.
QStringList toolErrorLines(const QString& output, const QString& errorFileText);

// The message window's text: the source, then the lines.
QString toolErrorText(const QString& sourcePath, const QStringList& lines);

} // namespace tavrin
