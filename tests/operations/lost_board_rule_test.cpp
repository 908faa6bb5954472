// A board that goes away ends the operation on its loss, decided once for every module and step:
// once the loss has been told, nothing more the operation says reaches the person; a board pulled
// right after its last reply is found gone before any verdict is built on that reply; every
// Verify and Read leaves its end line all the same; and each operation starts knowing nothing of
// what an earlier one found. Headless, on the strict board in process: the port is pulled from
// under the host at a chosen point of the exchange.
#include "operation_bench.h"

#include "core/operation_guard.h"
#include "core/status.h"
#include "devices/common/erased_calibration_guard.h"
#include "devices/common/overwrite_question.h"
#include "devices/common/read_verdict.h"
#include "devices/common/verify_verdict.h"
#include "devices/pic12/pic12f683.h"
#include "devices/pic16f87x/pic16f87x_modules.h"
#include "devices/pic18/pic18_module.h"
#include "devices/pic18/pic18_variant.h"
#include "link/port_messages.h"
#include "mainwindow/operations/extended_operations.h"
#include "steps/blank_check.h"
#include "steps/calibration_word.h"
#include "steps/config_area_keep.h"
#include "steps/config_write.h"
#include "steps/eeprom_write.h"
#include "steps/erase.h"
#include "steps/erase_command.h"
#include "steps/program_write.h"
#include "steps/read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const QString kLost = portLostText(QStringLiteral("emulated"));
const QString kBlink508a =
    QStringLiteral(TAVRIN_SOURCE_DIR "/tests/devices/pic12/data/blink508a.hex");

// How many commands of these letters the board has taken since the bench began recording.
int commandsTaken(OperationBench& bench, const std::string& letters) {
    int taken = 0;
    for (const std::string& note : bench.emu.board.transcript().notes())
        if (note.size() > 10 && note.rfind("command ", 0) == 0 && note.substr(10) == letters)
            ++taken;
    return taken;
}

// The letters of the last command the board took.
std::string lastCommand(OperationBench& bench) {
    std::string last;
    for (const std::string& note : bench.emu.board.transcript().notes())
        if (note.rfind("command ", 0) == 0 && note.size() > 10) last = note.substr(10);
    return last;
}

// Pulled as soon as the board has taken the k-th command of these letters: the host is then
// inside that exchange.
std::function<bool()> inside(OperationBench& bench, std::string letters, int k = 1) {
    return [&bench, letters, k] { return commandsTaken(bench, letters) >= k; };
}

// Pulled once the board has answered the k-th command of these letters and the host has taken the
// whole reply, before it says or sends anything more on the port.
std::function<bool()> afterReply(OperationBench& bench, std::string letters, int k = 1) {
    bool replied = false;
    return [&bench, letters, k, replied]() mutable {
        if (commandsTaken(bench, letters) < k) return false;
        if (bench.emu.port.unread() > 0) replied = true;
        return replied && bench.emu.port.unread() == 0;
    };
}

std::string boxes(const OperationBench& bench) {
    QStringList texts;
    for (const RecordedMessage& m : bench.ui.messages)
        texts << m.text;
    return texts.join(QStringLiteral(" // ")).toStdString();
}

// The loss is the last word: the red status, nothing shown after it, the only box.
void expectEndedOnTheLoss(OperationBench& bench) {
    EXPECT_TRUE(bench.emu.port.pulled());
    const QStringList& told = bench.ui.statusHistory;
    const auto loss = std::find_if(told.begin(), told.end(),
                                   [](const QString& t) { return t.startsWith(kLost); });
    ASSERT_NE(loss, told.end()) << told.join(QStringLiteral(" // ")).toStdString();
    EXPECT_EQ(loss + 1, told.end()) << told.join(QStringLiteral(" // ")).toStdString();
    EXPECT_TRUE(bench.ui.statusText.startsWith(kLost)) << bench.ui.statusText.toStdString();
    EXPECT_EQ(bench.ui.statusColor, StatusColor::Red);
    ASSERT_EQ(bench.ui.messages.size(), 1u) << boxes(bench);
    EXPECT_TRUE(bench.ui.messages[0].text.startsWith(kLost));
    EXPECT_TRUE(bench.ui.lastStatusMessage().startsWith(QStringLiteral("red") + kLost) ||
                bench.ui.lastStatusMessage().startsWith(kLost));
}

QString endLine(const char* operation) {
    return QLatin1Char('\t') + QString::fromUtf8(operation) +
           QStringLiteral("\t2026/03/04 12:34:56\r\n");
}

using Click = void (MainOperations::*)();

struct Button {
    const char* name;
    Click click;
    const char* endLine; // what the log holds after a loss: the end line, or the record's start
};

const Button kBlank{"Blank", &MainOperations::Command_blank_Click, "ﾌﾞﾗﾝｸﾁｪｯｸ操作終了"};
const Button kProgram{"Program", &MainOperations::Command_pogram_Click, nullptr};
const Button kVerify{"Verify", &MainOperations::Command_Vrify_Click, "ﾍﾞﾘﾌｧｲ 操作終了"};
const Button kRead{"Read", &MainOperations::Command_read_Click, "リード 操作終了"};

// What the log holds after the loss: the end line of a Blank, Verify or Read with the loss in
// front, as a program run's record names it.
void expectLogged(OperationBench& bench, const Button& button) {
    if (button.endLine) {
        EXPECT_EQ(bench.logText(),
                  portLostRecord(bench.s.link.ComPortName, bench.link.channel().lossStatus()) +
                      endLine(button.endLine));
    } else {
        EXPECT_TRUE(bench.logText().contains(kLost)) << bench.logText().toStdString();
        EXPECT_EQ(bench.logText().count(QStringLiteral("\r\n")), 1);
    }
}

// --- Nothing is said after the loss -------------------------------------------------------------

// Inside an operation whose board has gone and been told gone, whatever a step, a verdict, the
// calibration guard or a module written tomorrow would still say reaches nobody: the loss stays
// the last status and the only box. Once the operation is over the status line is the person's
// again.
TEST(LossRule, NothingIsSaidAfterTheLossWhoeverSaysIt) {
    struct Row {
        const char* what;
        const char* part;
        std::function<void(OperationBench&)> says;
    };
    const Row rows[] = {
        {"the program-memory erase step", "PIC16F84A",
         [](OperationBench& b) {
             QString r;
             EraseProgramMemory(b.link.channel(), r);
         }},
        {"the EEPROM erase step", "PIC16F628A",
         [](OperationBench& b) {
             QString r;
             EraseEepromMemory(b.link.channel(), r);
         }},
        {"the chip erase step, which looks for the board again", "PIC16F84A",
         [](OperationBench& b) {
             QString r;
             EraseChip(b.link, r);
         }},
        {"the calibration word read", "PIC12F675",
         [](OperationBench& b) {
             QString r;
             ReadCalibrationWord(b.link.channel(), r);
         }},
        {"the calibration word write", "PIC12F675",
         [](OperationBench& b) {
             QString r;
             WriteCalibrationWord(b.link.channel(), r, CalibrationSource::Typed);
         }},
        {"a Read's verdict", "PIC16F84A",
         [](OperationBench& b) { tellReadVerdict(b.ops.environment(), ReadFinding::Written); }},
        {"a Read's verdict on another part", "PIC16F84A",
         [](OperationBench& b) {
             b.s.run.OtherPartInSocket = true;
             tellReadVerdict(b.ops.environment(), ReadFinding::Protected);
         }},
        {"a Verify's verdict", "PIC16F84A",
         [](OperationBench& b) {
             tellVerifyVerdict(b.ops.environment(), false, QStringLiteral("report"));
         }},
        {"the write-back of an erased calibration, told by its owner", "PIC12F675",
         [](OperationBench& b) {
             ErasedCalibrationGuard guard(b.ops.environment(), CalibrationSource::Chip);
             guard.arm({0x80, 2, true});
             ShowStatusMessage(b.ui, QStringLiteral("red") + guard.settle());
         }},
        {"a module's own status and box", "PIC16F84A",
         [](OperationBench& b) {
             ShowStatusMessage(b.ui, QStringLiteral("redモジュールの失敗。"));
             b.ui.showStatusLine(QStringLiteral("直接の表示"), StatusColor::Black);
             EXPECT_EQ(b.ui.messageBox(MessageIcon::Question, MessageButtons::YesNo,
                                       QStringLiteral("質問"), QStringLiteral("続けますか？"),
                                       MessageDefault::Second),
                       MessageAnswer::No);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OperationBench bench(QString::fromLatin1(row.part));
        {
            const OperationScope operation(bench.s, bench.ui);
            QString result;
            bench.link.CheckProgrammer(result);
            ASSERT_EQ(result, result::OK);
            bench.emu.port.pullWhen([] { return true; });
            bench.link.channel().bytesWaiting();
            ASSERT_TRUE(bench.link.channel().lostSinceOpened());
            const QString told = bench.ui.statusText;
            ASSERT_TRUE(told.startsWith(kLost)) << told.toStdString();
            ASSERT_EQ(bench.ui.messages.size(), 1u);
            const QStringList statuses = bench.ui.statusHistory;

            row.says(bench);

            EXPECT_EQ(bench.ui.statusText, told);
            EXPECT_EQ(bench.ui.statusHistory, statuses)
                << bench.ui.statusHistory.join(QStringLiteral(" // ")).toStdString();
            EXPECT_EQ(bench.ui.messages.size(), 1u) << boxes(bench);
            EXPECT_TRUE(bench.ui.lastStatusMessage().contains(kLost));
        }
        ShowStatusMessage(bench.ui, QStringLiteral("ファイルをロードしました。"));
        EXPECT_EQ(bench.ui.statusText, QStringLiteral("ファイルをロードしました。 "));
    }
}

// The board identified, as every operation begins.
void identify(OperationBench& bench) {
    QString result;
    bench.link.CheckProgrammer(result);
    ASSERT_EQ(result, result::OK);
}

// The overwrite question is asked in a window of its own (the main window's frmHint), not in a
// message box: after the loss is told no window opens either, and the answer is the one Enter
// gives there, which keeps the chip. The cancellation is not told over the loss.
TEST(LossRule, TheOverwriteQuestionAfterTheLossOpensNoWindowAndKeepsTheChip) {
    OperationBench bench(QStringLiteral("PIC16F84A"));
    ModuleContext& ctx = bench.ops.environment();
    int windows = 0;
    ctx.askOverwrite = [&windows](const QString&, const QString&) {
        ++windows;
        return hint::Overwrite;
    };
    const OperationScope operation(bench.s, bench.ui);
    identify(bench);
    // With the board there the window asks, and its answer counts.
    EXPECT_TRUE(overwriteAgreed(ctx, kWrittenLine));
    EXPECT_EQ(windows, 1);

    bench.emu.port.pullWhen([] { return true; });
    bench.link.channel().bytesWaiting();
    ASSERT_TRUE(bench.ui.statusText.startsWith(kLost)) << bench.ui.statusText.toStdString();
    const QStringList statuses = bench.ui.statusHistory;

    EXPECT_FALSE(overwriteAgreed(ctx, kWrittenLine, QStringLiteral("書込み中....")));
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(bench.s.run.HintAnswer, hint::Cancel);
    EXPECT_EQ(bench.ui.statusHistory, statuses)
        << bench.ui.statusHistory.join(QStringLiteral(" // ")).toStdString();
    EXPECT_EQ(bench.ui.messages.size(), 1u) << boxes(bench);
}

// --- May be partly written ----------------------------------------------------------------------

// Every command the board has taken since the bench began recording, by its letters.
std::vector<std::string> commandsSinceRecord(OperationBench& bench) {
    std::vector<std::string> letters;
    for (const std::string& note : bench.emu.board.transcript().notes())
        if (note.size() > 10 && note.rfind("command ", 0) == 0) letters.push_back(note.substr(10));
    return letters;
}

// A chip left halfway through an erase or write must be programmed again; one only read or
// checked is as it was. Each sender that erases or writes is run alone on a board just
// identified, which holds back its answer to the sender's first command (a stall) and is pulled
// there: the loss's box says the chip may be partly written exactly when the chip was being
// erased or written. The senders that only read are pulled the same way.
TEST(LossRule, APartlyWrittenChipIsToldExactlyWhenAnEraseOrWriteHadBegun) {
    using Send = std::function<void(OperationBench&, QString&)>;
    struct Row {
        const char* what;
        const char* part;
        bool changesChip;
        Send send;
    };
    const auto pic16f87x = [](OperationBench& b) {
        return pic16F87xModuleFor(b.ops.environment(), b.s.device.SelectedDevice);
    };
    const auto pic18 = [](OperationBench& b) {
        return Pic18Module(*pic18VariantFor(b.s.device.SelectedDevice), b.ops.environment());
    };
    const Row rows[] = {
        {"the erase step", "PIC16F84A", true,
         [](OperationBench& b, QString& r) { EraseProgramMemory(b.link.channel(), r); }},
        {"the program-memory write", "PIC16F84A", true,
         [](OperationBench& b, QString& r) { WriteProgramMemory(b.link.channel(), r); }},
        {"the EEPROM write", "PIC16F84A", true,
         [](OperationBench& b, QString& r) { WriteEepromMemory(b.link.channel(), r); }},
        {"the configuration write", "PIC16F84A", true,
         [](OperationBench& b, QString& r) { WriteConfigWords(b.link.channel(), r); }},
        {"the calibration word write", "PIC12F675", true,
         [](OperationBench& b, QString& r) {
             WriteCalibrationWord(b.link.channel(), r, CalibrationSource::Typed);
         }},
        {"the band-gap write", "PIC12F675", true,
         [](OperationBench& b, QString& r) {
             WriteConfigAreaWords(b.link.channel(), r, CalibrationSource::Typed);
         }},
        {"the PIC12F683 erase", "PIC12F683", true,
         [](OperationBench& b, QString& r) {
             pic12::Pic12F683(b.ops.environment()).EraseProgramMemory(r);
         }},
        {"the PIC16F87x erase", "PIC16F877A", true,
         [pic16f87x](OperationBench& b, QString& r) { pic16f87x(b)->EraseProgramMemory(r); }},
        {"the PIC16F87x program-memory write", "PIC16F877A", true,
         [pic16f87x](OperationBench& b, QString& r) { pic16f87x(b)->WriteProgramMemory(r); }},
        {"the PIC16F87x EEPROM write", "PIC16F877A", true,
         [pic16f87x](OperationBench& b, QString& r) { pic16f87x(b)->WriteEepromMemory(r); }},
        {"the PIC16F87x configuration write", "PIC16F877A", true,
         [pic16f87x](OperationBench& b, QString& r) { pic16f87x(b)->WriteConfigWords(r); }},
        {"the PIC18 erase", "PIC18F452", true,
         [pic18](OperationBench& b, QString& r) { pic18(b).EraseChip(r); }},
        {"the program-memory read", "PIC16F84A", false,
         [](OperationBench& b, QString& r) { ReadProgramMemory(b.link.channel(), r); }},
        {"the program-memory blank check", "PIC16F84A", false,
         [](OperationBench& b, QString& r) { BlankCheckProgramMemory(b.link.channel(), r); }},
        {"the calibration word read", "PIC12F675", false,
         [](OperationBench& b, QString& r) { ReadCalibrationWord(b.link.channel(), r); }},
        {"the PIC16F87x program-memory read", "PIC16F877A", false,
         [pic16f87x](OperationBench& b, QString& r) { pic16f87x(b)->ReadProgramMemory(r); }},
        {"the PIC18 program-memory read", "PIC18F452", false,
         [pic18](OperationBench& b, QString& r) { pic18(b).ReadProgramMemory(r); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString part = QString::fromLatin1(row.part);
        // The sender's first command, on a board that answers it.
        std::string first;
        {
            OperationBench rehearsal(part);
            const OperationScope operation(rehearsal.s, rehearsal.ui);
            identify(rehearsal);
            rehearsal.recordFromHere();
            QString result;
            row.send(rehearsal, result);
            const std::vector<std::string> taken = commandsSinceRecord(rehearsal);
            ASSERT_FALSE(taken.empty());
            first = taken.front();
        }
        OperationBench bench(part);
        bench.addFault("stall=0@" + first);
        const OperationScope operation(bench.s, bench.ui);
        identify(bench);
        bench.ui.messages.clear();
        bench.recordFromHere();
        bench.emu.port.pullWhen(inside(bench, first));
        QString result;
        row.send(bench, result);

        ASSERT_TRUE(bench.emu.port.pulled()) << first;
        ASSERT_EQ(bench.ui.messages.size(), 1u) << boxes(bench);
        const QString& box = bench.ui.messages[0].text;
        EXPECT_TRUE(box.startsWith(kLost)) << box.toStdString();
        EXPECT_EQ(box.contains(chipPartlyChangedNote()), row.changesChip) << box.toStdString();
    }
}

// A program run lost after its erase began records what its box said: the loss and that the chip
// may be partly written (then the calibration values owed, for a part that keeps them); a run lost
// at its blank check records the loss alone.
TEST(LossRule, TheRecordOfARunLostAfterItsEraseBeganSaysTheChipMayBePartlyWritten) {
    const QString hex14 = testDataPath(QStringLiteral("counter84a.hex"));
    const QString hex18 = testDataPath(QStringLiteral("two_pic18_bytes.hex"));
    struct Row {
        const char* part;
        const QString& hex;
        const char* letters; // the command inside which the board is pulled
        bool changesChip;
        bool calibration; // the calibration values are owed then
    };
    const Row rows[] = {
        {"PIC16F84A", hex14, "bs", false, false},       {"PIC16F84A", hex14, "bd", true, false},
        {"PIC16F84A", hex14, "wed", true, false},       {"PIC12F675", hex14, "we8", true, true},
        {"PIC16F877A", hex14, "wed", true, false},      {"PIC18F452", hex18, "Xbd", true, false},
        {"PIC12C509A", kBlink508a, "bs", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.part) + " at " + row.letters);
        const QString part = QString::fromLatin1(row.part);
        OperationBench bench(part);
        bench.openHex(row.hex);
        bench.ui.messages.clear();
        bench.recordFromHere();
        bench.emu.port.pullWhen(inside(bench, row.letters));
        bench.ops.Command_pogram_Click();
        expectEndedOnTheLoss(bench);
        expectLogged(bench, kProgram);

        const QString record = bench.logText().section(QStringLiteral("  "), 0, 0);
        const QString lost =
            portLostRecord(bench.s.link.ComPortName, bench.link.channel().lossStatus());
        // One record is one line: the box's line breaks are ideographic spaces there.
        QStringList expected{lost};
        if (row.changesChip) expected << chipPartlyChangedNote();
        if (row.calibration) {
            ASSERT_TRUE(record.contains(QStringLiteral("キャリブレーションデータ")))
                << record.toStdString();
            EXPECT_TRUE(
                record.startsWith(expected.join(QStringLiteral("　")) + QStringLiteral("　")))
                << record.toStdString();
        } else {
            EXPECT_EQ(record, expected.join(QStringLiteral("　"))) << record.toStdString();
        }
        EXPECT_EQ(bench.ui.messages[0].text.contains(chipPartlyChangedNote()), row.changesChip);
    }
}

// --- Found gone before a verdict ----------------------------------------------------------------

struct PullRow {
    const char* part;
    const Button* button;
    bool written; // the chip holds the HEX file first (a Verify that would pass, a Blank that finds
                  // it written)
};

// The operation is run once on a board that stays, to learn its last command; then again on one
// pulled right after its reply to that command, when every byte of the chip is in. Nothing more
// goes to the board either way, so only looking at the port finds the loss: the operation ends
// on it, with no verdict over it (a Blank of a written chip calling it not blank, a Read done, a
// Verify passed, a program run counted).
TEST(LossRule, ABoardPulledAfterItsLastReplyIsFoundBeforeTheVerdict) {
    const PullRow rows[] = {
        {"PIC12C509A", &kBlank, true},  {"PIC12C509A", &kRead, true},
        {"PIC12C509A", &kVerify, true}, {"PIC12C509A", &kProgram, false},
        {"PIC16F84A", &kBlank, true},   {"PIC16F84A", &kRead, true},
        {"PIC16F84A", &kVerify, true},  {"PIC16F84A", &kProgram, false},
        {"PIC16F877A", &kBlank, true},  {"PIC16F877A", &kRead, true},
        {"PIC16F877A", &kVerify, true}, {"PIC12F675", &kRead, true},
        {"PIC18F242", &kVerify, false}, {"PIC18F452", &kRead, false},
        {"PIC18F452", &kVerify, false},
    };
    const QString& hex12 = kBlink508a;
    const QString hex14 = testDataPath(QStringLiteral("counter84a.hex"));
    for (const PullRow& row : rows) {
        const QString part = QString::fromLatin1(row.part);
        SCOPED_TRACE(std::string(row.part) + " " + row.button->name);
        const QString hex = part.startsWith(QLatin1String("PIC12C")) ? hex12 : hex14;
        const auto prepared = [&](OperationBench& bench) {
            if (row.written || row.button == &kProgram) bench.openHex(hex);
            if (row.written) {
                bench.ops.Command_pogram_Click();
                ASSERT_EQ(bench.s.run.PassCount, 1) << bench.ui.statusText.toStdString();
            }
            QFile::remove(bench.logPath());
            bench.ui.messages.clear();
            bench.recordFromHere();
        };
        std::string last;
        int times = 0;
        {
            OperationBench rehearsal(part);
            prepared(rehearsal);
            (rehearsal.ops.*row.button->click)();
            last = lastCommand(rehearsal);
            times = commandsTaken(rehearsal, last);
        }
        ASSERT_FALSE(last.empty());
        OperationBench bench(part);
        prepared(bench);
        const int passes = bench.s.run.PassCount;
        bench.emu.port.pullWhen(afterReply(bench, last, times));
        (bench.ops.*row.button->click)();

        expectEndedOnTheLoss(bench);
        expectLogged(bench, *row.button);
        EXPECT_EQ(bench.s.run.PassCount, passes);
    }
}

// The extended window's two reads, pulled the same way: they end on the loss, not on the read
// done, on the generic path and on a module alike.
TEST(LossRule, AnExtendedReadPulledAfterItsLastReplyEndsOnTheLoss) {
    struct Row {
        const char* part;
        void (ExtendedOperations::*click)();
        const char* name;
    };
    const Row rows[] = {
        {"PIC16F84A", &ExtendedOperations::Cmd_PGM_Read_Click, "PGM read"},
        {"PIC16F84A", &ExtendedOperations::Cmd_DATA_Read_Click, "EEPROM read"},
        {"PIC16F877A", &ExtendedOperations::Cmd_PGM_Read_Click, "PGM read"},
        {"PIC18F452", &ExtendedOperations::Cmd_DATA_Read_Click, "EEPROM read"},
    };
    for (const Row& row : rows) {
        const QString part = QString::fromLatin1(row.part);
        SCOPED_TRACE(std::string(row.part) + " " + row.name);
        std::string last;
        int times = 0;
        {
            OperationBench rehearsal(part);
            ExtendedOperations extended(rehearsal.ops);
            rehearsal.recordFromHere();
            (extended.*row.click)();
            last = lastCommand(rehearsal);
            times = commandsTaken(rehearsal, last);
        }
        ASSERT_FALSE(last.empty());
        OperationBench bench(part);
        ExtendedOperations extended(bench.ops);
        bench.recordFromHere();
        bench.emu.port.pullWhen(afterReply(bench, last, times));
        (extended.*row.click)();
        expectEndedOnTheLoss(bench);
    }
}

// --- What the operation frame decides -----------------------------------------------------------

// Every Verify and Read leaves its end line, however it ends: on a board pulled inside an
// exchange too, on the generic sequence and on a module alike.
TEST(OperationFrame, AVerifyOrReadLostInsideAnExchangeLeavesItsEndLine) {
    struct Row {
        const char* part;
        const Button* button;
        const char* letters;
    };
    const Row rows[] = {
        {"PIC16F84A", &kVerify, "rsp"},  {"PIC16F84A", &kRead, "rsp"},
        {"PIC16F877A", &kVerify, "rsc"}, {"PIC16F877A", &kRead, "rsp"},
        {"PIC12C509A", &kRead, "rsp"},   {"PIC18F452", &kRead, "Xrsp"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.part) + " " + row.button->name + " at " + row.letters);
        OperationBench bench(QString::fromLatin1(row.part));
        bench.recordFromHere();
        bench.emu.port.pullWhen(inside(bench, row.letters));
        (bench.ops.*row.button->click)();
        expectEndedOnTheLoss(bench);
        expectLogged(bench, *row.button);
    }
}

// A failure the host would find on the closed port (a read-back short, an end code missing, a
// verify that did not complete) is the loss seen again: it is never told over the loss.
TEST(OperationFrame, NoFailureIsToldOverTheLoss) {
    struct Row {
        const char* part;
        const Button* button;
        const char* letters;
        int occurrence;
    };
    const Row rows[] = {
        {"PIC16F84A", &kVerify, "rsd", 1},  {"PIC16F84A", &kBlank, "bs", 1},
        {"PIC16F877A", &kVerify, "rsp", 1}, {"PIC12C509A", &kBlank, "bs", 2},
        {"PIC12F683", &kBlank, "rsd", 1},   {"PIC18F452", &kVerify, "Xrsp", 1},
        {"PIC16F84A", &kProgram, "wed", 1}, {"PIC12F675", &kProgram, "we8", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.part) + " " + row.button->name + " at " + row.letters);
        OperationBench bench(QString::fromLatin1(row.part));
        if (row.button == &kProgram) bench.openHex(testDataPath(QStringLiteral("counter84a.hex")));
        bench.ui.messages.clear();
        bench.recordFromHere();
        bench.emu.port.pullWhen(inside(bench, row.letters, row.occurrence));
        (bench.ops.*row.button->click)();
        expectEndedOnTheLoss(bench);
        expectLogged(bench, *row.button);
    }
}

// What an earlier operation found of its chip (another part in the socket, gone on with) says
// nothing of the chip the next one meets: a 12-bit part has no device-ID check of its own that
// would find out afresh.
TEST(OperationFrame, AnOperationStartsKnowingNothingOfTheChip) {
    OperationBench bench(QStringLiteral("PIC12C509A"));
    bench.openHex(kBlink508a);
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.s.run.PassCount, 1);
    bench.s.run.OtherPartInSocket = true; // as a Verify of another part that went on left it
    bench.ops.Command_read_Click();
    EXPECT_EQ(bench.ui.statusText, QStringLiteral("読み出し完了。 "));
}

} // namespace
