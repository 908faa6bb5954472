// A board that goes away inside a command ends every operation the same way, whichever button
// started it (Verify, Read and Blank in the main window, every button of the extended-programming
// window) and whichever module or generic sequence serves the part: the loss is the last status
// and the only box, nothing more goes to the board, and the log holds what that operation always
// leaves (the end line of a Verify, Read or Blank; the record of a write), once. A write of the
// data EEPROM from the extended window leaves its record on every way out, and a Read of a
// code-protected chip says so.
//
// Pressed in the real windows over a pty onto the strict emulator, which holds back its reply to
// the command where the board is pulled (a stall fault), so that the host is waiting for exactly
// that reply when the port goes.
#include "board_pull.h"
#include "program_stop_checks.h"

#include <QtTest>

#include <algorithm>
#include <optional>
#include <string_view>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// What an operation leaves in the log.
enum class Leaves { Nothing, EndLine, Record };

struct Button {
    const char* name;
    bool extended; // a button of the extended-programming window, else of the main window
    Leaves leaves;
    const char* endLine; // the operation text of its end line
    bool eeprom;         // works on the data EEPROM
};

const Button kButtons[] = {
    {"Command_Vrify", false, Leaves::EndLine, "ﾍﾞﾘﾌｧｲ 操作終了", false},
    {"Command_read", false, Leaves::EndLine, "リード 操作終了", false},
    {"Command_blank", false, Leaves::EndLine, "ﾌﾞﾗﾝｸﾁｪｯｸ操作終了", false},
    {"Cmd_Chip_Erace", true, Leaves::Nothing, "", false},
    {"Cmd_PGM_Erase", true, Leaves::Nothing, "", false},
    {"Cmd_PGM_Program", true, Leaves::Record, "", false},
    {"Cmd_PGM_Read", true, Leaves::Nothing, "", false},
    {"Cmd_DATA_Erase", true, Leaves::Nothing, "", true},
    {"Cmd_DATA_Program", true, Leaves::Record, "", true},
    {"Cmd_DATA_Read", true, Leaves::Nothing, "", true},
};

// The main window's Program, for the named runs: the pull table leaves it to the program run's
// own tests.
const Button kProgramButton = {"Command_pogram", false, Leaves::Record, "", false};

const Button& buttonNamed(const QString& name) {
    for (const Button& b : kButtons)
        if (name == QLatin1String(b.name)) return b;
    if (name == QLatin1String(kProgramButton.name)) return kProgramButton;
    return kButtons[0];
}

struct Part {
    const char* name;
    bool eeprom;
    bool flash; // the extended window serves flash parts only
};

const Part kParts[] = {
    {"PIC12C509A", false, false}, {"PIC12F675", true, true},  {"PIC12F683", true, true},
    {"PIC16F628A", true, true},   {"PIC16F877A", true, true}, {"PIC18F242", true, true},
    {"PIC18F452", true, true},
};

enum class Point { Start, Middle, End };

// Presses the button as the person does: the extended window's through that window.
void press(Bench& bench, const Button& button) {
    if (!button.extended) return bench.click(button.name);
    auto* window = bench.find<QWidget>("frmExtend_Program");
    if (!window) {
        bench.click("Cmd_Extend_Program");
        window = bench.find<QWidget>("frmExtend_Program");
    }
    QVERIFY(window);
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button.name));
    QVERIFY2(b && b->isEnabled(), button.name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The window on the emulator run with `board` (the part added unless the arguments name it), the
// part chosen.
std::unique_ptr<Bench> benchFor(const QString& part, std::vector<std::string> board) {
    if (std::find(board.begin(), board.end(), "--part") == board.end())
        board.insert(board.begin(), {"--part", part.toStdString()});
    auto bench = std::make_unique<Bench>(std::move(board), BenchOptions{});
    if (!bench->started) return nullptr;
    bench->select(part);
    // The program-memory erase of a part without one of its own asks before it takes the EEPROM
    // with a chip erase: yes.
    bench->boxAnswer = MessageAnswer::Yes;
    return bench;
}

// The operation ended on the lost board: its notice the red last status and the only box, nothing
// sent after the pull, the log holding what the operation leaves and nothing more, the operation
// over, the port closed and the controls back.
void checkEndedOnLoss(Bench& bench, const Button& button, std::uint64_t sentAtPull) {
    const QString lost = lostPortText(bench);
    QStringList boxes;
    for (const Box& b : bench.boxes)
        boxes << b.title + QLatin1Char('|') + b.text;
    QVERIFY2(bench.boxes.size() == 1 && bench.boxes[0].text.startsWith(lost),
             qPrintable(boxes.join(QStringLiteral(" // "))));
    QVERIFY2(bench.status().startsWith(lost), qPrintable(bench.status()));
    QCOMPARE(bench.find<QLabel>("LabelCmt")->palette().color(QPalette::WindowText),
             QColor(Qt::red));
    QCOMPARE(bench.link->channel().bytesSent(), sentAtPull);
    const QStringList lines = bench.logLines();
    switch (button.leaves) {
    case Leaves::Nothing:
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QStringLiteral(" // "))));
        break;
    case Leaves::EndLine:
        // The end line, with the loss in front as a record names it.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(lostPortRecord(bench) + QLatin1Char('\t') +
                                     QString::fromUtf8(button.endLine) + QLatin1Char('\t')),
                 qPrintable(lines[0]));
        break;
    case Leaves::Record:
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(lost), qPrintable(lines[0]));
        break;
    }
    QVERIFY(!operationRunning(bench.session));
    QVERIFY(bench.controlsBack());
}

// The extended window's erases of a PIC12F675 take its calibration with them ("bd", the first
// erase) and write it back, each value read back after its write (the word, "bw" and "br", then
// the configuration area, "wec" and "rsc"); what follows is the chip erase's own erase of the
// EEPROM ("bd" again). A board pulled in between is told with the values still owed (the
// emulator's factory RETLW 0x80 and band-gap bits 2), and both values to type; before any erase,
// and on every other part, the loss names none.
void checkCalibrationNamed(const Bench& bench, const QString& part, const Button& button,
                           const std::vector<TakenCommand>& commands, std::size_t chosen) {
    // The board is pulled at the first command that fits the stall's target: with the counts
    // begun afresh at each identification, that may come before the chosen one.
    std::size_t at = chosen;
    for (std::size_t i = 0; i < chosen; ++i)
        if (commands[i].faultTarget() == commands[chosen].faultTarget()) {
            at = i;
            break;
        }
    auto first = [&](const char* letters) {
        for (std::size_t i = 0; i < commands.size(); ++i)
            if (commands[i].letters == QLatin1String(letters)) return std::optional(i);
        return std::optional<std::size_t>();
    };
    const auto erase = first("bd");
    const auto bandgapWrite = first("wec");
    const bool erasing =
        part == QLatin1String("PIC12F675") && (button.name == std::string_view("Cmd_Chip_Erace") ||
                                               button.name == std::string_view("Cmd_PGM_Erase"));
    const bool owed = erasing && erase && at >= *erase &&
                      (at == *erase || commands[at].letters != QLatin1String("bd"));
    const QString& box = bench.boxes[0].text;
    // The program-memory program erases the chip as a program run does and puts the values on
    // it with its own writes (the program run's tests follow them): from its erase on, the loss
    // may name them.
    if (part == QLatin1String("PIC12F675") && button.name == std::string_view("Cmd_PGM_Program") &&
        erase && at >= *erase)
        return;
    if (!owed) {
        QVERIFY2(!box.contains(QStringLiteral("キャリブレーション")), qPrintable(box));
        return;
    }
    // The word goes back first: once it is on the chip, only the band-gap bits are owed.
    const QString named = bandgapWrite && at >= *bandgapWrite ? QStringLiteral("ＢＧ：2")
                                                              : QStringLiteral("3480、ＢＧ：2");
    QVERIFY2(box.contains(QStringLiteral("\r\nこのチップのキャリブレーションデータ（") + named +
                          QStringLiteral("）を書き戻せませんでした。")),
             qPrintable(box));
    QVERIFY2(
        box.contains(QStringLiteral("「OSCCALデータ(16進数)」に 80、「BGデータ(範囲：０～３)」に 2 "
                                    "を入力してください。")),
        qPrintable(box));
}

} // namespace

class LostBoardEnding : public QObject {
    Q_OBJECT
  private slots:
    void namedRunsEndOnTheLoss_data();
    void namedRunsEndOnTheLoss();
    void everyButtonEndsOnTheLoss_data();
    void everyButtonEndsOnTheLoss();
    void anEepromWriteLeavesOneRecord_data();
    void anEepromWriteLeavesOneRecord();
    void aProtectedChipIsToldSo_data();
    void aProtectedChipIsToldSo();
    void anotherPartIsNotCalledProtected_data();
    void anotherPartIsNotCalledProtected();
    void anEarlierOperationsFindingsAreForgotten_data();
    void anEarlierOperationsFindingsAreForgotten();
};

void LostBoardEnding::namedRunsEndOnTheLoss_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("letters"); // the command whose reply never comes
    QTest::addColumn<QString>("named");   // the calibration values the loss names, if any
    QTest::newRow("PIC16F84A EEPROM program") << "PIC16F84A"
                                              << "Cmd_DATA_Program"
                                              << "wed"
                                              << "";
    QTest::newRow("PIC16F877A program-memory read") << "PIC16F877A"
                                                    << "Cmd_PGM_Read"
                                                    << "rsp"
                                                    << "";
    QTest::newRow("PIC18F452 chip erase") << "PIC18F452"
                                          << "Cmd_Chip_Erace"
                                          << "Xbd"
                                          << "";
    QTest::newRow("PIC12F675 chip erase") << "PIC12F675"
                                          << "Cmd_Chip_Erace"
                                          << "br"
                                          << "";
    // The erase has taken the values: both are owed, then, once the word has gone back and read
    // back, the band-gap bits alone.
    QTest::newRow("PIC12F675 chip erase at its erase") << "PIC12F675"
                                                       << "Cmd_Chip_Erace"
                                                       << "bd"
                                                       << "3480、ＢＧ：2";
    QTest::newRow("PIC12F675 program-memory erase at the band-gap write-back") << "PIC12F675"
                                                                               << "Cmd_PGM_Erase"
                                                                               << "wec"
                                                                               << "ＢＧ：2";
    QTest::newRow("PIC12F683 program at its program-memory erase") << "PIC12F683"
                                                                   << "Command_pogram"
                                                                   << "bd"
                                                                   << "";
    QTest::newRow("PIC16F628A verify at the socket check") << "PIC16F628A"
                                                           << "Command_Vrify"
                                                           << "rsc"
                                                           << "";
    QTest::newRow("PIC18F242 verify at its first read") << "PIC18F242"
                                                        << "Command_Vrify"
                                                        << "Xrsp"
                                                        << "";
}

void LostBoardEnding::namedRunsEndOnTheLoss() {
    QFETCH(QString, part);
    QFETCH(QString, button);
    QFETCH(QString, letters);
    QFETCH(QString, named);
    QTemporaryDir logDir;
    const QString boardLog = logDir.filePath(QStringLiteral("board.log"));
    const auto bench = benchFor(part, stalledAtCommand(part, letters, boardLog));
    QVERIFY(bench);
    bench->boxes.clear();

    std::optional<std::uint64_t> sentAtPull;
    {
        const PullBoardWhen pull(*bench, boardTookCommand(boardLog, letters));
        press(*bench, buttonNamed(button));
        if (pull.pulled()) sentAtPull = pull.sentAtPull();
    }
    QVERIFY(sentAtPull);
    checkEndedOnLoss(*bench, buttonNamed(button), *sentAtPull);
    if (QTest::currentTestFailed()) return;
    const QString& box = bench->boxes[0].text;
    if (named.isEmpty()) {
        QVERIFY2(!box.contains(QStringLiteral("キャリブレーション")), qPrintable(box));
    } else {
        QVERIFY2(box.contains(QStringLiteral("\r\nこのチップのキャリブレーションデータ（") + named +
                              QStringLiteral("）を書き戻せませんでした。")),
                 qPrintable(box));
    }
}

void LostBoardEnding::everyButtonEndsOnTheLoss_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("point");
    for (const Part& part : kParts) {
        for (const Button& button : kButtons) {
            if ((button.eeprom && !part.eeprom) || (button.extended && !part.flash)) continue;
            for (const auto& [point, name] :
                 {std::pair{Point::Start, "start"}, std::pair{Point::Middle, "middle"},
                  std::pair{Point::End, "end"}})
                QTest::addRow("%s %s %s", part.name, button.name, name)
                    << QString::fromLatin1(part.name) << QString::fromLatin1(button.name)
                    << int(point);
        }
    }
}

// The operation is first run on a board that stays, to learn its commands; then again on one that
// holds back its reply to the first, middle or last of them and is pulled there.
void LostBoardEnding::everyButtonEndsOnTheLoss() {
    QFETCH(QString, part);
    QFETCH(QString, button);
    QFETCH(int, point);
    const Button& pressed = buttonNamed(button);
    QTemporaryDir logDir;

    const QString rehearsalLog = logDir.filePath(QStringLiteral("rehearsal.log"));
    std::vector<TakenCommand> commands;
    {
        const auto bench = benchFor(part, {"--log", rehearsalLog.toStdString()});
        QVERIFY(bench);
        press(*bench, pressed);
        if (QTest::currentTestFailed()) return;
        QVERIFY(!operationRunning(bench->session));
        bench->emu->stop();
        commands = commandsTaken(rehearsalLog);
    }
    QVERIFY2(!commands.empty(), "the operation sent no command to the board");
    const std::size_t at = Point(point) == Point::Start    ? 0
                           : Point(point) == Point::Middle ? commands.size() / 2
                                                           : commands.size() - 1;
    const TakenCommand& pulledAt = commands[at];

    const QString boardLog = logDir.filePath(QStringLiteral("board.log"));
    const auto bench = benchFor(
        part, stalledAtCommand(part, QString::fromStdString(pulledAt.faultTarget()), boardLog));
    QVERIFY(bench);
    bench->boxes.clear();
    std::optional<std::uint64_t> sentAtPull;
    {
        const PullBoardWhen pull(*bench, boardHeldBackReply(boardLog));
        press(*bench, pressed);
        if (pull.pulled()) sentAtPull = pull.sentAtPull();
    }
    QVERIFY2(sentAtPull, qPrintable(QString::fromStdString(pulledAt.faultTarget())));
    checkEndedOnLoss(*bench, pressed, *sentAtPull);
    if (QTest::currentTestFailed()) return;
    checkCalibrationNamed(*bench, part, pressed, commands, at);
}

void LostBoardEnding::anEepromWriteLeavesOneRecord_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("told"); // how the status line ends the write
    // The generic write, and the modules' (the PIC16F87x family, the PIC18 parts).
    QTest::newRow("PIC16F84A written") << "PIC16F84A"
                                       << ""
                                       << "ＥＥＰＲＯＭデータメモリのプログラミング成功。";
    QTest::newRow("PIC16F84A write failed")
        << "PIC16F84A"
        << "fail-at=4@wed"
        << "ＥＥＰＲＯＭデータメモリのプログラミング失敗。" PARTLY_WRITTEN;
    QTest::newRow("PIC16F877A written")
        << "PIC16F877A"
        << ""
        << "ＥＥＰＲＯＭデータメモリーのプログラミングに成功しました。";
    QTest::newRow("PIC16F877A write failed")
        << "PIC16F877A"
        << "fail-at=4@wed"
        << "ＥＥＰＲＯＭデータメモリーのプログラミングに失敗しました。" PARTLY_WRITTEN;
    QTest::newRow("PIC18F452 written") << "PIC18F452"
                                       << ""
                                       << "ＥＥＰＲＯＭデータメモリの ベリファイ成功。";
}

// The record is the write's own last word, once; the log line's result field is what the status
// line told, on one line. A write that failed has left the data EEPROM partly written.
void LostBoardEnding::anEepromWriteLeavesOneRecord() {
    QFETCH(QString, part);
    QFETCH(QString, fault);
    QFETCH(QString, told);
    std::vector<std::string> board;
    if (!fault.isEmpty()) board = {"--fault", fault.toStdString()};
    const auto bench = benchFor(part, board);
    QVERIFY(bench);

    press(*bench, buttonNamed(QStringLiteral("Cmd_DATA_Program")));

    QVERIFY(!operationRunning(bench->session));
    QVERIFY2(bench->status().contains(told), qPrintable(bench->status()));
    const QStringList lines = bench->logLines();
    QCOMPARE(lines.size(), 1);
    const auto asRecorded = [](QString text) {
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("　"));
    };
    QVERIFY2(lines[0].startsWith(lineStart(asRecorded(bench->window->lastStatusMessage()), part)),
             qPrintable(lines[0]));
    QVERIFY2(lines[0].section(QStringLiteral("  "), 0, 0).endsWith(asRecorded(told)),
             qPrintable(lines[0]));
}

void LostBoardEnding::aProtectedChipIsToldSo_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("chip"); // the HEX file the chip holds
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("told");
    const QString pic18 = testDataPath(QStringLiteral("protected18f242.hex"));
    const QString readTold =
        QStringLiteral("コードプロテクトされています。（または不適切なデータが");
    // The generic PIC18 read, the PIC18 module's, the PIC16F87x module's.
    QTest::newRow("PIC18F242 read") << "PIC18F242" << pic18 << "Command_read" << readTold;
    QTest::newRow("PIC18F452 read")
        << "PIC18F452" << pic18 << "Command_read"
        << "リード..........リード終了。　プログラムメモリ＆ＥＥＰＲＯＭ"
           "データメモリがコードプロテクトされています。";
    QTest::newRow("PIC16F877A read")
        << "PIC16F877A" << testDataPath(QStringLiteral("protected14.hex")) << "Command_read"
        << readTold;
    QTest::newRow("PIC18F242 verify") << "PIC18F242" << pic18 << "Command_Vrify"
                                      << "このデバイスはコードプロテクトされています。";
}

// A chip whose configuration protects its program memory reads it as zeros: the Read says the
// chip is protected, as the Verify of the same chip does, instead of a plain read done, and the
// window's title says the buffer holds what a protected chip gave until the buffer is filled
// anew. A Verify leaves the buffer as it was.
void LostBoardEnding::aProtectedChipIsToldSo() {
    QFETCH(QString, part);
    QFETCH(QString, chip);
    QFETCH(QString, button);
    QFETCH(QString, told);
    const auto bench = benchFor(part, {"--load", chip.toStdString()});
    QVERIFY(bench);
    press(*bench, buttonNamed(button));
    QVERIFY2(bench->status().contains(told), qPrintable(bench->status()));
    QVERIFY2(!bench->status().contains(QStringLiteral("読み出し完了")),
             qPrintable(bench->status()));
    QCOMPARE(bench->logLines().size(), 1);

    const QString note = QStringLiteral("コードプロテクトされたマイコンから読み出した");
    const bool read = button == QLatin1String("Command_read");
    QCOMPARE(bench->window->windowTitle().contains(note), read);
    bench->answers = {MessageAnswer::Yes}; // what was read may go
    bench->find<QAction>("mnuPcBufferMemoryClear")->trigger();
    QVERIFY2(!bench->window->windowTitle().contains(note),
             qPrintable(bench->window->windowTitle()));
}

void LostBoardEnding::anotherPartIsNotCalledProtected_data() {
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("told"); // what the last status says
    QTest::addColumn<QString>("box");  // a box begins so; empty: none but the device-ID question
    // A PIC18F452 in the socket while the PIC18F8720 is chosen, and OK at the device-ID question:
    // the 8720's words of a 452 (an unprotected, erased one) look protected.
    const QStringList pic18f452{"--part", "PIC18F452"};
    const QString otherKind =
        QStringLiteral("指定しているマイコンとソケットにセットしているマイコンの種類が違います。");
    QTest::newRow("PIC18F8720 read") << pic18f452 << "PIC18F8720"
                                     << "Command_read" << otherKind << "";
    QTest::newRow("PIC18F8720 verify") << pic18f452 << "PIC18F8720"
                                       << "Command_Vrify" << otherKind << "";
    // The QZ-WRT400A module's Verify, which runs no module check, with the QZ-WRT400's module on
    // the board, or none and a PIC16F877 in the socket, which the module's commands do not reach:
    // the configuration read carries the device ID.
    QTest::newRow("QZ-WRT400A verify with the QZ-WRT400 module")
        << QStringList{"--part", "QZ-WRT400", "--id", "QZ-WRT400A"} << "QZ-WRT400A"
        << "Command_Vrify"
        << "モジュールが違います。"
        << "『ＱＺ－ＷＲＴ４００』モジュールがセットされています。";
    QTest::newRow("QZ-WRT400A verify with a PIC16F877 in the socket")
        << QStringList{"--part", "PIC16F877", "--id", "QZ-WRT400A"} << "QZ-WRT400A"
        << "Command_Vrify"
        << "モジュールががソケットに正しくセットされていません。"
        << "";
}

// Another part in the socket, gone on with, or another module on the board: the operation says
// so instead of calling the chip protected.
void LostBoardEnding::anotherPartIsNotCalledProtected() {
    QFETCH(QStringList, board);
    QFETCH(QString, part);
    QFETCH(QString, button);
    QFETCH(QString, told);
    QFETCH(QString, box);
    std::vector<std::string> args;
    for (const QString& a : board)
        args.push_back(a.toStdString());
    // Lenient: the 8720's whole-memory read goes past the smaller part's memory.
    auto bench = std::make_unique<Bench>(
        args, BenchOptions{QString(), EmulatorProcess::Strictness::Lenient});
    QVERIFY(bench->started);
    bench->select(part);
    bench->answers = {MessageAnswer::Ok};
    press(*bench, buttonNamed(button));
    QVERIFY2(bench->status().contains(told), qPrintable(bench->status()));
    QVERIFY2(!bench->status().contains(QStringLiteral("プロテクト")), qPrintable(bench->status()));
    QStringList boxes;
    for (const Box& b : bench->boxes) {
        QVERIFY2(!b.text.contains(QStringLiteral("プロテクト")), qPrintable(b.text));
        if (!b.text.startsWith(told)) boxes << b.text;
    }
    QCOMPARE(boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) QVERIFY2(boxes[0].startsWith(box), qPrintable(boxes[0]));
    QCOMPARE(bench->logLines().size(), 1);
}

namespace {

// A board for the second operation of a window: the first one's stopped, this one started on the
// same port name, as when the person changes the board or the chip between two operations.
void changeBoard(Bench& bench, std::vector<std::string> args) {
    bench.emu->stop();
    args.insert(args.end(),
                {"--baud", "0", "--link", bench.session.link.ComPortName.toStdString()});
    bench.emu = std::make_unique<EmulatorProcess>(args, EmulatorProcess::Strictness::Strict);
    std::string error;
    QVERIFY2(bench.emu->start(&error), error.c_str());
}

const QString kProtected14 = testDataPath(QStringLiteral("protected14.hex"));

} // namespace

void LostBoardEnding::anEarlierOperationsFindingsAreForgotten_data() {
    QTest::addColumn<QString>("firstPart");
    QTest::addColumn<QStringList>("firstBoard");
    QTest::addColumn<QString>("firstButton");
    QTest::addColumn<QString>("secondPart");
    QTest::addColumn<QStringList>("secondBoard");
    QTest::addColumn<QString>("secondButton");
    QTest::addColumn<QString>("pulledAt");  // the command whose reply never comes; empty: none
    QTest::addColumn<QString>("told");      // the last status; the loss when pulled
    QTest::addColumn<QStringList>("boxes"); // how the boxes begin; the loss alone when pulled
    const QStringList protected877a{"--part", "PIC16F877A", "--load", kProtected14};
    const QStringList protectedModule{"--part",     "QZ-WRT400A", "--id",
                                      "QZ-WRT400A", "--load",     kProtected14};
    const QString protection = QStringLiteral("このデバイスはコードプロテクトされています。");
    // A protected chip read, then a Verify that never learns the protection of the chip it has.
    QTest::newRow("PIC16F877A protected read, verify pulled at its configuration verify")
        << "PIC16F877A" << protected877a << "Command_read"
        << "PIC16F877A" << QStringList{"--part", "PIC16F877A"} << "Command_Vrify"
        << "rsc#2"
        << "" << QStringList{};
    QTest::newRow("QZ-WRT400A protected read, verify pulled at its configuration verify")
        << "QZ-WRT400A" << protectedModule << "Command_read"
        << "QZ-WRT400A" << QStringList{"--part", "QZ-WRT400A", "--id", "QZ-WRT400A"}
        << "Command_Vrify"
        << "r8c#1"
        << "" << QStringList{};
    QTest::newRow("PIC16F877A protected read, verify without its end code")
        << "PIC16F877A" << protected877a << "Command_read"
        << "PIC16F877A" << QStringList{"--part", "PIC16F877A", "--fault", "end-code@rsc#2"}
        << "Command_Vrify"
        << ""
        << "ベリファイ中に通信エラーが発生しました。"
        << QStringList{"ベリファイ中に通信エラーが発生しました。"};
    // Another part gone on with at the device-ID question, then operations that run no check.
    const QStringList otherPart{"--part", "PIC16F877A"};
    QTest::newRow("another part verified, then a PIC12C509A read")
        << "PIC16F628A" << otherPart << "Command_Vrify"
        << "PIC12C509A" << QStringList{"--part", "PIC12C509A", "--load", kBlink508a}
        << "Command_read"
        << ""
        << "読み出し完了。" << QStringList{};
    QTest::newRow("another part verified, then a protected QZ-WRT400A verified")
        << "PIC16F628A" << otherPart << "Command_Vrify"
        << "QZ-WRT400A" << protectedModule << "Command_Vrify"
        << "" << protection << QStringList{protection};
}

// Two operations in one window, the board or the chip changed between them: what the first found
// of its chip (its protection, another part in the socket) is not told of the second's.
void LostBoardEnding::anEarlierOperationsFindingsAreForgotten() {
    QFETCH(QString, firstPart);
    QFETCH(QStringList, firstBoard);
    QFETCH(QString, firstButton);
    QFETCH(QString, secondPart);
    QFETCH(QStringList, secondBoard);
    QFETCH(QString, secondButton);
    QFETCH(QString, pulledAt);
    QFETCH(QString, told);
    QFETCH(QStringList, boxes);
    std::vector<std::string> board;
    for (const QString& a : firstBoard)
        board.push_back(a.toStdString());
    // Lenient: another part's board takes requests its own part never gets.
    const auto bench = std::make_unique<Bench>(
        board, BenchOptions{QString(), EmulatorProcess::Strictness::Lenient});
    QVERIFY(bench->started);
    bench->select(firstPart);
    // Another part in the socket: go on with it.
    bench->answers = {MessageAnswer::Ok};
    press(*bench, buttonNamed(firstButton));
    QVERIFY(!operationRunning(bench->session));

    QTemporaryDir logDir;
    const QString boardLog = logDir.filePath(QStringLiteral("board.log"));
    board.clear();
    for (const QString& a : secondBoard)
        board.push_back(a.toStdString());
    if (!pulledAt.isEmpty())
        board.insert(board.end(), {"--fault", "stall=0@" + pulledAt.toStdString(), "--log",
                                   boardLog.toStdString()});
    changeBoard(*bench, board);
    if (QTest::currentTestFailed()) return;
    bench->select(secondPart);
    bench->boxes.clear();
    const int linesBefore = int(bench->logLines().size());
    if (pulledAt.isEmpty()) {
        press(*bench, buttonNamed(secondButton));
    } else {
        std::optional<std::uint64_t> sentAtPull;
        {
            const PullBoardWhen pull(*bench, boardHeldBackReply(boardLog));
            press(*bench, buttonNamed(secondButton));
            if (pull.pulled()) sentAtPull = pull.sentAtPull();
        }
        QVERIFY(sentAtPull);
        told = lostPortText(*bench);
        boxes = QStringList{told};
    }

    QVERIFY(!operationRunning(bench->session));
    if (pulledAt.isEmpty())
        QCOMPARE(bench->status().trimmed(), told);
    else
        QVERIFY2(bench->status().startsWith(told), qPrintable(bench->status()));
    QStringList seen;
    for (const Box& b : bench->boxes)
        seen << b.text;
    bool same = seen.size() == boxes.size();
    for (int i = 0; same && i < seen.size(); ++i)
        same = seen[i].startsWith(boxes[i]);
    QVERIFY2(same, qPrintable(seen.join(QStringLiteral(" // "))));
    // The second operation leaves its end line, once.
    QCOMPARE(int(bench->logLines().size()), linesBefore + 1);
}

QTEST_MAIN(LostBoardEnding)
#include "lost_board_ending_window_qtest.moc"
