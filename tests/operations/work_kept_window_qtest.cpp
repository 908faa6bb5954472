// The person's work through the real main window on the strict emulator over a pty, answered with
// Enter at every box as by someone who does not read them: a file that does not fit the part, or
// fails, leaves the buffer, its views, the title and the file name as they were, and nothing the
// part cannot hold reaches the board; closing with a Read in the buffer keeps the program open;
// a Read of what was just programmed asks nothing later; a save over an existing file keeps it;
// a read from either window keeps an edit and sends nothing.
#include "window_bench.h"

#include "support/intel_hex.h"

#include <QFileInfo>
#include <QTableWidget>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kPart = QStringLiteral("PIC16F84A");
const QString kDoesNotFit = QStringLiteral("に合いません。");
const QString kNotTheFile = QStringLiteral("　（ＰＣバッファの内容はこのファイルではありません）");

// One Intel HEX line with its checksum.
QByteArray record(int type, int address, const QByteArray& data) {
    return intelHexRecord(std::uint16_t(address), std::uint8_t(type), data);
}

QByteArray endOfFile() {
    return record(1, 0, {});
}

// Program words past the 1024 of the PIC16F84A (word 0x400 on).
QByteArray beyondProgramMemory() {
    return record(0, 0, QByteArray("\x05\x28", 2)) + record(0, 0x0800, QByteArray("\x06\x28", 2)) +
           endOfFile();
}

// Good lines, then a record at 0x4400 where no 12/14-bit memory lies, then more good lines.
QByteArray failingHalfway() {
    return record(0, 0, QByteArray("\x05\x28", 2)) + record(0, 0x4400, QByteArray("\x01\x02", 2)) +
           record(0, 0x0010, QByteArray("\x07\x28", 2)) + endOfFile();
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// What the window shows of the buffer and its file.
struct Held {
    QString view;
    QString title;
    QString file;
    QString heldFile;
    QString id;
};
Held held(const Bench& bench) {
    return {bench.programView(), bench.window->windowTitle(), bench.session.app.HexFilePath,
            bench.session.app.LastHexFilePath, bench.find<QLineEdit>("Text_ID")->text()};
}

void checkHeldAsBefore(const Bench& bench, const Held& before) {
    const Held now = held(bench);
    QCOMPARE(now.view, before.view);
    QCOMPARE(now.title, before.title);
    QCOMPARE(now.file, before.file);
    QCOMPARE(now.heldFile, before.heldFile);
    QCOMPARE(now.id, before.id);
}

// The boxes answered: the question that named the misfit, with Enter keeping the buffer.
void checkMisfitQuestion(const EnterAtEveryBox& enter) {
    const auto asked = std::find_if(enter.seen.begin(), enter.seen.end(),
                                    [](const auto& box) { return box.text.contains(kDoesNotFit); });
    QVERIFY2(asked != enter.seen.end(), "no question named the file as not fitting");
    QVERIFY(asked->enterKeeps);
}

// The edit a read would lose, made as the person makes it.
enum class Edit { Config, Eeprom };

// WDTE moved to its next option through the chooser over its cell: configuration word 1 changes.
void editConfig(Bench& bench) {
    bench.find<QTabWidget>("SSTab_Config")->setCurrentIndex(0);
    auto* grid = bench.find<QTableWidget>("HFGrid1");
    QTableWidgetItem* wdte = nullptr;
    for (int r = 0; r < grid->rowCount() && !wdte; ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == QLatin1String("WDTE"))
            wdte = grid->item(r, 1);
    QVERIFY(wdte);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(wdte).center());
    auto* chooser = bench.find<QComboBox>("CmbInit");
    QVERIFY(chooser->isVisible());
    const int next = (chooser->currentIndex() + 1) % chooser->count();
    chooser->setCurrentIndex(next);
    emit chooser->activated(next);
}

// EEPROM location 0 set to 5A in the EEPROM editor once it shows, taken with OK.
void editEepromWhenShown(QObject* context, std::shared_ptr<bool> ran) {
    QTimer::singleShot(10, context, [context, ran] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != QLatin1String("frmEepromDataModify"))
            return editEepromWhenShown(context, ran);
        *ran = true;
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        auto* grid = d->findChild<QTableWidget*>(QStringLiteral("MSFGrid1"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(0, 1)).center());
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("Text_modify_hex")),
                         QStringLiteral("5a"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
        if (d->isVisible()) d->reject();
    });
}

void editEeprom(Bench& bench) {
    auto ran = std::make_shared<bool>(false);
    editEepromWhenShown(bench.window.get(), ran);
    bench.click("Command3");
    QVERIFY(*ran);
}

// What the edit left in the buffer.
int editedValue(const Bench& bench, Edit edit) {
    return edit == Edit::Config ? int(bench.session.device.ConfigValue[1])
                                : int(bench.session.buffer.EepromImage[1]);
}

// Bytes the host has sent so far, as the board's transcript lists them.
int hostWrites(const QString& boardLog) {
    QFile f(boardLog);
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count(" H>B ")) : -1;
}

} // namespace

class WorkKeptWindow : public QObject {
    Q_OBJECT
  private slots:
    void aReloadThatDoesNotFitSendsNothingOfIt();
    void aLoadThatDoesNotFitLeavesTheBuffer_data();
    void aLoadThatDoesNotFitLeavesTheBuffer();
    void closingWithAReadKeepsTheProgramOpen_data();
    void closingWithAReadKeepsTheProgramOpen();
    void aReadOfWhatWasProgrammedAsksNothing();
    void enterKeepsTheFileASaveWouldOverwrite();
    void aReadKeepsAnEditUnlessThePersonLetsItGo_data();
    void aReadKeepsAnEditUnlessThePersonLetsItGo();
};

// The file on disk replaced by a PIC18 program, reloaded with Enter at every box: the buffer keeps
// the program loaded before, and that is what the chip gets, without a word the strict board
// would refuse.
void WorkKeptWindow::aReloadThatDoesNotFitSendsNothingOfIt() {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("program.hex"));
    QVERIFY(writeBytes(path, fileBytes(QString::fromUtf8(kCounter14Bit))));
    Bench bench({"--part", "PIC16F84A"}, path);
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_open");
    const Held before = held(bench);
    QCOMPARE(before.title, QStringLiteral("TW - ") + path);

    QVERIFY(writeBytes(path, pic18ToolOutput()));
    bench.window->setMessageBoxAnswer({});
    {
        EnterAtEveryBox enter;
        bench.find<QAction>("mnuRELOAD")->trigger();
        checkMisfitQuestion(enter);
    }
    checkHeldAsBefore(bench, before);

    bench.recordBoxes();
    bench.click("Command_pogram");
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("プログラミング成功。")), qPrintable(lines[0]));
    bench.emu->stop(); // fails the test on any word the board refused
    QCOMPARE(srecCompareWithin(QString::fromUtf8(kCounter14Bit),
                               QString::fromStdString(bench.dumpPath()), {{0x4000, 0x4008}}),
             QString());
}

// Each load opened through the dialog onto a buffer that holds its file: Enter at every box leaves
// buffer, views, ID, title and file name as they were.
void WorkKeptWindow::aLoadThatDoesNotFitLeavesTheBuffer_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QByteArray>("heldFile");
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<bool>("asked"); // a question, or a load that failed
    const QByteArray counter = fileBytes(QString::fromUtf8(kCounter14Bit));
    const QByteArray blink508a = fileBytes(QString::fromUtf8(kBlink508a));
    QTest::newRow("PIC18 file for a 14-bit part") << kPart << counter << pic18ToolOutput() << true;
    QTest::newRow("14-bit file for a 12-bit part")
        << QStringLiteral("PIC12C509A") << blink508a << counter << true;
    QTest::newRow("14-bit configuration word for a 12-bit part")
        << QStringLiteral("PIC12C509A") << blink508a
        << record(0, 0x400E, QByteArray("\xE1\x0F", 2)) + endOfFile() << true;
    QTest::newRow("14-bit file for a PIC18 part")
        << QStringLiteral("PIC18F452") << pic18ToolOutput() << counter << true;
    QTest::newRow("data beyond the program memory")
        << kPart << counter << beyondProgramMemory() << true;
    QTest::newRow("a file that fails halfway") << kPart << counter << failingHalfway() << false;
}

void WorkKeptWindow::aLoadThatDoesNotFitLeavesTheBuffer() {
    QFETCH(QString, part);
    QFETCH(QByteArray, heldFile);
    QFETCH(QByteArray, other);
    QFETCH(bool, asked);
    QTemporaryDir files;
    const QString heldPath = files.filePath(QStringLiteral("held.hex"));
    const QString otherPath = files.filePath(QStringLiteral("other.hex"));
    QVERIFY(writeBytes(heldPath, heldFile));
    QVERIFY(writeBytes(otherPath, other));
    Bench bench({"--part", part.toStdString()}, heldPath);
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    const Held before = held(bench);
    QCOMPARE(before.title, QStringLiteral("TW - ") + heldPath);

    bench.hex = otherPath;
    bench.window->setMessageBoxAnswer({});
    {
        EnterAtEveryBox enter;
        bench.click("Cmd_open");
        if (asked) {
            checkMisfitQuestion(enter);
            QCOMPARE(bench.status(), QStringLiteral("ファイルのロードを中止しました。 "
                                                    "ＰＣバッファは変更していません。"));
        } else {
            QVERIFY2(
                bench.status().startsWith(QStringLiteral("ファイルをロードできませんでした。")),
                qPrintable(bench.status()));
        }
    }
    checkHeldAsBefore(bench, before);
    QVERIFY(bench.session.run.HexLoadResult != QStringLiteral("OK"));
}

// A Read the buffer holds nowhere else: 終了 or the window's close box asks, naming it, and Enter
// keeps the program open with the Read; told yes, the window closes.
void WorkKeptWindow::closingWithAReadKeepsTheProgramOpen_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("終了") << true;
    QTest::newRow("close box") << false;
}

void WorkKeptWindow::closingWithAReadKeepsTheProgramOpen() {
    QFETCH(bool, byMenu);
    Bench bench({"--part", "PIC16F84A", "--load",
                 testDataPath(QStringLiteral("counter84a.hex")).toStdString()});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Command_read");
    const QString read = bench.programView();
    QVERIFY(read.contains(QStringLiteral("2805")));
    const auto close = [&] {
        if (byMenu)
            bench.find<QAction>("exit")->trigger();
        else
            bench.window->close();
    };

    bench.window->setMessageBoxAnswer({});
    {
        EnterAtEveryBox enter;
        close();
        QCOMPARE(enter.seen.size(), std::size_t(1));
        QVERIFY2(enter.seen[0].text.contains(QStringLiteral("リードしたデータ")),
                 qPrintable(enter.seen[0].text));
        QVERIFY(enter.seen[0].enterKeeps);
    }
    QVERIFY(bench.window->isVisible());
    QCOMPARE(bench.programView(), read);

    bench.recordBoxes();
    bench.answers = {MessageAnswer::Yes};
    close();
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QVERIFY(!bench.window->isVisible());
}

// Programmed from a file whose ID words are 0001-0004, then read back: the chip holds the file on
// every bit the part implements, so the buffer still holds it, and another part is chosen
// without a question.
void WorkKeptWindow::aReadOfWhatWasProgrammedAsksNothing() {
    Bench bench({"--part", "PIC16F84A"});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_open");
    const QString title = QStringLiteral("TW - ") + bench.hex;
    bench.click("Command_pogram");
    QVERIFY2(bench.logLines().value(0).startsWith(QStringLiteral("プログラミング成功。")),
             qPrintable(bench.log()));
    bench.click("Command_read");
    QCOMPARE(bench.window->windowTitle(), title);
    QCOMPARE(bench.session.app.LastHexFilePath, bench.hex);

    bench.boxes.clear();
    QComboBox* list = bench.find<QComboBox>("Combo_device");
    const int index = list->currentIndex();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(bench.boxes.size(), std::size_t(0));
    QCOMPARE(bench.session.device.SelectedDevice, bench.session.device.DeviceNames.at(index + 1));
}

// 名前を付けてHEXファイルを保存 over the file the window holds, after an ID edit: Enter at every
// box keeps the file as it is on disk.
void WorkKeptWindow::enterKeepsTheFileASaveWouldOverwrite() {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("counter.hex"));
    const QByteArray original = fileBytes(QString::fromUtf8(kCounter14Bit));
    QVERIFY(writeBytes(path, original));
    Bench bench({"--part", "PIC16F84A"}, path);
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_open");
    bench.typeId(QStringLiteral("5A6B"));

    bench.window->setMessageBoxAnswer({});
    {
        EnterAtEveryBox enter;
        bench.find<QAction>("mnuFileSave")->trigger();
        QCOMPARE(enter.seen.size(), std::size_t(1));
        QCOMPARE(enter.seen[0].text, QStringLiteral("ファイルが存在します。上書きしますか？"));
        QVERIFY(enter.seen[0].enterKeeps);
    }
    QCOMPARE(bench.status(), QStringLiteral("ファイル保存をキャンセルしました。  "));
    QCOMPARE(fileBytes(path), original);
}

// A configuration edit before the main window's Read or the extended window's program-memory
// read, an EEPROM edit before its EEPROM read, on the generic sequences and on a device module's:
// Enter at every box keeps the edit, the question naming it, and nothing reaches the board; told
// yes, the read replaces it with the chip's.
void WorkKeptWindow::aReadKeepsAnEditUnlessThePersonLetsItGo_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("button"); // an extended window's button, or the main Read
    QTest::addColumn<int>("edit");
    const QString counter = QString::fromUtf8(kCounter14Bit);
    const QString blink877a = QString::fromUtf8(kBlink16f877a);
    const int config = int(Edit::Config);
    const int eeprom = int(Edit::Eeprom);
    QTest::newRow("リード") << kPart << counter << QStringLiteral("Command_read") << config;
    QTest::newRow("extended PGM リード")
        << kPart << counter << QStringLiteral("Cmd_PGM_Read") << config;
    QTest::newRow("extended EEPROM リード")
        << kPart << counter << QStringLiteral("Cmd_DATA_Read") << eeprom;
    QTest::newRow("extended PGM リード, module")
        << QStringLiteral("PIC16F877A") << blink877a << QStringLiteral("Cmd_PGM_Read") << config;
    QTest::newRow("extended EEPROM リード, module")
        << QStringLiteral("PIC16F877A") << blink877a << QStringLiteral("Cmd_DATA_Read") << eeprom;
}

void WorkKeptWindow::aReadKeepsAnEditUnlessThePersonLetsItGo() {
    QFETCH(QString, part);
    QFETCH(QString, file);
    QFETCH(QString, button);
    QFETCH(int, edit);
    const Edit what = Edit(edit);
    QTemporaryDir files;
    const QString boardLog = files.filePath(QStringLiteral("board.log"));
    Bench bench({"--part", part.toStdString(), "--log", boardLog.toStdString()}, file);
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    const int before = editedValue(bench, what);
    if (what == Edit::Config)
        editConfig(bench);
    else
        editEeprom(bench);
    if (QTest::currentTestFailed()) return;
    const int edited = editedValue(bench, what);
    QVERIFY(edited != before);

    QPushButton* read = nullptr;
    if (button.startsWith(QLatin1String("Cmd_"))) {
        bench.click("Cmd_Extend_Program");
        auto* extended = bench.find<QWidget>("frmExtend_Program");
        QVERIFY(extended);
        read = extended->findChild<QPushButton*>(button);
    } else {
        read = bench.find<QPushButton>(qPrintable(button));
    }
    QVERIFY(read && read->isEnabled());
    QCOMPARE(hostWrites(boardLog), 0);

    bench.window->setMessageBoxAnswer({});
    {
        EnterAtEveryBox enter;
        QTest::mouseClick(read, Qt::LeftButton);
        QCOMPARE(enter.seen.size(), std::size_t(1));
        const QString& question = enter.seen[0].text;
        for (const QString& said :
             {what == Edit::Config ? QStringLiteral("・コンフィグレーションの変更")
                                   : QStringLiteral("・ＥＥＰＲＯＭデータの変更"),
              QStringLiteral("マイコンからリードすると、この内容は失われます。")})
            QVERIFY2(question.contains(said), qPrintable(question));
        QVERIFY(enter.seen[0].enterKeeps);
    }
    QCOMPARE(editedValue(bench, what), edited);
    // The buffer holds the file as the person edited it.
    QCOMPARE(bench.window->windowTitle(), QStringLiteral("TW - ") + file + QStringLiteral("*"));
    QCOMPARE(hostWrites(boardLog), 0);

    bench.recordBoxes();
    bench.answers = {MessageAnswer::Yes};
    QTest::mouseClick(read, Qt::LeftButton);
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QVERIFY(hostWrites(boardLog) > 0);
    // The chip is erased: its words replace the edit.
    QCOMPARE(editedValue(bench, what), what == Edit::Config ? 0x3FFF : 0xFF);
    QCOMPARE(bench.window->windowTitle(),
             QStringLiteral("TW - ") + QFileInfo(file).fileName() + kNotTheFile);
}

QTEST_MAIN(WorkKeptWindow)
#include "work_kept_window_qtest.moc"
