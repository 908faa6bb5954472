#include "on_screen.h"

#include "core/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tavrin {

namespace {

// The gap between the owner and a window placed beside it.
constexpr int kBesideGap = 8;

QRect roomFor(QPoint wanted, const QWidget* reference) {
    const QScreen* screen = reference ? reference->screen() : QGuiApplication::screenAt(wanted);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool framed(const QWidget& w) {
    return w.frameGeometry() != w.geometry();
}

// A window not shown yet takes its final size only when it is shown (word-wrapped texts lay out
// then): the place is checked again at that moment, once, from the corner that was wanted. It
// is moved then only when the grown window would leave the screen: a window moved while it is
// shown and not yet framed by the window manager is easily placed by its inside instead, a title
// bar lower than it was asked.
// Its frame is only known once the window manager has framed it, after it was shown: until then
// its size is the bare window's, or a guess from its owner's frame, and a place that fits the bare
// window at the screen's edge leaves the frame's title bar or border past it. The place is checked
// once more by the frame itself at the first event that finds the window framed, and the filter
// leaves at that check or when the window is hidden (one never framed is left where it is).
class PlaceWhenShown final : public QObject {
  public:
    PlaceWhenShown(QWidget& window, QPoint corner, const QWidget* reference, TallWindow tall)
        : QObject(&window), corner_(corner), reference_(reference), tall_(tall) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show: {
            shown_ = true;
            const QPoint placed = placedWithin(corner_, frameSizeOf(*window, reference_.data()),
                                               roomFor(corner_, reference_.data()));
            if (placed != corner_) placeFrameAt(*window, placed);
            if (framed(*window)) {
                leave(*window);
                fitFrame(*window);
            }
            break;
        }
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            if (shown_ && framed(*window)) {
                leave(*window);
                fitFrame(*window);
                bringOnScreen(*window, reference_.data());
            }
            break;
        case QEvent::Hide:
            leave(*window);
            break;
        default:
            break;
        }
        return false;
    }

  private:
    void leave(QWidget& window) {
        window.removeEventFilter(this);
        deleteLater();
    }
    // The frame is known now: a window that may not outgrow the screen loses what its frame adds
    // beyond it.
    void fitFrame(QWidget& window) {
        if (tall_ != TallWindow::Shrink) return;
        const int room = roomFor(frameCorner(window), reference_.data()).height();
        const int over = window.frameGeometry().height() - room;
        if (room > 0 && over > 0)
            window.resize(window.width(), std::max(window.minimumHeight(), window.height() - over));
    }

    QPoint corner_;
    QPointer<const QWidget> reference_;
    TallWindow tall_;
    bool shown_ = false;
};

} // namespace

// A window manager frames a window only when it maps it, and the frame is then as wide as the one
// around the window's owner (its title bar at least), which would otherwise be left out and push
// the window's bottom off the screen.
QSize frameSizeOf(const QWidget& window, const QWidget* reference) {
    if (framed(window)) return window.frameGeometry().size();
    const QWidget* owner = reference ? reference->window() : nullptr;
    if (!owner || !framed(*owner)) return window.size();
    return window.size() + owner->frameGeometry().size() - owner->size();
}

void placeFrameAt(QWidget& window, QPoint corner) {
    // Once the window has its platform window but no frame yet (a window manager frames a window
    // only when it maps it), the toolkit would take the corner for the inside's: the platform
    // window is told it is the frame's.
    QWindow* handle = window.windowHandle();
    if (handle && window.frameGeometry() == window.geometry())
        handle->setFramePosition(corner);
    else
        window.move(corner);
}

int screenRoomHeightAt(QPoint at) {
    return roomFor(at, nullptr).height();
}

void moveOnScreen(QWidget& window, QPoint wanted, const QWidget* reference, TallWindow tall) {
    // A window not sized by its code takes its size as it is shown, after its platform window is
    // made; resized then, a window manager's frame is laid around the corner asked for, and the
    // window opens its title bar lower and its border further right than it was placed (and kept
    // at each closing, it creeps). Sized now, it is placed once, by its frame's corner.
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    const QPoint placed =
        placedWithin(wanted, frameSizeOf(window, reference), roomFor(wanted, reference));
    placeFrameAt(window, placed);
    if (!window.isVisible())
        window.installEventFilter(new PlaceWhenShown(window, placed, reference, tall));
}

void bringOnScreen(QWidget& window, const QWidget* reference) {
    const QPoint corner = frameCorner(window);
    if (placedWithin(corner, frameSizeOf(window, reference), roomFor(corner, reference)) != corner)
        moveOnScreen(window, corner, reference);
}

void placeBeside(QWidget& window, const QWidget& owner) {
    // Sized first, as moveOnScreen would: the side with room depends on it.
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    const QWidget* main = owner.window();
    const QRect frame = main->frameGeometry();
    moveOnScreen(
        window,
        placedBeside(frameSizeOf(window, main), frame, roomFor(frame.topLeft(), main), kBesideGap),
        main);
}

QPoint frameCorner(const QWidget& window) {
    return window.frameGeometry().topLeft();
}

} // namespace tavrin
