// A window's place kept inside the screen's free area: positions saved on a screen that has gone,
// or taken from a main window near the screen's edge; and the place kept in the settings.
#include "core/settings_store.h"
#include "core/window_placement.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(WindowPlacement, KeepsTheWindowInsideTheRoom) {
    const QRect room(0, 30, 1920, 1050); // a panel above: the free area starts at y 30
    struct Case {
        const char* what;
        QPoint wanted;
        QSize size;
        QPoint placed;
    };
    const Case cases[] = {
        {"inside: unchanged", {100, 100}, {600, 400}, {100, 100}},
        {"on the right edge exactly", {1320, 680}, {600, 400}, {1320, 680}},
        {"past the right and bottom", {1500, 900}, {600, 400}, {1320, 680}},
        {"a screen that has gone, far right", {4000, 200}, {600, 400}, {1320, 200}},
        {"left of and above the room", {-700, -50}, {600, 400}, {0, 30}},
        {"wider and taller than the room", {300, 300}, {2500, 1200}, {0, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placedWithin(c.wanted, c.size, room), c.placed) << c.what;
    // No screen known: nothing to keep to.
    EXPECT_EQ(placedWithin({-5, 9000}, {10, 10}, QRect()), QPoint(-5, 9000));
}

// A window with no place of its own opens beside the owner, on the side with room, or else in
// the lower right corner, away from the owner's buttons at its top; always inside the room.
TEST(WindowPlacement, AWindowWithNoPlaceOpensBesideItsOwner) {
    const QRect room(0, 0, 1280, 1024);
    const QRect owner(7, 7, 902, 548); // the main window at its first start
    struct Case {
        const char* what;
        QRect owner;
        QSize size;
        QPoint placed;
    };
    const Case cases[] = {
        {"right of it", owner, {362, 320}, {917, 7}},
        {"left of it", owner.translated(370, 0), {362, 320}, {7, 7}},
        {"no side has room: lower right", owner, {620, 480}, {660, 544}},
        {"taller than below the owner: as low as it goes", owner, {620, 1000}, {660, 24}},
        {"owner low on the screen: kept in the room",
         owner.translated(0, 900),
         {362, 320},
         {917, 704}},
    };
    for (const Case& c : cases) {
        const QPoint at = placedBeside(c.size, c.owner, room, 8);
        EXPECT_EQ(at, c.placed) << c.what;
        EXPECT_TRUE(room.contains(QRect(at, c.size))) << c.what;
    }
}

// A place is kept by the frame's corner and read back as the same corner, in the unit of its keys;
// what cannot be read as a place is no place (the window then takes its first place).
TEST(WindowPlacement, KeptPlaceReadsBackWhatWasKept) {
    const KeptPlace twips{"SomeLeft", "SomeTop", 15};
    const KeptPlace pixels{"OtherLeft", "OtherTop", 1};
    MemorySettingsStore settings;
    EXPECT_FALSE(loadKeptPlace(settings, twips));
    for (const QPoint corner : {QPoint(0, 0), QPoint(137, 91), QPoint(-1280, 24)}) {
        saveKeptPlace(settings, twips, corner);
        saveKeptPlace(settings, pixels, corner);
        EXPECT_EQ(loadKeptPlace(settings, twips), corner);
        EXPECT_EQ(loadKeptPlace(settings, pixels), corner);
    }
    EXPECT_EQ(settings.value(QStringLiteral("SomeLeft"), {}), QStringLiteral("-19200"));
    EXPECT_EQ(settings.value(QStringLiteral("OtherTop"), {}), QStringLiteral("24"));

    settings.setValue(QStringLiteral("SomeLeft"), QStringLiteral(" 1507.6 "));
    EXPECT_EQ(loadKeptPlace(settings, twips), QPoint(101, 24));
    settings.setValue(QStringLiteral("SomeLeft"), QStringLiteral("1e300"));
    EXPECT_EQ(loadKeptPlace(settings, twips)->x(), 1000000);
    for (const char* unreadable : {"", "left", "nan"}) {
        settings.setValue(QStringLiteral("SomeLeft"), QLatin1String(unreadable));
        EXPECT_FALSE(loadKeptPlace(settings, twips)) << unreadable;
    }
}
