#include "window_geometry.h"

#include "core/settings_store.h"
#include "core/window_placement.h"

#include <cmath>

namespace tavrin {

namespace {

// The frame's corner, as the window is placed.
const KeptPlace kPlace{"MainLeft", "MainTop", kTwipsPerPixel};

int readTwips(const SettingsStore& settings, const char* key, int defaultTwips) {
    bool ok = false;
    const double v = settings.value(QString::fromLatin1(key), QString()).trimmed().toDouble(&ok);
    return ok ? int(std::lround(v)) : defaultTwips;
}

} // namespace

int twipsToPixels(int twips) {
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

WindowGeometry loadWindowGeometry(const SettingsStore& settings) {
    const QPoint corner =
        loadKeptPlace(settings, kPlace).value_or(QPoint(twipsToPixels(100), twipsToPixels(100)));
    return {corner.x(), corner.y(), twipsToPixels(readTwips(settings, "MainHeight", 7860))};
}

void saveWindowGeometry(SettingsStore& settings, const WindowGeometry& g) {
    saveKeptPlace(settings, kPlace, QPoint(g.left, g.top));
    settings.setValue(QStringLiteral("MainHeight"), QString::number(pixelsToTwips(g.height)));
}

} // namespace tavrin
