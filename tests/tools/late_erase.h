// A board left owing an answer: the main link gives up on an erase the board answers late (or
// never), as an operation's erase step does after its 3 s.
#pragma once

#include "link/board_link.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tavrin::test {

inline void mainLinkGivesUpOnAnErase(BoardLink& link, std::uint8_t code) {
    BoardChannel& channel = link.channel();
    ASSERT_TRUE(channel.openPort().ok());
    channel.sendPowerLetter();
    channel.sendLetters("bd");
    channel.sendByteNoPause(code);
    ASSERT_EQ(channel.waitForBytes(1, WaitLimit::total(3000)), WaitResult::TimedOut);
    ASSERT_TRUE(channel.answerOverdue());
    link.ClosePort();
}

} // namespace tavrin::test
