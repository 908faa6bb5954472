// Every window whose place is kept opens where it was closed: moved by the person once, then
// opened and closed ten times, and opened again after the program was ended and started again
// (the memory-usage window keeps its place for the run only). Runs offscreen,
// and under an X server with a window manager (tests/app/under_window_manager.sh), where a window
// kept by its frame's corner but put down by its inside's (one resized as it is shown) moves by the
// frame at each opening: 20 pixels up and 1 to the left under openbox. A window with no place
// kept opens on the screen beside the main window, clear of its operation buttons, and a place
// off the screen is brought on it, whether the window was left there in the run or the place was
// found in the settings at the start (where the window manager frames the window only after it
// was placed).
#include "core/window_placement.h"
#include "support/app_bench.h"
#include "support/settled_window.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace tavrin;
using tavrin::test::settle;

namespace {

// A place the window can take on its screen, different for each window.
QPoint reachablePlace(const QWidget* w, int n) {
    const QRect room = w->screen()->availableGeometry();
    return placedWithin(room.topLeft() + QPoint(90 + 23 * n, 50 + 17 * n),
                        w->frameGeometry().size(), room);
}

struct Bench : test::AppBench {
    // The program as started on the settings `seed` writes (none: a first start).
    explicit Bench(const std::function<void(SettingsStore&)>& seed = {}) {
        if (seed) seedSettings(seed);
        start();
    }
    void start() {
        open();
        showWithParts();
        select("PIC16F84A"); // a part with data EEPROM, for the EEPROM editor
        settle(&window());
    }
    void restart() {
        trigger("exit");
        QCoreApplication::processEvents();
        app->shutdown();
        app.reset();
        start();
    }
    QAction* item(const char* name) { return window().findChild<QAction*>(QLatin1String(name)); }
};

struct Opening {
    const char* window;
    bool keptAcrossRuns;
    // Opens the window, runs `whileOpen` with it, and closes it as the person does.
    std::function<void(Bench&, const std::function<void(QWidget*)>& whileOpen)> visit;
};

QWidget* shown(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

// A modeless window opened by `open`: found by name, closed with its close box.
Opening modeless(const char* name, bool keptAcrossRuns, std::function<void(Bench&)> open) {
    return {name, keptAcrossRuns, [name, open](Bench& bench, const auto& whileOpen) {
                open(bench);
                QWidget* w = shown(name);
                QVERIFY2(w, name);
                settle(w);
                whileOpen(w);
                w->close();
                QTRY_VERIFY(!shown(name));
                // A window closed for good is gone before the person can reach for it again.
                QTest::qWait(20);
            }};
}

const Opening kOpenings[] = {
    modeless("frmExtend_Program", true, [](Bench& b) { b.window().Cmd_Extend_Program_Click(); }),
    modeless("frmBoard", true, [](Bench& b) { b.window().showBoardWindow(true); }),
    modeless("frmSerialPgmSetting", true,
             [](Bench& b) { b.item("mnuSerialPgmSetting")->trigger(); }),
    modeless("frmSerch", true, [](Bench& b) { b.item("mnuSerch")->trigger(); }),
    modeless("frmMemStatus", false, [](Bench& b) { b.item("nmuMemStatus")->trigger(); }),
    // Modal: looked at and closed from the event loop its opening runs.
    {"frmEepromDataModify", true,
     [](Bench& bench, const auto& whileOpen) {
         bool visited = false;
         QTimer::singleShot(0, [&] {
             QWidget* w = QApplication::activeModalWidget();
             QVERIFY(w && w->objectName() == QLatin1String("frmEepromDataModify"));
             settle(w);
             whileOpen(w);
             visited = true;
             w->close();
         });
         bench.window().Command3_Click();
         QVERIFY(visited);
     }},
};

// Modeless windows that keep no place: each opening is placed beside the main window.
const Opening kUnplacedOpenings[] = {
    modeless("frmAbout", false, [](Bench& b) { b.trigger("version"); }),
};

// The main window's operation buttons, where the person works, in screen coordinates.
QRect operationButtons(Bench& bench) {
    QRect area;
    for (const char* name : {"Command_blank", "Command_pogram", "Command_Vrify", "Command_read",
                             "Cmd_Extend_Program", "Command3", "Cmd_open", "Cmd_save"}) {
        auto* b = bench.window().findChild<QWidget*>(QLatin1String(name));
        area |= QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
    }
    return area;
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window's frame lies on its screen, title bar and all; one larger than the screen from its
// top left corner on.
void checkOnScreen(QWidget* w, const char* what) {
    const QRect room = w->screen()->availableGeometry();
    const QRect frame = w->frameGeometry();
    QVERIFY2(placedWithin(frame.topLeft(), frame.size(), room) == frame.topLeft(),
             qPrintable(QStringLiteral("%1: frame %2 outside %3")
                            .arg(QLatin1String(what), rectText(frame), rectText(room))));
}

// Where each window that keeps its place between runs has it kept, as the program stores it.
struct StoredPlace {
    const char* window;
    KeptPlace keys;
};

const StoredPlace kStoredPlaces[] = {
    {"frmMain", {"MainLeft", "MainTop", kTwipsPerPixel}},
    {"frmBoard", {"BoardLeft", "BoardTop", 1}},
    {"frmExtend_Program", {"ExtPgmLeft", "ExtPgmTop", 1}},
    {"frmSerialPgmSetting", {"SPSLeft", "SPSTop", kTwipsPerPixel}},
    {"frmEepromDataModify", {"EepromDataModifyLeft", "EepromDataModifyTop", kTwipsPerPixel}},
    {"frmSerch", {"SerchLeft", "SerchTop", 1}},
};

// Places found in the settings at a start that the window's frame would leave the screen from:
// each the corner of a frame, on the screen the program starts on.
struct OffPlace {
    const char* name;
    QPoint (*corner)(const QRect& room);
};

const OffPlace kOffPlaces[] = {
    {"above the top", [](const QRect& r) { return QPoint(r.left() + 100, r.top() - 13); }},
    // The window's inside fits at the right edge, its frame's border does not.
    {"at the right edge above the top",
     [](const QRect& r) { return QPoint(r.right() - 360, r.top() - 13); }},
    {"past the right", [](const QRect& r) { return QPoint(r.right() + 720, r.top()); }},
    {"past the bottom right", [](const QRect& r) { return r.bottomRight() + QPoint(720, 976); }},
    {"past the left", [](const QRect& r) { return QPoint(r.left() - 500, r.top() + 40); }},
};

const Opening* openingOf(const char* window) {
    for (const Opening& o : kOpenings)
        if (QLatin1String(o.window) == QLatin1String(window)) return &o;
    return nullptr;
}

QString placeText(QPoint p) {
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

} // namespace

class WindowPlaces : public QObject {
    Q_OBJECT
  private slots:
    void theMainWindowOpensWhereItWasClosed();
    void eachWindowOpensWhereItWasClosed_data();
    void eachWindowOpensWhereItWasClosed();
    void aWindowWithNoPlaceOpensOnScreenBesideTheMainWindow_data();
    void aWindowWithNoPlaceOpensOnScreenBesideTheMainWindow();
    void aPlaceOffTheScreenIsBroughtOnIt_data();
    void aPlaceOffTheScreenIsBroughtOnIt();
    void aStoredPlaceOffTheScreenIsBroughtOnIt_data();
    void aStoredPlaceOffTheScreenIsBroughtOnIt();
    void aKeptHeightTallerThanTheScreenIsBoundedToIt();
};

void WindowPlaces::theMainWindowOpensWhereItWasClosed() {
    Bench bench;
    const QPoint place = reachablePlace(&bench.window(), 0);
    bench.window().move(place);
    QTRY_COMPARE(bench.window().frameGeometry().topLeft(), place);
    const int height = bench.window().height();
    QStringList places;
    for (int run = 0; run < 10; ++run) {
        bench.restart();
        if (QTest::currentTestFailed()) return;
        places << placeText(bench.window().frameGeometry().topLeft());
        QCOMPARE(bench.window().height(), height);
    }
    QCOMPARE(places, QStringList(10, placeText(place)));
}

void WindowPlaces::eachWindowOpensWhereItWasClosed_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kOpenings)); ++i)
        QTest::addRow("%s", kOpenings[i].window) << i;
}

void WindowPlaces::eachWindowOpensWhereItWasClosed() {
    QFETCH(int, index);
    const Opening& opening = kOpenings[index];
    Bench bench;
    QPoint place;
    // The person puts it somewhere else than where it first opened.
    opening.visit(bench, [&](QWidget* w) {
        place = reachablePlace(w, index + 1);
        w->move(place);
        QTRY_COMPARE(w->frameGeometry().topLeft(), place);
    });
    if (QTest::currentTestFailed()) return;
    QStringList places;
    const auto look = [&](QWidget* w) { places << placeText(w->frameGeometry().topLeft()); };
    for (int n = 0; n < 10; ++n) {
        opening.visit(bench, look);
        if (QTest::currentTestFailed()) return;
    }
    QCOMPARE(places, QStringList(10, placeText(place)));

    if (!opening.keptAcrossRuns) return;
    bench.restart();
    places.clear();
    opening.visit(bench, look);
    QCOMPARE(places, QStringList{placeText(place)});
}

void WindowPlaces::aWindowWithNoPlaceOpensOnScreenBesideTheMainWindow_data() {
    eachWindowOpensWhereItWasClosed_data();
    const int kept = int(std::size(kOpenings));
    for (int i = 0; i < int(std::size(kUnplacedOpenings)); ++i)
        QTest::addRow("%s", kUnplacedOpenings[i].window) << kept + i;
}

// A first start, nothing kept: each modeless window opens with its frame on the screen, clear of
// the main window's operation buttons.
void WindowPlaces::aWindowWithNoPlaceOpensOnScreenBesideTheMainWindow() {
    QFETCH(int, index);
    const int kept = int(std::size(kOpenings));
    const Opening& opening = index < kept ? kOpenings[index] : kUnplacedOpenings[index - kept];
    Bench bench;
    const QRect buttons = operationButtons(bench);
    const bool modal = QLatin1String(opening.window) == QLatin1String("frmEepromDataModify");
    opening.visit(bench, [&](QWidget* w) {
        checkOnScreen(w, opening.window);
        if (modal) return;
        QVERIFY2(!w->frameGeometry().intersects(buttons),
                 qPrintable(QStringLiteral("frame %1 over the buttons %2")
                                .arg(rectText(w->frameGeometry()), rectText(buttons))));
    });
}

void WindowPlaces::aPlaceOffTheScreenIsBroughtOnIt_data() {
    eachWindowOpensWhereItWasClosed_data();
}

// A window closed at the screen's lower right corner, as far as it goes, then one put past it (a
// screen that has gone): each opens again with its whole frame on the screen.
void WindowPlaces::aPlaceOffTheScreenIsBroughtOnIt() {
    QFETCH(int, index);
    const Opening& opening = kOpenings[index];
    Bench bench;
    opening.visit(bench, [&](QWidget* w) {
        const QRect room = w->screen()->availableGeometry();
        const QPoint corner = room.bottomRight() - QPoint(w->frameGeometry().width() - 1,
                                                          w->frameGeometry().height() - 1);
        w->move(corner);
        QTRY_COMPARE(w->frameGeometry().topLeft(), corner);
    });
    if (QTest::currentTestFailed()) return;
    opening.visit(bench, [&](QWidget* w) { checkOnScreen(w, opening.window); });
    if (QTest::currentTestFailed()) return;
    opening.visit(bench,
                  [&](QWidget* w) { w->move(w->screen()->availableGeometry().bottomRight()); });
    if (QTest::currentTestFailed()) return;
    opening.visit(bench, [&](QWidget* w) { checkOnScreen(w, opening.window); });
}

void WindowPlaces::aStoredPlaceOffTheScreenIsBroughtOnIt_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("place");
    for (int w = 0; w < int(std::size(kStoredPlaces)); ++w)
        for (int p = 0; p < int(std::size(kOffPlaces)); ++p)
            QTest::addRow("%s %s", kStoredPlaces[w].window, kOffPlaces[p].name) << w << p;
}

// The settings hold a place the window's frame would leave the screen from (a screen that has
// gone or shrunk, or a place kept by a window left half off it): at the next start the window
// opens with its whole frame on the screen, title bar and all.
void WindowPlaces::aStoredPlaceOffTheScreenIsBroughtOnIt() {
    QFETCH(int, window);
    QFETCH(int, place);
    const StoredPlace& stored = kStoredPlaces[window];
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint corner = kOffPlaces[place].corner(room);
    Bench bench([&](SettingsStore& settings) {
        settings.setValue(QLatin1String(stored.keys.leftKey),
                          QString::number(corner.x() * stored.keys.unitsPerPixel));
        settings.setValue(QLatin1String(stored.keys.topKey),
                          QString::number(corner.y() * stored.keys.unitsPerPixel));
    });
    if (QTest::currentTestFailed()) return;
    if (const Opening* opening = openingOf(stored.window))
        opening->visit(bench, [&](QWidget* w) { checkOnScreen(w, stored.window); });
    else
        checkOnScreen(&bench.window(), stored.window);
}

// A height kept on a taller screen: the window opens no taller than this screen's free area, its
// frame included, so that the status line and the firmware label at its foot are on the screen.
void WindowPlaces::aKeptHeightTallerThanTheScreenIsBoundedToIt() {
    Bench bench([](SettingsStore& settings) {
        settings.setValue(QStringLiteral("MainHeight"), QStringLiteral("30000"));
    });
    if (QTest::currentTestFailed()) return;
    frmMain& w = bench.window();
    const QRect room = w.screen()->availableGeometry();
    // Its height, that is: the window's width is its own and may pass a narrow screen's edge.
    const auto withinHeight = [&room](const QRect& r) {
        return r.top() >= room.top() && r.bottom() <= room.bottom();
    };
    QVERIFY2(
        withinHeight(w.frameGeometry()),
        qPrintable(rectText(w.frameGeometry()) + QStringLiteral(" outside ") + rectText(room)));
    for (const char* name : {"LabelCmt", "Label_FirmwareVersion"}) {
        const QWidget* label = w.findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(label, name);
        const QRect onScreen(label->mapToGlobal(QPoint(0, 0)), label->size());
        QVERIFY2(withinHeight(onScreen),
                 qPrintable(QLatin1String(name) + QLatin1Char(' ') + rectText(onScreen) +
                            QStringLiteral(" outside ") + rectText(room)));
    }
}

QTEST_MAIN(WindowPlaces)
#include "window_places_qtest.moc"
