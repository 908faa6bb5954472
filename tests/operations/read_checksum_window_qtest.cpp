// A Read whose data EEPROM read fails after the program memory came in, through the real window
// on the emulated board: the program view shows the chip's words, and the checksum label is their
// sum, not that of the file the buffer held before.
#include "window_bench.h"

#include "core/utilities.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

class ReadChecksumWindow : public QObject {
    Q_OBJECT
  private slots:
    void aReadThatFailsAfterTheProgramMemoryShowsTheSumOfItsWords();
};

void ReadChecksumWindow::aReadThatFailsAfterTheProgramMemoryShowsTheSumOfItsWords() {
    Bench bench({"--part", "PIC16F84A", "--fault", "end-code@rsd"});
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC16F84A"));
    bench.click("Cmd_open");
    auto* checksum = bench.find<QLabel>("LblCheckSUM");
    const QString fileSum = checksum->text();
    QCOMPARE(fileSum, CalcProgramChecksum(bench.session));

    bench.click("Command_read");
    QVERIFY2(!bench.status().startsWith(QStringLiteral("読み出し完了")),
             qPrintable(bench.status()));
    // The erased chip's words are shown, and their sum with them.
    QVERIFY2(bench.programView().startsWith(QStringLiteral("0000:3FFF 3FFF")),
             qPrintable(bench.programView().left(80)));
    QCOMPARE(checksum->text(), CalcProgramChecksum(bench.session));
    QVERIFY(checksum->text() != fileSum);
}

QTEST_MAIN(ReadChecksumWindow)
#include "read_checksum_window_qtest.moc"
