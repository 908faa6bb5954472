// A chip whose unimplemented configuration bits read 0 (the emulator's config-zeros), through the
// real main window on the strict emulator over a pty, for a part of every device module and of
// the generic sequences: the bits the part does not implement say nothing about what was
// written, so Program and Verify pass on it; a chip that differs from the buffer in a bit the part
// implements still fails the Verify.
#include "program_stop_checks.h"

#include <QTableWidget>
#include <QTabWidget>

using namespace tavrin;
using namespace tavrin::test;

namespace {

struct ZerosPart {
    const char* part;
    const char* hex;
    // The chip holds the file from the start (--load) instead of a program run: the 12-bit
    // board compares the configuration word of its program stream whole and gives up on the
    // zeros, as it would on a chip that reads them.
    bool loaded = false;
};

const ZerosPart kParts[] = {
    {"PIC12C508A", kBlink508a, true},
    {"PIC12F683", kBlink683},
    {"PIC16F877", kBlink16f877},
    {"PIC16F877A", kBlink16f877a},
    {"QZ-WRT400", kBlink16f877},
    {"QZ-WRT400A", kBlink16f877a},
    {"PIC18F252", kCounter14Bit},
    {"PIC18F452", kCounter14Bit},
    {"PIC18F8720", kCounter14Bit},
    // The generic sequences: 14-bit parts with and without unimplemented bits, the 12F6 type,
    // and a PIC18 part.
    {"PIC16F628A", kCounter14Bit},
    {"PIC16F84A", kCounter14Bit},
    {"PIC12F675", kCounter14Bit},
    {"PIC18F242", kCounter14Bit},
};

bool protects(const QString& setting) {
    return setting.startsWith(QLatin1String("CP")) || setting.startsWith(QLatin1String("WRT")) ||
           setting.startsWith(QLatin1String("EBTR")) || setting.startsWith(QLatin1String("BG"));
}

// The first setting of configuration word 1 that neither protects the chip nor holds the
// factory's band-gap bits, moved to its next option through the chooser over its cell: the
// buffer now differs from the chip in a bit the part implements.
void changeAnImplementedBit(Bench& bench) {
    bench.find<QTabWidget>("SSTab_Config")->setCurrentIndex(0);
    auto* grid = bench.window->findChild<QTableWidget*>(QStringLiteral("HFGrid1"));
    auto* chooser = bench.find<QComboBox>("CmbInit");
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* setting = grid->item(row, 0);
        if (!setting || setting->text().isEmpty() || protects(setting->text())) continue;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row, 1)).center());
        QVERIFY2(chooser->isVisible(), qPrintable(setting->text()));
        const int next = (chooser->currentIndex() + 1) % chooser->count();
        chooser->setCurrentIndex(next);
        emit chooser->activated(next);
        return;
    }
    QFAIL("word 1 has no setting to change");
}

// A program run on a blank chip passes: its verdict, its one line, no box.
void programPasses(Bench& bench) {
    bench.click("Command_pogram");
    QVERIFY2(bench.status().startsWith(QStringLiteral("プログラミング成功。")),
             qPrintable(bench.status()));
    QVERIFY2(bench.status().contains(QStringLiteral("Fail = 0")), qPrintable(bench.status()));
    QCOMPARE(bench.session.run.ConfigVerifyResult, result::OK);
    const QStringList lines = bench.logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("プログラミング成功。")), qPrintable(lines[0]));
    QVERIFY(bench.boxes.empty());
}

} // namespace

class ConfigZerosWindow : public QObject {
    Q_OBJECT
  private slots:
    void onlyImplementedBitsAreVerified_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<bool>("loaded");
        for (const ZerosPart& p : kParts)
            QTest::addRow("%s", p.part)
                << QString::fromLatin1(p.part) << QString::fromUtf8(p.hex) << p.loaded;
    }
    void onlyImplementedBitsAreVerified();
};

void ConfigZerosWindow::onlyImplementedBitsAreVerified() {
    QFETCH(QString, part);
    QFETCH(QString, hex);
    QFETCH(bool, loaded);
    std::vector<std::string> board{"--part", part.toStdString(), "--set", "config-zeros"};
    if (loaded) board.insert(board.end(), {"--load", hex.toStdString()});
    Bench bench(board, hex);
    QVERIFY(bench.started);
    bench.loadFilesThatDoNotFit = true;
    bench.select(part);
    bench.click("Cmd_open");

    if (!loaded) programPasses(bench);
    if (QTest::currentTestFailed()) return;
    bench.click("Command_Vrify");
    QVERIFY2(bench.status().startsWith(QStringLiteral("ベリファイは正常終了しました。")),
             qPrintable(bench.status()));
    QCOMPARE(bench.session.run.ConfigVerifyResult, result::OK);
    QVERIFY(bench.boxes.empty());

    changeAnImplementedBit(bench);
    if (QTest::currentTestFailed()) return;
    bench.click("Command_Vrify");
    QVERIFY2(bench.status().contains(QStringLiteral("ベリファイエラーを検出しました。")),
             qPrintable(bench.status()));
    QCOMPARE(bench.session.run.ConfigVerifyResult, result::NG);
    QCOMPARE(bench.session.run.ProgramVerifyResult, result::OK);
    QCOMPARE(bench.boxes.size(), std::size_t(1));
    QVERIFY(bench.controlsBack());
}

QTEST_MAIN(ConfigZerosWindow)
#include "config_zeros_window_qtest.moc"
