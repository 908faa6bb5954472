// The PIC18 tab of the information tabs after a Read on the emulated board: the device ID stands
// after "Device ID：" and the revision after "Rev：", read from left to right as a person reads
// them.
#include "window_bench.h"

#include <QLabel>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>

using namespace tavrin;
using namespace tavrin::test;

class Pic18IdTab : public QObject {
    Q_OBJECT
  private slots:
    void eachValueStandsAfterItsName();
};

void Pic18IdTab::eachValueStandsAfterItsName() {
    Bench bench({"--part", "PIC18F452"});
    QVERIFY(bench.started);
    bench.select(QStringLiteral("PIC18F452"));
    auto* tabs = bench.find<QTabWidget>("SSTab_MCU_Infomatin");
    QCOMPARE(tabs->currentIndex(), 2);
    QWidget* page = tabs->currentWidget();

    // The texts of the tab's labels in the order they stand on the line.
    const auto line = [page] {
        QList<QLabel*> labels = page->findChildren<QLabel*>();
        labels.removeIf([](const QLabel* l) { return !l->isVisible() || l->text().isEmpty(); });
        std::sort(labels.begin(), labels.end(), [page](const QLabel* a, const QLabel* b) {
            return a->mapTo(page, QPoint()).x() < b->mapTo(page, QPoint()).x();
        });
        QStringList texts;
        for (const QLabel* l : labels)
            texts << l->text();
        return texts;
    };
    QCOMPARE(line(), (QStringList{QStringLiteral("Device ID："), QStringLiteral("--"),
                                  QStringLiteral("Rev："), QStringLiteral("--")}));

    bench.click("Command_read");
    QVERIFY2(!bench.status().contains(QStringLiteral("失敗")) &&
                 !bench.status().contains(QStringLiteral("エラー")),
             qPrintable(bench.status()));
    QVERIFY(bench.controlsBack());
    const QStringList read = line();
    QCOMPARE(read.size(), 4);
    QCOMPARE(read[0], QStringLiteral("Device ID："));
    QCOMPARE(read[1], bench.find<QLabel>("Label_DEV_id")->text());
    QCOMPARE(read[1], QStringLiteral("0x021")); // 0x0420 and up: the PIC18F452's device ID
    QCOMPARE(read[2], QStringLiteral("Rev："));
    QCOMPARE(read[3], bench.find<QLabel>("Label_DEV_rev")->text());
    QVERIFY2(QRegularExpression(QStringLiteral("^0x0[01][0-9A-F]$")).match(read[3]).hasMatch(),
             qPrintable(read[3]));
}

QTEST_MAIN(Pic18IdTab)
#include "pic18_id_tab_qtest.moc"
