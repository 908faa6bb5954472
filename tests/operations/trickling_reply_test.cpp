// A PIC18F452 Read whose board sends in trickles, on the in-process strict board on virtual time:
// a reply that never stops coming a byte at a time ends within the whole-length bound of its
// wait, as a short reply does, with the Read's one record; bytes still coming behind a finished
// reply are waited out and dropped before the next command, never taken for its answer.
#include "operation_bench.h"

#include "link/board_channel.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

QStringList logLines(const OperationBench& bench) {
    return bench.logText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

bool readDone(const QString& status) {
    return status.contains(QStringLiteral("リード終了")) ||
           status.startsWith(QStringLiteral("読み出し完了。"));
}

} // namespace

TEST(TricklingReply, AProgramReadThatTricklesEndsWithinItsBoundWithOneRecord) {
    OperationBench bench(QStringLiteral("PIC18F452"));
    bench.addFault("split=1:700@Xrsp#1");
    bench.recordFromHere();
    bench.ops.Command_read_Click();
    // One 8 KB panel at most is awaited, and its wait is bounded as a whole.
    EXPECT_LT(bench.msSinceRecord(),
              double(wholeExchangeUs(32 * 1024 + 1, AckRule::Every8)) / 1000.0);
    EXPECT_FALSE(readDone(bench.ui.statusText)) << bench.ui.statusText.toStdString();
    const QStringList lines = logLines(bench);
    ASSERT_EQ(lines.size(), 1) << bench.logText().toStdString();
    // The end line says the Read failed, as its status did.
    EXPECT_TRUE(lines[0].startsWith(bench.ui.lastStatusMessage().trimmed() +
                                    QStringLiteral("\tリード 操作終了\t")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("失敗"))) << lines[0].toStdString();
    // The reply the Read gave up on is abandoned by the board.
    for (const auto& v : bench.emu.takeViolations())
        EXPECT_EQ(v.kind, emu::ViolationKind::MissingAck) << v.what;
}

TEST(TricklingReply, BytesBehindTheConfigurationReplyAreNotTakenForTheProgramRead) {
    OperationBench bench(QStringLiteral("PIC18F452"));
    bench.addFault("split=1:700@Xrsc#1");
    bench.addFault("extra=60@Xrsc#1");
    bench.ops.Command_read_Click();
    ASSERT_EQ(logLines(bench).size(), 1) << bench.logText().toStdString();
    for (const auto& v : bench.emu.takeViolations())
        EXPECT_NE(v.kind, emu::ViolationKind::UnaskedAck) << v.what;
}
