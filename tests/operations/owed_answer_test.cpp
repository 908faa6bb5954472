// A Read pressed at once after a program run whose board answered a paced write or an erase too
// late, or never, on the in-process strict board on virtual time. The Read lets the board finish:
// an answer that comes within the bound is waited for, and the line's silence after it, before
// anything goes out; one that does not come is not waited for past the bound: nothing is sent and
// the person is asked to turn the board off and on. Enter ends the Read with one record that says
// why; a yes while the late answer comes in lets the board finish and then reads, and so does a
// yes after the board's port went away and came back with it. The chip stays as the failed run
// left it throughout.
#include "operation_bench.h"

#include "link/board_channel.h"
#include "link/owed_answer.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tavrin;
using namespace tavrin::test;

namespace {

QString sourcePath(const char* path) {
    return QStringLiteral(TAVRIN_SOURCE_DIR) + QLatin1String(path);
}

// What the failed run left on the chip.
struct ChipWords {
    std::vector<std::uint16_t> program;
    std::array<std::uint16_t, 2> config;
    bool operator==(const ChipWords&) const = default;
};

ChipWords wordsOf(const emu::Chip& chip) {
    return {chip.program, chip.config};
}

constexpr int kNever = 600000;

struct LateRow {
    const char* name;
    const char* part;
    const char* hex;
    const char* letters; // the late command
    int lateMs;          // its answer's delay
    bool withinBound;    // the answer comes within the bound after the run's time-out
};

std::ostream& operator<<(std::ostream& out, const LateRow& r) {
    return out << r.name;
}

const char* const k84a = "/tests/operations/data/counter84a.hex";
const char* const k508a = "/tests/devices/pic12/data/blink508a.hex";

// The paced writes time out 10 s after their count, the erase 3 s after its code; the bound is
// 10 s after the time-out.
const LateRow kRows[] = {
    {"write_10100ms", "PIC16F84A", k84a, "wef", 10100, true},
    {"write_17000ms", "PIC16F84A", k84a, "wef", 17000, true},
    {"write_25000ms", "PIC16F84A", k84a, "wef", 25000, false},
    {"write_40000ms", "PIC16F84A", k84a, "wef", 40000, false},
    {"write_never", "PIC16F84A", k84a, "wef", kNever, false},
    {"stream12_17000ms", "PIC16C54", k508a, "wps", 17000, true},
    {"stream12_25000ms", "PIC16C54", k508a, "wps", 25000, false},
    {"stream12_never", "PIC16C54", k508a, "wps", kNever, false},
    {"erase_10100ms", "PIC16F84A", k84a, "bd", 10100, true},
    {"erase_17000ms", "PIC16F84A", k84a, "bd", 17000, false},
    {"erase_25000ms", "PIC16F84A", k84a, "bd", 25000, false},
    {"erase_40000ms", "PIC16F84A", k84a, "bd", 40000, false},
    {"erase_never", "PIC16F84A", k84a, "bd", kNever, false},
};

class LateBoard : public ::testing::TestWithParam<LateRow> {
  protected:
    void SetUp() override {
        const LateRow& r = GetParam();
        bench.emplace(QString::fromLatin1(r.part));
        bench->openHex(sourcePath(r.hex));
        bench->addFault("delay=" + std::to_string(r.lateMs) + "@" + r.letters + "#1");
        bench->ops.Command_pogram_Click();
        ASSERT_EQ(logLines().size(), 1) << bench->logText().toStdString();
        failedRunLeft = wordsOf(bench->chip());
        bench->ui.messages.clear();
        bench->recordFromHere();
    }
    QStringList logLines() const {
        return bench->logText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // The first byte the host sent since the mark, and the board's last byte before it.
    std::optional<std::pair<emu::Nanos, emu::Nanos>> firstSendAfterBoardsLast() {
        std::optional<emu::Nanos> boardLast;
        for (const auto& e : bench->emu.board.transcript().entries()) {
            if (e.direction == emu::Direction::ToHost && !e.bytes.empty()) boardLast = e.at;
            if (e.direction == emu::Direction::ToBoard && !e.bytes.empty())
                return std::pair{boardLast.value_or(emu::Nanos(0)), e.at};
        }
        return std::nullopt;
    }
    bool asked() const {
        for (const auto& m : bench->ui.messages)
            if (m.title == OwedAnswer::questionTitle()) return true;
        return false;
    }

    std::optional<OperationBench> bench;
    ChipWords failedRunLeft;
};

TEST_P(LateBoard, AReadAtOnceSendsNothingBeforeTheBoardFinishedOrThePersonSaysSo) {
    const LateRow& r = GetParam();
    bench->ops.Command_read_Click();
    EXPECT_EQ(wordsOf(bench->chip()), failedRunLeft);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2) << bench->logText().toStdString();

    if (r.withinBound) {
        EXPECT_FALSE(asked());
        EXPECT_TRUE(bench->ui.statusText.startsWith(QStringLiteral("読み出し完了。")))
            << bench->ui.statusText.toStdString();
        EXPECT_TRUE(bench->ui.statusHistory.contains(OwedAnswer::waitingStatus() + u' '));
        // The resync went out only once the line had been silent past the board's rest.
        const auto sent = firstSendAfterBoardsLast();
        ASSERT_TRUE(sent);
        EXPECT_GT(sent->second - sent->first,
                  emu::Nanos(wire::BoardRestMs + OwedAnswer::RestMarginMs) * emu::kMillisecond);
        return;
    }

    // No answer within the bound: nothing goes out, the person is asked, and Enter ends the Read.
    ASSERT_EQ(bench->ui.messages.size(), 1u);
    EXPECT_EQ(bench->ui.messages[0].title, OwedAnswer::questionTitle());
    EXPECT_EQ(bench->ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(bench->ui.messages[0].defaultButton, MessageDefault::Second);
    EXPECT_EQ(bench->ui.messages[0].answer, MessageAnswer::No);
    EXPECT_EQ(bench->sentSinceRecord(), QByteArray());
    EXPECT_EQ(bench->ui.statusText, OwedAnswer::declinedText() + u' ');
    EXPECT_EQ(bench->ui.statusColor, StatusColor::Red);
    EXPECT_TRUE(
        lines[1].startsWith(OwedAnswer::declinedRecord() + QStringLiteral("\tリード 操作終了\t")))
        << lines[1].toStdString();
    if (r.lateMs == kNever) return;

    // Pressed again, the person says yes while the board's late answer comes in: the board is
    // let finish and fall silent, and the Read goes on.
    bench->ui.messages.clear();
    bench->recordFromHere();
    bench->ui.answers = {MessageAnswer::Yes};
    bench->ui.whileBoxOpen = [this](const QString& title) {
        if (title == OwedAnswer::questionTitle()) bench->emu.clock.advanceUs(40'000'000);
    };
    bench->ops.Command_read_Click();
    ASSERT_TRUE(asked());
    EXPECT_TRUE(bench->ui.statusText.startsWith(QStringLiteral("読み出し完了。")))
        << bench->ui.statusText.toStdString();
    EXPECT_EQ(wordsOf(bench->chip()), failedRunLeft);
    EXPECT_EQ(logLines().size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Rows, LateBoard, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A board with a USB serial adapter of its own that never answered, turned off and on while the
// question is open: the adapter comes back as a new device behind the same port name, and the port
// open on the old one is dead. The yes opens the port on it again without a word and the Read goes
// on, with its one record.
TEST(BoardTurnedOffAndOn, AYesReadsOnThePortTheBoardCameBackOn) {
    OperationBench bench(QStringLiteral("PIC16F84A"));
    bench.openHex(sourcePath(k84a));
    bench.addFault("delay=25000@wef#1");
    bench.ops.Command_pogram_Click();
    ASSERT_EQ(bench.logText().count(QStringLiteral("\r\n")), 1) << bench.logText().toStdString();
    const ChipWords failedRunLeft = wordsOf(bench.chip());
    bench.ui.messages.clear();

    EmulatedPort& port = bench.emu.port;
    const int opensBefore = port.openCount();
    bench.ui.answers = {MessageAnswer::Yes};
    bench.ui.whileBoxOpen = [&](const QString& title) {
        if (title != OwedAnswer::questionTitle()) return;
        // Off and on: the board is at rest again, and its adapter went away and came back.
        bench.emu.clock.advanceUs(40'000'000);
        port.pullWhen([] { return true; });
        port.bytesWaiting();
        port.refuseOpen(PortError::None);
    };
    bench.ops.Command_read_Click();

    ASSERT_EQ(bench.ui.messages.size(), 1u) << bench.ui.messages.back().text.toStdString();
    EXPECT_EQ(bench.ui.messages[0].title, OwedAnswer::questionTitle());
    EXPECT_TRUE(port.pulled());
    EXPECT_EQ(port.openCount(), opensBefore + 2);
    EXPECT_TRUE(bench.ui.statusText.startsWith(QStringLiteral("読み出し完了。")))
        << bench.ui.statusText.toStdString();
    const QStringList lines = bench.logText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\tリード 操作終了\t"))) << lines[1].toStdString();
    EXPECT_TRUE(bench.s.link.ProgrammerDetected);
    EXPECT_EQ(wordsOf(bench.chip()), failedRunLeft);
    EXPECT_FALSE(port.isOpen());
}

} // namespace
