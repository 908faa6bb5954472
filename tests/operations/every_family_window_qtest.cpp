// The one-time families the board serves by their generic sequences, each through the real window
// onto the strict emulator on a pty: a later 16C5x part (configuration word with its protection
// repeated across the word), a 16C7x part and the calibrated PIC12C671. A file is programmed, then
// verified, then read back: each operation leaves its record, the chip holds the buffer, and the
// board hears nothing outside the protocol.
#include "window_bench.h"

#include "support/intel_hex.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

struct FamilyCase {
    const char* part;
    std::uint32_t words;
    std::uint16_t cellMask;
    bool calibrated; // the last word holds the chip's own calibration
};

} // namespace

Q_DECLARE_METATYPE(FamilyCase)

class EveryFamilyWindow : public QObject {
    Q_OBJECT
  private slots:
    void programVerifyAndReadLeaveTheChipAsTheBuffer_data();
    void programVerifyAndReadLeaveTheChipAsTheBuffer();
};

void EveryFamilyWindow::programVerifyAndReadLeaveTheChipAsTheBuffer_data() {
    QTest::addColumn<FamilyCase>("c");
    const FamilyCase cases[] = {
        {"PIC16C56A", 1024, 0x0FFF, false},
        {"PIC16C711", 1024, 0x3FFF, false},
        {"PIC12C671", 1024, 0x3FFF, true},
    };
    for (const FamilyCase& c : cases)
        QTest::newRow(c.part) << c;
}

void EveryFamilyWindow::programVerifyAndReadLeaveTheChipAsTheBuffer() {
    QFETCH(FamilyCase, c);
    QTemporaryDir files;
    const QString hex = files.filePath(QStringLiteral("program.hex"));
    const std::uint32_t written = c.calibrated ? c.words - 1 : c.words;
    std::map<std::uint32_t, std::uint16_t> program;
    for (std::uint32_t w = 0; w < written; ++w)
        program[w] = std::uint16_t((w * 0x2F1 + 0x5A5) & c.cellMask);
    QVERIFY(writeIntelHexWords(hex, program));

    Bench bench({"--part", c.part}, hex);
    QVERIFY(bench.started);
    const QString part = QString::fromLatin1(c.part);
    bench.select(part);
    bench.click("Cmd_open");
    bench.click("Command_pogram");
    QVERIFY2(bench.status().contains(QStringLiteral("Pass = 1    Fail = 0")),
             qPrintable(bench.status()));
    bench.click("Command_Vrify");
    QCOMPARE(bench.status(), QStringLiteral("ベリファイは正常終了しました。 "));

    bench.window->findChild<QAction*>(QStringLiteral("mnuPcBufferMemory_0"))->trigger();
    bench.click("Command_read");
    QCOMPARE(bench.status(), QStringLiteral("読み出し完了。 "));
    QVERIFY2(bench.boxes.empty(),
             qPrintable(bench.boxes.empty() ? QString() : bench.boxes[0].text));
    QVERIFY(bench.controlsBack());

    // One record of each operation, in order.
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].contains(QStringLiteral("プログラミング成功")) &&
                 lines[0].contains(QStringLiteral("  ") + part + QStringLiteral("  ")),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QStringLiteral("\tﾍﾞﾘﾌｧｲ 操作終了\t")), qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith(QStringLiteral("\tリード 操作終了\t")), qPrintable(lines[2]));

    // The chip as its dump shows it (the emulator stops here, and a violation fails the test)
    // holds what the Read gave the buffer, and that is the file's program.
    const auto chip = bench.chipProgram(c.words);
    const auto& image = bench.session.buffer.ProgramImage;
    for (std::uint32_t w = 0; w < c.words; ++w) {
        QCOMPARE(std::uint16_t(image[2 * w] * 256 + image[2 * w + 1]),
                 std::uint16_t(chip[w] & c.cellMask));
        if (w < written) QCOMPARE(std::uint16_t(chip[w] & c.cellMask), program[w]);
    }
}

QTEST_MAIN(EveryFamilyWindow)
#include "every_family_window_qtest.moc"
