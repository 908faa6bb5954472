#include "listing_windows.h"

#include "core/window_placement.h"

#include "mainwindow/widgets/frm_main.h"
#include "mainwindow/widgets/on_screen.h"
#include "tools/widgets/frm_mem_status.h"
#include "tools/widgets/frm_serch.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

#include <memory>
#include <optional>

namespace tavrin {

namespace {

// One listing window: the open one, and where the last one was closed. The search window's place
// is also stored, as the other tool windows keep theirs, so that it opens there after a restart
// too; the memory-usage picture keeps its place for the run only.
struct ListingSlot {
    QPointer<QWidget> window;
    std::optional<QPoint> closedAt;
    SettingsStore* settings = nullptr;
    std::optional<KeptPlace> stored;
};

std::shared_ptr<ListingSlot> storedSlot(SettingsStore& settings, const KeptPlace& keys) {
    auto slot = std::make_shared<ListingSlot>();
    slot->settings = &settings;
    slot->stored = keys;
    slot->closedAt = loadKeptPlace(settings, keys);
    return slot;
}

// Notes the window's place (its frame's corner, as it is placed) when it closes.
class PlaceOnClose final : public QObject {
  public:
    PlaceOnClose(QWidget& window, std::shared_ptr<ListingSlot> slot)
        : QObject(&window), slot_(std::move(slot)) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        slot_->closedAt = frameCorner(*static_cast<QWidget*>(watched));
        if (slot_->stored) saveKeptPlace(*slot_->settings, *slot_->stored, *slot_->closedAt);
        return false;
    }

  private:
    std::shared_ptr<ListingSlot> slot_;
};

// Opens the window once; a second request brings the open one forward. A new window opens where
// the last one was closed, brought on the screen; the first beside the main window, off its
// buttons.
template <typename Make>
void openOrRaise(const std::shared_ptr<ListingSlot>& slot, frmMain& owner, Make make) {
    if (slot->window) {
        slot->window->raise();
        slot->window->activateWindow();
        return;
    }
    QWidget* w = make();
    w->setAttribute(Qt::WA_DeleteOnClose);
    new PlaceOnClose(*w, slot);
    if (slot->closedAt)
        moveOnScreen(*w, *slot->closedAt, &owner);
    else
        placeBeside(*w, owner);
    slot->window = w;
    w->show();
}

const KeptPlace kSearchPlace{"SerchLeft", "SerchTop", 1}; // pixels

QAction* enable(frmMain& window, const char* name) {
    auto* item = window.findChild<QAction*>(QLatin1String(name));
    if (!item) return nullptr;
    item->setProperty("pendingFeature", false);
    item->setEnabled(true);
    return item;
}

} // namespace

void wireListingWindows(frmMain& window, Session& session, SettingsStore& settings,
                        const QString& dataDir) {
    auto search = storedSlot(settings, kSearchPlace);
    auto picture = std::make_shared<ListingSlot>();
    frmMain* owner = &window;
    if (QAction* item = enable(window, "mnuSerch"))
        QObject::connect(item, &QAction::triggered, owner, [=, &session, &settings] {
            openOrRaise(search, *owner, [&] {
                return new frmSerch(
                    session, *owner, settings, dataDir,
                    [owner] {
                        auto* id = owner->findChild<QLineEdit*>(QStringLiteral("Text_ID"));
                        return id ? id->text() : QString();
                    },
                    owner);
            });
        });
    if (QAction* item = enable(window, "nmuMemStatus"))
        QObject::connect(item, &QAction::triggered, owner, [=, &session] {
            openOrRaise(picture, *owner, [&] { return new frmMemStatus(session, owner); });
        });
}

} // namespace tavrin
