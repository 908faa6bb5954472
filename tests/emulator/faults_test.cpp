// Each fault injection, as the host sees it on the wire.
#include "host_script.h"
#include "protocol_bytes.h"

#include <gtest/gtest.h>

using namespace tavrin::test;

namespace {

// Turns fault texts into board options. A text that does not parse records a non-fatal failure
// naming the text and the parser's error, and is then skipped, so the board still runs with the
// faults that did parse.
emu::BoardOptions withFaults(std::initializer_list<const char*> specs) {
    emu::BoardOptions options;
    for (const char* spec : specs) {
        std::string error;
        auto f = emu::parseFault(spec, &error);
        EXPECT_TRUE(f) << spec << ": " << error;
        if (f) options.faults.add(*f);
    }
    return options;
}

} // namespace

TEST(Faults, IdentificationFaults) {
    struct Case {
        const char* fault;
        std::string reply;
    };
    // With no number, "short-id" drops only the final byte, giving 17 of the 18 bytes, while
    // "short-id=6" keeps 6. The "extra" reply is built with an explicit length of 20 so that its
    // two NUL bytes survive construction from a C string.
    const Case cases[] = {
        {"short-id", "QZ-WRT400  V6.50\r"},
        {"short-id=6", "QZ-WRT"},
        {"wrong-id", "QZ-WRX400  V6.50\r\n"},
        {"wrong-id=qz-wrt400", "qz-wrt400  V6.50\r\n"},
        {"old-version", "QZ-WRT400  V6.00\r\n"},
        {"old-version=6.49", "QZ-WRT400  V6.49\r\n"},
        {"old-version=x.yz", "QZ-WRT400  Vx.yz\r\n"},
        {"extra@?", std::string("QZ-WRT400  V6.50\r\n\0\0", 20)},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh board, so one case's fault cannot leak into the next.
        EmulatedBoard bench("PIC16F876A", withFaults({c.fault}));
        HostScript host(bench);
        host.send("?");
        // Asking for 20 bytes leaves room for the 18-byte identification plus the two bytes
        // "extra" appends. Shorter replies simply end when the 3000 ms limit runs out, so the
        // comparison is exact.
        const auto reply = host.collect(20, 0, 3000);
        EXPECT_EQ(reply.toStdString(), c.reply) << c.fault;
    }
}

TEST(Faults, SilentBoardAnswersNothing) {
    EmulatedBoard bench("PIC16F876A", withFaults({"silent"}));
    HostScript host(bench);
    host.send("?");
    EXPECT_TRUE(host.collect(18, 0, 3000).isEmpty());
    // Without the fault, this blank check would answer three bytes. Ten seconds of virtual idle
    // time show that the silence lasts.
    host.command("Nbs", c16(8192));
    EXPECT_TRUE(host.idle(10000).isEmpty());
}

TEST(Faults, FailureReportAtItemK) {
    EmulatedBoard bench("PIC16F876A", withFaults({"fail-at=4@wed"}));
    HostScript host(bench);
    host.command("Nwed", c16(8));
    // The fault names item index 4 of a command with the letters "wed". Items 0 to 4 each follow a
    // request, and the report comes where the sixth request would be. It is "*" (0x2A), two
    // read-back bytes of zero, then index 4.
    const auto outcome = host.pacedWrite(std::vector<QByteArray>(8, bytes({0x3F, 0x12})));
    // Reported in place of the request for location 5: location 4 failed.
    EXPECT_EQ(outcome.itemsSent, 5);
    EXPECT_EQ(outcome.lastReply.toHex().toStdString(), "2a000004");
    // This lets the board settle back to idle after the report before the next command arrives.
    host.idle(200);
    // Only the EEPROM write was named: the configuration write goes through.
    host.command("NwFc", c16(8));
    // A lone "@" after eight items shows that every item was accepted.
    EXPECT_EQ(host.pacedWrite(std::vector<QByteArray>(8, word(0x3FFF))).lastReply.toStdString(),
              "@");
}

TEST(Faults, AbortAtItemKPerVariant) {
    {
        EmulatedBoard bench("PIC16F876A", withFaults({"abort-at=0"}));
        HostScript host(bench);
        host.command("NwGe", c16(4));
        const auto outcome = host.pacedWrite(std::vector<QByteArray>(4, word(0)));
        EXPECT_EQ(outcome.itemsSent, 0);
        // With abort-at=0 the board aborts before asking for anything, so the host sends no item
        // at all.
        EXPECT_EQ(outcome.lastReply.toStdString(), "@A"); // "@" first: 14-bit and PIC18
    }
    {
        EmulatedBoard bench("PIC16C57", withFaults({"abort-at=3"}));
        HostScript host(bench);
        // A count of 2053 is 2048 program words plus 5, the stream length the 12-bit parts take.
        // The abort leaves exactly three items sent.
        host.command("Nwpl", c16(2053));
        const auto outcome = host.pacedWrite(std::vector<QByteArray>(2053, word(0x0FFF)));
        EXPECT_EQ(outcome.itemsSent, 3);
        EXPECT_EQ(outcome.lastReply.toHex().toStdString(), "000040"); // "@" third: 12-bit
    }
}

TEST(Faults, WrongEndCodeReplacesEveryEndCode) {
    // 0x23 is "#". The checks below cover a multi-block read, a one-byte reply, a blank check and
    // a paced write, so every kind of end code is replaced.
    EmulatedBoard bench("PIC16F876A", withFaults({"end-code=0x23"}));
    HostScript host(bench);
    host.command("Nrsc", c16(8));
    EXPECT_EQ(host.collect(17, 16).back(), '#');
    host.command("Nbd", bytes({0x0A}));
    EXPECT_EQ(host.collect(1).toStdString(), "#");
    host.command("Nbs", c16(8192));
    EXPECT_EQ(host.collect(3).toHex().toStdString(), "3fff23");
    host.command("NwGe", c16(1));
    EXPECT_EQ(host.pacedWrite({word(0)}).lastReply.toStdString(), "#");
}

TEST(Faults, StallAtByteNThenRecovers) {
    EmulatedBoard bench("PIC16F876A", withFaults({"stall=15@rsc"}));
    HostScript host(bench);
    host.command("Nrsc", c16(8));
    // The fault stops the read after byte 15 of the 16 requested, so only 15 arrive before the 10
    // s limit.
    EXPECT_EQ(host.collect(16, 0, 10000).size(), 15);
    // Any byte other than "@" during a reply ends it. The stars therefore bring the board back,
    // and discardInput drops whatever they provoked before the identification is checked.
    host.send("***");
    host.idle(100);
    host.port().discardInput();
    host.send("?");
    EXPECT_EQ(host.collect(18).toStdString(), "QZ-WRT400  V6.50\r\n");
    // A stalled board-paced write: no request after the second one.
    EmulatedBoard writes("PIC16F876A", withFaults({"stall=2@wGe"}));
    HostScript host2(writes);
    host2.command("NwGe", c16(8));
    const auto outcome = host2.pacedWrite(std::vector<QByteArray>(8, word(0)));
    // The second request is the last one the board sends. The write therefore times out with two
    // items sent.
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_EQ(outcome.itemsSent, 2);
}

TEST(Faults, SplitRepliesArriveInPieces) {
    // A failure report split 1 + 3 is what the host has to piece together.
    EmulatedBoard report("PIC16F876A", [] {
        // split=N:G cuts each reply into pieces of N bytes, G ms apart. fail-at=0 makes the very
        // first item fail.
        auto o = withFaults({"split=1:5", "fail-at=0"});
        // A baud of 0 is set so that the test can watch only the gaps the fault inserts. The clock
        // check at the end relies on this.
        o.baud = 0;
        return o;
    }());
    HostScript host2(report);
    host2.command("Nwed", c16(2));
    EXPECT_EQ(host2.waitSome().toStdString(), "R");
    // The item is written straight to the port instead of through pacedWrite, so the pieces of the
    // report can be seen one at a time.
    report.port.write(bytes({0x3F, 0x01}));
    ASSERT_TRUE(report.port.waitForData(100));
    EXPECT_EQ(report.port.readAll().toStdString(), "*");
    // The 20 ms sleep covers the gaps before the rest of the report arrives: read-back 0x0000,
    // then index 0.
    report.clock.sleepMs(20);
    EXPECT_EQ(report.port.readAll().toHex().toStdString(), "000000");
    // Identification in pieces of four bytes, 5 ms apart.
    emu::BoardOptions options = withFaults({"split=4:5@?"});
    options.baud = 0;
    EmulatedBoard id("PIC16F876A", options);
    id.port.open();
    id.port.write("?");
    ASSERT_TRUE(id.port.waitForData(100));
    EXPECT_EQ(id.port.readAll().toStdString(), "QZ-W");
    EXPECT_EQ(HostScript(id).collect(14).toStdString(), "RT400  V6.50\r\n");
    // 18 bytes in pieces of 4, 4, 4, 4 and 2 leave four 5 ms gaps, which is the 20000 µs the clock
    // shows.
    EXPECT_EQ(id.clock.nowUs(), 20000);
}

TEST(Faults, ExtraBytesFollowTheEndCode) {
    EmulatedBoard bench("PIC16F876A", withFaults({"extra=3@bs"}));
    HostScript host(bench);
    host.command("Nbs", c16(8192));
    // 3fff40 is the normal blank-check reply. With no number given, "extra=3" appends three zero
    // bytes after it.
    EXPECT_EQ(host.collect(6).toHex().toStdString(), "3fff40000000");
    host.command("Nrsc", c16(8)); // other commands are not affected
    EXPECT_EQ(host.collect(17, 16).size(), 17);
    // The read was collected in full and nothing follows it, so the extra bytes appeared on "bs"
    // only.
    EXPECT_TRUE(host.idle(50).isEmpty());
}

// "#K": only the K-th command with those letters of an operation; an identification starts the
// count again.
TEST(Faults, AFaultCanHitOneCommandOfAnOperation) {
    // The second "bs" of each operation gets two extra bytes, and the third stops after one byte.
    // The first "bs" is left alone.
    EmulatedBoard bench("PIC12C508A", withFaults({"extra@bs#2", "stall=1@bs#3"}));
    HostScript host(bench);
    for (int operation = 0; operation < 2; ++operation) {
        host.send("?");
        EXPECT_EQ(host.collect(18, 0, 3000).size(), 18);
        host.command("Nbs", c16(512));
        EXPECT_EQ(host.collect(3).toHex().toStdString(), "0fff40");
        EXPECT_TRUE(host.idle(50).isEmpty());
        host.command("Nbs", c16(513));
        // 0c5a40 is the fresh chip's calibration word with its end code. The two zero bytes after
        // it are the extra ones.
        EXPECT_EQ(host.collect(5).toHex().toStdString(), "0c5a400000") << operation;
        host.command("Nbs", c16(517));
        // The stall lets only the first byte, 0x0c, through. The next identification clears the
        // stall and restarts the count for the second pass.
        EXPECT_EQ(host.idle(50).toHex().toStdString(), "0c") << operation;
    }
}

TEST(Faults, DelayedReplyAroundTheHostsLimit) {
    for (int delayMs : {2900, 3100}) {
        EmulatedBoard bench("PIC16F876A",
                            withFaults({("delay=" + std::to_string(delayMs) + "@bd").c_str()}));
        HostScript host(bench);
        host.command("Nbd", bytes({0x0A}));
        // The host waits 3000 ms. A 2900 ms delay therefore delivers the byte, and a 3100 ms delay
        // delivers nothing.
        EXPECT_EQ(host.collect(1, 0, 3000).size(), delayMs < 3000 ? 1 : 0) << delayMs;
    }
}

TEST(Faults, RequestByteMayBeAnything) {
    EmulatedBoard bench("PIC16F876A", withFaults({"request=0x40"}));
    HostScript host(bench);
    host.command("NwGe", c16(2));
    // 0x40 is "@": the first request arrives as the same byte as the end code.
    EXPECT_EQ(host.waitSome().toStdString(), "@");
}

TEST(Faults, FaultTextsParseOrSayWhyNot) {
    std::string error;
    auto f = emu::parseFault("stall=15@Xrsp", &error);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, emu::FaultKind::Stall);
    EXPECT_EQ(f->number, 15);
    EXPECT_EQ(f->letters, "Xrsp");
    // The error pointer may be left out when only the parsed result matters.
    f = emu::parseFault("split=2:10");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->number, 2);
    EXPECT_EQ(f->gapMs, 10);
    EXPECT_EQ(emu::parseFault("end-code=0x41")->number, 0x41);
    // These cover an unknown kind, a missing or non-numeric number, a zero split, an end code
    // above one byte, and empty letters or an empty or zero "#K". Each must fail and must also
    // fill in the error text.
    for (const char* bad : {"nonsense", "stall", "fail-at=x", "split=0", "end-code=300", "stall=3@",
                            "extra@bs#0", "extra@bs#", "extra@#2"}) {
        error.clear();
        EXPECT_FALSE(emu::parseFault(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
