/*
 * Converts between pixels and the twips the settings keep, and loads or saves the main window's
 * corner and height, falling back to fixed twip defaults when nothing is stored.
 */
#include "window_geometry.h"

#include "core/settings_store.h"
#include "core/window_placement.h"

#include <cmath>

namespace tavrin {

namespace {

// The frame's corner, as the window is placed.
const KeptPlace kPlace{"MainLeft", "MainTop", kTwipsPerPixel};

} // namespace

int twipsToPixels(int twips) {
    // Rounds to the nearest pixel: at 15 twips a pixel, 7860 gives 524 and 100 gives 7.
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

WindowGeometry loadWindowGeometry(const SettingsStore& settings) {
    const QPoint corner =
        loadKeptPlace(settings, kPlace).value_or(QPoint(twipsToPixels(100), twipsToPixels(100)));
    const int height =
        storedPixels(settings, "MainHeight", kTwipsPerPixel).value_or(twipsToPixels(7860));
    return {corner.x(), corner.y(), height};
}

void saveWindowGeometry(SettingsStore& settings, const WindowGeometry& g) {
    saveKeptPlace(settings, kPlace, QPoint(g.left, g.top));
    // Stored as decimal text in twips: 524 pixels becomes "7860".
    settings.setValue(QStringLiteral("MainHeight"), QString::number(pixelsToTwips(g.height)));
}

} // namespace tavrin
