// Moving a window to a wanted place without losing it off the screen, and the corner it is placed
// by: a window kept and placed by the same corner opens where it was closed.
#pragma once

#include <QPoint>

class QWidget;

namespace tavrin {

// Moves `window` to `wanted`, kept inside the free area of the screen that `reference` is on, or
// without one of the screen under `wanted` (the first screen when none is there). The window's
// place is checked again when a window not yet shown is shown, at its final size.
void moveOnScreen(QWidget& window, QPoint wanted, const QWidget* reference = nullptr);

// Places the window by its frame's top left corner, shown or not, framed yet or not.
void placeFrameAt(QWidget& window, QPoint corner);

// The corner a window is placed by and its place is kept as: the top left of its frame.
QPoint frameCorner(const QWidget& window);

} // namespace tavrin
