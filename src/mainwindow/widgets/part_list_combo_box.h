// The device list: the wheel turns it only while it has the keyboard focus, so that a pointer
// crossing it on the way elsewhere chooses no part (a part change empties the buffer).
#pragma once

#include <QComboBox>
#include <QWheelEvent>

namespace tavrin {

class PartListComboBox : public QComboBox {
  public:
    PartListComboBox() { setFocusPolicy(Qt::StrongFocus); }

  protected:
    void wheelEvent(QWheelEvent* event) override {
        if (!hasFocus()) {
            event->ignore(); // the window around it may scroll instead
            return;
        }
        QComboBox::wheelEvent(event);
    }
};

} // namespace tavrin
