#include "frm_msg.h"

#include "on_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

frmMsg::frmMsg(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmMsg"));
    setWindowTitle(QStringLiteral("TAVRIN メッセージ"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameShape(QFrame::NoFrame);
    Label1->setWordWrap(true);
    // A tool's words or a path with "<" in it are shown as they are, never read as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Label1);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFrameShape(QFrame::NoFrame);
    layout->addWidget(Label2);
    auto* row = new QHBoxLayout;
    row->addStretch();
    CancelButton = new QPushButton(QStringLiteral("閉じる"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setVisible(true);
    row->addWidget(CancelButton);
    layout->addLayout(row);
    connect(CancelButton, &QPushButton::clicked, this, &frmMsg::CancelButton_Click);
}

void frmMsg::setMessage(const QString& text) {
    Label1->setText(text);
}

QString frmMsg::message() const {
    return Label1->text();
}

void frmMsg::CancelButton_Click() {
    close();
}

frmMsg* showMessageWindow(QWidget* owner, const QString& text) {
    // One message window: a new message replaces the one shown (a run's command, then its
    // errors), rather than another window piling up over the main window at each run.
    for (frmMsg* open : owner->findChildren<frmMsg*>(Qt::FindDirectChildrenOnly)) {
        // A closed window is hidden at once and deleted later: never reused.
        if (!open->isVisible()) continue;
        open->setMessage(text);
        // Grown to a longer message (a size the person gave it is kept), and kept on the screen.
        open->resize(open->size().expandedTo(open->sizeHint()));
        bringOnScreen(*open, owner);
        open->raise();
        return open;
    }
    auto* window = new frmMsg(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setMessage(text);
    // Beside the main window rather than centred over it, where it would hide the operation
    // buttons.
    placeBeside(*window, *owner);
    window->show();
    return window;
}

} // namespace tavrin
