#include "window_placement.h"

#include "settings_store.h"

#include <algorithm>
#include <cmath>

namespace tavrin {

QPoint placedWithin(QPoint wanted, QSize size, const QRect& room) {
    if (!room.isValid()) return wanted;
    const int x =
        std::clamp(wanted.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const int y =
        std::clamp(wanted.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    return {x, y};
}

QPoint placedBeside(QSize size, const QRect& owner, const QRect& room, int gap) {
    QPoint at(owner.right() + 1 + gap, owner.top());
    if (room.isValid() && at.x() + size.width() > room.right() + 1) {
        at.setX(owner.left() - gap - size.width());
        if (at.x() < room.left())
            at = QPoint(room.right() + 1 - size.width(), room.bottom() + 1 - size.height());
    }
    return placedWithin(at, size, room);
}

std::optional<int> storedPixels(const SettingsStore& settings, const char* key, int unitsPerPixel) {
    const QString k = QString::fromLatin1(key);
    if (!settings.contains(k)) return std::nullopt;
    bool ok = false;
    const double v = settings.value(k).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    // Far off any screen either way; kept to a range an int and the screen check can take.
    return int(std::lround(std::clamp(v / unitsPerPixel, -1e6, 1e6)));
}

std::optional<QPoint> loadKeptPlace(const SettingsStore& settings, const KeptPlace& keys) {
    const auto left = storedPixels(settings, keys.leftKey, keys.unitsPerPixel);
    const auto top = storedPixels(settings, keys.topKey, keys.unitsPerPixel);
    if (!left || !top) return std::nullopt;
    return QPoint(*left, *top);
}

void saveKeptPlace(SettingsStore& settings, const KeptPlace& keys, QPoint frameCorner) {
    settings.setValue(QString::fromLatin1(keys.leftKey),
                      QString::number(frameCorner.x() * keys.unitsPerPixel));
    settings.setValue(QString::fromLatin1(keys.topKey),
                      QString::number(frameCorner.y() * keys.unitsPerPixel));
}

} // namespace tavrin
