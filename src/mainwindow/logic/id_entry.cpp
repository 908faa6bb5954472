/*
 * Filters and stores what the person types into the ID box, passes a grid option choice on, and
 * decides which calibration fields are enabled. filterIdKey shapes the box's text key by key and
 * hexDigitsOnly shapes pasted text. StoreIdText then pads that text and writes it into the session
 * buffer's ID image, marking the buffer edited only when a stored byte actually changes.
 */
#include "id_entry.h"

#include "main_context.h"

#include "core/buffer_origin.h"
#include "core/calibration_types.h"
#include "core/config_grids.h"
#include "core/program_type.h"
#include "core/session.h"
#include "core/utilities.h"

namespace tavrin {

namespace {

bool isUpperHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

IdBoxEdit filterIdKey(const QString& text, int selectionStart, int selectionLength, QChar key) {
    IdBoxEdit edit{text, selectionStart};
    QChar c = key;
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) c = c.toUpper();
    if (isUpperHexDigit(c)) {
        // The key replaces the whole selection: text "12AB", selection start 1, length 2, key 'c'
        // gives "1" + "C" + "B" = "1CB" with the cursor at 2.
        edit.text = text.left(selectionStart) + c + text.mid(selectionStart + selectionLength);
        edit.cursor = selectionStart + 1;
    } else if (c == QChar(8) && selectionStart > 0) {
        // Backspace with a selection removes only the character before the selection start and
        // leaves the selected text in place; at start 0 nothing changes.
        edit.text = text.left(selectionStart - 1) + text.mid(selectionStart);
        edit.cursor = selectionStart - 1;
    }
    return edit;
}

QString hexDigitsOnly(const QString& text) {
    QString out;
    for (QChar c : text.toUpper())
        if (isUpperHexDigit(c)) out += c;
    return out;
}

QString StoreIdText(Session& s, const QString& typed) {
    const QString text = hexDigitsOnly(typed);
    const QString& type = s.device.ProgramType;
    if (isPic18Type(type)) {
        // Pads on the left and keeps the last eight digits: "ABC" becomes "00000ABC".
        const QString shown = (QStringLiteral("00000000") + text).right(8);
        const auto before = s.buffer.Id18Image;
        for (int k = 0; k < 8; ++k)
            s.buffer.Id18Image[k] = std::uint8_t(HexCharToNibble(shown[k]));
        if (s.buffer.Id18Image != before) bufferEdited(s, IdEdited);
        return shown;
    }
    // Shorter text is padded to four digits; longer text is kept whole, so the box shows it but
    // only its first four digits are stored.
    const QString shown = text.size() >= 4 ? text : (QStringLiteral("0000") + text).right(4);
    if (shown == QLatin1String("FFFF")) return shown;
    const bool bit12 = coreGroupOf(type) == CoreGroup::Bit12;
    auto& image = s.buffer.ConfigIdImage;
    bool changed = false;
    for (int k = 0; k < 4; ++k) {
        const int d = HexCharToNibble(shown[k]);
        // Each digit fills one two-byte word: on 12-bit types 00 and the digit; otherwise 3F and
        // F0 plus the digit, so 'A' becomes 3F FA.
        const std::uint8_t hi = bit12 ? 0x00 : 0x3F;
        const std::uint8_t lo = std::uint8_t(bit12 ? d : (0xF0 | d));
        changed = changed || image[2 * k] != hi || image[2 * k + 1] != lo;
        image[2 * k] = hi;
        image[2 * k + 1] = lo;
    }
    if (changed) bufferEdited(s, IdEdited);
    return shown;
}

void ChooseGridOption(MainContext& ctx, int tabIndex, int row, int optionIndex) {
    // The option's tab number is one above the tab index.
    ChooseConfigOption(ctx.s, ctx.ui, tabIndex + 1, row, optionIndex);
    ctx.ui.setControlVisible(Control::CmbInit, false);
}

CalibrationFields calibrationFieldsFor(const QString& programType, bool useChipCalibration) {
    if (useChipCalibration) return {false, false};
    return {true, hasBandgapBits(programType)};
}

} // namespace tavrin
