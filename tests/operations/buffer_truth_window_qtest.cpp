// What the window says about the PC buffer, through the real main window on the strict emulator
// over a pty: a Read ends the edits it replaced, so the close names only the Read; a 12-bit chip
// read back as it was programmed leaves the title as it was; a file the person edited is marked
// in the title, and the record of a run from it names the areas that differ from the file, as the
// record of a run from an edited Read names what differs from the read; a Read of the file's chip
// gives the edited areas back to the file; a protected chip's note ends with what it gave; a
// declined Read, clear, load or part change says that nothing was done.
#include "option_chooser.h"
#include "window_bench.h"

#include <QTableWidget>
#include <QTabWidget>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kPart = QStringLiteral("PIC16F84A");
const QString kKept = QStringLiteral("ＰＣバッファは変更していません。");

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

void press(QWidget* window, const char* button) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
    QVERIFY2(b && b->isEnabled(), button);
    QTest::mouseClick(b, Qt::LeftButton);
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
    void aProtectedChipsNoteEndsWithWhatItGave();
    void aReadOfTheFilesChipGivesTheEditsBackToTheFile();
    void aDeclinedLoadOrPartChangeSaysSoAndKeepsTheChipsIds();
    void theRecordOfAnEditedReadNamesTheEditedAreas();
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

// A protected chip read in the extended window, then erased and read again: the title's note of
// a protected chip goes with the words it gave.
void BufferTruthWindow::aProtectedChipsNoteEndsWithWhatItGave() {
    const QString kNote = QStringLiteral("コードプロテクトされたマイコンから読み出した");
    Bench bench({"--part", "PIC16F84A", "--load",
                 testDataPath(QStringLiteral("protected14.hex")).toStdString()});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_Extend_Program");
    auto* extended = bench.find<QWidget>("frmExtend_Program");
    QVERIFY(extended);
    press(extended, "Cmd_PGM_Read");
    QVERIFY2(bench.status().contains(QStringLiteral("コードプロテクトされています。")),
             qPrintable(bench.status()));
    QVERIFY2(bench.window->windowTitle().contains(kNote), qPrintable(bench.window->windowTitle()));

    press(extended, "Cmd_Chip_Erace");
    QVERIFY2(bench.status().contains(QStringLiteral("チップイレースしました。")),
             qPrintable(bench.status()));
    bench.boxes.clear();
    bench.answers = {MessageAnswer::Yes};
    press(extended, "Cmd_PGM_Read");
    QCOMPARE(bench.boxes.size(), std::size_t(1)); // the protected chip's words are let go
    QVERIFY2(bench.status().startsWith(QStringLiteral("プログラムメモリ読み出し成功。")),
             qPrintable(bench.status()));
    QCOMPARE(bench.window->windowTitle(), QStringLiteral("TW - "));

    // A declined clear of the program image, then a clear of the EEPROM image, which holds
    // nothing to ask about: the status line tells the second click.
    bench.answers = {MessageAnswer::No};
    press(extended, "Cmd_PGM_PcbufferClear");
    QCOMPARE(bench.boxes.size(), std::size_t(2));
    QVERIFY2(bench.status().contains(QStringLiteral("中止しました。")), qPrintable(bench.status()));
    press(extended, "Cmd_DATA_PcbufferClear");
    QCOMPARE(bench.boxes.size(), std::size_t(2));
    QVERIFY2(bench.status().startsWith(
                 QStringLiteral("ＰＣバッファのＥＥＰＲＯＭデータメモリをクリアしました。")),
             qPrintable(bench.status()));
}

// The chip programmed from the file; the ID typed and a configuration option changed; a Read
// the person lets replace them: every area read back is the file's, so the title names the file
// alone and 終了 asks nothing.
void BufferTruthWindow::aReadOfTheFilesChipGivesTheEditsBackToTheFile() {
    Bench bench({"--part", "PIC16F84A"});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Cmd_open");
    bench.click("Command_pogram");
    QVERIFY2(bench.logLines().value(0).startsWith(QStringLiteral("プログラミング成功。")),
             qPrintable(bench.log()));
    const QString title = QStringLiteral("TW - ") + bench.hex;
    const QString fileId = bench.find<QLineEdit>("Text_ID")->text();
    bench.typeId(QStringLiteral("9999"));
    chooseOption(bench, QStringLiteral("WDTE"), QStringLiteral("ON"));
    if (QTest::currentTestFailed()) return;
    QCOMPARE(bench.window->windowTitle(), title + QStringLiteral("*"));

    bench.answers = {MessageAnswer::Yes};
    bench.click("Command_read");
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QCOMPARE(bench.find<QLineEdit>("Text_ID")->text(), fileId);
    QCOMPARE(bench.window->windowTitle(), title);

    bench.window->setMessageBoxAnswer({});
    {
        EnterAtEveryBox enter;
        bench.find<QAction>("exit")->trigger();
        QCOMPARE(enter.seen.size(), std::size_t(0));
    }
    QVERIFY(!bench.window->isVisible());
}

// After a Read that showed the chip's device ID and revision, a load and a part change the person
// declines: the status line says which was not done and that the buffer is as it was, and the
// device ID and revision stay until a load goes ahead.
void BufferTruthWindow::aDeclinedLoadOrPartChangeSaysSoAndKeepsTheChipsIds() {
    Bench bench({"--part", "PIC16F84A", "--load",
                 testDataPath(QStringLiteral("counter84a.hex")).toStdString()});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Command_read");
    const QString dev = bench.find<QLabel>("Lbl_ID_Dev")->text();
    const QString rev = bench.find<QLabel>("Lbl_ID_Rev")->text();
    QVERIFY2(!dev.isEmpty() && !rev.isEmpty(), qPrintable(dev + u'/' + rev));

    bench.answers = {MessageAnswer::No};
    bench.click("Cmd_open");
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QCOMPARE(bench.status(), QStringLiteral("ファイルのロードを中止しました。 ") + kKept);
    QCOMPARE(bench.find<QLabel>("Lbl_ID_Dev")->text(), dev);
    QCOMPARE(bench.find<QLabel>("Lbl_ID_Rev")->text(), rev);

    bench.answers = {MessageAnswer::No};
    bench.select(QStringLiteral("PIC16F628A"));
    QCOMPARE(bench.boxes.size(), std::size_t(2));
    QCOMPARE(bench.status(), QStringLiteral("デバイスの変更を中止しました。 ") + kKept);
    QCOMPARE(bench.find<QComboBox>("Combo_device")->currentText(), kPart);

    // A load that goes ahead lets them go: they are no longer the buffer's chip's.
    bench.answers = {MessageAnswer::Yes};
    bench.click("Cmd_open");
    QCOMPARE(bench.find<QLabel>("Lbl_ID_Dev")->text(), QString());
    QCOMPARE(bench.find<QLabel>("Lbl_ID_Rev")->text(), QString());
}

// A Read, the ID typed, a Program: the record names the ID as differing from what was read, after
// the empty file field, since no file holds what the chip got.
void BufferTruthWindow::theRecordOfAnEditedReadNamesTheEditedAreas() {
    Bench bench({"--part", "PIC16F84A", "--load",
                 testDataPath(QStringLiteral("counter84a.hex")).toStdString()});
    QVERIFY(bench.started);
    bench.select(kPart);
    bench.click("Command_read");
    bench.typeId(QStringLiteral("5A6B"));
    bench.answerHint({QStringLiteral("CmdOk")}); // the chip is written
    bench.click("Command_pogram");
    const QStringList lines = bench.logLines();
    QVERIFY2(!lines.isEmpty(), qPrintable(bench.log()));
    const QString record = recordFields(lines.last());
    QVERIFY2(record.startsWith(QStringLiteral("プログラミング成功。")), qPrintable(record));
    const QStringList fields{kPart, QStringLiteral("ID:5A6B"), QString(),
                             QStringLiteral("リードしたデータと異なる領域：ＩＤ")};
    QVERIFY2(record.endsWith(QStringLiteral("  ") + fields.join(QStringLiteral("  "))),
             qPrintable(record));
}

QTEST_MAIN(BufferTruthWindow)
#include "buffer_truth_window_qtest.moc"
