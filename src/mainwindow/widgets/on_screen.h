// Moving a window to a wanted place without losing it off the screen, and the corner it is placed
// by: a window kept and placed by the same corner opens where it was closed.
#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace tavrin {

// What a window taller than the free area of its screen does: stays as tall (its top left corner
// kept in the area), or grows no taller than the area, its frame included.
enum class TallWindow { Keep, Shrink };

// Moves `window` to `wanted`, kept inside the free area of the screen that `reference` is on, or
// without one of the screen under `wanted` (the first screen when none is there). The window's
// place is checked again when a window not yet shown is shown, at its final size.
void moveOnScreen(QWidget& window, QPoint wanted, const QWidget* reference = nullptr,
                  TallWindow tall = TallWindow::Keep);

// The height of the free area of the screen under `at` (the first screen when none is there); 0
// with no screen.
int screenRoomHeightAt(QPoint at);

// Moves a window that lies past the edge of its screen (left there, hidden) back on it; one on
// the screen is left where it is.
void bringOnScreen(QWidget& window, const QWidget* reference = nullptr);

// Places a window that has no place of its own beside `owner`'s window (placedBeside), by its
// frame, on the owner's screen.
void placeBeside(QWidget& window, const QWidget& owner);

// Places the window by its frame's top left corner, shown or not, framed yet or not.
void placeFrameAt(QWidget& window, QPoint corner);

// The size of the window's frame, or the size it will have once a window manager frames it, as
// wide as the frame around `reference`'s window.
QSize frameSizeOf(const QWidget& window, const QWidget* reference = nullptr);

// The corner a window is placed by and its place is kept as: the top left of its frame.
QPoint frameCorner(const QWidget& window);

} // namespace tavrin
