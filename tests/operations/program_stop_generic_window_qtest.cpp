// A program run of the generic sequence that ends before its verdict, one part of every
// programming type it serves, pressed in the real main window on the emulator over a pty
// (program_stop_checks.h): a failed program-memory write is told in its box and logged as this
// run's line, and a lost board ends the run at once with the loss logged.
#include "program_stop_checks.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

#define WRITE_FAILED "プログラムメモリのプログラミングに失敗しました。" PARTLY_WRITTEN
// The 12F6 run had erased the calibration: it is written back before the run ends.
#define WRITTEN_BACK                                                                               \
    WRITE_FAILED "\r\nキャリブレーションデータ（3480、ＢＧ：2）をチップに書き戻しました。"

const ProgramStopPart kGenericParts[] = {
    {"PIC16C54", kBlink508a, "wps", 4, WRITE_FAILED, true},      // 5X18
    {"PIC16C55", kBlink508a, "wpl", 4, WRITE_FAILED, true},      // 5X28
    {"PIC12C672", kCounter14Bit, "wsp", 4, WRITE_FAILED, true},  // 12C6
    {"PIC12F675", kCounter14Bit, "we8", 4, WRITTEN_BACK, true},  // 12F6
    {"PIC16C622A", kCounter14Bit, "wsp", 4, WRITE_FAILED, true}, // EPROM
    {"PIC16C715", kCounter14Bit, "wSp", 4, WRITE_FAILED, true},  // EPROM2
    {"PIC16F84A", kCounter14Bit, "wef", 4, WRITE_FAILED, true},  // FLASH0
    {"PIC16F628A", kCounter14Bit, "we8", 4, WRITE_FAILED, true}, // FLASH1
    {"PIC16F77", kCounter14Bit, "wEe", 4, WRITE_FAILED, true},   // FLASH2
    {"PIC16F819", kCounter14Bit, "wHe", 4, WRITE_FAILED, true},  // FLASH4
    {"PIC16F88", kCounter14Bit, "wHe", 4, WRITE_FAILED, true},   // FLASH4.9
    {"PIC16F876A", kCounter14Bit, "wGe", 4, WRITE_FAILED, true}, // FLASH8
    {"PIC18F242", kCounter14Bit, "Xwep", 0, WRITE_FAILED, true}, // 18F_00
};

} // namespace

class ProgramStopGenericWindow : public QObject {
    Q_OBJECT
  private slots:
    void aFailedWriteIsLogged_data() {
        addFailedWriteRows(kGenericParts, std::size(kGenericParts));
    }
    void aFailedWriteIsLogged() { checkFailedWriteIsLogged(); }
    void aLostBoardEndsTheRunAtOnce_data() {
        addLostBoardRows(kGenericParts, std::size(kGenericParts));
    }
    void aLostBoardEndsTheRunAtOnce() { checkLostBoardEndsTheRunAtOnce(); }
};

QTEST_MAIN(ProgramStopGenericWindow)
#include "program_stop_generic_window_qtest.moc"
