// What the PC buffer holds, through the real main window on the strict emulator over a pty: a
// buffer holding a chip's read or the person's edits is emptied only when the person says so
// (Enter keeps it), a pointer crossing the part list changes nothing, the folder history changes
// nothing until a file is chosen, and once the buffer no longer holds the file, neither the
// result log nor the save dialog nor the title names it as the buffer's.
#include "window_bench.h"

#include "app/tool_menus.h"
#include "tools/widgets/frm_serial_pgm_setting.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QtTest>
#include <QWheelEvent>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kPart = QStringLiteral("PIC16F84A");
const QString kNotTheFile = QStringLiteral("　（ＰＣバッファの内容はこのファイルではありません）");

// The title over a buffer that no longer holds the file: the file's name, without its folder, and
// the note.
QString notTheFileTitle(const QString& file) {
    return QStringLiteral("TW - ") + QFileInfo(file).fileName() + kNotTheFile;
}

// The file field of a program line: what follows the ID field, up to the TAB.
QString loggedFile(const QString& line) {
    const QString beforeTab = line.section(QLatin1Char('\t'), 0, 0);
    return beforeTab.section(QStringLiteral("  "), -1);
}

QComboBox* partList(const Bench& bench) {
    return bench.find<QComboBox>("Combo_device");
}

// The file name the save dialog offers, the dialog cancelled.
QString offeredSaveName(Bench& bench) {
    QString offered = QStringLiteral("(no dialog)");
    bench.window->setFileDialogAnswer([&offered](const FileDialogRequest& request, bool save) {
        if (save) offered = request.fileName;
        return QString();
    });
    bench.click("Cmd_save");
    bench.window->setFileDialogAnswer([&bench](const FileDialogRequest&, bool save) {
        return save && !bench.saveAs.isEmpty() ? bench.saveAs : bench.hex;
    });
    return offered;
}

// Program on a buffer that holds no file whole: the run passes and the save names no file. The
// record names the file only while the buffer still holds part of it, with the areas that are not
// the file's.
void checkProgramNamesNoFile(Bench& bench, const QString& recorded = QString()) {
    bench.click("Command_pogram");
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("プログラミング成功。")), qPrintable(lines[0]));
    const QString afterId =
        lines[0].section(QLatin1Char('\t'), 0, 0).section(QStringLiteral("  ID:"), 1);
    QCOMPARE(afterId.section(QStringLiteral("  "), 1), recorded);
    QCOMPARE(offeredSaveName(bench), QString());
}

// A program for the PIC16F84A other than the counter the chip holds: 3001 0086 2802.
QString writeOtherProgram(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("other84a.hex"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(":0600000001308600022819\r\n:00000001FF\r\n");
    return path;
}

} // namespace

class BufferKeepingWindow : public QObject {
    Q_OBJECT
  private slots:
    void aWheelOverTheUnfocusedPartListChangesNothing();
    void aReadIsKeptUnlessThePersonLetsItGo();
    void aReadThatReadNothingLeavesTheFile_data();
    void aReadThatReadNothingLeavesTheFile();
    void aClearedBufferIsNamedByNoFile_data();
    void aClearedBufferIsNamedByNoFile();
    void aCancelledHistoryEntryChangesNothing();
    void aFileThatDidNotLoadIsNotNamed();
    void theSerialWindowsTickKeepsAnIdEdit();
};

void BufferKeepingWindow::aWheelOverTheUnfocusedPartListChangesNothing() {
    Bench bench({"--part", "PIC16F84A"});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_open");
    const QString view = bench.programView();
    QComboBox* list = partList(bench);
    bench.find<QPushButton>("Command_pogram")->setFocus();
    QVERIFY(!list->hasFocus());

    const QPointF at = QRectF(list->rect()).center();
    QWheelEvent notch(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &notch);

    QCOMPARE(list->currentText(), kPart);
    QCOMPARE(bench.session.device.SelectedDevice, kPart);
    QCOMPARE(bench.programView(), view);
    QCOMPARE(bench.window->windowTitle(), QStringLiteral("TW - ") + bench.hex);

    bench.click("Command_pogram");
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("プログラミング成功。")), qPrintable(lines[0]));
    QCOMPARE(loggedFile(lines[0]), bench.hex);
    // The chip holds every byte of the file; the ID words as the ID box gives them (their low
    // four bits).
    bench.emu->stop();
    QCOMPARE(
        srecCompareWithin(bench.hex, QString::fromStdString(bench.dumpPath()), {{0x4000, 0x4008}}),
        QString());
}

// The chip holds the counter, the buffer another file: after the Read, an arrow key on the part
// list asks; Enter keeps what was read, which the chip then verifies against. Let go, the buffer is
// another part's erased state, and nothing names the file any more.
void BufferKeepingWindow::aReadIsKeptUnlessThePersonLetsItGo() {
    QTemporaryDir files;
    const QString other = writeOtherProgram(files);
    Bench bench({"--part", "PIC16F84A", "--load",
                 testDataPath(QStringLiteral("counter84a.hex")).toStdString()},
                other);
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_open");
    QCOMPARE(bench.window->windowTitle(), QStringLiteral("TW - ") + other);
    bench.click("Command_read");
    const QString read = bench.programView();
    QVERIFY(read.contains(QStringLiteral("2805")));
    QCOMPARE(bench.window->windowTitle(), notTheFileTitle(other));

    QComboBox* list = partList(bench);
    const int index = list->currentIndex();
    list->setFocus();
    bench.window->setMessageBoxAnswer({});
    EnterInBox question;
    question.arm();
    QTest::keyClick(list, Qt::Key_Down);
    QVERIFY2(question.text.contains(QStringLiteral("リードしたデータ")), qPrintable(question.text));
    QVERIFY(question.enterSaysNo);
    QCOMPARE(list->currentIndex(), index);
    QCOMPARE(bench.session.device.SelectedDevice, kPart);
    QCOMPARE(bench.programView(), read);

    bench.recordBoxes();
    bench.click("Command_Vrify");
    QCOMPARE(bench.status(), QStringLiteral("ベリファイは正常終了しました。 "));

    bench.boxes.clear();
    bench.answers = {MessageAnswer::Yes};
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QCOMPARE(bench.session.device.SelectedDevice, bench.session.device.DeviceNames.at(index + 1));
    QVERIFY(!bench.programView().contains(QStringLiteral("2805")));

    // Back on the chip's part: nothing is left to lose, so nothing is asked.
    bench.select(kPart);
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    bench.answerHint({QStringLiteral("CmdOk")});
    bench.click("Command_pogram");
    const QStringList lines = bench.logLines();
    QVERIFY(!lines.isEmpty());
    QVERIFY2(lines.last().startsWith(QStringLiteral("プログラミング成功。")),
             qPrintable(lines.last()));
    QCOMPARE(loggedFile(lines.last()), QString());
    QCOMPARE(offeredSaveName(bench), QString());
    QCOMPARE(bench.window->windowTitle(), notTheFileTitle(other));
}

// A Read that stops before any data comes (the device check finds no chip, or another part the
// person does not go on with) puts nothing into the buffer: it still holds the file, so the title
// names it without the note, and choosing another part asks nothing.
void BufferKeepingWindow::aReadThatReadNothingLeavesTheFile_data() {
    QTest::addColumn<QString>("socket");
    QTest::newRow("empty socket") << QStringLiteral("none");
    QTest::newRow("another part") << QStringLiteral("PIC16F84A");
}

void BufferKeepingWindow::aReadThatReadNothingLeavesTheFile() {
    QFETCH(QString, socket);
    Bench bench({"--part", socket.toStdString()}, QString::fromUtf8(kBlink16f877a));
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F877A"));
    bench.click("Cmd_open");
    const QString view = bench.programView();
    const QString title = QStringLiteral("TW - ") + bench.hex;
    QCOMPARE(bench.window->windowTitle(), title);

    bench.answers = {MessageAnswer::Cancel}; // another part: not to be read
    bench.click("Command_read");
    QVERIFY2(bench.status().contains(QStringLiteral("ソケット")), qPrintable(bench.status()));
    QCOMPARE(bench.programView(), view);
    QCOMPARE(bench.window->windowTitle(), title);
    QCOMPARE(bench.session.app.LastHexFilePath, bench.hex);

    bench.boxes.clear();
    bench.select(kPart);
    QCOMPARE(bench.boxes.size(), std::size_t(0));
    QCOMPARE(bench.session.device.SelectedDevice, kPart);
}

// Cleared by the option menu or by either of the extended window's clears.
void BufferKeepingWindow::aClearedBufferIsNamedByNoFile_data() {
    QTest::addColumn<QString>("clear");
    QTest::addColumn<QString>("cleared");
    QTest::newRow("option menu") << QStringLiteral("mnuPcBufferMemoryClear") << QString();
    QTest::newRow("extended program memory")
        << QStringLiteral("Cmd_PGM_PcbufferClear") << QStringLiteral("プログラム");
    QTest::newRow("extended EEPROM")
        << QStringLiteral("Cmd_DATA_PcbufferClear") << QStringLiteral("ＥＥＰＲＯＭ");
}

void BufferKeepingWindow::aClearedBufferIsNamedByNoFile() {
    QFETCH(QString, clear);
    QFETCH(QString, cleared);
    Bench bench({"--part", "PIC16F84A"});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_open");
    QCOMPARE(offeredSaveName(bench), bench.hex);
    if (clear.startsWith(QLatin1String("mnu"))) {
        bench.find<QAction>(qPrintable(clear))->trigger();
    } else {
        bench.click("Cmd_Extend_Program");
        auto* extended = bench.find<QWidget>("frmExtend_Program");
        QVERIFY(extended);
        QTest::mouseClick(extended->findChild<QPushButton*>(clear), Qt::LeftButton);
        extended->close();
    }
    QCOMPARE(bench.window->windowTitle(), notTheFileTitle(bench.hex));

    checkProgramNamesNoFile(bench,
                            cleared.isEmpty()
                                ? QString()
                                : bench.hex + QStringLiteral("  ファイルと異なる領域：") + cleared);
}

// Two files opened for two parts make two history entries; the older one's dialog cancelled
// leaves the part, the buffer and the title of the newer one.
void BufferKeepingWindow::aCancelledHistoryEntryChangesNothing() {
    Bench bench({"--part", "PIC16F877A"});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_open");
    bench.select(QStringLiteral("PIC16F877A"));
    bench.hex = QString::fromUtf8(kBlink16f877a);
    bench.click("Cmd_open");
    const QString view = bench.programView();
    const QString title = bench.window->windowTitle();
    QCOMPARE(title, QStringLiteral("TW - ") + bench.hex);
    QAction* older = bench.find<QAction>("nmuFile2");
    QVERIFY(older && older->isVisible() && older->text().endsWith(kPart));

    bench.hex.clear(); // the dialog is cancelled
    older->trigger();

    QCOMPARE(bench.session.device.SelectedDevice, QStringLiteral("PIC16F877A"));
    QCOMPARE(partList(bench)->currentText(), QStringLiteral("PIC16F877A"));
    QCOMPARE(bench.programView(), view);
    QCOMPARE(bench.window->windowTitle(), title);
    QCOMPARE(bench.session.app.LastHexFilePath, QString::fromUtf8(kBlink16f877a));
}

// A file the part cannot take (a record where a PIC18 program lies) does not load, and leaves the
// buffer holding its file: the title, the result log and the save name that file, not the one
// that failed.
void BufferKeepingWindow::aFileThatDidNotLoadIsNotNamed() {
    QTemporaryDir files;
    const QString other = files.filePath(QStringLiteral("pic18.hex"));
    QFile f(other);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(":02500000FFFFB0\r\n:00000001FF\r\n");
    f.close();
    Bench bench({"--part", "PIC16F84A"});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_open");
    const QString held = bench.hex;
    bench.hex = other;
    bench.click("Cmd_open");
    QVERIFY2(bench.status().startsWith(QStringLiteral("ファイルをロードできませんでした。")),
             qPrintable(bench.status()));
    QVERIFY(bench.programView().contains(QStringLiteral("2805")));
    QCOMPARE(bench.window->windowTitle(), QStringLiteral("TW - ") + held);

    bench.click("Command_pogram");
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("プログラミング成功。")), qPrintable(lines[0]));
    QCOMPARE(loggedFile(lines[0]), held);
    QCOMPARE(offeredSaveName(bench), held);
}

// Ticking 設定を有効にする reloads the HEX file: after an ID edit it asks first, and Enter keeps
// the edit, the box ticked.
void BufferKeepingWindow::theSerialWindowsTickKeepsAnIdEdit() {
    Bench bench({"--part", "PIC16F84A"});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_open");
    bench.typeId(QStringLiteral("5A6B"));
    QCOMPARE(bench.find<QLineEdit>("Text_ID")->text(), QStringLiteral("5A6B"));

    ToolMenus menus(bench.session, *bench.window, *bench.settings);
    menus.showSerialSettings();
    auto* serial = bench.window->findChild<frmSerialPgmSetting*>();
    QVERIFY(serial);
    QTest::keyClicks(serial->findChild<QLineEdit*>(QStringLiteral("TxtDataFinsh")),
                     QStringLiteral("3"));
    auto* enable = serial->findChild<QCheckBox*>(QStringLiteral("ChkSettingEnable"));
    bench.window->setMessageBoxAnswer({});
    EnterInBox question;
    question.arm();
    QTest::mouseClick(enable, Qt::LeftButton);

    QVERIFY2(question.text.contains(QStringLiteral("ＩＤの変更")), qPrintable(question.text));
    // The question names the tick as what reloads, and says what keeping the buffer does to it.
    for (const QString& said :
         {QStringLiteral("【設定を有効にする】のチェックでHEXファイルを再ロードすると"),
          QStringLiteral("（［いいえ］でＰＣバッファをそのまま残し、HEXファイルを再ロードせずに"
                         "シリアライゼーションを有効にします）")})
        QVERIFY2(question.text.contains(said), qPrintable(question.text));
    QVERIFY(question.enterSaysNo);
    QVERIFY(enable->isChecked());
    QCOMPARE(bench.find<QLineEdit>("Text_ID")->text(), QStringLiteral("5A6B"));
    bench.recordBoxes();
    bench.click("Command_pogram");
    // The ID words went to the chip as edited (their low four bits).
    std::vector<std::uint16_t> id = bench.chipWords(0x2000, 4);
    for (std::uint16_t& w : id)
        w &= 0x0F;
    QCOMPARE(id, (std::vector<std::uint16_t>{0x5, 0xA, 0x6, 0xB}));
}

QTEST_MAIN(BufferKeepingWindow)
#include "buffer_keeping_window_qtest.moc"
