// A program run that stops after its erase or a write began, on a failure the status line tells
// alone: the erase refused or unanswered, a module's write that fails or times out. The chip is
// erased or partly written then, as after a lost board, and the red status line and the run's one
// record line say so, once. Headless, on the strict board in process on virtual time.
#include "operation_bench.h"

#include "link/port_messages.h"
#include "mainwindow/operations/extended_operations.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

TEST(StoppedAfterErase, TheStatusAndTheRecordSayTheChipMayBePartlyWritten) {
    const QString hex14 = testDataPath(QStringLiteral("counter84a.hex"));
    const QString hex18 = testDataPath(QStringLiteral("two_pic18_bytes.hex"));
    const QString hex683 =
        QStringLiteral(TAVRIN_SOURCE_DIR "/tests/devices/pic12/data/blink683.hex");
    const QString module = QStringLiteral("プログラミング..........");
    const QString writeFailed =
        module + QStringLiteral("ＦＬＡＳＨプログラムメモリーのプログラミングに失敗しました。");
    struct Row {
        const char* part;
        const QString& hex;
        const char* fault;
        QString told; // what the run told before the note
    };
    const Row rows[] = {
        // The generic sequence's erase, refused and unanswered.
        {"PIC16F84A", hex14, "end-code@bd", QStringLiteral("チップイレース失敗。")},
        {"PIC16F84A", hex14, "stall=0@bd", QStringLiteral("チップイレース失敗。")},
        {"PIC16F877A", hex14, "end-code@bd", QStringLiteral("チップイレース失敗。")},
        {"PIC12F683", hex683, "fail-at=4@we8", writeFailed},
        // A write that times out after the erase.
        {"PIC12F683", hex683, "stall=2@we8", writeFailed},
        {"PIC18F452", hex18, "fail-at=0@Xwep", writeFailed},
        {"PIC18F452", hex18, "end-code@Xbd",
         module + QStringLiteral("チップイレース(コードプロテクト解除)　失敗。")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.part) + " " + row.fault);
        OperationBench bench(QString::fromLatin1(row.part));
        bench.openHex(row.hex);
        bench.addFault(row.fault);
        bench.ops.Command_pogram_Click();

        const QString told = row.told + kCrLf + chipPartlyChangedNote();
        EXPECT_TRUE(bench.ui.statusText.startsWith(told)) << bench.ui.statusText.toStdString();
        EXPECT_EQ(bench.ui.statusText.count(chipPartlyChangedNote()), 1);
        EXPECT_EQ(bench.ui.statusColor, StatusColor::Red);
        // One record, one line: the status's line breaks are ideographic spaces there.
        const QString log = bench.logText();
        EXPECT_EQ(log.count(kCrLf), 1) << log.toStdString();
        EXPECT_TRUE(log.startsWith(QString(told).replace(kCrLf, QStringLiteral("　")) +
                                   QStringLiteral("  ") + QString::fromLatin1(row.part) +
                                   QStringLiteral("  ID:")))
            << log.toStdString();
        EXPECT_EQ(log.count(chipPartlyChangedNote()), 1);
        EXPECT_EQ(bench.s.run.PassCount + bench.s.run.FailCount, 0);
    }
}

// A program-memory write the board stops answering, in the generic sequences and the modules that
// end a failed write with its box: the status line keeps the write's own words, its address or its
// hint, and says after them, once, that the chip may be partly written, as the box and the record
// do.
TEST(StoppedAfterErase, AWriteThatTimesOutSaysItOnTheStatusLineToo) {
    const QString hex12 =
        QStringLiteral(TAVRIN_SOURCE_DIR "/tests/devices/pic12/data/blink508a.hex");
    const QString hex14 = testDataPath(QStringLiteral("counter84a.hex"));
    const QString hex18 = testDataPath(QStringLiteral("two_pic18_bytes.hex"));
    const QString boxed = QStringLiteral("プログラムメモリのプログラミングに失敗しました。");
    struct Row {
        const char* part;
        QString hex; // empty: none opened
        const char* fault;
        QString shown; // the write's own words on the status line
    };
    const Row rows[] = {
        {"PIC16C54", hex12, "stall=0@wps#1", QStringLiteral("(TMO) \r\n念のため")},
        {"PIC12C508A", hex12, "stall=0@wsp#1", QStringLiteral("(TMO) \r\n念のため")},
        {"PIC16F84A", hex14, "stall=0@wef#1",
         QStringLiteral("0x0アドレスでタイムアウトが発生しました。")},
        // No file: the erased buffer (the counter's EEPROM data does not fit a part without).
        {"PIC16C711", QString(), "stall=0@wsp#1",
         QStringLiteral("0x0アドレスでタイムアウトが発生しました。")},
        {"PIC16F877A", hex14, "stall=0@wGe#1", QStringLiteral("タイムアウトが発生しました。")},
        {"PIC18F242", hex18, "stall=0@Xwep#1",
         QStringLiteral("コマンド送信後、タイムアウトが発生しました。")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.part) + " " + row.fault);
        OperationBench bench(QString::fromLatin1(row.part));
        if (!row.hex.isEmpty()) bench.openHex(row.hex);
        bench.addFault(row.fault);
        bench.ops.Command_pogram_Click();

        const QString note = kCrLf + chipPartlyChangedNote();
        const QString status = bench.ui.statusText;
        EXPECT_TRUE(status.contains(row.shown)) << status.toStdString();
        EXPECT_TRUE(status.endsWith(note + QLatin1Char(' '))) << status.toStdString();
        EXPECT_EQ(status.count(chipPartlyChangedNote()), 1);
        EXPECT_EQ(bench.ui.statusColor, StatusColor::Red);
        ASSERT_EQ(bench.ui.messages.size(), std::size_t(1));
        EXPECT_EQ(bench.ui.messages[0].text, boxed + note);
        const QString log = bench.logText();
        EXPECT_EQ(log.count(kCrLf), 1) << log.toStdString();
        EXPECT_TRUE(log.startsWith(boxed + QStringLiteral("　") + chipPartlyChangedNote() +
                                   QStringLiteral("  ")))
            << log.toStdString();
    }
}

// The extended window's writes of one area: a write that fails stops the run short and is noted
// as above; a run that got through its writes ends on its verdict, and a verdict is no stop.
TEST(StoppedAfterErase, TheExtendedWindowsWritesNoteOnlyAStop) {
    const QString hex14 = testDataPath(QStringLiteral("counter84a.hex"));
    const QString hex18 = testDataPath(QStringLiteral("two_pic18_bytes.hex"));
    const QString hex683 =
        QStringLiteral(TAVRIN_SOURCE_DIR "/tests/devices/pic12/data/blink683.hex");
    struct Row {
        const char* part;
        const QString& hex;
        void (ExtendedOperations::*button)();
        const char* fault; // empty: none
        bool stopped;
    };
    const auto program = &ExtendedOperations::Cmd_PGM_Program_Click;
    const auto eeprom = &ExtendedOperations::Cmd_DATA_Program_Click;
    const Row rows[] = {
        {"PIC16F84A", hex14, program, "", false},
        {"PIC16F84A", hex14, eeprom, "", false},
        {"PIC12F683", hex683, program, "", false},
        {"PIC12F683", hex683, eeprom, "", false},
        {"PIC16F877A", hex14, program, "", false},
        {"PIC16F877A", hex14, program, "fail-at=4@wGe", true},
        {"PIC16F877A", hex14, eeprom, "", false},
        {"PIC16F877A", hex14, eeprom, "fail-at=1@wed", true},
        {"PIC18F452", hex18, program, "", false},
        {"PIC18F452", hex18, eeprom, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.part) + (row.button == program ? " program " : " eeprom ") +
                     row.fault);
        OperationBench bench(QString::fromLatin1(row.part));
        bench.openHex(row.hex);
        bench.s.buffer.EepromImage[1] = 0x5A;
        if (*row.fault) bench.addFault(row.fault);
        ExtendedOperations x(bench.ops);
        (x.*row.button)();

        const QString log = bench.logText();
        EXPECT_EQ(log.count(kCrLf), 1) << log.toStdString();
        EXPECT_EQ(log.count(chipPartlyChangedNote()), row.stopped ? 1 : 0) << log.toStdString();
        EXPECT_EQ(bench.ui.statusText.count(chipPartlyChangedNote()), row.stopped ? 1 : 0)
            << bench.ui.statusText.toStdString();
    }
}

} // namespace
