// Waiting until a shown window is where it will stay: on a real X server a window manager frames
// and places a window some time after it is shown, and the toolkit learns its place after that.
#pragma once

#include <QGuiApplication>
#include <QtTest>
#include <QWidget>

namespace tavrin::test {

// The window is on the screen and a window manager, if any, has framed it and placed it.
inline void settle(QWidget* w) {
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // A window manager may leave a window undecorated: then the frame never comes.
        const bool framed =
            QTest::qWaitFor([w] { return w->frameGeometry() != w->geometry(); }, 1000);
        Q_UNUSED(framed);
    }
    // Once framed, the program may still bring the window on the screen and the window manager
    // answer that move: settled when the frame stays where it is across passes of the event loop.
    QRect last = w->frameGeometry();
    int still = 0;
    const bool settled = QTest::qWaitFor(
        [&] {
            const QRect now = w->frameGeometry();
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 2;
        },
        2000);
    QVERIFY2(settled, "the window kept moving");
}

} // namespace tavrin::test
