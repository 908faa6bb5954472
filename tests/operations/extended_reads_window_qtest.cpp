// The extended-programming window through the real main window, with the board emulator on a pty:
// what its reads tell of a code-protected chip, on the generic sequences and every module; what
// its reads and image clears ask before they replace an image of the buffer; and what its
// program-memory program judges before it writes.
#include "window_bench.h"

#include "core/buffer_origin.h"
#include "support/intel_hex.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <map>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kProtectedNote = QStringLiteral("コードプロテクトされたマイコンから読み出した");

// The bench with the part chosen, the default file loaded (when asked) and the extended window
// open.
QWidget* openExtended(Bench& bench, const QString& part, bool openFile = true) {
    bench.select(part);
    if (openFile) bench.click("Cmd_open");
    bench.click("Cmd_Extend_Program");
    return bench.find<QWidget>("frmExtend_Program");
}

void press(QWidget* extended, const char* button) {
    auto* b = extended->findChild<QPushButton*>(QString::fromLatin1(button));
    QVERIFY2(b && b->isEnabled(), button);
    QTest::mouseClick(b, Qt::LeftButton);
}

QDialog* openEditor() {
    auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    return w && w->objectName() == QLatin1String("frmEepromDataModify") ? w : nullptr;
}

// Types `hex` into EEPROM location 0 of the editor once it is shown, then OK.
void editFirstEepromByte(const QString& hex, bool* ran) {
    QTimer::singleShot(0, [hex, ran] {
        QDialog* d = openEditor();
        if (!d) {
            editFirstEepromByte(hex, ran);
            return;
        }
        *ran = true;
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        auto* grid = d->findChild<QTableWidget*>(QStringLiteral("MSFGrid1"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(0, 1)).center());
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("Text_modify_hex")), hex);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
        if (d->isVisible()) d->reject();
    });
}

} // namespace

class ExtendedReadsWindow : public QObject {
    Q_OBJECT
  private slots:
    void aProtectedChipIsToldSo_data();
    void aProtectedChipIsToldSo();
    void anEepromReadAsksNothingOfAProgramRead_data();
    void anEepromReadAsksNothingOfAProgramRead();
    void theEepromClearAsksAndEnterKeepsTheEdit();
    void theProgramMemoryProgramJudgesOnlyWhatItWrites();
};

// Every way the window reads a part: the generic sequences of 14-bit, calibrated and PIC18 parts,
// and each module. The chip protects everything its configuration can.
void ExtendedReadsWindow::aProtectedChipIsToldSo_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("chip");
    const QString chip14 = testDataPath(QStringLiteral("protected14.hex"));
    const QString chip18 = testDataPath(QStringLiteral("protected18f242.hex"));
    const std::pair<const char*, QString> parts[] = {
        {"PIC12F675", chip14},  {"PIC16F84A", chip14}, {"PIC16F628A", chip14},
        {"PIC18F242", chip18},  {"PIC12F683", chip14}, {"PIC16F877A", chip14},
        {"QZ-WRT400A", chip14}, {"PIC18F452", chip18},
    };
    for (const auto& [part, chip] : parts)
        for (const char* button : {"Cmd_PGM_Read", "Cmd_DATA_Read"})
            QTest::addRow("%s %s", part, button) << part << button << chip;
    QTest::addRow("PIC18F8720 Cmd_DATA_Read") << "PIC18F8720"
                                              << "Cmd_DATA_Read" << chip18;
}

// The read says the chip is protected, as the Read does, never a read done, and the title says
// the buffer holds what a protected chip gave.
void ExtendedReadsWindow::aProtectedChipIsToldSo() {
    QFETCH(QString, part);
    QFETCH(QString, button);
    QFETCH(QString, chip);
    Bench bench({"--part", part.toStdString(), "--load", chip.toStdString()});
    QVERIFY(bench.started);
    // The buffer holds a fill: nothing in it is asked about.
    QWidget* extended = openExtended(bench, part, false);
    QVERIFY(extended);
    QVERIFY(!bench.window->windowTitle().contains(kProtectedNote));
    press(extended, qPrintable(button));
    const QString status = bench.status();
    QVERIFY2(status.contains(QStringLiteral("コードプロテクトされています。")), qPrintable(status));
    for (const char* done : {"成功", "終了", "完了"})
        QVERIFY2(!status.contains(QString::fromUtf8(done)), qPrintable(status));
    QVERIFY2(bench.window->windowTitle().contains(kProtectedNote),
             qPrintable(bench.window->windowTitle()));
    QVERIFY(bench.boxes.empty());
    QVERIFY(!operationRunning(bench.session));
}

void ExtendedReadsWindow::anEepromReadAsksNothingOfAProgramRead_data() {
    QTest::addColumn<QString>("part");
    QTest::newRow("PIC16F628A") << "PIC16F628A";
    QTest::newRow("PIC16F877A") << "PIC16F877A";
}

// The program-memory read's words are not in the EEPROM image: the EEPROM read that follows
// replaces nothing they left, asks nothing and reads.
void ExtendedReadsWindow::anEepromReadAsksNothingOfAProgramRead() {
    QFETCH(QString, part);
    QTemporaryDir files;
    const QString chip = files.filePath(QStringLiteral("chip.hex"));
    // The chip's program and EEPROM differ from the file in the buffer.
    const std::uint32_t eeprom = 2 * 0x2100;
    QVERIFY(writeIntelHex(chip, {{0, 0x55}, {1, 0x05}, {eeprom, 0xA7}, {eeprom + 1, 0}}));
    Bench bench({"--part", part.toStdString(), "--load", chip.toStdString()});
    QVERIFY(bench.started);
    QWidget* extended = openExtended(bench, part);
    QVERIFY(extended);
    bench.boxAnswer = MessageAnswer::No; // Enter, were anything asked
    press(extended, "Cmd_PGM_Read");
    QVERIFY(bench.boxes.empty());
    QVERIFY(unsavedChanges(bench.session, ChipRead));
    press(extended, "Cmd_DATA_Read");
    QVERIFY2(bench.boxes.empty(),
             qPrintable(bench.boxes.empty() ? QString() : bench.boxes[0].text));
    QCOMPARE(int(bench.session.buffer.EepromImage[1]), 0xA7);
    QVERIFY2(bench.status().contains(QStringLiteral("読み出し成功")), qPrintable(bench.status()));
}

// An edit of the EEPROM editor is found nowhere else: the EEPROM image clear asks first, naming
// it, and Enter keeps it.
void ExtendedReadsWindow::theEepromClearAsksAndEnterKeepsTheEdit() {
    Bench bench({"--part", "PIC16F628A"});
    QVERIFY(bench.started);
    QWidget* extended = openExtended(bench, QStringLiteral("PIC16F628A"));
    QVERIFY(extended);
    bool ran = false;
    editFirstEepromByte(QStringLiteral("3C"), &ran);
    press(extended, "Cmd_EEDATA_modify");
    QVERIFY(ran);
    QVERIFY(unsavedChanges(bench.session, EepromEdited));
    const auto edited = bench.session.buffer.EepromImage;

    bench.boxAnswer = MessageAnswer::No; // Enter
    press(extended, "Cmd_DATA_PcbufferClear");
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QVERIFY2(bench.boxes[0].text.contains(QStringLiteral("・ＥＥＰＲＯＭデータの変更")),
             qPrintable(bench.boxes[0].text));
    QVERIFY2(bench.boxes[0].text.contains(
                 QStringLiteral("ＰＣバッファのＥＥＰＲＯＭデータメモリをクリアする")),
             qPrintable(bench.boxes[0].text));
    QCOMPARE(bench.session.buffer.EepromImage, edited);

    bench.boxAnswer = MessageAnswer::Yes;
    press(extended, "Cmd_DATA_PcbufferClear");
    QCOMPARE(bench.boxes.size(), std::size_t(2));
    QVERIFY(bench.session.buffer.EepromImage != edited);
}

// A chip whose program memory is blank and whose data EEPROM holds data: the program-memory
// program keeps that EEPROM and writes program memory and configuration, so nothing it writes
// over is asked about; the EEPROM is still the chip's afterwards.
void ExtendedReadsWindow::theProgramMemoryProgramJudgesOnlyWhatItWrites() {
    QTemporaryDir files;
    const QString chip = files.filePath(QStringLiteral("chip.hex"));
    std::map<std::uint32_t, std::uint8_t> bytes;
    for (std::uint32_t i = 0; i < 16; ++i) {
        bytes[2 * (0x2100 + i)] = std::uint8_t(0xA0 + i);
        bytes[2 * (0x2100 + i) + 1] = 0;
    }
    QVERIFY(writeIntelHex(chip, bytes));
    Bench bench({"--part", "PIC16F628A", "--load", chip.toStdString()});
    QVERIFY(bench.started);
    QWidget* extended = openExtended(bench, QStringLiteral("PIC16F628A"));
    QVERIFY(extended);
    bench.boxAnswer = MessageAnswer::No;
    press(extended, "Cmd_PGM_Program");
    QVERIFY2(bench.hintsSeen.isEmpty(), qPrintable(bench.hintsSeen.join(u'/')));
    QVERIFY2(bench.boxes.empty(),
             qPrintable(bench.boxes.empty() ? QString() : bench.boxes[0].text));
    QVERIFY2(!bench.status().contains(QStringLiteral("キャンセル")), qPrintable(bench.status()));
    QVERIFY(!operationRunning(bench.session));
    const auto eeprom = bench.chipWords(0x2100, 16);
    for (std::uint32_t i = 0; i < 16; ++i)
        QCOMPARE(int(eeprom[i] & 0xFF), int(0xA0 + i));
    const auto program = bench.chipProgram(4);
    for (std::int32_t w = 0; w < 4; ++w)
        QCOMPARE(int(program[std::size_t(w)]),
                 int((bench.session.buffer.ProgramImage[2 * std::size_t(w)] << 8 |
                      bench.session.buffer.ProgramImage[2 * std::size_t(w) + 1]) &
                     0x3FFF));
}

QTEST_MAIN(ExtendedReadsWindow)
#include "extended_reads_window_qtest.moc"
