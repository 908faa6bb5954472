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

// "Error[113]", "error:", "*** Error 12": the word alone, not "Errors : 1" of a summary.
QStringList errorLines(const QStringList& lines) {
    static const QRegularExpression error(QStringLiteral("\\berror\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QString& line : lines)
        if (error.match(line).hasMatch()) found << line;
    return found;
}

} // namespace

QStringList toolErrorLines(const QString& output, const QString& errorFileText) {
    const QStringList said = nonEmptyLines(output);
    QStringList lines = errorLines(said);
    if (lines.isEmpty()) lines = errorLines(nonEmptyLines(errorFileText));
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
