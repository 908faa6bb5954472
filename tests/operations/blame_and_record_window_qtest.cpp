// What a status or a record blames is what happened, through the real main window on the strict
// emulator over a pty: part selection with no board identified keeps the board-not-found status;
// an operation with no port chosen says so and opens nothing; the record of a run from a buffer
// that is partly the file's names every area the file did not give; and OSCCAL information says
// what the last Read found, as the OSCCAL field does.
#include "option_chooser.h"
#include "window_bench.h"

#include "mainwindow/widgets/status_line.h"
#include "support/intel_hex.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTabWidget>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Four program words and the configuration word 0x3F72 of a PIC16F877A (HS, BOREN on, no
// protection); four EEPROM bytes where `eeprom` is set, and the ID words where `id` is.
std::map<std::uint32_t, std::uint16_t> pic16f877aWords(std::uint16_t eeprom = 0,
                                                       std::uint16_t id = 0) {
    std::map<std::uint32_t, std::uint16_t> words{
        {0, 0x3001}, {1, 0x0085}, {2, 0x0A85}, {3, 0x2802}, {0x2007, 0x3F72}};
    for (std::uint32_t i = 0; eeprom && i < 4; ++i)
        words[0x2100 + i] = eeprom;
    for (std::uint32_t i = 0; id && i < 4; ++i)
        words[0x2000 + i] = id;
    return words;
}

} // namespace

class BlameAndRecordWindow : public QObject {
    Q_OBJECT
  private slots:
    void partSelectionWithNoBoardKeepsTheNotFoundStatus();
    void programWithNoBoardShowsTheReason();
    void anOperationWithNoPortSaysSoAndOpensNothing();
    void aMixedBufferIsRecordedWithEveryAreaTheFileDidNotGive();
    void aProtectedReadShowsTheWordItFoundInBothCalibrationFields();
};

void BlameAndRecordWindow::partSelectionWithNoBoardKeepsTheNotFoundStatus() {
    Bench bench({"--part", "PIC16F84A", "--fault", "silent"});
    QVERIFY(bench.started);
    bench.link->DetectProgrammer();
    const QString notFound = bench.status();
    QVERIFY2(notFound.startsWith(QStringLiteral("ライターを検出できませんでした。")),
             qPrintable(notFound));
    for (const char* part : {"PIC16F84A", "PIC16F877A", "PIC18F452"}) {
        bench.select(QString::fromLatin1(part));
        QCOMPARE(bench.session.device.SelectedDevice, QString::fromLatin1(part));
        QCOMPARE(bench.status(), notFound);
    }
}

// Program with no board, in a window with no height to spare: the three lines of the red status
// do not fit the status line, and the first, the reason, is drawn at once, at its top, with "…"
// where lines were left out; the whole text is the tooltip.
void BlameAndRecordWindow::programWithNoBoardShowsTheReason() {
    Bench bench({"--part", "PIC16F84A", "--fault", "silent"});
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F84A"));
    bench.window->resize(bench.window->width(), bench.window->minimumSizeHint().height());
    QCoreApplication::processEvents();
    bench.click("Command_pogram");

    auto* line = bench.find<QLabel>("LabelCmt");
    const QString reason = QStringLiteral("ライターを検出できませんでした。");
    QVERIFY2(line->text().startsWith(reason), qPrintable(line->text()));
    const QRect room = line->contentsRect();
    QVERIFY2(room.height() < 3 * line->fontMetrics().lineSpacing(), "the line has room to spare");
    QCOMPARE(line->toolTip(), line->text());

    // What the line draws: the reason first, and nothing beyond its height.
    const QStringList shown = qobject_cast<StatusLine*>(line)->shownLines();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.first(), reason);
    QVERIFY2(shown.size() * line->fontMetrics().lineSpacing() <=
                 room.height() + line->fontMetrics().leading(),
             qPrintable(shown.join(QLatin1Char('|'))));
    QVERIFY2(shown.last().endsWith(QStringLiteral("…")), qPrintable(shown.last()));
}

void BlameAndRecordWindow::anOperationWithNoPortSaysSoAndOpensNothing() {
    Bench bench({"--part", "PIC16F84A"});
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F84A"));
    bench.session.link.ComPortName.clear();
    bench.boxes.clear();
    bench.click("Command_read");
    QVERIFY2(bench.status().startsWith(QStringLiteral("通信ポートが選択されていません。")) &&
                 bench.status().contains(QStringLiteral("ＣＯＭポート設定")),
             qPrintable(bench.status()));
    QCOMPARE(bench.find<QLabel>("LabelCmt")->palette().color(QPalette::WindowText),
             QColor(Qt::red));
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QVERIFY2(bench.boxes[0].text.startsWith(QStringLiteral("通信ポートが選択されていません。")),
             qPrintable(bench.boxes[0].text));
    QVERIFY(!bench.port.isOpen());
    QVERIFY(bench.controlsBack());
}

// The chip holds the file's program and configuration but other ID words and EEPROM data; a Read
// gives program and configuration back to the file, an option changed after it is the person's.
void BlameAndRecordWindow::aMixedBufferIsRecordedWithEveryAreaTheFileDidNotGive() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mixed.hex"));
    const QString chip = dir.filePath(QStringLiteral("chip.hex"));
    QVERIFY(writeIntelHexWords(file, pic16f877aWords()));
    QVERIFY(writeIntelHexWords(chip, pic16f877aWords(0x99, 0x05)));
    Bench bench({"--part", "PIC16F877A", "--load", chip.toStdString()}, file);
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F877A"));
    bench.click("Cmd_open");
    bench.click("Command_read");
    QVERIFY2(bench.window->windowTitle().contains(QStringLiteral("このファイルではありません")),
             qPrintable(bench.window->windowTitle()));
    chooseOption(bench, QStringLiteral("BOREN"), QStringLiteral("OFF"));
    if (QTest::currentTestFailed()) return;

    bench.answerHint({QStringLiteral("CmdOk")}); // the chip is written
    bench.click("Command_pogram");
    const QStringList lines = bench.logLines();
    QVERIFY(!lines.isEmpty());
    const QString record = lines.last().section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(record.startsWith(QStringLiteral("プログラミング成功。")), qPrintable(record));
    QVERIFY2(record.endsWith(QStringLiteral("  ") + file +
                             QStringLiteral("  ファイルと異なる領域：ＥＥＰＲＯＭ・ＩＤ・"
                                            "コンフィグレーション")),
             qPrintable(record));
    // The chip got the edit: BOREN off.
    QCOMPARE(bench.chipWords(0x2007, 1).at(0) & 0x0040, 0);
}

// A PIC12C509A whose calibration word is 0x0C3C is read, programmed with code protection on and
// read again: the second Read finds the word hidden behind zeros, and both fields say so.
void BlameAndRecordWindow::aProtectedReadShowsTheWordItFoundInBothCalibrationFields() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("protected.hex"));
    const QString chip = dir.filePath(QStringLiteral("chip.hex"));
    QVERIFY(writeIntelHexWords(file, {{0, 0x0C5A}, {1, 0x0A00}, {0xFFF, 0x0FF6}})); // CP on
    QVERIFY(writeIntelHexWords(chip, {{0x3FF, 0x0C3C}}));
    Bench bench({"--part", "PIC12C509A", "--load", chip.toStdString()}, file);
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC12C509A"));
    auto* label = bench.find<QLineEdit>("Lbl_Calib_ReadWrite_Data");
    auto* field = bench.find<QLineEdit>("Text_Calib_Data");

    bench.click("Command_read");
    QVERIFY2(bench.status().startsWith(QStringLiteral("読み出し完了。")),
             qPrintable(bench.status()));
    QCOMPARE(label->text(), QStringLiteral("R:0C3C,"));
    QCOMPARE(field->text(), QStringLiteral("3C"));

    bench.click("Cmd_open");
    bench.click("Command_pogram");
    QVERIFY2(bench.status().startsWith(QStringLiteral("プログラミング成功。")),
             qPrintable(bench.status()));
    QCOMPARE(label->text(), QStringLiteral("R:0C3C,W:0C3C"));

    bench.click("Command_read");
    QVERIFY2(bench.status().startsWith(QStringLiteral("コードプロテクトされています。")),
             qPrintable(bench.status()));
    QCOMPARE(label->text(), QStringLiteral("R:0000,"));
    QCOMPARE(field->text(), QStringLiteral("00"));
}

QTEST_MAIN(BlameAndRecordWindow)
#include "blame_and_record_window_qtest.moc"
