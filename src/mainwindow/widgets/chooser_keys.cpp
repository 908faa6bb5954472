#include "chooser_keys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTableWidget>

namespace tavrin {

namespace {

bool opensList(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2 ||
           key == Qt::Key_Space;
}

} // namespace

ChooserKeys::ChooserKeys(QComboBox& chooser, Actions actions, QObject* parent)
    : QObject(parent), chooser_(chooser), actions_(std::move(actions)) {
    chooser_.installEventFilter(this);
    // The open list has its own window; its keys reach the view first.
    chooser_.view()->installEventFilter(this);
}

void ChooserKeys::watchGrid(QTableWidget& grid, int word) {
    grid.setProperty("configWord", word);
    grid.installEventFilter(this);
}

bool ChooserKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* grid = qobject_cast<QTableWidget*>(watched);
        if (grid && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            actions_.entered(grid->property("configWord").toInt());
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    if (auto* grid = qobject_cast<QTableWidget*>(watched); grid && leavesGrid(*grid, *press))
        return true;
    // A key with a modifier (Ctrl+Enter, Alt+Down) keeps its usual meaning.
    if (press->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return false;
    const int key = press->key();
    if (watched == chooser_.view()) return openListKey(key);
    if (watched == &chooser_) return closedListKey(key);
    if (auto* grid = qobject_cast<QTableWidget*>(watched)) return gridKey(*grid, key);
    return false;
}

// Ctrl+Tab moves on as Tab does (as from a text field that takes Tab itself), rather than
// reaching the tabs around the grid: the grid is left for the next or previous control.
bool ChooserKeys::leavesGrid(QTableWidget& grid, const QKeyEvent& press) {
    const bool tab = press.key() == Qt::Key_Tab || press.key() == Qt::Key_Backtab;
    if (!tab || !(press.modifiers() & Qt::ControlModifier)) return false;
    QKeyEvent plain(QEvent::KeyPress, press.key(), press.modifiers() & Qt::ShiftModifier);
    QCoreApplication::sendEvent(&grid, &plain);
    return true;
}

bool ChooserKeys::gridKey(QTableWidget& grid, int key) {
    if (!opensList(key)) return false;
    actions_.open(grid.property("configWord").toInt());
    return true;
}

// The list has the focus but is closed: the arrows open it rather than taking an option at each
// press, so nothing changes before Enter in the open list.
bool ChooserKeys::closedListKey(int key) {
    switch (key) {
    case Qt::Key_Escape:
        actions_.leave();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F2:
    case Qt::Key_F4:
        chooser_.showPopup();
        return true;
    default:
        return false;
    }
}

bool ChooserKeys::openListKey(int key) {
    if (key != Qt::Key_Escape) return false;
    chooser_.hidePopup();
    actions_.leave();
    return true;
}

} // namespace tavrin
