#include "link/chip_changing_command.h"
#include "link/port_messages.h"
#include "link/program_size.h"
#include "link_fixture.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

class Framing : public LinkFixture {
  protected:
    Framing() { port.open(); }
    BoardChannel& channel = link.channel();

    // A board that streams `total` bytes after the first write, stopping after every `block`
    // bytes until an "@" has come (acknowledgements are credits: early ones count).
    void boardStreams(int total, int block) {
        streamTotal = total;
        streamBlock = block;
        port.onWrite = [this](const QByteArray& bytes) {
            if (!streaming) {
                streaming = true;
                sendNextBlock();
                return;
            }
            credits += bytes.count('@');
            acksSeenAt.push_back(int(sent));
            while (credits > 0 && sent < streamTotal) {
                --credits;
                sendNextBlock();
            }
        };
    }
    void sendNextBlock() {
        const int n = std::min(streamBlock, streamTotal - sent);
        port.arrive(QByteArray(n, 'x'), 0.5);
        sent += n;
        // The last byte is the end code; a complete reply needs no further go-ahead.
        if (sent < streamTotal && sent % streamBlock != 0) sendNextBlock();
    }

    int streamTotal = 0, streamBlock = 0, sent = 0, credits = 0;
    bool streaming = false;
    std::vector<int> acksSeenAt;
};

} // namespace

TEST(PowerLetter, OnlyTheExactTextVppGivesLowerCase) {
    EXPECT_EQ(powerLetter(QStringLiteral("VPP")), 'n');
    EXPECT_EQ(powerLetter(QStringLiteral("vpp")), 'N');
    EXPECT_EQ(powerLetter(QStringLiteral("VDD")), 'N');
    EXPECT_EQ(powerLetter(QString()), 'N');
}

TEST(EndCode, IsTestedAtItsPositionOnly) {
    const std::vector<std::uint8_t> reply{0x3F, '@', 0xFF};
    EXPECT_TRUE(endCodeAt(reply, 1));
    EXPECT_FALSE(endCodeAt(reply, 2));
    EXPECT_FALSE(endCodeAt(reply, 3));
}

// The letters after the power letter tell an erase or a write from every other command, the PIC18
// commands' "X" before them or not.
TEST(ChipChangingCommand, TheLettersOfAnEraseOrAWriteAreKnown) {
    for (const char* letters : {"w", "wps", "wpl", "wsp", "we8", "wef", "wGe", "wec", "wed", "wId",
                                "w84", "w7e", "Xwep", "Xwed", "Xwec", "bd", "bD", "Xbd", "bw"})
        EXPECT_TRUE(changesChip(letters)) << letters;
    for (const char* letters : {"",   "b",   "X",   "Xb",  "bs",  "bps",  "bpl",  "bS", "b8", "Xbs",
                                "br", "rsc", "rsp", "rSc", "r8c", "Xrsp", "Xrsc", "*",  "?",  "U"})
        EXPECT_FALSE(changesChip(letters)) << letters;
}

// The channel marks the change when an erase or write command goes out, and nothing else marks
// it: not a read, not argument or data bytes that happen to be those letters, not the
// identification; the port opened again starts unmarked.
TEST_F(Framing, AnEraseOrWriteCommandMarksTheChipChangeAsItGoesOut) {
    channel.sendPowerLetter();
    channel.sendLetters("rsc");
    channel.sendCount16(8);
    channel.sendPowerLetter();
    channel.sendLetters("bs");
    channel.sendByte('d');
    channel.sendData(QByteArray("wd"));
    channel.acknowledge();
    channel.sendLetter('w');
    channel.sendPowerLetter();
    channel.sendLetter('X');
    channel.sendLetter('b');
    EXPECT_FALSE(channel.chipChangeBegun());
    EXPECT_TRUE(channel.chipChangeNote().isEmpty());

    channel.sendLetter('d');
    EXPECT_TRUE(channel.chipChangeBegun());
    EXPECT_EQ(channel.chipChangeNote(), chipPartlyChangedNote());

    channel.closePort();
    ASSERT_TRUE(channel.openPort().ok());
    EXPECT_FALSE(channel.chipChangeBegun());
    channel.sendPowerLetter();
    channel.sendLetters("wps");
    EXPECT_TRUE(channel.chipChangeBegun());
}

TEST_F(Framing, LettersAndArgumentBytesAreSpacedByOneMillisecond) {
    session.device.PowerMode = QStringLiteral("VPP");
    channel.sendPowerLetter();
    channel.sendLetters("bd");
    channel.sendByteNoPause(0x0A);
    channel.sendCount16(0x1234);
    channel.sendCount24(0x200001);
    channel.sendData(QByteArray("\x3F\xFF", 2));
    EXPECT_EQ(port.wire(), QByteArray("nbd\x0A\x12\x34\x20\x00\x01\x3F\xFF", 11));
    std::vector<std::int64_t> at;
    for (const auto& w : port.writes)
        at.push_back(w.atUs / 1000);
    // The erase code and a data word are not followed by a pause.
    EXPECT_EQ(at, (std::vector<std::int64_t>{0, 1, 2, 3, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(session.link.SendBuffer, (std::vector<std::uint8_t>{0x3F, 0xFF}));
    EXPECT_EQ(session.link.SplitByte2, 0x20);
    EXPECT_EQ(session.link.SplitByte0, 0x01);
}

TEST_F(Framing, ReplyIsTakenWholeIntoTheReceiveBuffer) {
    port.arrive(QByteArray("\x3F\xFF@extra", 8));
    ASSERT_EQ(channel.waitForBytes(3, WaitLimit::total(3000)), WaitResult::Complete);
    const auto& reply = channel.takeReply();
    EXPECT_EQ(reply.size(), 8u);
    EXPECT_TRUE(endCodeAt(reply, 2));
    EXPECT_EQ(&reply, &session.link.ReceiveBuffer);
}

// Bytes that arrive while a request that began with an emptied input is still being sent are left
// over from an earlier reply (the board answers only after the request's last byte): they never
// become the start of the answer. The answer itself, and what the host acknowledges at once
// after the count, are kept; a request that did not empty the input first keeps everything.
TEST_F(Framing, BytesLeftOverFromAnEarlierReplyAreNotTakenForTheAnswer) {
    int written = 0;
    port.onWrite = [&](const QByteArray&) {
        ++written;
        if (written == 2) port.arrive(QByteArray("\x00\x00", 2), 0.2);  // stray, behind the letter
        if (written == 5) port.arrive(QByteArray("\x34\x80@", 3), 0.3); // the answer
    };
    channel.discardInput();
    channel.sendPowerLetter();
    channel.sendLetters("br");
    channel.sendCount16(0x0400);
    ASSERT_EQ(channel.waitForBytes(3, WaitLimit::total(3000)), WaitResult::Complete);
    EXPECT_EQ(channel.takeReply(), (std::vector<std::uint8_t>{0x34, 0x80, '@'}));

    // The 14-bit blank check gives its go-ahead right after the count: the reply that has begun
    // by then stays.
    written = 0;
    port.onWrite = [&](const QByteArray&) {
        if (++written == 3) port.arrive(QByteArray(16, 'w'), 0.1);
    };
    channel.discardInput();
    channel.sendLetter('N');
    channel.sendCount16(8);
    clock.advanceUs(1000);
    channel.acknowledge();
    port.arrive("@", 0.1);
    ASSERT_EQ(channel.waitForBytes(17, WaitLimit::total(3000)), WaitResult::Complete);
    EXPECT_EQ(channel.takeReply().size(), 17u);

    // Without an emptied input first (the erase commands) nothing is taken away.
    port.onWrite = {};
    port.arrive(QByteArray("\x00", 1));
    channel.sendLetters("bd");
    channel.sendByteNoPause(0x0A);
    port.arrive("@", 0.1);
    ASSERT_EQ(channel.waitForBytes(2, WaitLimit::total(3000)), WaitResult::Complete);
    EXPECT_EQ(channel.takeReply(), (std::vector<std::uint8_t>{0x00, '@'}));
}

// Stray bytes behind a reply come in at the line's pace, so the tail of them would come after the
// next request's last byte, where nothing tells it from the answer. Once some are seen (with the
// reply, beyond what its wait was for, or while the next request goes out) the next request byte
// waits until the line has been silent for the settle time; a clean reply lets the next request
// go at once, a letter a millisecond.
TEST_F(Framing, StrayBytesBehindAReplyAreWaitedOutBeforeTheNextRequestGoesOn) {
    constexpr int Stray = 40;
    constexpr double ByteMs = 0.174; // 57600 baud
    const struct {
        const char* name;
        int extraWithReply;    // stray bytes in the same read as the reply
        double strayFromMs;    // < 0: none after the reply was taken
        int lettersBeforeWait; // letters of "Xrsp" that go out before the line's silence
    } cases[] = {
        {"clean reply", 0, -1, 4},
        {"stray bytes coming in while the request goes out", 0, 0.5, 1},
        {"stray bytes with the reply and behind it", 3, 0.2, 0},
        {"stray bytes only with the reply", 3, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port.onWrite = {};
        port.arrive(QByteArray("\x12\x34@") + QByteArray(c.extraWithReply, '\0'));
        ASSERT_EQ(channel.waitForBytes(3, WaitLimit::perBlock(), AckRule::Every8),
                  WaitResult::Complete);
        channel.takeReply();
        double lastStrayMs = nowMs();
        if (c.strayFromMs >= 0) {
            for (int k = 0; k < Stray; ++k)
                port.arrive(QByteArray(1, '\0'), c.strayFromMs + k * ByteMs);
            lastStrayMs += c.strayFromMs + (Stray - 1) * ByteMs;
        }
        port.onWrite = [&](const QByteArray& bytes) {
            if (bytes == "p") port.arrive(QByteArray(8, 'a'), 0.3);
            if (bytes == "@") port.arrive(QByteArray(8, 'b') + "@", 0.3);
        };
        const std::size_t first = port.writes.size();
        const double startMs = nowMs();
        channel.discardInput();
        channel.sendLetters("Xrsp");
        ASSERT_EQ(channel.waitForBytes(17, WaitLimit::perBlock(), AckRule::Every8),
                  WaitResult::Complete);
        EXPECT_EQ(channel.takeReply(),
                  std::vector<std::uint8_t>({'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'b', 'b', 'b',
                                             'b', 'b', 'b', 'b', 'b', '@'}));
        // The letters, then the one "@" the answer's first block asks for.
        ASSERT_EQ(port.writes.size(), first + 5);
        EXPECT_EQ(port.writes.back().bytes, "@");
        for (int i = 0; i < 4; ++i) {
            const double atMs = double(port.writes[first + i].atUs) / 1000.0;
            if (i < c.lettersBeforeWait) {
                EXPECT_NEAR(atMs, startMs + i, 0.01) << "letter " << i;
            } else {
                const double silentFromMs = std::max(lastStrayMs, startMs);
                EXPECT_GT(atMs, silentFromMs + BoardChannel::SurplusSettleMs) << "letter " << i;
                EXPECT_LT(atMs, silentFromMs + BoardChannel::SurplusSettleMs + i + 2)
                    << "letter " << i;
            }
        }
        EXPECT_FALSE(channel.answerOverdue());
    }
}

// A line that does not fall silent within the bound is no stray bytes but a board still talking:
// the rest of the request is held back, and its wait ends at once, as after a time-out.
TEST_F(Framing, ALineThatKeepsTalkingGetsNoMoreOfTheRequest) {
    for (int k = 0; k < 1000; ++k)
        port.arrive(QByteArray(1, '\0'), 0.5 + 5 * k);
    channel.discardInput();
    const double startMs = nowMs();
    channel.sendLetters("Xrsp");
    EXPECT_EQ(port.wire(), "X");
    EXPECT_TRUE(channel.answerOverdue());
    EXPECT_NEAR(nowMs() - startMs, BoardChannel::StrayLimitMs, 10.0);
    EXPECT_EQ(channel.waitForBytes(1, WaitLimit::perBlock()), WaitResult::TimedOut);
}

// A reply that must be the board's whole answer: bytes with it or right behind it are too many;
// what comes after the settle time is no part of it.
TEST_F(Framing, SurplusAfterAReplyIsWhatCameWithItOrRightBehindIt) {
    const struct {
        const char* name;
        QByteArray bytes;
        double strayAfterMs; // < 0: none
        bool surplus;
    } cases[] = {
        {"alone", QByteArray("\x34\x80@", 3), -1, false},
        {"with it", QByteArray("\x34\x80@\x00", 4), -1, true},
        {"right behind it", QByteArray("\x34\x80@", 3), 0.5, true},
        {"within the settle time", QByteArray("\x34\x80@", 3), BoardChannel::SurplusSettleMs - 1,
         true},
        {"after it", QByteArray("\x34\x80@", 3), BoardChannel::SurplusSettleMs + 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock.advanceUs(1000000);
        port.discardInput();
        port.arrive(c.bytes);
        if (c.strayAfterMs >= 0) port.arrive(QByteArray(1, '\0'), c.strayAfterMs);
        ASSERT_EQ(channel.waitForBytes(3, WaitLimit::total(3000)), WaitResult::Complete);
        channel.takeReply();
        const auto start = clock.nowUs();
        EXPECT_EQ(channel.surplusAfterReply(3), c.surplus);
        EXPECT_LE(clock.nowUs() - start, std::int64_t(BoardChannel::SurplusSettleMs + 1) * 1000);
    }
}

TEST_F(Framing, TimedWaitEndsOnlyWhenStrictlyMoreThanItsLimitPassed) {
    const struct {
        double arrivesMs;
        WaitResult result;
    } cases[] = {
        {2900, WaitResult::Complete}, {3000, WaitResult::Complete}, {3002, WaitResult::TimedOut}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrivesMs);
        port.discardInput();
        port.arrive("@", c.arrivesMs);
        const auto start = clock.nowUs();
        EXPECT_EQ(channel.waitForBytes(1, WaitLimit::total(3000)), c.result);
        EXPECT_EQ(session.link.WaitStartTimeUs, start);
        if (c.result == WaitResult::TimedOut) {
            EXPECT_GT(clock.nowUs() - start, 3000000);
            EXPECT_LE(clock.nowUs() - start, 3001000);
        }
        clock.advanceUs(10000000);
    }
}

// A board that did not answer within the limit may still be inside that command, taking what
// comes next as its data: nothing more reaches it, and a wait for the answer to what was held back
// ends at once, until the board is identified again (the resync and the request go out then) or
// its late answer does come. A grace (more bytes that may follow an answer) that runs out is no
// such silence.
TEST_F(Framing, NothingIsSentToABoardThatDidNotAnswerUntilItIsIdentifiedAgain) {
    channel.sendLetters("bd");
    ASSERT_EQ(channel.waitForBytes(1, WaitLimit::total(3000)), WaitResult::TimedOut);
    EXPECT_TRUE(channel.answerOverdue());
    const QByteArray before = port.wire();
    const auto heldAt = clock.nowUs();
    channel.discardInput();
    channel.sendPowerLetter();
    channel.sendLetters("bw");
    channel.sendCount16(0x0400);
    channel.sendData(QByteArray("\x34\x80", 2));
    channel.acknowledge();
    EXPECT_EQ(port.wire(), before);
    port.arrive("@", 100); // the erase's late answer, not the answer to the held-back write
    EXPECT_EQ(channel.waitForBytes(1, WaitLimit::total(3000)), WaitResult::TimedOut);
    EXPECT_LT(clock.nowUs() - heldAt, 100000);

    // The next operation's re-identification goes out, and the board may be spoken to again.
    EXPECT_EQ(channel.beginIdentification(), BoardRest::AtRest);
    channel.sendLetters("***?");
    EXPECT_EQ(port.wire(), before + "***?");
    EXPECT_FALSE(channel.answerOverdue());

    // A late answer that comes in a later wait of the same command settles it as well.
    clock.advanceUs(200000);
    channel.takeReply();
    ASSERT_EQ(channel.waitForBytes(2, WaitLimit::total(3000)), WaitResult::TimedOut);
    port.arrive("@", 10);
    ASSERT_EQ(channel.waitForBytes(1, WaitLimit::total(3000)), WaitResult::Complete);
    EXPECT_FALSE(channel.answerOverdue());

    // A grace that runs out leaves the board as it was.
    channel.takeReply();
    EXPECT_EQ(channel.waitForBytes(1, WaitLimit::graceOf(50)), WaitResult::TimedOut);
    EXPECT_FALSE(channel.answerOverdue());
    channel.sendLetter('N');
    EXPECT_TRUE(port.wire().endsWith('N'));
}

TEST_F(Framing, WaitWithoutAStepLimitAllowsTenSecondsPerBlock) {
    // Bytes every 4 s keep it going past 10 s in all; a 10 s silence ends it.
    for (int i = 1; i <= 2; ++i)
        port.arrive("x", 4000.0 * i);
    EXPECT_EQ(channel.waitForBytes(4, WaitLimit::perBlock()), WaitResult::TimedOut);
    EXPECT_GT(clock.nowUs(), 18000000);
    EXPECT_LE(clock.nowUs(), 18001000);
    EXPECT_TRUE(channel.answerOverdue());
}

// A reply that keeps coming a byte now and then never leaves 10 s without one: the whole wait
// ends at its bound from the bytes it expects, as a short reply does.
TEST_F(Framing, WaitWithoutAStepLimitEndsWithinItsWholeBound) {
    for (int i = 1; i <= 20; ++i)
        port.arrive("x", 6000.0 * i);
    const std::int64_t bound = wholeExchangeUs(32, AckRule::None);
    EXPECT_GE(bound, 20000000);
    EXPECT_LT(bound, 21000000);
    EXPECT_EQ(channel.waitForBytes(32, WaitLimit::perBlock()), WaitResult::TimedOut);
    EXPECT_GT(clock.nowUs(), bound);
    EXPECT_LE(clock.nowUs(), bound + 1000);
    EXPECT_TRUE(channel.answerOverdue());
}

TEST_F(Framing, WaitWakesOnDataNotOnAPollInterval) {
    port.arrive("ab", 0.3);
    ASSERT_EQ(channel.waitForBytes(2, WaitLimit::total(3000)), WaitResult::Complete);
    EXPECT_EQ(clock.nowUs(), 300);
}

// A reply that comes a packet at a time (8 bytes every 1.5 ms, as a 57600 baud board paces them)
// lets the window's events run every few milliseconds, not once a packet: that would cost more
// than the packet takes on the wire. A silent board still lets them run while the host waits.
TEST_F(Framing, WindowEventsRunEveryFewMillisecondsOfAWaitNotOncePerPacket) {
    constexpr int Packets = 64;
    for (int k = 1; k <= Packets; ++k)
        port.arrive(QByteArray(8, 'x'), 1.5 * k);
    ASSERT_EQ(channel.waitForBytes(8 * Packets, WaitLimit::total(3000)), WaitResult::Complete);
    EXPECT_EQ(clock.nowUs(), 96000);
    EXPECT_GE(ui.pumpCount, 8);
    EXPECT_LE(ui.pumpCount, 11);

    port.discardInput();
    const int before = ui.pumpCount;
    EXPECT_EQ(channel.waitForBytes(1, WaitLimit::total(200)), WaitResult::TimedOut);
    EXPECT_GE(ui.pumpCount - before, 4);
}

struct AckCase {
    const char* name;
    int total;
    int block;
    AckRule rule;
    std::vector<int> acksAt; // bytes the board had sent when each "@" reached it
};

// Cases print by name in test output.
inline void PrintTo(const AckCase& c, std::ostream* os) {
    *os << c.name;
}

class Acknowledgements : public Framing, public ::testing::WithParamInterface<AckCase> {};

TEST_P(Acknowledgements, GoOutAtEachNewMultipleOfTheBlock) {
    const auto& c = GetParam();
    boardStreams(c.total, c.block);
    channel.sendLetterNoPause('r'); // the command starts the stream
    std::vector<qint64> counts;
    ASSERT_EQ(channel.waitForBytes(c.total, WaitLimit::perBlock(), c.rule,
                                   [&](qint64 n) { counts.push_back(n); }),
              WaitResult::Complete);
    EXPECT_EQ(acksSeenAt, c.acksAt);
    EXPECT_EQ(qint64(channel.takeReply().size()), c.total);
    EXPECT_EQ(counts.back(), c.total);
}

std::vector<int> multiples(int step, int below) {
    std::vector<int> v;
    for (int n = step; n < below; n += step)
        v.push_back(n);
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Acknowledgements,
    ::testing::Values(
        // 8 words: one "@" after byte 16, the end code after it.
        AckCase{"eight_words", 17, 16, AckRule::Every16, {16}},
        // 100 words: after bytes 16, 32, ..., 192; none at 0, none at 201.
        AckCase{"hundred_words", 201, 16, AckRule::Every16, multiples(16, 201)},
        AckCase{"pic18_panel", 8193, 8, AckRule::Every8, multiples(8, 8193)},
        // The blank check's go-ahead before the first byte lets the board run one block ahead.
        AckCase{"pic18_from_zero", 9, 8, AckRule::Every8FromZero, {8, 9}},
        AckCase{"no_flow_control", 257, 1 << 20, AckRule::None, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Framing, PortPulledDuringAWaitIsReportedOnceAndClosed) {
    session.link.ProgrammerDetected = true;
    port.arrive("ab", 1);
    clock.advanceUs(2000);
    port.lose();
    EXPECT_EQ(channel.waitForBytes(3, WaitLimit::total(3000)), WaitResult::PortGone);
    EXPECT_EQ(channel.waitForBytes(3, WaitLimit::total(3000)), WaitResult::PortGone);
    EXPECT_TRUE(channel.takeReply().empty());
    channel.sendLetter('N');
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(session.link.ProgrammerDetected);
    EXPECT_EQ(port.closes, 1);
    EXPECT_LT(clock.nowUs(), 10000);
}

TEST(SplitProgramSizeOf, CopiesTheSizeAndSplitsIt) {
    Session s;
    s.device.ProgramWordCount = 0x1F40;
    SplitProgramSize(s);
    EXPECT_EQ(s.device.WriteWordCount, 0x1F40);
    EXPECT_EQ(s.device.WriteWordCountHi, 0x1F);
    EXPECT_EQ(s.device.WriteWordCountLo, 0x40);
}
