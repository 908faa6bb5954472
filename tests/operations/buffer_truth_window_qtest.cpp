// What the window says about the PC buffer, through the real main window on the strict emulator
// over a pty: a Read ends the edits it replaced, so the close names only the Read; a 12-bit chip
// read back as it was programmed leaves the title as it was; a file the person edited is marked
// in the title, and the record of a run from it names the areas that differ from the file; a
// declined Read and a declined clear say that nothing was done.
#include "window_bench.h"

#include <QTableWidget>
#include <QTabWidget>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kPart = QStringLiteral("PIC16F84A");
const QString kKept = QStringLiteral("ＰＣバッファは変更していません。");

// The setting's row of configuration word 1 moved to the named option through the chooser over
// its cell, as the person does it with the mouse.
void chooseOption(Bench& bench, const QString& setting, const QString& option) {
    bench.find<QTabWidget>("SSTab_Config")->setCurrentIndex(0);
    auto* grid = bench.find<QTableWidget>("HFGrid1");
    QTableWidgetItem* cell = nullptr;
    for (int r = 0; r < grid->rowCount() && !cell; ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == setting) cell = grid->item(r, 1);
    QVERIFY(cell);
    grid->scrollToItem(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(cell).center());
    auto* chooser = bench.find<QComboBox>("CmbInit");
    QVERIFY(chooser->isVisible());
    const int index = chooser->findText(option);
    QVERIFY(index >= 0);
    chooser->setCurrentIndex(index);
    emit chooser->activated(index);
}

// Four program words and a configuration word (XT, watchdog on, no protection) that every 12-bit
// part takes.
QString writeTwelveBitFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("twelve.hex"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(":08000000250C0600010CA6010D\r\n:021FFE00FD0FD5\r\n:00000001FF\r\n");
    return path;
}

// The text of a program record before its TAB.
QString recordFields(const QString& line) {
    return line.section(QLatin1Char('\t'), 0, 0);
}

} // namespace

class BufferTruthWindow : public QObject {
    Q_OBJECT
  private slots:
    void theCloseNamesOnlyWhatTheReadLeft();
    void aTwelveBitReadBackLeavesTheTitle_data();
    void aTwelveBitReadBackLeavesTheTitle();
    void anEditedFileIsMarkedAndItsRunRecordsTheDifference();
    void aDeclinedReadOrClearSaysSo();
    void aProtectedChipsReadIsOneNoteThatFits();
};

// An ID and a configuration edit, then a Read the person lets replace them: 終了 asks about the
// Read alone, and Enter keeps the program open.
void BufferTruthWindow::theCloseNamesOnlyWhatTheReadLeft() {
    Bench bench({"--part", "PIC16F84A"});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_open");
    bench.typeId(QStringLiteral("5A6B"));
    chooseOption(bench, QStringLiteral("WDTE"), QStringLiteral("ON"));
    if (QTest::currentTestFailed()) return;

    bench.answers = {MessageAnswer::Yes};
    bench.click("Command_read");
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    for (const QString& named :
         {QStringLiteral("・ＩＤの変更"), QStringLiteral("・コンフィグレーションの変更")})
        QVERIFY2(bench.boxes[0].text.contains(named), qPrintable(bench.boxes[0].text));
    QVERIFY2(bench.programView().contains(QStringLiteral("3FFF")), qPrintable(bench.status()));

    bench.boxes.clear();
    bench.window->setMessageBoxAnswer({});
    {
        EnterAtEveryBox enter;
        bench.find<QAction>("exit")->trigger();
        QCOMPARE(enter.seen.size(), std::size_t(1));
        const QString& question = enter.seen[0].text;
        QVERIFY2(
            question.contains(QStringLiteral("ます。\r\n・マイコンからリードしたデータ\r\n\r\n")),
            qPrintable(question));
        QVERIFY2(!question.contains(QStringLiteral("の変更")), qPrintable(question));
        QVERIFY(enter.seen[0].enterKeeps);
    }
    QVERIFY(bench.window->isVisible());
}

// The chip programmed from the file and read back gives the file's words: the buffer still holds
// the file, the title says nothing else, and another part is chosen without a question.
void BufferTruthWindow::aTwelveBitReadBackLeavesTheTitle_data() {
    QTest::addColumn<QString>("part");
    QTest::newRow("PIC12C509A") << QStringLiteral("PIC12C509A");
    QTest::newRow("PIC16C57") << QStringLiteral("PIC16C57");
}

void BufferTruthWindow::aTwelveBitReadBackLeavesTheTitle() {
    QFETCH(QString, part);
    QTemporaryDir files;
    const QString file = writeTwelveBitFile(files);
    Bench bench({"--part", part.toStdString()}, file);
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    const QString title = QStringLiteral("TW - ") + file;
    QCOMPARE(bench.window->windowTitle(), title);
    bench.click("Command_pogram");
    QVERIFY2(bench.logLines().value(0).startsWith(QStringLiteral("プログラミング成功。")),
             qPrintable(bench.log()));

    bench.boxes.clear();
    bench.click("Command_read");
    QCOMPARE(bench.window->windowTitle(), title);
    QCOMPARE(bench.session.app.LastHexFilePath, file);
    bench.select(kPart);
    QCOMPARE(bench.boxes.size(), std::size_t(0));
}

// CP turned on in the grid: the title marks the file as edited, and the record of the Program
// says, after the file's name, that the chip's configuration is not the file's.
void BufferTruthWindow::anEditedFileIsMarkedAndItsRunRecordsTheDifference() {
    Bench bench({"--part", "PIC16F84A"});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_open");
    QCOMPARE(bench.window->windowTitle(), QStringLiteral("TW - ") + bench.hex);
    chooseOption(bench, QStringLiteral("CP"), QStringLiteral("ON"));
    if (QTest::currentTestFailed()) return;
    QCOMPARE(bench.window->windowTitle(),
             QStringLiteral("TW - ") + bench.hex + QStringLiteral("*"));

    bench.click("Command_pogram");
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    const QString record = recordFields(lines[0]);
    QVERIFY2(record.startsWith(QStringLiteral("プログラミング成功。")), qPrintable(record));
    const QStringList fields{kPart, QStringLiteral("ID:") + bench.session.buffer.IdText, bench.hex,
                             QStringLiteral("ファイルと異なる領域：コンフィグレーション")};
    QVERIFY2(record.endsWith(QStringLiteral("  ") + fields.join(QStringLiteral("  "))),
             qPrintable(record));
    // The chip got what the record says: protection on.
    QCOMPARE(bench.chipWords(0x2007, 1).at(0) & 0x3FF0, 0);
}

// いいえ at the Read's question: the status line says the Read was not done and the buffer is as
// it was; the same for the option menu's clear.
void BufferTruthWindow::aDeclinedReadOrClearSaysSo() {
    Bench bench({"--part", "PIC16F84A", "--load",
                 testDataPath(QStringLiteral("counter84a.hex")).toStdString()});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_open");
    bench.click("Command_Vrify");
    QCOMPARE(bench.status(), QStringLiteral("ベリファイは正常終了しました。 "));
    bench.typeId(QStringLiteral("5A6B"));
    const QString view = bench.programView();

    bench.answers = {MessageAnswer::No};
    bench.click("Command_read");
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QCOMPARE(bench.status(), QStringLiteral("リードを中止しました。 ") + kKept);
    QCOMPARE(bench.find<QLineEdit>("Text_ID")->text(), QStringLiteral("5A6B"));

    bench.answers = {MessageAnswer::No};
    bench.find<QAction>("mnuPcBufferMemoryClear")->trigger();
    QCOMPARE(bench.boxes.size(), std::size_t(2));
    QVERIFY2(bench.boxes[1].text.contains(QStringLiteral("ＰＣバッファをクリアすると")),
             qPrintable(bench.boxes[1].text));
    QCOMPARE(bench.status(), QStringLiteral("ＰＣバッファのクリアを中止しました。 ") + kKept);
    QCOMPARE(bench.programView(), view);
    QCOMPARE(bench.find<QLineEdit>("Text_ID")->text(), QStringLiteral("5A6B"));
}

// A protected chip read over a loaded file: one note says both that the buffer is not the file and
// that a protected chip gave it, after the file's name without its folder, and the title fits
// the window.
void BufferTruthWindow::aProtectedChipsReadIsOneNoteThatFits() {
    Bench bench({"--part", "PIC16F877A", "--load",
                 testDataPath(QStringLiteral("protected14.hex")).toStdString()},
                QString::fromUtf8(kBlink16f877a));
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F877A"));
    bench.click("Cmd_open");
    bench.click("Command_read");
    const QString title = bench.window->windowTitle();
    QCOMPARE(title,
             QStringLiteral("TW - blink16f877a.hex　（このファイルではなく、コードプロテクトされた"
                            "マイコンから読み出したデータです）"));
    QVERIFY2(QFontMetrics(bench.window->font()).horizontalAdvance(title) < bench.window->width(),
             qPrintable(title));
}

QTEST_MAIN(BufferTruthWindow)
#include "buffer_truth_window_qtest.moc"
