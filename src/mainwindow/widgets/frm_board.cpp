#include "frm_board.h"

#include "on_screen.h"

#include "core/settings_store.h"
#include "core/window_placement.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace tavrin {

namespace {

const KeptPlace kPlace{"BoardLeft", "BoardTop", 1}; // pixels

struct Socket {
    const char* mark;
    const char* caption;
    QRect outline; // the socket body; pins are drawn along its long sides
    int pinsPerSide;
};

constexpr int kPinPitch = 10;

const Socket kSockets[] = {
    {"Shape_40P", "40pin", QRect(24, 44, 44, 20 * kPinPitch), 20},
    {"Shape_28P", "28pin", QRect(104, 44, 36, 14 * kPinPitch), 14},
    {"Shape_28AP", "PIC16C55/57", QRect(190, 44, 50, 14 * kPinPitch), 14},
    {"Shape_18P", "18pin", QRect(294, 44, 36, 9 * kPinPitch), 9},
    {"Shape_8P", "8pin", QRect(294, 176, 36, 4 * kPinPitch), 4},
};

// Room for a socket's caption below it: wider than the socket, so a part name fits.
constexpr int kCaptionWidth = 110;
constexpr int kCaptionHeight = 16;

// The three pins of jumper JP2 and the two ways of bridging them, clear of the 40-pin socket.
const QPoint kJumperPins[] = {QPoint(150, 240), QPoint(170, 240), QPoint(190, 240)};
const QRect kJumper12(142, 232, 36, 16);
const QRect kJumper23(162, 232, 36, 16);
const QRect kJumperName(104, 232, 34, 16);

QFrame* markFrame(QWidget* parent, const char* name, const QRect& rect, const QColor& color) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(rect);
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { border: 3px solid %2; background: transparent; }")
            .arg(QString::fromLatin1(name), color.name()));
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->hide();
    return frame;
}

} // namespace

frmBoard::frmBoard(SettingsStore& settings, QWidget* owner)
    : QWidget(owner, Qt::Tool), settings_(settings) {
    setObjectName(QStringLiteral("frmBoard"));
    setWindowTitle(QStringLiteral("ＰＩＣマイコン情報"));
    setFixedSize(360, 300);
    for (const Socket& s : kSockets)
        markFrame(this, s.mark, s.outline.adjusted(-8, -6, 8, 6), QColor(0xE0, 0x20, 0x20));
    markFrame(this, "Shape_12", kJumper12, QColor(0x20, 0x60, 0xE0));
    markFrame(this, "Shape_23", kJumper23, QColor(0x20, 0x60, 0xE0));
    auto* either = new QLabel(QStringLiteral("どちらでも可"), this);
    either->setObjectName(QStringLiteral("Label_sel"));
    either->setGeometry(130, 258, 120, 20);
    either->hide();
    auto* index = new QLabel(QStringLiteral("Ｉｎｄｅｘ は上向き"), this);
    index->setObjectName(QStringLiteral("Label2"));
    index->setGeometry(8, 6, 240, 20);
    // Placed when first shown: made with the main window, before the main window is shown and
    // framed, it could only guess its frame from a main window that has none yet.
    keptPlace_ = loadKeptPlace(settings_, kPlace);
}

// Placed before the toolkit shows it: a window placed while its show event runs is put down by
// its inside, its title bar above the place asked for (off the screen at its top).
void frmBoard::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (!shownBefore_)
            placeAtFirstShowing();
        else
            // Hidden rather than closed, the window comes back where it was left, which may
            // have been past the screen's edge.
            bringOnScreen(*this, parentWidget());
        shownBefore_ = true;
    }
    QWidget::setVisible(visible);
}

void frmBoard::placeAtFirstShowing() {
    // A place saved on a screen that has gone would leave the window out of reach; with no
    // place saved (the first start) the window goes beside the main window, where it covers
    // neither the menus nor the buttons.
    if (keptPlace_)
        moveOnScreen(*this, *keptPlace_, parentWidget());
    else if (parentWidget())
        placeBeside(*this, *parentWidget());
}

void frmBoard::setMarkVisible(const QString& objectName, bool visible) {
    if (auto* w = findChild<QWidget*>(objectName)) w->setVisible(visible);
}

bool frmBoard::markVisible(const QString& objectName) const {
    auto* w = findChild<QWidget*>(objectName);
    return w && !w->isHidden();
}

void frmBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x2E, 0x6B, 0x3A)); // the board
    p.setPen(QPen(QColor(0xF0, 0xF0, 0xF0), 1));
    for (const Socket& s : kSockets) {
        p.setBrush(QColor(0x30, 0x30, 0x30));
        p.drawRect(s.outline);
        p.setBrush(QColor(0xC8, 0xA8, 0x40));
        for (int i = 0; i < s.pinsPerSide; ++i) {
            const int y = s.outline.top() + i * kPinPitch + kPinPitch / 2;
            p.drawEllipse(QPoint(s.outline.left() + 6, y), 2, 2);
            p.drawEllipse(QPoint(s.outline.right() - 6, y), 2, 2);
        }
        // Notch at pin 1.
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRect(s.outline.center().x() - 5, s.outline.top() - 5, 10, 10), 180 * 16,
                  180 * 16);
        p.drawText(QRect(s.outline.center().x() - kCaptionWidth / 2, s.outline.bottom() + 9,
                         kCaptionWidth, kCaptionHeight),
                   Qt::AlignHCenter, QString::fromLatin1(s.caption));
    }
    p.setBrush(QColor(0xC8, 0xA8, 0x40));
    for (const QPoint& pin : kJumperPins)
        p.drawEllipse(pin, 3, 3);
    p.drawText(kJumperName, Qt::AlignVCenter, QStringLiteral("JP2"));
    for (int i = 0; i < 3; ++i)
        p.drawText(QRect(kJumperPins[i].x() - 8, kJumperPins[i].y() - 24, 16, 16), Qt::AlignHCenter,
                   QString::number(i + 1));
}

void frmBoard::savePosition() {
    saveKeptPlace(settings_, kPlace, frameCorner(*this));
}

void frmBoard::closeEvent(QCloseEvent* event) {
    savePosition();
    event->accept();
    emit closedByPerson();
}

void frmBoard::hideEvent(QHideEvent* event) {
    savePosition();
    QWidget::hideEvent(event);
}

} // namespace tavrin
