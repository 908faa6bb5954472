// A chip that holds exactly a file is judged so through the real window over a pty onto the strict
// emulator: the gpasm __idlocs files (ID words 0x0001-0x0004) verify on the chip loaded with them,
// a chip whose only written word is an ID word is not read as erased, and a PIC18F8720 file that
// clears a configuration bit the part keeps set programs and verifies with that bit set.
#include "window_bench.h"

#include "support/intel_hex.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kVerified = QStringLiteral("ベリファイは正常終了しました。 ");

} // namespace

class ChipHoldsItsFile : public QObject {
    Q_OBJECT
  private slots:
    void aChipLoadedWithTheIdlocsFileVerifies_data();
    void aChipLoadedWithTheIdlocsFileVerifies();
    void aWrittenIdWordIsNotReadAsErased();
    void aConfigurationBitThePartKeepsSetIsProgrammedSet();
};

void ChipHoldsItsFile::aChipLoadedWithTheIdlocsFileVerifies_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("file");
    QTest::newRow("PIC16C54") << QStringLiteral("PIC16C54") << QStringLiteral("idlocs16c54.hex");
    QTest::newRow("PIC12F675") << QStringLiteral("PIC12F675") << QStringLiteral("idlocs12f675.hex");
    QTest::newRow("PIC12C518") << QStringLiteral("PIC12C518") << QStringLiteral("idlocs12c518.hex");
}

void ChipHoldsItsFile::aChipLoadedWithTheIdlocsFileVerifies() {
    QFETCH(QString, part);
    QFETCH(QString, file);
    const QString hex = testDataPath(file);
    Bench bench({"--part", part.toStdString(), "--load", hex.toStdString()}, hex);
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    QCOMPARE(bench.session.run.HexLoadResult, QStringLiteral("OK"));
    QCOMPARE(bench.find<QLineEdit>("Text_ID")->text(), QStringLiteral("1234"));
    bench.click("Command_Vrify");
    QCOMPARE(bench.status(), kVerified);
    QVERIFY2(bench.boxes.empty(),
             qPrintable(bench.boxes.empty() ? QString() : bench.boxes.front().text));
    QVERIFY(!bench.programView().contains(QStringLiteral("Error")));
    QVERIFY(bench.controlsBack());
}

void ChipHoldsItsFile::aWrittenIdWordIsNotReadAsErased() {
    QTemporaryDir dir;
    const QString chip = dir.filePath(QStringLiteral("id.hex"));
    QVERIFY(writeIntelHexWords(chip, {{0x2000, 0x0005}}));
    Bench bench({"--part", "PIC16F84A", "--load", chip.toStdString()});
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F84A"));
    bench.click("Command_read");
    QCOMPARE(bench.status(), QStringLiteral("読み出し完了。 "));
    QCOMPARE(bench.find<QLineEdit>("Text_ID")->text(), QStringLiteral("5FFF"));
    QVERIFY(bench.controlsBack());
}

// The device file's CONFIG3 of the PIC18F8720 holds bit 9 (CONFIG3H bit 1), which no setting
// selects and the part reads as 1: a file that leaves it clear is written with it set.
void ChipHoldsItsFile::aConfigurationBitThePartKeepsSetIsProgrammedSet() {
    QTemporaryDir dir;
    const QString hex = dir.filePath(QStringLiteral("config3h.hex"));
    std::map<std::uint32_t, std::uint8_t> bytes;
    for (std::uint32_t a = 0; a < 16; ++a)
        bytes[a] = std::uint8_t(a * 7);
    bytes[0x300005] = 0x01;
    QVERIFY(writeIntelHex(hex, bytes));
    Bench bench({"--part", "PIC18F8720"}, hex);
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC18F8720"));
    bench.click("Cmd_open");
    QCOMPARE(bench.session.run.HexLoadResult, QStringLiteral("OK"));
    bench.click("Command_pogram");
    QVERIFY2(bench.status().startsWith(QStringLiteral("プログラミング成功。")),
             qPrintable(bench.status()));
    QCOMPARE(bench.session.run.FailCount, 0);
    // CONFIG3L and CONFIG3H, as one little-endian word at byte 0x300004.
    const std::vector<std::uint16_t> config3 = bench.chipWords(0x300004 / 2, 1);
    QCOMPARE(config3.at(0) >> 8, 0x03);
}

QTEST_MAIN(ChipHoldsItsFile)
#include "chip_holds_its_file_window_qtest.moc"
