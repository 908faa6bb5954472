#include "tool_errors.h"

#include <QDir>
#include <QRegularExpression>

namespace tavrin {

namespace {

QStringList nonEmptyLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    return lines;
}

// A line in gpasm's message form: "Error[113]  : …" in its listing, "x.asm:4:Error[113]   …"
// in its output. Where a text holds such lines only their Error lines count: a source comment
// ("; on error, blink the LED") or a warning quoting the word ("Warning[205] … "error"") says
// "error" too, and must not stand first in front of the real reason.
const QRegularExpression& gpasmMessage() {
    static const QRegularExpression re(
        QStringLiteral("^(?:.+:\\d+:)?(?:Error|Warning|Message)\\[\\d+\\]"));
    return re;
}
const QRegularExpression& gpasmError() {
    static const QRegularExpression re(QStringLiteral("^(?:.+:\\d+:)?Error\\[\\d+\\]"));
    return re;
}

// A listing line of the source: 22 columns of address and code, then the source line number,
// or "M" for a line of a macro's expansion.
const QRegularExpression& listingSourceLine() {
    static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f ]{22}(\\d{5}|    M) "));
    return re;
}

bool inGpasmForm(const QStringList& lines) {
    for (const QString& line : lines)
        if (gpasmMessage().match(line).hasMatch()) return true;
    return false;
}

// Other tools' forms ("error:", "*** Error 12"): the word alone, not "Errors : 1" of a summary.
QStringList linesSayingError(const QStringList& lines) {
    static const QRegularExpression error(QStringLiteral("\\berror\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QString& line : lines)
        if (error.match(line).hasMatch()) found << line;
    return found;
}

// gpasm's output names the file and line itself. A two-word instruction is reported twice.
QStringList gpasmOutputErrors(const QStringList& lines) {
    QStringList found;
    for (const QString& line : lines)
        if (gpasmError().match(line).hasMatch() && !found.contains(line)) found << line;
    return found;
}

// In the listing a message stands before the source line it is about (gpasm's own output gives
// that line's number too); a message about a macro's expansion belongs to the line that called
// the macro, the last numbered line before it; one at the end of the file has no line.
int listingLineNumber(const QStringList& raw, qsizetype at) {
    for (qsizetype i = at + 1; i < raw.size(); ++i) {
        if (gpasmMessage().match(raw[i]).hasMatch()) continue;
        const QRegularExpressionMatch m = listingSourceLine().match(raw[i]);
        if (!m.hasMatch()) continue; // a page heading, a second row of code
        if (m.captured(1).trimmed() != QLatin1String("M")) return m.captured(1).toInt();
        for (qsizetype j = at - 1; j >= 0; --j) {
            const QRegularExpressionMatch before = listingSourceLine().match(raw[j]);
            if (before.hasMatch() && before.captured(1).trimmed() != QLatin1String("M"))
                return before.captured(1).toInt();
        }
        return 0;
    }
    return 0;
}

// "4行目：Error[113]  : Symbol not previously defined: "nowhere"".
QStringList gpasmListingErrors(const QString& text) {
    // Untrimmed: the line number is found by its column.
    const QStringList raw = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QStringList found;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (!raw[i].startsWith(QLatin1String("Error["))) continue;
        const int number = listingLineNumber(raw, i);
        const QString line =
            (number > 0 ? QStringLiteral("%1行目：").arg(number) : QString()) + raw[i].trimmed();
        if (!found.contains(line)) found << line;
    }
    return found;
}

QStringList outputErrors(const QStringList& said) {
    return inGpasmForm(said) ? gpasmOutputErrors(said) : linesSayingError(said);
}

QStringList errorFileErrors(const QString& text) {
    const QStringList lines = nonEmptyLines(text);
    return inGpasmForm(lines) ? gpasmListingErrors(text) : linesSayingError(lines);
}

} // namespace

QStringList toolErrorLines(const QString& output, const QString& errorFileText) {
    const QStringList said = nonEmptyLines(output);
    QStringList lines = outputErrors(said);
    if (lines.isEmpty()) lines = errorFileErrors(errorFileText);
    if (lines.isEmpty()) lines = said;
    return lines;
}

QString toolErrorText(const QString& sourcePath, const QStringList& lines) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("アセンブル・コンパイルエラー") + crlf + crlf +
                   QStringLiteral("ソースファイル") + crlf + QStringLiteral("  ") +
                   QDir::toNativeSeparators(sourcePath) + crlf + QStringLiteral("エラー内容") +
                   crlf;
    for (const QString& line : lines.mid(0, kToolErrorLinesShown))
        text += QStringLiteral("  ") + line + crlf;
    if (lines.size() > kToolErrorLinesShown)
        text += QStringLiteral("  （ほかに%1行）").arg(lines.size() - kToolErrorLinesShown) + crlf;
    return text;
}

} // namespace tavrin
