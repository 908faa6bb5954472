// A list inside the window that the pointer crosses on its way elsewhere (the device list, the
// option list laid over a configuration cell): the wheel turns it only while it has the keyboard
// focus, so that a stray notch chooses nothing (a part change empties the buffer, an option
// changes the configuration word the chip gets).
#pragma once

#include <QComboBox>
#include <QWheelEvent>

namespace tavrin {

class FocusWheelComboBox : public QComboBox {
  public:
    explicit FocusWheelComboBox(QWidget* parent = nullptr) : QComboBox(parent) {
        setFocusPolicy(Qt::StrongFocus);
    }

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
