// The board picture: the programmer board with its sockets; the socket and the jumper setting of
// the selected part are marked.
#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

class QFrame;
class QLabel;

namespace tavrin {

class SettingsStore;

class frmBoard : public QWidget {
    Q_OBJECT
  public:
    frmBoard(SettingsStore& settings, QWidget* owner);

    // Shape_8P, Shape_18P, Shape_28P, Shape_28AP, Shape_40P, Shape_12, Shape_23, Label_sel.
    void setMarkVisible(const QString& objectName, bool visible);
    bool markVisible(const QString& objectName) const;

    void setVisible(bool visible) override;

  signals:
    // The person closed the window.
    void closedByPerson();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void savePosition();
    void placeAtFirstShowing();

    SettingsStore& settings_;
    // The frame's corner kept from the last run; none at a first start.
    std::optional<QPoint> keptPlace_;
    bool shownBefore_ = false;
};

} // namespace tavrin
