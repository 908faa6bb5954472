// What a person chooses in the configuration grids and types as the ID, through the real main
// window with the board emulator on a pty: every setting that does not protect the chip is moved
// to its next option, with the mouse or from the keyboard, then Program (or the extended window's
// program-memory button) puts exactly those words on the chip, and Save HEX writes the same words.
// From the keyboard, Escape leaves the option list with the word as it was, and Tab leaves the
// grid; Tab into a grid lands on a row in view, marked.
#include "window_bench.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTabWidget>
#include <QtTest>
#include <QWheelEvent>

using namespace tavrin;
using namespace tavrin::test;

namespace {

struct Case {
    const char* part;
    bool extended; // the extended window's program-memory button instead of Program
    std::uint32_t configAt, idAt, savedIdAt; // word addresses in the chip dump and the saved file
    std::vector<std::uint16_t> config;
    std::vector<std::uint16_t> ids;
};

// The words follow from the part's option rows: each setting one option further on.
// PIC12F675: the chip's own band-gap bits (2) replace the buffer's on Program.
const Case kCases[] = {
    {"PIC16F84A", false, 0x2007, 0x2000, 0x2000, {0x3FF0}, {0x3FF0, 0x3FF0, 0x3FF5, 0x3FFA}},
    {"PIC16F88", false, 0x2007, 0x2000, 0x2000, {0x2700, 0x3FFC}, {0x3FF0, 0x3FF0, 0x3FF5, 0x3FFA}},
    {"PIC16F88", true, 0x2007, 0x2000, 0x2000, {0x2700, 0x3FFC}, {0x3FF0, 0x3FF0, 0x3FF5, 0x3FFA}},
    {"PIC16F877A", true, 0x2007, 0x2000, 0x2000, {0x3730}, {0x3FF0, 0x3FF0, 0x3FF5, 0x3FFA}},
    {"PIC12F675", false, 0x2007, 0x2000, 0x2000, {0x2180}, {0x3FF0, 0x3FF0, 0x3FF5, 0x3FFA}},
    {"PIC12C509A", false, 0xFFF, 0x400, 0x2000, {0x0FE8}, {0x000, 0x000, 0x005, 0x00A}},
    {"PIC18F452",
     false,
     0x300000 / 2,
     0x200000 / 2,
     0x200000 / 2,
     {0x0000, 0x0000, 0x0000, 0x0000, 0xC00F, 0xE00F, 0x400F},
     {0x0000, 0x0000, 0x0000, 0x0A05}},
    {"PIC18F8720",
     true,
     0x300000 / 2,
     0x200000 / 2,
     0x200000 / 2,
     {0x0000, 0x0000, 0x0200, 0x0000, 0xC0FF, 0xE0FF, 0x40FF},
     {0x0000, 0x0000, 0x0000, 0x0A05}},
};

bool protects(const QString& setting) {
    return setting.startsWith(QLatin1String("CP")) || setting.startsWith(QLatin1String("WRT")) ||
           setting.startsWith(QLatin1String("EBTR"));
}

// The key that opens the option list, one of the three a grid takes, by turns.
Qt::Key openingKey(int turn) {
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_F2, Qt::Key_Space};
    return keys[turn % 3];
}

// Walks the grid's current cell to (row, column) with the arrow keys.
void arrowTo(QTableWidget* grid, int row, int column) {
    while (grid->currentRow() != row) {
        const int before = grid->currentRow();
        QTest::keyClick(grid, before < row ? Qt::Key_Down : Qt::Key_Up);
        QVERIFY2(grid->currentRow() != before, "the arrow keys do not move between rows");
    }
    while (grid->currentColumn() != column) {
        const int before = grid->currentColumn();
        QTest::keyClick(grid, before < column ? Qt::Key_Right : Qt::Key_Left);
        QVERIFY2(grid->currentColumn() != before, "the arrow keys do not move between columns");
    }
}

// Opens the option list of the grid's current row from the keyboard: open, with the focus.
void openListByKey(QTableWidget* grid, QComboBox* chooser, Qt::Key key) {
    QVERIFY(grid->hasFocus());
    QTest::keyClick(grid, key);
    QTRY_VERIFY(chooser->view()->isVisible());
    QVERIFY(chooser->isVisible());
    QTRY_VERIFY(chooser->view()->hasFocus());
}

// The option `wanted` of the open list by the arrow keys, taken with Enter; the focus is back in
// the grid and the list is gone.
void takeByKeys(QTableWidget* grid, QComboBox* chooser, int wanted) {
    QAbstractItemView* list = chooser->view();
    while (list->currentIndex().row() != wanted) {
        const int before = list->currentIndex().row();
        QTest::keyClick(list, before < wanted ? Qt::Key_Down : Qt::Key_Up);
        QVERIFY2(list->currentIndex().row() != before, "the arrow keys do not move in the list");
    }
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QVERIFY(!chooser->isVisible());
    QTRY_VERIFY(grid->hasFocus());
}

void activate(QWidget* window) {
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The PIC16F84A chosen, the window in front: its first configuration grid, or none when the bench
// failed.
QTableWidget* firstGridInFront(Bench& bench) {
    if (!bench.started) return nullptr;
    bench.select(QStringLiteral("PIC16F84A"));
    bench.window->activateWindow();
    if (!QTest::qWaitForWindowActive(bench.window.get())) return nullptr;
    return bench.find<QTableWidget>("HFGrid1");
}

// Moves every setting of every configuration word that does not protect the chip to its next
// option, through the chooser laid over the option cell: clicked, or from the keyboard.
void chooseNextOptions(Bench& bench, bool keyboard) {
    auto* tabs = bench.find<QTabWidget>("SSTab_Config");
    auto* chooser = bench.find<QComboBox>("CmbInit");
    for (int word = 1; word <= tabs->count(); ++word) {
        if (!tabs->isTabVisible(word - 1)) continue;
        tabs->setCurrentIndex(word - 1);
        auto* grid = bench.window->findChild<QTableWidget*>(QStringLiteral("HFGrid%1").arg(word));
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QTableWidgetItem* setting = grid->item(row, 0);
            if (!setting || setting->text().isEmpty() || protects(setting->text())) continue;
            if (keyboard) {
                grid->setFocus();
                // From the setting's name as often as from the option: both open the row's list.
                arrowTo(grid, row, row % 2);
                if (QTest::currentTestFailed()) return;
                openListByKey(grid, chooser, openingKey(row));
                if (QTest::currentTestFailed()) return;
            } else {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualItemRect(grid->item(row, 1)).center());
            }
            QVERIFY2(chooser->isVisible(), qPrintable(setting->text()));
            const int next = (chooser->currentIndex() + 1) % chooser->count();
            const QString name = chooser->itemText(next);
            if (keyboard) {
                takeByKeys(grid, chooser, next);
                if (QTest::currentTestFailed()) return;
            } else {
                chooser->setCurrentIndex(next);
                emit chooser->activated(next);
            }
            QCOMPARE(grid->item(row, 1)->text(), name);
        }
    }
}

QString hexList(const std::vector<std::uint16_t>& words) {
    QStringList out;
    for (std::uint16_t w : words)
        out << QString::number(w, 16).toUpper();
    return out.join(QLatin1Char(' '));
}

} // namespace

class ConfigChoicesWindow : public QObject {
    Q_OBJECT
  private slots:
    void theChipAndTheSavedFileHoldWhatWasChosen_data();
    void theChipAndTheSavedFileHoldWhatWasChosen();
    void escapeLeavesTheWordAsItWas();
    void tabLeavesTheGrid();
    void tabIntoTheGridLandsOnARowInView();
    void aWheelOverTheUnfocusedOptionListChangesNothing();
};

void ConfigChoicesWindow::theChipAndTheSavedFileHoldWhatWasChosen_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("keyboard");
    for (int row = 0; row < int(std::size(kCases)); ++row)
        QTest::addRow("%s%s", kCases[row].part, kCases[row].extended ? " extended" : "")
            << row << false;
    // Parts with one word of 14 bits, of 12 bits, two words, and the seven words of a PIC18.
    for (int row : {0, 1, 5, 6})
        QTest::addRow("%s keyboard", kCases[row].part) << row << true;
}

void ConfigChoicesWindow::theChipAndTheSavedFileHoldWhatWasChosen() {
    QFETCH(int, row);
    QFETCH(bool, keyboard);
    const Case& c = kCases[row];
    Bench bench({"--part", c.part});
    QVERIFY(bench.started);
    bench.select(QString::fromLatin1(c.part));
    if (keyboard) activate(bench.window.get());
    if (QTest::currentTestFailed()) return;
    chooseNextOptions(bench, keyboard);
    if (QTest::currentTestFailed()) return;
    bench.typeId(QStringLiteral("5a"));

    if (c.extended) {
        bench.click("Cmd_Extend_Program");
        auto* window = bench.find<QWidget>("frmExtend_Program");
        QVERIFY(window);
        bench.answerHint({QStringLiteral("CmdOk")});
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Cmd_PGM_Program")),
                          Qt::LeftButton);
    } else {
        bench.click("Command_pogram");
    }
    const QString status = bench.status();
    QVERIFY2(!status.contains(QStringLiteral("失敗")) && !status.contains(QStringLiteral("エラー")),
             qPrintable(status));
    QVERIFY(bench.boxes.empty());
    QVERIFY(bench.controlsBack());

    bench.saveAs = bench.dir.filePath(QStringLiteral("saved.hex"));
    bench.find<QAction>("mnuFileSave")->trigger();
    const auto count = std::uint32_t(c.config.size());
    QCOMPARE(hexList(bench.chipWords(c.configAt, count)), hexList(c.config));
    const QString dump = QString::fromStdString(bench.dumpPath());
    QCOMPARE(hexList(hexWordsBySrecCat(dump, c.idAt, 4)), hexList(c.ids));
    QCOMPARE(hexList(hexWordsBySrecCat(bench.saveAs, c.configAt, count)), hexList(c.config));
    QCOMPARE(hexList(hexWordsBySrecCat(bench.saveAs, c.savedIdAt, 4)), hexList(c.ids));
}

// The list opened from the keyboard and left with Escape, open or closed: the option, the word,
// its label and the buffer stay as they were, the focus is back in the grid on the same cell.
// Enter then takes the option through the same path a click does, and the word follows.
void ConfigChoicesWindow::escapeLeavesTheWordAsItWas() {
    Bench bench({"--part", "PIC16F84A"});
    QTableWidget* grid = firstGridInFront(bench);
    QVERIFY(grid);
    auto* chooser = bench.find<QComboBox>("CmbInit");
    auto* word = bench.find<QLabel>("Text_Config1");
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text().startsWith(QLatin1String("WDT"))) row = r;
    QVERIFY(row >= 0);
    const QString option = grid->item(row, 1)->text();
    const QString shown = word->text();
    const std::int32_t value = bench.session.device.ConfigValue[1];
    grid->setFocus();
    arrowTo(grid, row, 1);

    struct Leaving {
        const char* how;
        Qt::Key opening;
        bool closeListFirst; // Escape with the list closed, the focus still in it
    };
    const Leaving ways[] = {
        {"Enter, a move, Escape", Qt::Key_Return, false},
        {"F2, a move, Escape", Qt::Key_F2, false},
        {"Space, a move, closed, Escape", Qt::Key_Space, true},
    };
    for (const Leaving& way : ways) {
        openListByKey(grid, chooser, way.opening);
        if (QTest::currentTestFailed()) return;
        QTest::keyClick(chooser->view(), Qt::Key_Down);
        if (way.closeListFirst) {
            chooser->hidePopup();
            QTRY_VERIFY(chooser->hasFocus());
            QTest::keyClick(chooser, Qt::Key_Escape);
        } else {
            QTest::keyClick(chooser->view(), Qt::Key_Escape);
        }
        QTRY_VERIFY2(!chooser->view()->isVisible(), way.how);
        QVERIFY2(!chooser->isVisible(), way.how);
        QTRY_VERIFY2(grid->hasFocus(), way.how);
        QCOMPARE(grid->currentRow(), row);
        QCOMPARE(grid->item(row, 1)->text(), option);
        QCOMPARE(word->text(), shown);
        QCOMPARE(bench.session.device.ConfigValue[1], value);
    }

    openListByKey(grid, chooser, Qt::Key_Return);
    if (QTest::currentTestFailed()) return;
    const int next = (chooser->currentIndex() + 1) % chooser->count();
    takeByKeys(grid, chooser, next);
    QCOMPARE(grid->item(row, 1)->text(), chooser->itemText(next));
    QVERIFY(bench.session.device.ConfigValue[1] != value);
    QCOMPARE(word->text(), QStringLiteral("%1")
                               .arg(bench.session.device.ConfigValue[1], 4, 16, QLatin1Char('0'))
                               .toUpper());
}

// Tab and Ctrl+Tab leave the grid for the window's next control, Shift+Tab (with Ctrl too) for
// the previous one, the grid's cell as it was.
void ConfigChoicesWindow::tabLeavesTheGrid() {
    Bench bench({"--part", "PIC16F84A"});
    QTableWidget* grid = firstGridInFront(bench);
    QVERIFY(grid);
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    arrowTo(grid, 1, 1);
    if (QTest::currentTestFailed()) return;

    struct Leaving {
        const char* how;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool forward;
    };
    const Leaving ways[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, true},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, true},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false},
    };
    QWidget* next = nullptr;
    QWidget* previous = nullptr;
    for (const Leaving& way : ways) {
        grid->setFocus();
        QTRY_VERIFY2(grid->hasFocus(), way.how);
        QTest::keyClick(grid, way.key, way.modifiers);
        QWidget* now = QApplication::focusWidget();
        QVERIFY2(now && now != grid && !grid->isAncestorOf(now), way.how);
        QVERIFY2(grid->currentRow() == 1 && grid->currentColumn() == 1, way.how);
        QWidget*& seen = way.forward ? next : previous;
        if (!seen) seen = now;
        QVERIFY2(now == seen, way.how);
    }
    QVERIFY(next != previous);
}

// The current cell is a row the person sees, marked.
void checkCurrentRowInView(QTableWidget* grid, int row, const char* when) {
    QTableWidgetItem* item = grid->currentItem();
    QVERIFY2(item && grid->currentRow() == row, when);
    QVERIFY2(item->isSelected(), when);
    QVERIFY2(grid->viewport()->rect().contains(grid->visualItemRect(item)), when);
}

// PIC16F877A with a file loaded: its first grid lists more settings than it shows, and a new list
// leaves its last row (code protection) current, out of view. From the ID field, Tab into the grid
// lands on the first row, in view and marked, and Enter opens the list there; a row the person
// moved to is where Shift+Tab brings them back. No option of a row out of view changes.
void ConfigChoicesWindow::tabIntoTheGridLandsOnARowInView() {
    Bench bench({"--part", "PIC16F877A"}, kBlink16f877a);
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F877A"));
    bench.click("Cmd_open");
    bench.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(bench.window.get()));
    auto* grid = bench.find<QTableWidget>("HFGrid1");
    auto* chooser = bench.find<QComboBox>("CmbInit");
    const int config = bench.session.device.ConfigValue[1];
    auto* id = bench.find<QLineEdit>("Text_ID");
    QTest::mouseClick(id, Qt::LeftButton);
    QTRY_VERIFY(id->hasFocus());
    for (int n = 0; n < 10 && !grid->hasFocus(); ++n)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(grid->hasFocus());
    checkCurrentRowInView(grid, 0, "entered by Tab");
    if (QTest::currentTestFailed()) return;
    openListByKey(grid, chooser, Qt::Key_Return);
    if (QTest::currentTestFailed()) return;
    QVERIFY(grid->viewport()->rect().contains(
        grid->viewport()->mapFrom(bench.window->centralWidget(), chooser->geometry().center())));
    QTest::keyClick(chooser->view(), Qt::Key_Escape);
    QTRY_VERIFY(grid->hasFocus());
    QCOMPARE(bench.session.device.ConfigValue[1], config);

    arrowTo(grid, 2, 0);
    if (QTest::currentTestFailed()) return;
    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY(!grid->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(grid->hasFocus());
    checkCurrentRowInView(grid, 2, "back by Shift+Tab");
}

// The option list laid over a clicked cell does not take the focus: a wheel notch of a pointer
// crossing it chooses no option, as over the part list. Program then writes the word as it was.
void ConfigChoicesWindow::aWheelOverTheUnfocusedOptionListChangesNothing() {
    Bench bench({"--part", "PIC16F84A"});
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F84A"));
    auto* grid = bench.find<QTableWidget>("HFGrid1");
    auto* chooser = bench.find<QComboBox>("CmbInit");
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text().startsWith(QLatin1String("WDT"))) row = r;
    QVERIFY(row >= 0);
    const QString option = grid->item(row, 1)->text();
    const std::int32_t value = bench.session.device.ConfigValue[1];
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(row, 1)).center());
    QVERIFY(chooser->isVisible());
    QVERIFY(!chooser->hasFocus());

    for (int notch : {-120, 120}) {
        const QPointF at = QRectF(chooser->rect()).center();
        QWheelEvent wheel(at, chooser->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chooser, &wheel);
        QCOMPARE(grid->item(row, 1)->text(), option);
        QCOMPARE(bench.session.device.ConfigValue[1], value);
    }
    bench.click("Command_pogram");
    QCOMPARE(bench.chipWords(0x2007, 1), std::vector<std::uint16_t>{std::uint16_t(value)});
}

QTEST_MAIN(ConfigChoicesWindow)
#include "config_choices_window_qtest.moc"
