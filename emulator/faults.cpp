/*
 * Turns fault specifications of the form NAME[=ARG][@LETTERS[#K]] into Fault values, and finds the
 * fault that applies to a command. parseFault first splits off the filter after the last '@' and
 * its optional '#K' count. It then splits NAME from ARG at the first '=', matches NAME against
 * kNames, and fills number, gapMs or text by kind, using the kind's default where ARG is absent.
 * FaultSet::find scans faults in the order they were added, so an earlier fault of a kind wins
 * over a later one that also matches.
 */
#include "emulator/faults.h"

#include <charconv>

namespace emu {

namespace {

// A kind with needsArgument set is refused without "=ARG"; the others take the default that
// parseFault gives them.
struct FaultName {
    std::string_view name;
    FaultKind kind;
    bool needsArgument;
};

constexpr FaultName kNames[] = {
    {"silent", FaultKind::Silent, false},
    {"short-id", FaultKind::ShortId, false},
    {"wrong-id", FaultKind::WrongId, false},
    {"old-version", FaultKind::OldVersion, false},
    {"fail-at", FaultKind::FailAt, true},
    {"abort-at", FaultKind::AbortAt, true},
    {"end-code", FaultKind::EndCode, false},
    {"stall", FaultKind::Stall, true},
    {"split", FaultKind::Split, false},
    {"extra", FaultKind::Extra, false},
    {"delay", FaultKind::Delay, true},
    {"request", FaultKind::Request, true},
    {"boot-no-entry", FaultKind::BootNoEntry, false},
    {"boot-entry-byte", FaultKind::BootEntryByte, false},
    {"boot-bad-ack", FaultKind::BootBadAck, true},
    {"boot-silent-at", FaultKind::BootSilentAt, true},
};

// Reads decimal, or hex after "0x", and only when the whole text is consumed: "0x21" gives 33,
// while "12ms" and "-1" give nullopt. A bare "0x" is not long enough to count as a prefix, so it
// is read as decimal and fails on the 'x'.
std::optional<long> parseNumber(std::string_view s) {
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || v < 0) return std::nullopt;
    return v;
}

// Returns false whether or not a message sink was given, so checks can be written as `ok = cond ||
// fail(...)`.
bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

} // namespace

std::optional<Fault> parseFault(std::string_view spec, std::string* error) {
    std::string_view letters;
    std::string_view body = spec;
    int nth = 0;
    // The identification texts may contain anything but the filter is always the last '@'.
    if (auto at = spec.rfind('@'); at != std::string_view::npos) {
        letters = spec.substr(at + 1);
        body = spec.substr(0, at);
        // The count after '#' must be 1 to 1000000: "extra@bs#2" gives letters "bs" and nth 2, and
        // "extra@bs#0" is refused.
        if (auto hash = letters.find('#'); hash != std::string_view::npos) {
            const auto k = parseNumber(letters.substr(hash + 1));
            if (!k || *k == 0 || *k > 1000000) {
                fail(error, "'#K' needs a command count from 1 in '" + std::string(spec) + "'");
                return std::nullopt;
            }
            nth = int(*k);
            letters = letters.substr(0, hash);
        }
        if (letters.empty()) {
            fail(error, "empty command letters after '@' in '" + std::string(spec) + "'");
            return std::nullopt;
        }
    }
    std::string_view name = body;
    std::optional<std::string_view> arg;
    // Only the first '=' splits, so an ARG such as a replacement identification text may itself
    // contain '='.
    if (auto eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        arg = body.substr(eq + 1);
    }
    const FaultName* known = nullptr;
    for (const auto& n : kNames)
        if (n.name == name) known = &n;
    if (!known) {
        fail(error, "unknown fault '" + std::string(name) + "'");
        return std::nullopt;
    }
    if (known->needsArgument && !arg) {
        fail(error, "fault '" + std::string(name) + "' needs =ARG");
        return std::nullopt;
    }
    Fault f;
    f.kind = known->kind;
    f.letters = std::string(letters);
    f.nth = nth;
    // With no ARG the kind's fallback is stored; a malformed ARG reports through fail and yields
    // false.
    auto number = [&](long fallback) -> bool {
        if (!arg) {
            f.number = fallback;
            return true;
        }
        auto v = parseNumber(*arg);
        if (!v)
            return fail(error, "fault '" + std::string(name) + "': bad number '" +
                                   std::string(*arg) + "'");
        f.number = *v;
        return true;
    };
    bool ok = true;
    switch (f.kind) {
    case FaultKind::Silent:
    case FaultKind::BootNoEntry:
        break;
    case FaultKind::BootEntryByte:
        // The range check runs after the default is applied: "boot-entry-byte=0x100" fails with
        // the byte message, and negative values were already refused by parseNumber.
        ok = number(0x00) && (f.number <= 0xFF || fail(error, "boot-entry-byte must be a byte"));
        break;
    case FaultKind::ShortId:
        ok = number(17);
        break;
    case FaultKind::WrongId:
        f.text = arg ? std::string(*arg) : std::string("QZ-WRX400  V6.50");
        break;
    case FaultKind::OldVersion:
        f.text = arg ? std::string(*arg) : std::string("6.00");
        break;
    case FaultKind::EndCode:
        ok = number(0x21) && (f.number <= 0xFF || fail(error, "end-code must be a byte"));
        break;
    case FaultKind::Request:
        ok = number(0x52) && (f.number <= 0xFF || fail(error, "request must be a byte"));
        break;
    case FaultKind::Extra:
        ok = number(2);
        break;
    // "split" alone gives pieces of 1 byte, 5 ms apart; "split=4" gives 4 bytes with the 5 ms gap;
    // "split=4:20" gives a 20 ms gap. A piece size of 0 is refused, but a gap of 0 is accepted.
    case FaultKind::Split: {
        f.number = 1;
        f.gapMs = 5;
        if (arg) {
            auto colon = arg->find(':');
            auto pieces = parseNumber(arg->substr(0, colon));
            auto gap = colon == std::string_view::npos ? std::optional<long>(5)
                                                       : parseNumber(arg->substr(colon + 1));
            if (!pieces || !gap || *pieces == 0) {
                ok = fail(error, "split=N[:MS] with N > 0");
                break;
            }
            f.number = *pieces;
            f.gapMs = *gap;
        }
        break;
    }
    // ARG is read as a plain number: K for the item and record kinds, N for Stall, MS for Delay.
    case FaultKind::FailAt:
    case FaultKind::AbortAt:
    case FaultKind::Stall:
    case FaultKind::Delay:
    case FaultKind::BootBadAck:
    case FaultKind::BootSilentAt:
        ok = number(0);
        break;
    }
    if (!ok) return std::nullopt;
    return f;
}

// The defaults in parentheses are the fallbacks that parseFault sets for each kind.
std::string_view faultHelp() {
    return "  silent              the board answers nothing\n"
           "  short-id[=N]        only N characters of the identification (17)\n"
           "  wrong-id[=TEXT]     another identification (QZ-WRX400  V6.50)\n"
           "  old-version[=V]     the identification ends in version V (6.00)\n"
           "  fail-at=K           failure report \"*\"+3 bytes after item K of a paced write\n"
           "  abort-at=K          abort where the request for item K is expected\n"
           "  end-code[=BYTE]     BYTE instead of every end code \"@\" (0x21)\n"
           "  stall=N             a reply stops after N bytes\n"
           "  split[=N[:MS]]      replies leave in pieces of N bytes, MS apart (1:5)\n"
           "  extra[=N]           N extra bytes after end codes and the identification (2)\n"
           "  delay=MS            every reply starts MS later\n"
           "  request=BYTE        the request byte of board-paced writes (0x52)\n"
           "  boot-no-entry       the boot loader entry \"U\" is not answered\n"
           "  boot-entry-byte[=BYTE] \"U\" is answered with BYTE (0x00); the loader starts\n"
           "  boot-bad-ack=K      boot loader record K gets a wrong sum and is not written\n"
           "  boot-silent-at=K    boot loader record K is not answered\n"
           "Add @LETTERS to limit a fault to one command, e.g. stall=15@rsc, fail-at=3@wed,\n"
           "extra@? (the letters after the power letter; \"?\" is the identification), and\n"
           "#K to the K-th such command since the last identification, e.g. extra@bs#2.\n";
}

// Each fault's own letters and #K decide the match; a caller passing occurrence 0 matches only
// faults without a '#K'.
const Fault* FaultSet::find(FaultKind kind, std::string_view commandLetters, int occurrence) const {
    for (const auto& f : faults_)
        if (f.kind == kind && f.appliesTo(commandLetters, occurrence)) return &f;
    return nullptr;
}

// Matches by kind alone, ignoring letters and nth, so a fault limited to one command still counts
// as present everywhere.
bool FaultSet::has(FaultKind kind) const {
    for (const auto& f : faults_)
        if (f.kind == kind) return true;
    return false;
}

} // namespace emu
