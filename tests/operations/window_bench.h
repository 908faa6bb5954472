// The real main window driving the board emulator on a pseudo-terminal through QSerialPort, wired
// as the program wires it, with the emulated board's port named only by TAVRIN_DEFAULT_PORT: a
// part picked, a HEX file opened, the operation buttons pressed, the overwrite question answered
// in frmHint and every message box recorded and answered. A test that fails ends within the bounds
// of its operation: a modal window no one answers fails it and is closed, and the emulator stops
// with the bench, or with the test process however that ends. The window tests and bench-operations
// share it.
#pragma once

#include "hex_oracle.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "core/device_file.h"
#include "core/operation_guard.h"
#include "core/session.h"
#include "core/settings_store.h"
#include "emusupport/emulator_process.h"
#include "link/board_link.h"
#include "link/qt_serial_port.h"
#include "mainwindow/logic/real_core_services.h"
#include "mainwindow/widgets/frm_main.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace tavrin::test {

// The HEX files the window tests program and compare: the device tests' blink programs and a
// counter that any 14-bit or PIC18 part takes.
inline constexpr const char* kBlink508a =
    TAVRIN_SOURCE_DIR "/tests/devices/pic12/data/blink508a.hex";
inline constexpr const char* kBlink683 = TAVRIN_SOURCE_DIR "/tests/devices/pic12/data/blink683.hex";
inline constexpr const char* kBlink16f877 =
    TAVRIN_SOURCE_DIR "/tests/devices/pic16f87x/data/blink16f877.hex";
inline constexpr const char* kBlink16f877a =
    TAVRIN_SOURCE_DIR "/tests/devices/pic16f87x/data/blink16f877a.hex";
inline constexpr const char* kCounter14Bit =
    TAVRIN_SOURCE_DIR "/tests/operations/data/counter84a.hex";

struct Box {
    QString title;
    QString text;
};

// How long a modal window of the program may stay open with no one answering it. The tests answer
// theirs at once; one still open after this is a question no test expected, which would hold the
// operation, and the test, in its event loop until the test runner's watchdog.
inline constexpr int kUnansweredDialogMs = 10000;

// Fails the running test when a modal window of the program stays unanswered for
// kUnansweredDialogMs, naming it, and closes it as Escape would: the operation that asked goes on
// to its end within its own bounds, and the test ends with its emulator stopped.
class UnansweredDialogs : public QObject {
  public:
    UnansweredDialogs() { qApp->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // A window that holds the whole program waits for an answer; a progress window that
        // holds only the main window ends with what it shows.
        if (event->type() == QEvent::Show && dialog &&
            dialog->windowModality() == Qt::ApplicationModal)
            watch(dialog);
        return false;
    }

  private:
    static QString described(QDialog* dialog) {
        QStringList texts{dialog->objectName(), dialog->windowTitle()};
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) texts << box->text();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->text().isEmpty()) texts << label->text();
        texts.removeDuplicates();
        return texts.join(QLatin1Char('|'));
    }
    void watch(QDialog* dialog) {
        const int shown = ++shows_;
        dialog->setProperty(kShowKey, shown);
        QTimer::singleShot(kUnansweredDialogMs, dialog, [dialog, shown] {
            if (!dialog->isVisible() || dialog->property(kShowKey).toInt() != shown) return;
            QTest::qFail(qPrintable(QStringLiteral("a modal window was left unanswered for %1 ms, "
                                                   "then closed: %2")
                                        .arg(kUnansweredDialogMs)
                                        .arg(described(dialog))),
                         __FILE__, __LINE__);
            dialog->reject();
        });
    }

    static constexpr const char* kShowKey = "unansweredDialogsShow";
    int shows_ = 0;
};

// The message box the window shows next, as the person sees it, answered with Enter (the window
// must let its boxes through: setMessageBoxAnswer({})). Looked for until it is destroyed.
struct EnterInBox {
    QString text;
    bool enterSaysNo = false;
    QObject lifetime;
    void arm() {
        QTimer::singleShot(10, &lifetime, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return arm();
            text = box->text();
            enterSaysNo = box->defaultButton() &&
                          box->standardButton(box->defaultButton()) == QMessageBox::No;
            QTest::keyClick(box, Qt::Key_Return);
        });
    }
};

// Every message box the window shows from now on answered with Enter, as by a person who does not
// read them (the window must let its boxes through: setMessageBoxAnswer({})): what each said, and
// whether Enter was the answer that keeps (No or Cancel).
class EnterAtEveryBox {
  public:
    struct Seen {
        QString text;
        bool enterKeeps = false;
    };
    EnterAtEveryBox() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(5);
    }
    std::vector<Seen> seen;

  private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        const auto enter = box->defaultButton() ? box->standardButton(box->defaultButton())
                                                : QMessageBox::NoButton;
        seen.push_back({box->text(), enter == QMessageBox::No || enter == QMessageBox::Cancel});
        QTest::keyClick(box, Qt::Key_Return);
    }
    QTimer timer_;
};

// What a bench may change of the usual wiring.
struct BenchOptions {
    // What the File menu opens.
    QString hexFile = testDataPath(QStringLiteral("counter84a.hex"));
    EmulatorProcess::Strictness strictness = EmulatorProcess::Strictness::Strict;
    // The port and clock the link uses instead of the bench's own (a benchmark counts through
    // them); the bench's QtSerialPort stays closed then.
    SerialPort* port = nullptr;
    Clock* clock = nullptr;
    // The device file the program reads; empty: the one we ship.
    QString deviceFile = {};
};

// The emulator with a part in its socket and the program's window on it. The emulator runs
// unpaced unless the arguments give a --baud.
class Bench {
  public:
    explicit Bench(std::vector<std::string> emulatorArgs,
                   QString hexFile = testDataPath(QStringLiteral("counter84a.hex")))
        : Bench(std::move(emulatorArgs), BenchOptions{std::move(hexFile)}) {}
    Bench(std::vector<std::string> emulatorArgs, BenchOptions options)
        : hex(std::move(options.hexFile)), linkPort(options.port ? *options.port : port),
          linkClock(options.clock ? *options.clock : clock) {
        link_ = EmulatorProcess::uniquePath("tavrin-board");
        dump_ = EmulatorProcess::uniquePath("tavrin-dump") + ".hex";
        if (std::find(emulatorArgs.begin(), emulatorArgs.end(), "--baud") == emulatorArgs.end())
            emulatorArgs.insert(emulatorArgs.end(), {"--baud", "0"});
        emulatorArgs.insert(emulatorArgs.end(), {"--link", link_, "--dump", dump_});
        emu = std::make_unique<EmulatorProcess>(emulatorArgs, options.strictness);
        std::string error;
        started = emu->start(&error);
        if (!started) qWarning("emulator: %s", error.c_str());
        qputenv("TAVRIN_DEFAULT_PORT", QByteArray::fromStdString(emu->portPath()));

        settings = std::make_unique<QtSettingsStore>(dir.filePath(QStringLiteral("settings.ini")));
        paths = AppPaths{options.deviceFile.isEmpty()
                             ? QStringLiteral(TAVRIN_SOURCE_DIR "/data/device6.ini")
                             : options.deviceFile,
                         dir.path()};
        session.app.MainTitle = QStringLiteral("TW - ");
        // As the program does: no port saved, the run command's board stands in.
        session.link.ComPortName = qEnvironmentVariable("TAVRIN_DEFAULT_PORT");
        window = std::make_unique<frmMain>(session, *settings, realCoreServices(paths));
        link = std::make_unique<BoardLink>(session, *window, linkPort, linkClock);
        window->attachOperations(*link, linkClock, dir.path());
        window->setAppPaths(paths);
        window->setFileDialogAnswer([this](const FileDialogRequest&, bool save) {
            return save && !saveAs.isEmpty() ? saveAs : hex;
        });
        recordBoxes();
        window->setDocumentOpener([this](const QString& path) {
            documents << path;
            return false;
        });
        window->show();
        LoadDeviceList(session, *window, paths);
    }
    ~Bench() {
        window.reset();
        if (emu->running()) emu->stop();
        QFile::remove(QString::fromStdString(dump_));
        qunsetenv("TAVRIN_DEFAULT_PORT");
    }

    template <class T> T* find(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    void select(const QString& device) {
        window->selectDeviceByIndex(int(session.device.DeviceNames.indexOf(device)));
    }
    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    // Types the ID into its box and leaves it, as the person does.
    void typeId(const QString& text) {
        auto* id = find<QLineEdit>("Text_ID");
        id->setFocus();
        id->selectAll();
        QTest::keyClicks(id, text);
        window->Text_ID_LostFocus();
    }
    QString status() const { return find<QLabel>("LabelCmt")->text(); }
    // The buttons and the part list are usable again and the port is closed.
    bool controlsBack() const {
        return find<QPushButton>("Command_pogram")->isEnabled() &&
               find<QComboBox>("Combo_device")->isEnabled() && !linkPort.isOpen();
    }
    QString programView() const { return find<QPlainTextEdit>("RichTxtPgmMem")->toPlainText(); }
    QString log() const {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("LOG_NEW0.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The result log's records, one a line.
    QStringList logLines() const { return log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
    // Stops the emulator (when it runs); the chip's words [first, first + count) as it dumped
    // them.
    std::vector<std::uint16_t> chipWords(std::uint32_t first, std::uint32_t count) {
        if (emu->running()) emu->stop();
        return hexWordsBySrecCat(QString::fromStdString(dump_), first, count);
    }
    std::vector<std::uint16_t> chipProgram(std::uint32_t words) { return chipWords(0, words); }
    // Where the emulator writes the chip's memories when it stops.
    const std::string& dumpPath() const { return dump_; }
    // Every message box recorded and answered from `answers`, then with `boxAnswer` (again, after
    // a test let boxes through to the person).
    void recordBoxes() {
        window->setMessageBoxAnswer(
            [this](MessageIcon, MessageButtons, const QString& title, const QString& text) {
                if (loadFilesThatDoNotFit && text.contains(QStringLiteral("に合いません。")))
                    return MessageAnswer::Yes;
                boxes.push_back({title, text});
                if (answers.isEmpty()) return boxAnswer;
                return answers.takeFirst();
            });
    }
    // Answers the next frmHint with the named buttons, pressed in this order ("close": its close
    // box; "Enter": the Enter key, as a person who does not read it answers).
    void answerHint(QStringList buttons) {
        QTimer::singleShot(0, window.get(), [this, buttons] { pressInHint(buttons); });
    }

    QString hex;
    // What a save dialog answers; empty: the same file as `hex`.
    QString saveAs;
    QTemporaryDir dir;
    std::unique_ptr<EmulatorProcess> emu;
    bool started = false;
    std::unique_ptr<QtSettingsStore> settings;
    AppPaths paths;
    Session session;
    QtSerialPort port;
    SteadyClock clock;
    std::unique_ptr<frmMain> window;
    std::unique_ptr<BoardLink> link;
    SerialPort& linkPort;
    Clock& linkClock;
    std::vector<Box> boxes;
    // Answers for the next message boxes, in order; boxAnswer once they are used up.
    QList<MessageAnswer> answers;
    MessageAnswer boxAnswer = MessageAnswer::Ok;
    // A file that does not fit the part (the counter's EEPROM data on a part without EEPROM, its
    // 14-bit words on a 12-bit part, its ID and EEPROM records beyond a small PIC18 part's
    // memory) loads as the person agrees to, the question not kept among the boxes.
    bool loadFilesThatDoNotFit = false;
    QStringList documents;
    QStringList hintsSeen;
    UnansweredDialogs unanswered;

  private:
    void pressInHint(QStringList buttons) {
        auto* hint = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!hint || hint->objectName() != QLatin1String("frmHint")) {
            QTimer::singleShot(10, window.get(), [this, buttons] { pressInHint(buttons); });
            return;
        }
        hintsSeen << hint->findChild<QLabel*>(QStringLiteral("Label1_0"))->text() +
                         QLatin1Char('|') +
                         hint->findChild<QLabel*>(QStringLiteral("Label1_1"))->text();
        for (const QString& name : buttons) {
            if (name == QLatin1String("close"))
                hint->close();
            else if (name == QLatin1String("Enter"))
                QTest::keyClick(hint, Qt::Key_Return);
            else
                QTest::mouseClick(hint->findChild<QPushButton*>(name), Qt::LeftButton);
        }
    }

    std::string link_;
    std::string dump_;
};

} // namespace tavrin::test
