// Where a window goes: inside the free area of a screen, and where the person last left it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace tavrin {

class SettingsStore;

// The position nearest to `wanted` at which a window of `size` (its frame) lies inside `room`;
// a window larger than the room keeps its top left corner (title bar and menus) in it.
QPoint placedWithin(QPoint wanted, QSize size, const QRect& room);

// Where a window of frame `size` opens when it has no place of its own: beside the owner's frame
// `owner`, right of it or else left of it, its top level with the owner's; where neither side has
// the room, in the room's lower right corner, clear of the owner's menus and operation buttons at
// its top as far as the room allows. Always inside `room` as placedWithin keeps it.
QPoint placedBeside(QSize size, const QRect& owner, const QRect& room, int gap);

// The unit the older places and sizes are kept in.
inline constexpr int kTwipsPerPixel = 15;

// Where a window's place is kept: two settings keys holding the top left corner of its frame,
// the corner it is placed by, in pixels or in twips (15 to the pixel). Kept and placed by the same
// corner, a window opens where it was closed, however wide the window manager's frame.
struct KeptPlace {
    const char* leftKey;
    const char* topKey;
    int unitsPerPixel; // 1: pixels; kTwipsPerPixel: twips
};

// A place or size kept under `key` in units of `unitsPerPixel`, in pixels; none when the key is
// missing or not a finite number.
std::optional<int> storedPixels(const SettingsStore& settings, const char* key, int unitsPerPixel);

// The frame's corner in pixels; none when either key is missing or not a number.
std::optional<QPoint> loadKeptPlace(const SettingsStore& settings, const KeptPlace& keys);
void saveKeptPlace(SettingsStore& settings, const KeptPlace& keys, QPoint frameCorner);

} // namespace tavrin
