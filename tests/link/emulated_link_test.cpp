// The board link against the board emulator in process, on virtual time.
#include "core/session.h"
#include "emulator/faults.h"
#include "emusupport/emulated_board.h"
#include "link/board_link.h"
#include "link/firmware_label.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <optional>
#include <string_view>

using namespace tavrin;
using namespace tavrin::test;

namespace {

emu::BoardOptions withFaults(std::initializer_list<const char*> faults) {
    emu::BoardOptions options;
    for (const char* f : faults) {
        std::string why;
        auto fault = emu::parseFault(f, &why);
        if (!fault) throw std::invalid_argument(why);
        options.faults.add(*fault);
    }
    return options;
}

// A session, the recording window and a link to an emulated board with a PIC16F877A (or the
// part named) in its socket.
struct Bench {
    explicit Bench(emu::BoardOptions options = {}, std::string_view part = "PIC16F877A")
        : emulated(part, std::move(options)) {
        session.link.ComPortName = QStringLiteral("/dev/ttyUSB0");
        emulated.board.transcript().keep(true);
    }
    std::int64_t nowUs() const { return emulated.clock.nowUs(); }
    // What the host wrote, as the board saw it.
    QByteArray hostBytes() {
        const auto all = emulated.board.transcript().all(emu::Direction::ToBoard);
        return QByteArray(reinterpret_cast<const char*>(all.data()), qsizetype(all.size()));
    }

    Session session;
    RecordingUi ui;
    EmulatedBoard emulated;
    BoardLink link{session, ui, emulated.port, emulated.clock};
};

const QString NoBoardLabel = QStringLiteral("/dev/ttyUSB0 : ライター未接続");

} // namespace

TEST(EmulatedBoardLink, DetectsAndChecksAGoodBoard) {
    Bench b;
    b.link.DetectProgrammer();
    EXPECT_TRUE(b.session.link.ProgrammerDetected);
    EXPECT_EQ(b.session.link.FirmwareId, QStringLiteral("QZ-WRT400  V6.50"));
    EXPECT_FLOAT_EQ(b.session.link.FirmwareVersion, 6.5f);
    EXPECT_EQ(b.ui.texts[Control::Label_FirmwareVersion],
              QStringLiteral("/dev/ttyUSB0 : QZ-WRT400  V6.50"));
    EXPECT_EQ(b.ui.backgrounds[Control::Label_FirmwareVersion], FirmwareLabelFoundRgb);
    b.link.ClosePort();

    QString result;
    b.link.CheckProgrammer(result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    EXPECT_TRUE(b.ui.messages.empty());
    EXPECT_EQ(b.hostBytes(), QByteArray("??***?"));
    // Detection: 200 ms between the requests; the check finds the board well inside its 4 s.
    EXPECT_LT(b.nowUs(), 1000000);
    b.link.ClosePort();
    EXPECT_FALSE(b.emulated.port.isOpen());
}

struct MissingBoardCase {
    const char* name;
    const char* fault;
};

// Cases print by name in test output.
inline void PrintTo(const MissingBoardCase& c, std::ostream* os) {
    *os << c.name;
}

class EmulatedMissingBoard : public ::testing::TestWithParam<MissingBoardCase> {};

// Silence and a 17-character answer look the same: the host never has its 18 characters.
TEST_P(EmulatedMissingBoard, DetectionGivesUpAfterThreeSecondsTheCheckAfterFourThenThree) {
    Bench detect(withFaults({GetParam().fault}));
    detect.link.DetectProgrammer();
    EXPECT_FALSE(detect.session.link.ProgrammerDetected);
    EXPECT_EQ(detect.ui.texts[Control::Label_FirmwareVersion], NoBoardLabel);
    EXPECT_EQ(detect.ui.backgrounds[Control::Label_FirmwareVersion], SystemButtonFaceColor);
    // 200 ms between the two requests, then strictly more than 3 s.
    EXPECT_GT(detect.nowUs(), 3200000);
    EXPECT_LT(detect.nowUs(), 3300000);

    Bench check(withFaults({GetParam().fault}));
    check.session.link.ProgrammerDetected = true;
    QString result;
    check.link.CheckProgrammer(result);
    EXPECT_EQ(result, QStringLiteral("NG"));
    EXPECT_FALSE(check.session.link.ProgrammerDetected);
    EXPECT_EQ(check.ui.statusColor, StatusColor::Red);
    EXPECT_TRUE(check.ui.statusText.contains(QStringLiteral("ＢＵＳＹ ＬＥＤ")));
    EXPECT_TRUE(check.ui.statusHistory.contains(QStringLiteral("* ")));
    EXPECT_EQ(check.hostBytes(), QByteArray("***?***?"));
    // Two sets of three letters (1 ms each) and 100 ms settling, then 4 s and 3 s of waiting.
    EXPECT_GT(check.nowUs(), 7206000);
    EXPECT_LT(check.nowUs(), 7300000);
}

INSTANTIATE_TEST_SUITE_P(Faults, EmulatedMissingBoard,
                         ::testing::Values(MissingBoardCase{"silent", "silent"},
                                           MissingBoardCase{"seventeen_characters", "short-id"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmulatedBoardLink, AnswerWithAWrongPrefixIsNoBoard) {
    Bench b(withFaults({"wrong-id"}));
    b.link.DetectProgrammer();
    EXPECT_FALSE(b.session.link.ProgrammerDetected);
    EXPECT_TRUE(b.ui.statusText.startsWith(
        QStringLiteral("ファームウエアバージョンを読み出せませんでした。")));
    EXPECT_EQ(b.ui.texts[Control::Label_FirmwareVersion], NoBoardLabel);

    QString result;
    b.link.CheckProgrammer(result);
    EXPECT_EQ(result, QStringLiteral("NG"));
    EXPECT_EQ(b.ui.backgrounds[Control::Label_FirmwareVersion], SystemButtonFaceColor);
}

TEST(EmulatedBoardLink, OldFirmwareIsAnnouncedBeforeEveryOperationAndCancelGoesOn) {
    Bench b(withFaults({"old-version=6.49"}));
    b.ui.answers = {MessageAnswer::Cancel, MessageAnswer::Cancel, MessageAnswer::Cancel};
    b.link.DetectProgrammer();
    EXPECT_TRUE(b.session.link.ProgrammerDetected);
    EXPECT_FLOAT_EQ(b.session.link.FirmwareVersion, 6.49f);
    b.link.ClosePort();
    for (int operation = 0; operation < 2; ++operation) {
        QString result;
        b.link.CheckProgrammer(result);
        EXPECT_EQ(result, QStringLiteral("OK"));
        b.link.ClosePort();
    }
    ASSERT_EQ(b.ui.messages.size(), 3u);
    for (const auto& box : b.ui.messages) {
        EXPECT_EQ(box.title, QStringLiteral("ファームウエアのアップデーが必要です。"));
        EXPECT_TRUE(box.text.contains(QStringLiteral("： QZ-WRT400  V6.49 \r\n")));
    }
    EXPECT_TRUE(b.session.link.ProgrammerDetected);
}

TEST(EmulatedBoardLink, RtsLineFollowsTheCommunicationModeToggle) {
    for (bool mode1 : {false, true}) {
        SCOPED_TRACE(mode1);
        Bench b;
        b.session.app.ComMode1Checked = mode1;
        b.link.DetectProgrammer();
        EXPECT_TRUE(b.session.link.ProgrammerDetected);
        EXPECT_EQ(b.emulated.port.requestToSend(), !mode1);
    }
}

TEST(EmulatedBoardLink, ClosePortOnAClosedPortOnlyWaits) {
    Bench b;
    b.ui.setBusy(true);
    b.link.ClosePort();
    EXPECT_EQ(b.emulated.port.openCount(), 0);
    EXPECT_FALSE(b.emulated.port.isOpen());
    EXPECT_EQ(b.nowUs(), 400000);
    EXPECT_FALSE(b.ui.busy);
}

TEST(EmulatedBoardLink, PortInUseIsExplained) {
    Bench b;
    b.emulated.port.refuseOpen(PortError::InUse, QStringLiteral("locked"));
    b.link.DetectProgrammer();
    EXPECT_FALSE(b.session.link.ProgrammerDetected);
    ASSERT_EQ(b.ui.messages.size(), 1u);
    EXPECT_TRUE(b.ui.messages[0].text.startsWith(
        QStringLiteral("他のソフトウエアが、すでに通信ポート使用しています。")));
    QString result = QStringLiteral("--");
    b.link.CheckProgrammer(result);
    EXPECT_EQ(result, QStringLiteral("NG"));
}

// A board that answers the first request of a board-paced write only after the host gave up on
// it, and the next operation's identification soon after the late request: the board is then
// inside the write, taking every byte as a program word, until it has heard nothing for its rest
// time. The identification waits for the late answer and then for that silence, saying so, and
// only then sends "***?": the chip gets no word (the strict board would also refuse 0x2A2A).
struct LateAnswer {
    int lateMs;      // the late request, after the count of the write
    int nextAfterMs; // the next identification, after the port was closed
};

std::ostream& operator<<(std::ostream& out, const LateAnswer& c) {
    return out << "late " << c.lateMs << " ms, next " << c.nextAfterMs << " ms";
}

class LateBoardAnswer : public ::testing::TestWithParam<LateAnswer> {};

TEST_P(LateBoardAnswer, TheNextIdentificationWaitsUntilTheBoardIsBackAtRest) {
    const LateAnswer c = GetParam();
    const std::string fault = "delay=" + std::to_string(c.lateMs) + "@wef#1";
    Bench b(withFaults({fault.c_str()}), "PIC16F84A");
    QString result;
    b.link.CheckProgrammer(result);
    ASSERT_EQ(result, QStringLiteral("OK"));
    BoardChannel& ch = b.link.channel();
    ch.discardInput();
    ch.sendPowerLetter();
    ch.sendLetters("wef");
    ch.sendCount16(1024);
    ASSERT_EQ(ch.waitForBytes(1, WaitLimit::total(10000)), WaitResult::TimedOut);
    b.link.ClosePort();
    b.emulated.clock.advanceUs(std::int64_t(c.nextAfterMs) * 1000);

    b.link.CheckProgrammer(result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    EXPECT_TRUE(b.ui.statusHistory.contains(QStringLiteral("ライターの応答を待っています..... ")))
        << b.ui.statusHistory.join(QLatin1Char('|')).toStdString();
    for (std::size_t w = 0; w < 1024; ++w)
        ASSERT_EQ(b.emulated.board.chip().program[w], 0x3FFF) << "word " << w;

    // The resync went out only once the line had been silent for longer than the board's rest.
    const auto& entries = b.emulated.board.transcript().entries();
    std::optional<emu::Nanos> lateRequestAt, resyncAt;
    for (const auto& e : entries) {
        if (e.direction == emu::Direction::ToHost && e.bytes == std::vector<std::uint8_t>{'R'})
            lateRequestAt = e.at;
        if (lateRequestAt && e.direction == emu::Direction::ToBoard && !e.bytes.empty() &&
            e.bytes[0] == '*') {
            resyncAt = e.at;
            break;
        }
    }
    ASSERT_TRUE(lateRequestAt && resyncAt);
    EXPECT_GT(*resyncAt - *lateRequestAt, emu::Nanos(wire::BoardRestMs) * emu::kMillisecond);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LateBoardAnswer,
    ::testing::Values(LateAnswer{10100, 1000},  // the late request came before the port closed
                      LateAnswer{17000, 2000}), // it comes while the identification waits
    [](const auto& info) { return "late" + std::to_string(info.param.lateMs) + "ms"; });

// The board's rest time the host waits out is the emulator's own.
TEST(BoardRest, TheHostWaitsOutTheRestTimeTheEmulatedBoardKeeps) {
    EXPECT_EQ(emu::BoardOptions{}.idleReset, emu::Nanos(wire::BoardRestMs) * emu::kMillisecond);
}

// A board whose own return to rest runs 100 ms slow, inside a write whose first request came
// 7 s after the host gave up on it: the host's margin beyond the rest time it knows still lets
// the board give up on the write before "*" goes out, so the chip gets no word.
TEST(BoardRest, ABoardWhoseRestRunsALittleSlowStillGetsNothing) {
    emu::BoardOptions options = withFaults({"delay=17000@wef#1"});
    options.idleReset = emu::Nanos(wire::BoardRestMs + 100) * emu::kMillisecond;
    Bench b(std::move(options), "PIC16F84A");
    QString result;
    b.link.CheckProgrammer(result);
    ASSERT_EQ(result, QStringLiteral("OK"));
    BoardChannel& ch = b.link.channel();
    ch.discardInput();
    ch.sendPowerLetter();
    ch.sendLetters("wef");
    ch.sendCount16(1024);
    ASSERT_EQ(ch.waitForBytes(1, WaitLimit::total(10000)), WaitResult::TimedOut);
    b.link.ClosePort();
    b.emulated.clock.advanceUs(2'000'000);

    b.link.CheckProgrammer(result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    for (std::size_t w = 0; w < 1024; ++w)
        ASSERT_EQ(b.emulated.board.chip().program[w], 0x3FFF) << "word " << w;
}
