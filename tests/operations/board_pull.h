// The board pulled while an operation pressed in the real main window runs: its emulator is
// stopped from the event loop (which the operation lets run while it waits on the board) the first
// time the test's condition holds, so the host finds the port gone in the middle of its exchange.
// Shared by the window tests of a lost board.
#pragma once

#include "window_bench.h"

#include "link/port_messages.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavrin::test {

// The loss of the bench's port as the program tells it (status line, box, log line).
inline QString lostPortText(const Bench& bench) {
    return QStringLiteral("通信ポート ") + bench.session.link.ComPortName +
           QStringLiteral(" との接続が切れました。");
}

// What a program run that ended on that loss records: the loss and the system's own text of it.
inline QString lostPortRecord(const Bench& bench) {
    return portLostRecord(bench.session.link.ComPortName, bench.link->channel().lossStatus());
}

// Pulls the board once, while an operation runs and `when` holds; armed from construction until
// destruction.
class PullBoardWhen {
  public:
    PullBoardWhen(Bench& bench, std::function<bool()> when)
        : bench_(bench), when_(std::move(when)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { check(); });
        timer_.start();
    }
    PullBoardWhen(const PullBoardWhen&) = delete;
    PullBoardWhen& operator=(const PullBoardWhen&) = delete;

    bool pulled() const { return sentAtPull_.has_value(); }
    // The bytes the host had sent to the board when it was pulled.
    std::uint64_t sentAtPull() const { return sentAtPull_.value_or(0); }

  private:
    void check() {
        if (pulled() || !operationRunning(bench_.session) || !when_()) return;
        sentAtPull_ = bench_.link->channel().bytesSent();
        timer_.stop();
        bench_.emu->stop();
    }

    Bench& bench_;
    std::function<bool()> when_;
    QTimer timer_;
    std::optional<std::uint64_t> sentAtPull_;
};

// True once the emulator's log (its --log file) shows it took the command of these letters behind
// the power letter: a board that holds back its reply (a stall fault) then has the host waiting
// for exactly that reply.
inline std::function<bool()> boardTookCommand(const QString& boardLog, const QString& letters) {
    const QRegularExpression taken(QStringLiteral("command [Nn] ") +
                                   QRegularExpression::escape(letters) + QLatin1Char('\n'));
    return [boardLog, taken] {
        QFile log(boardLog);
        return log.open(QIODevice::ReadOnly) &&
               taken.match(QString::fromUtf8(log.readAll())).hasMatch();
    };
}

// True once the emulator's log shows that a stall fault held back a reply: the host is waiting
// for it, in the middle of the command the fault names.
inline std::function<bool()> boardHeldBackReply(const QString& boardLog) {
    return [boardLog] {
        QFile log(boardLog);
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("stalled after");
    };
}

// A command the board took, as a fault names it: its letters and which of that operation's
// commands with those letters it was (counted from 1 since the identification that began it).
struct TakenCommand {
    QString letters;
    int occurrence = 0;
    // The fault argument "LETTERS#K".
    std::string faultTarget() const {
        return letters.toStdString() + '#' + std::to_string(occurrence);
    }
};

// The commands in the emulator's log (its --log file), in order, each counted as the board counts
// it: afresh after every identification (the board's reply naming itself).
inline std::vector<TakenCommand> commandsTaken(const QString& boardLog) {
    QFile log(boardLog);
    if (!log.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression command(QStringLiteral("command [Nn] (\\S+)"));
    std::vector<TakenCommand> taken;
    std::map<QString, int> counts;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("B>H")) && line.contains(QStringLiteral("|QZ-WR"))) {
            counts.clear();
            continue;
        }
        const QRegularExpressionMatch m = command.match(line);
        if (!m.hasMatch()) continue;
        const QString letters = m.captured(1);
        taken.push_back({letters, ++counts[letters]});
    }
    return taken;
}

// The emulator's arguments for `part` on a board that holds back its reply to the command of
// `letters` and logs what it takes into `boardLog`: with boardTookCommand, the board is pulled at
// a known byte of the exchange instead of wherever a timer happens to fall.
inline std::vector<std::string> stalledAtCommand(const QString& part, const QString& letters,
                                                 const QString& boardLog) {
    return {"--part", part.toStdString(),    "--fault", "stall=0@" + letters.toStdString(),
            "--log",  boardLog.toStdString()};
}

// Presses `button` and pulls the board once it has taken the command of `letters`; the bytes the
// host had sent then, or nothing when the board was never pulled.
inline std::optional<std::uint64_t> pressAndPullAtCommand(Bench& bench, const char* button,
                                                          const QString& boardLog,
                                                          const QString& letters) {
    const PullBoardWhen pull(bench, boardTookCommand(boardLog, letters));
    bench.click(button);
    if (!pull.pulled()) return std::nullopt;
    return pull.sentAtPull();
}

} // namespace tavrin::test
