// The program-memory erase of the extended-programming window (Cmd_PGM_Erase) says no more than the
// chip lost: pressed through the real windows on the strict emulator over a pty, for one part of
// every programming type that has the button, the status it leaves is read for what it says was
// erased, and each of those memories is compared in the emulator's dump with a fresh chip's. A
// chip whose code protection the erase left in place must be told that the chip erase releases
// it: the person would otherwise believe the chip free.
#include "chip_regions.h"
#include "window_bench.h"

#include "support/intel_hex.h"

#include <QtTest>
#include <QWidget>

#include <map>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// What a status says the button erased.
struct Claims {
    bool program;
    bool config;
    bool ids;
};

// Every status the button leaves on success, with what it says. A text not listed fails the test:
// what it claims has to be read and written down here.
const std::map<QString, Claims>& claimsByStatus() {
    static const std::map<QString, Claims> claims{
        {QStringLiteral("プログラムメモリ、コンフィグ、ＩＤの消去しました。"), {true, true, true}},
        {QStringLiteral("プログラムメモリを消去しました。コンフィグとＩＤは消去していません。"
                        "コードプロテクトされている時は、チップイレース(ＣＰ解除)で解除して"
                        "ください。"),
         {true, false, false}},
        // The PIC16F87x modules tell the erase step's bare outcome.
        {QStringLiteral("成功。"), {true, false, false}},
        {QStringLiteral("イレース..........ＦＬＡＳＨプログラムメモリー＆コンフィギュレーション"
                        "ワードのイレースしました。"),
         {true, true, false}},
        // The PIC18 modules, in each part's words.
        {QStringLiteral("プログラムメモリ消去.........ＦＬＡＳＨプログラムメモリー消去に成功しま"
                        "した。"),
         {true, false, false}},
        {QStringLiteral(
             "プログラムメモリ消去.........ＦＬＡＳＨプログラムメモリーを消去しました。"),
         {true, false, false}},
    };
    return claims;
}

struct EraseRow {
    const char* row;
    ChipPart part;
    bool protectedChip; // the configuration word loaded protects the program memory
};

// One part of each programming type with the button, the module parts among them, and a
// code-protected chip of the generic steps.
const EraseRow kRows[] = {
    {"PIC16F84A", {"PIC16F84A", false, 1024, 64, 0x3FF9}, false},
    {"PIC16F84A protected", {"PIC16F84A", false, 1024, 64, 0x000F}, true},
    {"PIC16F876", {"PIC16F876", false, 8192, 256, 0x3F3A}, false},
    {"PIC16F628A", {"PIC16F628A", false, 2048, 128, 0x3F38}, false},
    {"PIC16F819", {"PIC16F819", false, 2048, 256, 0x3F38}, false},
    {"PIC16F88", {"PIC16F88", false, 4096, 256, 0x3F38}, false},
    {"PIC16F873A", {"PIC16F873A", false, 4096, 128, 0x3F3A}, false},
    // The factory band-gap bits (2) in the word, as the erase puts them back.
    {"PIC12F675", {"PIC12F675", false, 1024, 128, 0x21C4}, false},
    {"PIC18F242", {"PIC18F242", true, 8192, 256, 0}, false},
    {"PIC12F683", {"PIC12F683", false, 2048, 256, 0x3FD4}, false},
    {"PIC16F877A", {"PIC16F877A", false, 8192, 256, 0x3F3A}, false},
    {"QZ-WRT400", {"QZ-WRT400", false, 8192, 256, 0x3F3A}, false},
    {"QZ-WRT400A", {"QZ-WRT400A", false, 8192, 256, 0x3F3A}, false},
    {"PIC18F452", {"PIC18F452", true, 16384, 256, 0}, false},
    {"PIC18F8720", {"PIC18F8720", true, 65536, 1024, 0}, false},
};

const EraseRow& rowNamed(const QString& name) {
    for (const EraseRow& r : kRows)
        if (name == QLatin1String(r.row)) return r;
    qFatal("no row %s", qPrintable(name));
}

// The chip before the button: program words, ID words and (14-bit) the configuration word, none
// of them erased; the last program word (the calibration word of the calibrated parts) left as
// the chip has it.
bool writeChip(const QString& path, const ChipPart& p) {
    std::map<std::uint32_t, std::uint8_t> bytes;
    auto word = [&](std::uint32_t address, std::uint16_t value) {
        bytes[2 * address] = std::uint8_t(value);
        bytes[2 * address + 1] = std::uint8_t(value >> 8);
    };
    for (std::uint32_t w = 0; w < 32; ++w)
        word(w, std::uint16_t(0x0123 * (w + 1) & programRegion(p).mask));
    const Region ids = idRegion(p);
    for (std::uint32_t i = 0; i < ids.count; ++i)
        word(ids.first + i, std::uint16_t(0x0101 * (i + 1)));
    if (!p.pic18) word(configRegion(p).first, p.config);
    return writeIntelHex(path, bytes);
}

} // namespace

class ExtendedEraseClaims : public QObject {
    Q_OBJECT
  private slots:
    void theStatusClaimsOnlyWhatTheChipLost_data();
    void theStatusClaimsOnlyWhatTheChipLost();
};

void ExtendedEraseClaims::theStatusClaimsOnlyWhatTheChipLost_data() {
    QTest::addColumn<QString>("row");
    for (const EraseRow& r : kRows)
        QTest::addRow("%s", r.row) << QString::fromLatin1(r.row);
}

void ExtendedEraseClaims::theStatusClaimsOnlyWhatTheChipLost() {
    QFETCH(QString, row);
    const EraseRow& r = rowNamed(row);
    const ChipPart& p = r.part;
    QTemporaryDir files;
    const QString chipHex = files.filePath(QStringLiteral("chip.hex"));
    QVERIFY(writeChip(chipHex, p));
    const QString fresh = untouchedChipDump(p, files.filePath(QStringLiteral("fresh.hex")));
    QVERIFY(!fresh.isEmpty());

    Bench bench({"--part", p.name, "--load", chipHex.toStdString()});
    QVERIFY(bench.started);
    bench.select(QString::fromLatin1(p.name));
    bench.click("Cmd_Extend_Program");
    auto* window = bench.find<QWidget>("frmExtend_Program");
    QVERIFY(window);
    auto* erase = window->findChild<QPushButton*>(QStringLiteral("Cmd_PGM_Erase"));
    QVERIFY(erase && erase->isEnabled());
    QTest::mouseClick(erase, Qt::LeftButton);
    QVERIFY(!operationRunning(bench.session));
    QVERIFY2(bench.boxes.empty(),
             qPrintable(bench.boxes.empty() ? QString() : bench.boxes[0].text));

    const QString status = bench.status().trimmed();
    const auto claimed = claimsByStatus().find(status);
    QVERIFY2(claimed != claimsByStatus().end(),
             qPrintable(QStringLiteral("unlisted status: ") + status));
    const Claims& c = claimed->second;
    bench.emu->stop();
    const QString dump = QString::fromStdString(bench.dumpPath());
    auto lost = [&](const Region& region) {
        return wordsOf(dump, region) == wordsOf(fresh, region);
    };
    if (c.program) QVERIFY2(lost(programRegion(p)), qPrintable(status));
    if (c.config) QVERIFY2(lost(configRegion(p)), qPrintable(status));
    if (c.ids) QVERIFY2(lost(idRegion(p)), qPrintable(status));
    // A chip still protected is told what releases it.
    if (r.protectedChip && !lost(configRegion(p)))
        QVERIFY2(status.contains(QStringLiteral("チップイレース")), qPrintable(status));
}

QTEST_MAIN(ExtendedEraseClaims)
#include "extended_erase_claims_window_qtest.moc"
