// The keyboard path to a configuration grid's option list, beside the click on a cell: Enter, F2
// or Space in a grid opens the list of the current row with the focus in it, arrows choose in
// the open list, Enter takes the option (the list's own activation, as a click does) and Escape
// leaves the list with nothing changed. Tab, Shift+Tab and Ctrl+Tab leave the grid for the
// window's next or previous control; the arrows move between its cells. A grid that Tab or
// Shift+Tab brings the focus to is told, so that the row Enter would open is one in view.
#pragma once

#include <QObject>

#include <functional>

class QComboBox;
class QKeyEvent;
class QTableWidget;

namespace tavrin {

class ChooserKeys final : public QObject {
  public:
    struct Actions {
        std::function<void(int word)> open;    // opens the list over the grid's current row
        std::function<void()> leave;           // closes it unchanged, the focus back in the grid
        std::function<void(int word)> entered; // the grid took the focus from the keyboard
    };
    ChooserKeys(QComboBox& chooser, Actions actions, QObject* parent);

    void watchGrid(QTableWidget& grid, int word);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool leavesGrid(QTableWidget& grid, const QKeyEvent& press);
    bool gridKey(QTableWidget& grid, int key);
    bool closedListKey(int key);
    bool openListKey(int key);

    QComboBox& chooser_;
    Actions actions_;
};

} // namespace tavrin
