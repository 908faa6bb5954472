#include "status_line.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QStyle>

#include <algorithm>

namespace tavrin {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

void StatusLine::showText(const QString& text) {
    setText(text);
    refreshToolTip();
}

QRect StatusLine::textRect() const {
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

bool StatusLine::textIsCut() const {
    if (text().isEmpty()) return false;
    const QRect room = textRect();
    const QFontMetrics metrics = fontMetrics();
    const QStringList lines = text().split(QLatin1Char('\n'));
    if (lines.size() * metrics.lineSpacing() > room.height() + metrics.leading()) return true;
    for (const QString& line : lines)
        if (metrics.horizontalAdvance(line) > room.width()) return true;
    return false;
}

void StatusLine::refreshToolTip() {
    const QString tip = textIsCut() ? text() : QString();
    if (toolTip() != tip) setToolTip(tip);
}

int StatusLine::linesThatFit() const {
    const QFontMetrics metrics = fontMetrics();
    return std::max(1, (textRect().height() + metrics.leading()) / metrics.lineSpacing());
}

QStringList StatusLine::shownLines() const {
    QStringList lines = text().split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!textIsCut()) return lines;
    // A text's first lines say what happened, the later ones what to do about it: the lines that
    // do not fit go, from the end, and the last line kept ends in "…" to say there is more.
    const int room = linesThatFit();
    const bool linesGo = lines.size() > room;
    if (linesGo) lines = lines.mid(0, room);
    const QFontMetrics metrics = fontMetrics();
    const int width = textRect().width();
    if (linesGo) lines.last() += QStringLiteral("…");
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    return lines;
}

void StatusLine::paintEvent(QPaintEvent* event) {
    if (!textIsCut()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QStringList lines = shownLines();
    // The kept lines start at the top: drawn around the middle, a text taller than the line
    // would lose its first line, the reason, above the top edge.
    Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    if (lines.size() < text().count(QLatin1Char('\n')) + 1)
        align = (align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    style()->drawItemText(&painter, textRect(), align, palette(), isEnabled(),
                          lines.join(QLatin1Char('\n')), foregroundRole());
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refreshToolTip();
}

void StatusLine::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) refreshToolTip();
}

} // namespace tavrin
