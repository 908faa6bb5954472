#pragma once

#include "window_bench.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QtTest>

namespace tavrin::test {

// The setting's row of configuration word 1 moved to the named option through the chooser over
// its cell, as the person does it with the mouse.
inline void chooseOption(Bench& bench, const QString& setting, const QString& option) {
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

} // namespace tavrin::test
