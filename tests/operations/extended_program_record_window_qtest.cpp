// The program-memory program of the extended-programming window (Cmd_PGM_Program) leaves one
// record in the result log for every write that reached the board, whichever way serves the part
// (the PIC12F683 and the generic steps through the main window's program run, the PIC16F87x
// family and the PIC18 modules through procedures of their own): the write passed, the board
// reported a failed word, or the board went away (the loss is then the record and the last
// status). Pressed through the real windows on the emulator over a pty. A record is one line: a
// line break inside it would read as two records.
#include "program_stop_checks.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

struct RecordPart {
    const char* part;
    const char* hex;
    const char* writeFault; // where the board reports a failed word of the program memory
};

const RecordPart kParts[] = {
    {"PIC12F683", kBlink683, "fail-at=4@we8"},
    {"PIC16F84A", kCounter14Bit, "fail-at=4@wef"},
    {"PIC16F877A", kBlink16f877a, "fail-at=4@wGe"},
    {"PIC18F452", kCounter14Bit, "fail-at=0@Xwep"},
};

enum class Way { Passed, Failed, Lost };

} // namespace

class ExtendedProgramRecord : public QObject {
    Q_OBJECT
  private slots:
    void everyWriteLeavesOneRecord_data();
    void everyWriteLeavesOneRecord();
};

void ExtendedProgramRecord::everyWriteLeavesOneRecord_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("way");
    for (const RecordPart& p : kParts) {
        auto row = [&](const char* name, const char* fault, Way way) {
            QTest::addRow("%s %s", p.part, name)
                << QString::fromLatin1(p.part) << QString::fromUtf8(p.hex)
                << QString::fromLatin1(fault) << int(way);
        };
        row("passed", "", Way::Passed);
        row("write failed", p.writeFault, Way::Failed);
        row("board lost", "", Way::Lost);
    }
}

void ExtendedProgramRecord::everyWriteLeavesOneRecord() {
    QFETCH(QString, part);
    QFETCH(QString, hex);
    QFETCH(QString, fault);
    QFETCH(int, way);
    const bool lostWay = Way(way) == Way::Lost;
    std::vector<std::string> board{"--part", part.toStdString()};
    if (!fault.isEmpty()) board.insert(board.end(), {"--fault", fault.toStdString()});
    // Paced, so that the write lasts until the board is pulled; lenient, since a board cut off in
    // mid-command cannot judge the host.
    if (lostWay) board.insert(board.end(), {"--baud", "57600"});
    Bench bench(board, BenchOptions{hex, lostWay ? EmulatorProcess::Strictness::Lenient
                                                 : EmulatorProcess::Strictness::Strict});
    QVERIFY(bench.started);
    bench.select(part);
    bench.click("Cmd_open");
    bench.click("Cmd_Extend_Program");
    auto* window = bench.find<QWidget>("frmExtend_Program");
    QVERIFY(window);
    auto* program = window->findChild<QPushButton*>(QStringLiteral("Cmd_PGM_Program"));
    QVERIFY(program && program->isEnabled());
    bench.boxes.clear();

    auto* progress = bench.find<QProgressBar>("P_Bar");
    {
        std::optional<PullBoardWhen> pull;
        if (lostWay)
            pull.emplace(bench, [&] {
                return progress->isVisible() && progress->value() > progress->minimum() &&
                       bench.status().contains(QStringLiteral("プログラミング中"));
            });
        QTest::mouseClick(program, Qt::LeftButton);
        QCOMPARE(pull && pull->pulled(), lostWay);
    }

    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    const QString& line = lines[0];
    QVERIFY2(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')),
             qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("  ") + part + QStringLiteral("  ID:")),
             qPrintable(line));
    const QString lost = lostPortText(bench);
    const QString status = bench.status();
    switch (Way(way)) {
    case Way::Passed:
        QVERIFY2(!line.contains(QStringLiteral("敗")) && !line.contains(QStringLiteral("エラー")),
                 qPrintable(line));
        QVERIFY2(!status.contains(QStringLiteral("敗")), qPrintable(status));
        break;
    case Way::Failed:
        QVERIFY2(line.contains(QStringLiteral("敗")), qPrintable(line));
        QVERIFY2(status.contains(QStringLiteral("敗")), qPrintable(status));
        break;
    case Way::Lost:
        // Lost while the chip was written: the record says, as the box does, that it may be
        // partly written.
        QVERIFY2(line.startsWith(lineStart(
                     lostPortRecord(bench) + QStringLiteral("　") + chipPartlyChangedNote(), part)),
                 qPrintable(line));
        QVERIFY2(status.startsWith(lost), qPrintable(status));
        // The loss is told once.
        QCOMPARE(bench.boxes.size(), std::size_t(1));
        break;
    }
    QVERIFY(!operationRunning(bench.session));
    QVERIFY(bench.controlsBack());
}

QTEST_MAIN(ExtendedProgramRecord)
#include "extended_program_record_window_qtest.moc"
