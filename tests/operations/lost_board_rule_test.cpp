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
#include "devices/common/read_verdict.h"
#include "devices/common/verify_verdict.h"
#include "link/port_messages.h"
#include "mainwindow/operations/extended_operations.h"
#include "steps/calibration_word.h"
#include "steps/erase.h"
#include "steps/erase_command.h"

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

// What the log holds after the loss: the end line of a Blank, Verify or Read; a program run's
// record, which names the loss.
void expectLogged(OperationBench& bench, const Button& button) {
    if (button.endLine) {
        EXPECT_EQ(bench.logText(), endLine(button.endLine));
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
