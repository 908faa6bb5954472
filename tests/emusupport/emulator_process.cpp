/*
 * Runs the board emulator as a child process and manages its life from a test. The constructor
 * picks the --link, --dump, --lateness and --violations paths out of the arguments and, for a
 * strict run, adds a violations file of its own. start() forks and execs the emulator with its
 * stdout on a pipe and reads the pty path from the first line. soFar() signals the running child
 * with SIGUSR1 and polls for the requested file. stop() terminates and reaps the child, then reads
 * and deletes the violations file and fails the running test on what it finds; soFar and stop
 * return early until start has forked a child.
 */
#include "emusupport/emulator_process.h"

#include "emusupport/strict_failure.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The child passes this process's environment on to execve unchanged.
extern char** environ;

namespace tavrin::test {

namespace {
using Clock = std::chrono::steady_clock;

// Clamps to zero, so an expired deadline gives poll a zero wait, which returns at once, and ends
// the sleep loops.
int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}
} // namespace

EmulatorProcess::EmulatorProcess(std::vector<std::string> args, Strictness strictness)
    : args_(std::move(args)) {
    // Scans option-value pairs: the bound i + 1 < size leaves out a trailing option with no value,
    // and a repeated option keeps its last value.
    for (std::size_t i = 0; i + 1 < args_.size(); ++i) {
        if (args_[i] == "--link") link_ = args_[i + 1];
        if (args_[i] == "--dump") dump_ = args_[i + 1];
        if (args_[i] == "--lateness") lateness_ = args_[i + 1];
        if (args_[i] == "--violations") violationsFile_ = args_[i + 1];
    }
    // A strict run without an explicit --violations gets a unique file, appended to the arguments
    // so that the emulator writes there and stop() reads it.
    if (strictness == Strictness::Strict && violationsFile_.empty()) {
        violationsFile_ = uniquePath("tavrin-violations");
        args_.insert(args_.end(), {"--violations", violationsFile_});
    }
}

std::optional<std::string> EmulatorProcess::dumpText() const {
    if (dump_.empty()) return std::nullopt;
    return readFile(dump_);
}

std::optional<std::string> EmulatorProcess::soFar(const std::string& path, int timeoutMs) {
    if (path.empty() || !running()) return std::nullopt;
    ::unlink(path.c_str());
    ::kill(pid_, SIGUSR1);
    // The old file was removed before the signal, so the wait below finds only the file written in
    // answer to it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The emulator renames the finished file into place: once it is there, it is whole.
    while (::access(path.c_str(), R_OK) != 0) {
        if (msLeft(deadline) == 0) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return readFile(path);
}

std::optional<std::string> EmulatorProcess::latenessSoFar(int timeoutMs) {
    return soFar(lateness_, timeoutMs);
}

std::optional<std::string> EmulatorProcess::dumpSoFar(int timeoutMs) {
    return soFar(dump_, timeoutMs);
}

EmulatorProcess::~EmulatorProcess() {
    // A still-running child is stopped, which also runs the violations check; out_ is closed
    // whenever start got as far as making the pipe.
    if (running()) stop(2000);
    if (out_ >= 0) ::close(out_);
}

std::string EmulatorProcess::executable() {
    return TAVRIN_BOARD_EMU_PATH;
}

std::string EmulatorProcess::uniquePath(const std::string& stem) {
    // The process id plus a per-process counter keeps paths apart between test processes and
    // between calls in one process; TMPDIR is used when it is set and not empty.
    static std::atomic<int> counter{0};
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "-" + std::to_string(::getpid()) +
           "-" + std::to_string(counter++);
}

std::optional<std::string> EmulatorProcess::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool EmulatorProcess::start(std::string* error, int timeoutMs) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the exec'd emulator, except the write end
    // duplicated onto stdout, since dup2 clears the flag on the new descriptor.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return fail(std::strerror(errno));
    // The argument vector is built before the fork, so the child only has to make system calls.
    std::vector<std::string> argv{executable()};
    argv.insert(argv.end(), args_.begin(), args_.end());
    std::vector<char*> cargv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    // The parent's id is taken before the fork: if the parent has already died before prctl runs,
    // getppid differs and the child exits instead of running on as an orphan.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // The board goes with the test that started it, however that test ends: a failed check,
        // a crash, the test runner's watchdog or its time-out killing the process. Only calls
        // that are safe after fork() run here.
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) ::_exit(127);
        if (::dup2(pipeFds[1], STDOUT_FILENO) < 0) ::_exit(127);
        ::execve(cargv[0], cargv.data(), environ);
        ::_exit(127);
    }
    // errno is saved at once because the close below may change it.
    const int forkError = errno;
    ::close(pipeFds[1]);
    // The read end is kept even when fork failed, so the destructor closes it; with the parent's
    // write end closed, read returns 0 once the child exits, which the loop below reports as the
    // emulator ending.
    out_ = pipeFds[0];
    if (pid_ < 0) return fail(std::string("fork: ") + std::strerror(forkError));

    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    // Bytes are gathered until a newline, and anything read after the first newline is dropped. A
    // failure here leaves pid_ set, so running() stays true and the destructor still stops the
    // child.
    while (line.find('\n') == std::string::npos) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, msLeft(deadline)) <= 0) return fail("no pty path from the emulator");
        char buf[256];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) return fail("the emulator ended before printing its pty path");
        line.append(buf, std::size_t(n));
    }
    ptyPath_ = line.substr(0, line.find('\n'));
    if (!link_.empty()) {
        struct stat st {};
        // lstat looks at the link itself, so the wait ends as soon as the symlink exists, even if
        // its target does not resolve.
        while (::lstat(link_.c_str(), &st) != 0) {
            if (msLeft(deadline) == 0) return fail("no link " + link_);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return true;
}

int EmulatorProcess::stop(int timeoutMs) {
    if (!running()) return -1;
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        // Polling with WNOHANG every 5 ms lets the deadline be checked between tries.
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) break;
        if (msLeft(deadline) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            // pid_ is cleared after reaping, so running() turns false and the destructor does not
            // stop the child again.
            pid_ = -1;
            // A killed board writes no record: the run it served went unchecked.
            if (!violationsFile_.empty()) {
                ::unlink(violationsFile_.c_str());
                failRunningTest("the board emulator did not stop within " +
                                std::to_string(timeoutMs) +
                                " ms and was killed: its protocol check was never written");
            }
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    // The file is deleted once read; found_ keeps its text for violations(), or the empty string
    // when the file was missing.
    if (!violationsFile_.empty()) {
        const std::optional<std::string> record = readFile(violationsFile_);
        ::unlink(violationsFile_.c_str());
        found_ = record.value_or("");
        if (!record)
            failRunningTest("the board emulator wrote no violations file (" + violationsFile_ +
                            "): its protocol check is missing");
        else if (!found_.empty() && !expecting_)
            failRunningTest("the board emulator recorded protocol violations:\n" + found_);
    }
    // A child ended by a signal gives -1, as does the kill after the time-out.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace tavrin::test
