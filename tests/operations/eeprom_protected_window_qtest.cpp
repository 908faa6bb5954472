// A chip whose data EEPROM is protected (CPD on, program memory not), pressed in the real main
// window on the strict emulator over a pty: it reads its EEPROM as zeros, which are neither its
// data nor a difference. Program then Verify passes with the EEPROM skipped and said so, in its
// record too; Read marks the EEPROM as a protected chip's (the title's note and the status name
// the EEPROM, not the whole buffer, and its record says so); Blank says the EEPROM is protected,
// not written.
#include "window_bench.h"

#include "core/buffer_origin.h"
#include "support/intel_hex.h"

#include <QLabel>

#include <map>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kSkipped = QStringLiteral(
    "（ＥＥＰＲＯＭデータメモリはコードプロテクトされているため、ベリファイをスキップしました。）");
// As the generic sequences and the PIC16F87x and PIC12F683 modules say it, and the PIC18 modules
// in words of their own.
const QString kEepromProtected =
    QStringLiteral("ＥＥＰＲＯＭデータメモリがコードプロテクトされています。");
const QString kEepromProtected18 =
    QStringLiteral("ＥＥＰＲＯＭデータメモリコードプロテクトされています。");
const QString kTitleNote = QStringLiteral(
    "　（ＰＣバッファの内容はこのファイルではありません。ＥＥＰＲＯＭデータメモリはコードプロテクト"
    "されたマイコンから読み出したデータです）");
// The note of a buffer a chip protected whole gave.
const QString kWholeBufferNote = QStringLiteral(
    "（このファイルではなく、コードプロテクトされたマイコンから読み出したデータです）");

// A 14-bit file: four program words, the configuration word and four EEPROM bytes.
QByteArray fourteenBitFile(std::uint16_t config) {
    return intelHexWordsText({{0, 0x3001},
                              {1, 0x0085},
                              {2, 0x0A85},
                              {3, 0x2802},
                              {0x2007, config},
                              {0x2100, 0x11},
                              {0x2101, 0x22},
                              {0x2102, 0x33},
                              {0x2103, 0x44}});
}

// A PIC18F452 file: two instructions, CONFIG5 with only the EEPROM protected, four EEPROM bytes.
QByteArray pic18File() {
    return intelHexText({{0x000000, 0x01},
                         {0x000001, 0x0E},
                         {0x000002, 0xFF},
                         {0x000003, 0xEF},
                         {0x300008, 0x0F},
                         {0x300009, 0x40},
                         {0xF00000, 0x11},
                         {0xF00001, 0x22},
                         {0xF00002, 0x33},
                         {0xF00003, 0x44}});
}

} // namespace

class EepromProtectedWindow : public QObject {
    Q_OBJECT
  private slots:
    void programVerifyReadAndBlankTellTheProtectedEeprom_data();
    void programVerifyReadAndBlankTellTheProtectedEeprom();
};

void EepromProtectedWindow::programVerifyReadAndBlankTellTheProtectedEeprom_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QByteArray>("file");
    // The EEPROM's line in the Blank's box; empty: the Blank is not checked.
    QTest::addColumn<QString>("blankLine");
    const QString generic = QStringLiteral("ＥＥＰＲＯＭデータメモリ\t：　コードプロテクト");
    // 0x3F72 with CPD (bit 8) cleared; 0x31FF (every PIC12F675 option set) with it cleared.
    QTest::newRow("PIC16F877A") << QStringLiteral("PIC16F877A") << fourteenBitFile(0x3E72)
                                << generic;
    QTest::newRow("PIC12F675") << QStringLiteral("PIC12F675") << fourteenBitFile(0x30FF) << generic;
    QTest::newRow("PIC18F452") << QStringLiteral("PIC18F452") << pic18File() << QString();
}

void EepromProtectedWindow::programVerifyReadAndBlankTellTheProtectedEeprom() {
    QFETCH(QString, part);
    QFETCH(QByteArray, file);
    QFETCH(QString, blankLine);
    QTemporaryDir dir;
    const QString hex = dir.filePath(QStringLiteral("protected_eeprom.hex"));
    {
        QFile f(hex);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    Bench bench({"--part", part.toStdString()}, hex);
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    QCOMPARE(bench.window->windowTitle(), QStringLiteral("TW - ") + hex);
    bench.boxes.clear();

    bench.click("Command_pogram");
    QVERIFY2(bench.status().startsWith(QStringLiteral("プログラミング成功")),
             qPrintable(bench.status()));

    bench.click("Command_Vrify");
    QCOMPARE(bench.status(),
             QStringLiteral("ベリファイは正常終了しました。") + kSkipped + QLatin1Char(' '));
    QVERIFY(bench.boxes.empty());
    // One line, which names the skip: the EEPROM was not verified.
    QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[1].startsWith(QStringLiteral("ベリファイは正常終了しました。") + kSkipped +
                                 QStringLiteral("\tﾍﾞﾘﾌｧｲ 操作終了\t")),
             qPrintable(lines[1]));

    bench.click("Command_read");
    QVERIFY2(bench.status().contains(kEepromProtected) ||
                 bench.status().contains(kEepromProtected18),
             qPrintable(bench.status()));
    QCOMPARE(bench.window->windowTitle(), QStringLiteral("TW - protected_eeprom.hex") + kTitleNote);
    QVERIFY(!bench.window->windowTitle().contains(kWholeBufferNote));
    QCOMPARE(bench.session.buffer.ProtectedChipAreas, unsigned(EepromArea));
    lines = bench.logLines();
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[2].startsWith(bench.status().trimmed() + QStringLiteral("\tリード 操作終了\t")),
             qPrintable(lines[2]));

    if (!blankLine.isEmpty()) {
        bench.click("Command_blank");
        QCOMPARE(bench.boxes.size(), std::size_t(1));
        QVERIFY2(bench.boxes[0].text.contains(blankLine), qPrintable(bench.boxes[0].text));
    }
    QVERIFY(bench.controlsBack());
}

QTEST_MAIN(EepromProtectedWindow)
#include "eeprom_protected_window_qtest.moc"
