#include "assembler_commands.h"

#include "assembler_tool.h"
#include "assembler_view.h"
#include "buffer_commands.h"
#include "buffer_replacement.h"
#include "hex_file_commands.h"
#include "hex_output_name.h"
#include "main_context.h"
#include "tool_errors.h"

#include "core/assembler_defaults.h"
#include "core/buffer_origin.h"
#include "core/command_line.h"
#include "core/operation_guard.h"
#include "core/settings_store.h"
#include "core/status.h"
#include "core/tool_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace tavrin {

namespace {

const QString kGeneratingStatus = QStringLiteral("ＨＥＸファイル生成中.....");
const QString kSourceOpenFailedStatus =
    QStringLiteral("ソースファイルをオープンできませんでした。");
const QString kRegeneratedStatus = QStringLiteral("ＨＥＸファイルの再生成と再ロード完了。");
// Names the menu entry that sets the tool, as the menu bar spells it.
const QString kNoToolText =
    QStringLiteral("アセンブラ、または、コンパイラが指定されていません。\r\n\r\n"
                   "メニューバの 【ｱｾﾝﾌﾞﾗ】‥【ｱｾﾝﾌﾞﾗ・ｺﾝﾊﾟｲﾗ設定】から、"
                   "アセンブラ・コンパイラの場所を指定してください。");
const QString kSetAsideFailedStatus =
    QStringLiteral("<<注意>>以前のHEXファイルを退避できないため、生成を中止しました。");
const QString kCancelledStatus =
    QStringLiteral("<<注意>>ＨＥＸファイルの生成を中止しました。以前のHEXファイルはそのままです。");
const QString kTimedOutStatus = QStringLiteral(
    "<<注意>>"
    "アセンブラ・コンパイラが終了しないため中止しました。以前のHEXファイルはそのままです。");
const QString kNotStartedStatus =
    QStringLiteral("<<注意>>アセンブラ・コンパイラを起動できませんでした。");
const QString kToolWaitText = QStringLiteral("アセンブラ・コンパイラの終了を待っています。");

const QString kReloadDialogTitle =
    QStringLiteral("HEXファイルが未指定なので、ロードするHEXファイルを指定してください。");
const QString kReloadFilter = QStringLiteral("HEXファイル (*.HEX *.hex);;全てのファイル (*)");
const QString kReloadFailedStatus = QStringLiteral("HEXファイルをロードできませんでした。");
const QString kLoadingStatus = QStringLiteral("ファイルロード中..........");
const QString kReloadedStatus = QStringLiteral("HEXファイルの再ロード完了。");
const QString kSourceChoiceTitle =
    QStringLiteral("アセンブル・コンパイルするソースファイルの場所を指定してください。");
const QString kEditorTitle = QStringLiteral("ソースファイルを開く");
const QString kEditorFilter =
    QStringLiteral("ソースファイル (*.ASM *.C *.asm *.c);;全てのファイル (*)");

const QString kOpenDirKey = QStringLiteral("OPEN_DIR0");

// A listing's error lines are among its first megabytes; the rest is not read.
constexpr qint64 kErrorFileReadLimit = 4 * 1024 * 1024;

} // namespace

// The HEX file found before a run, moved aside so that only the tool's own output counts as a
// result, and put back when the run leaves none.
class PreviousHex {
  public:
    explicit PreviousHex(QString path) : path_(std::move(path)) {}
    ~PreviousHex() { putBack(); }
    PreviousHex(const PreviousHex&) = delete;
    PreviousHex& operator=(const PreviousHex&) = delete;

    // False when the file is there and could not be moved.
    bool setAside() {
        if (!QFileInfo::exists(path_)) return true;
        QString aside = path_ + QStringLiteral(".previous");
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = path_ + QStringLiteral(".previous%1").arg(n);
        if (!QFile::rename(path_, aside)) return false;
        aside_ = aside;
        return true;
    }
    // A half-written output is dropped first.
    void putBack() {
        if (aside_.isEmpty()) return;
        QFile::remove(path_);
        if (QFile::rename(aside_, path_)) aside_.clear();
    }
    void dropPrevious() {
        if (!aside_.isEmpty() && QFile::remove(aside_)) aside_.clear();
    }

  private:
    QString path_;
    QString aside_;
};

namespace {

// The tool's wait window, closed however the wait ends.
struct ToolWait {
    AssemblerView& view;
    ToolWait(AssemblerView& v, const QString& text) : view(v) { view.beginToolWait(text); }
    ~ToolWait() { view.endToolWait(); }
};

// The file a command names as the current one before it knows whether it will take it: when the
// command ends without taking it (the person kept the buffer, the file is missing, its load failed
// or was declined), the current file and the title are again what they were, so that nothing
// later (a reload, a save, the log) takes that file for the buffer's.
class CurrentFileTrial {
  public:
    explicit CurrentFileTrial(MainContext& ctx) : ctx_(ctx), before_(ctx.s.app.HexFilePath) {}
    ~CurrentFileTrial() {
        if (taken_ || ctx_.s.app.HexFilePath == before_) return;
        ctx_.s.app.HexFilePath = before_;
        ctx_.view.setWindowCaption(bufferCaption(ctx_.s));
    }
    CurrentFileTrial(const CurrentFileTrial&) = delete;
    CurrentFileTrial& operator=(const CurrentFileTrial&) = delete;

    void take() { taken_ = true; }

  private:
    MainContext& ctx_;
    const QString before_;
    bool taken_ = false;
};

} // namespace

AssemblerCommands::AssemblerCommands(MainContext& ctx, AssemblerView& view, Clock& clock)
    : ctx_(ctx), view_(view), clock_(clock) {}

void AssemblerCommands::mnuASMwithRELOAD_Click() {
    const OperationScope scope(ctx_.s, ctx_.ui);
    if (!scope.held()) return;
    assembleAndReload();
}

void AssemblerCommands::mnuAsmReloadProgram_Click() {
    {
        const OperationScope scope(ctx_.s, ctx_.ui);
        if (!scope.held()) return;
        assembleAndReload();
    }
    // Nothing runs between the two: no window event is let through here.
    if (ctx_.s.app.AssembleSucceeded) view_.startProgramming();
}

bool AssemblerCommands::reopenHexFile() {
    Session& s = ctx_.s;
    // A load that never started (no part selected, file gone) leaves no stale "OK" behind.
    s.run.HexLoadResult.clear();
    s.app.ReopenWithoutDialog = true;
    OpenHexFile(ctx_);
    s.app.ReopenWithoutDialog = false;
    return s.run.HexLoadResult == result::OK;
}

void AssemblerCommands::openErrorFile(const QString& errorFile) {
    if (errorFile.isEmpty() || !FileExists(errorFile)) return;
    view_.openInEditor(errorFile, AssemblerErrorFileAsPlainText(ctx_.settings));
}

// Beside the error file, which no editor may open: the tool's reason on screen.
void AssemblerCommands::showToolErrors(const QString& output, const AssemblerFiles& files) {
    QString errorFileText;
    QFile errorFile(files.errorFile);
    if (!files.errorFile.isEmpty() && errorFile.open(QIODevice::ReadOnly))
        errorFileText = QString::fromLocal8Bit(errorFile.read(kErrorFileReadLimit));
    const QStringList lines = toolErrorLines(output, errorFileText);
    if (!lines.isEmpty()) view_.showToolErrors(toolErrorText(files.source, lines));
}

void AssemblerCommands::succeeded() {
    ShowStatusMessage(ctx_.ui, kRegeneratedStatus, QString());
    view_.withdrawToolErrors();
}

// What the tool's run left: how its wait ended, what it wrote, and why it did not start.
struct ToolRun {
    ProcessWaitEnd end = ProcessWaitEnd::NotStarted;
    QString said;
    QString startError;
};

void AssemblerCommands::assembleAndReload() {
    Session& s = ctx_.s;
    OperatorUi& ui = ctx_.ui;
    s.app.AssembleSucceeded = false;
    if (!toolIsSet()) return;
    ShowStatusMessage(ui, kGeneratingStatus, QString());
    const ToolVariant& variant = toolVariant(toolKindForRun(s.app.AsmToolPath));

    CurrentFileTrial trial(ctx_);
    const std::optional<AssemblerFiles> files = filesOfTheRun(variant);
    if (!files) return;
    // Every way the run ends replaces the buffer: asked once, before the tool runs.
    if (!mayReplaceBuffer(ctx_, BufferReplacement::AssembleReload)) return;
    const BufferReplacementAgreed agreed(ctx_);
    // The chip's device ID and revision shown are let go only by a run that goes ahead.
    ui.setControlText(Control::Lbl_ID_Rev, QString());
    ui.setControlText(Control::Lbl_ID_Dev, QString());
    PreviousHex previous(files->hex);
    if (!previous.setAside()) {
        ShowStatusMessage(ui, kSetAsideFailedStatus, files->hex);
        return;
    }
    // The tool runs: its HEX is the current file from here on, whatever the run and the reload
    // bring, so that the next run works on the same source.
    trial.take();
    const HexOutputName output(files->hex);

    const ToolRun run = runTool(*files);
    ui.pumpEvents();
    if (run.end != ProcessWaitEnd::Finished) {
        toolDidNotFinish(run, previous);
        return;
    }
    const bool produced = output.adoptToolOutput() && FileExists(files->hex);
    if (produced)
        previous.dropPrevious();
    else
        previous.putBack();
    reloadWhatTheToolMade(*files, variant, produced, run.said);
}

// With no tool nothing can start: the box is the run's only word, and the status line and the
// title keep telling what they told before (no "being generated", no HEX never made). A tool
// that is set but cannot start (gone since it was chosen, not executable) is tried, and says why
// it did not run.
bool AssemblerCommands::toolIsSet() {
    if (!ctx_.s.app.AsmToolPath.isEmpty()) return true;
    ctx_.ui.messageBox(MessageIcon::Information, MessageButtons::Ok,
                       QLatin1String(kSettingsApplication), kNoToolText);
    return false;
}

// The source beside the current HEX file, or the one the person chooses when there is none (its
// HEX then becomes the current file, on trial); nothing when there is no source to run on.
std::optional<AssemblerFiles> AssemblerCommands::filesOfTheRun(const ToolVariant& variant) {
    Session& s = ctx_.s;
    if (s.app.HexFilePath.isEmpty()) {
        const QString chosen = ctx_.view.chooseOpenFile(
            {variant.runDialogTitle, ctx_.settings.value(kOpenDirKey, QString()),
             variant.runDialogFilter, variant.runDialogSuffix, QString()});
        // The file looked for is named: the one chosen, when it has gone meanwhile.
        if (chosen.isEmpty() || !FileExists(chosen)) {
            ShowStatusMessage(ctx_.ui, kSourceOpenFailedStatus, chosen);
            return std::nullopt;
        }
        ctx_.lastDialogPath = chosen;
        s.app.HexFilePath = basePathOf(chosen) + QStringLiteral("hex");
        ctx_.settings.setValue(kOpenDirKey, folderOfPath(chosen));
    }
    const AssemblerFiles files =
        assemblerFiles(s.app.HexFilePath, variant, AssemblerErrorExtensionInEffect(ctx_.settings));
    ctx_.view.setWindowCaption(bufferCaption(s));

    // Nothing is deleted for a source that is not there: the tool could not make a new HEX.
    if (!FileExists(files.source)) {
        ShowStatusMessage(ctx_.ui, kSourceOpenFailedStatus, files.source);
        return std::nullopt;
    }
    return files;
}

// The tool runs beside its source, which it names without a folder, under the wait window.
ToolRun AssemblerCommands::runTool(const AssemblerFiles& files) {
    const QString& tool = ctx_.s.app.AsmToolPath;
    const QFileInfo source(files.source);
    const QString workingDir = source.absolutePath();
    const QStringList arguments =
        toolArguments(AssemblerOptionsInEffect(ctx_.settings), source.fileName());
    if (ctx_.settings.value(QStringLiteral("Display_option"), QStringLiteral("0")).trimmed() ==
        QLatin1String("1"))
        view_.showRunInformation(
            runInformationText(commandText(tool, arguments), files.errorFile, workingDir));

    ToolRun run;
    const ToolWait wait(view_, kToolWaitText + QStringLiteral("\n") + source.fileName());
    QProcess process;
    startToolProcess(process, tool, arguments, workingDir);
    run.end = WaitForProcess(process, clock_, ctx_.ui, toolWaitLimitMs_,
                             [this] { return view_.toolWaitCancelled(); });
    run.said = QString::fromLocal8Bit(process.readAll());
    run.startError = process.errorString();
    return run;
}

// A tool that did not start, was cancelled or did not end: the previous HEX stays.
void AssemblerCommands::toolDidNotFinish(const ToolRun& run, PreviousHex& previous) {
    previous.putBack();
    if (run.end == ProcessWaitEnd::NotStarted) {
        // As after a failed build: the buffer holds no file. No error file is opened: the tool
        // wrote none this time.
        FillPcBuffer(ctx_, BufferFill::Erased);
        view_.withdrawToolErrors();
        // The reason beside the text, the tool on a line of its own: a long path cut at the
        // line's end leaves the reason readable.
        ShowStatusMessage(ctx_.ui, kNotStartedStatus + QStringLiteral("（") + run.startError +
                                       QStringLiteral("）\r\n") +
                                       QDir::toNativeSeparators(ctx_.s.app.AsmToolPath));
        return;
    }
    ShowStatusMessage(ctx_.ui,
                      run.end == ProcessWaitEnd::Cancelled ? kCancelledStatus : kTimedOutStatus,
                      QString());
}

// The tool ended: its HEX is reloaded when it made one (a compiler that cannot tell asks the
// person), else the buffer is emptied and the tool's errors are shown.
void AssemblerCommands::reloadWhatTheToolMade(const AssemblerFiles& files,
                                              const ToolVariant& variant, bool produced,
                                              const QString& said) {
    Session& s = ctx_.s;
    OperatorUi& ui = ctx_.ui;
    if (variant.asksWhetherItSucceeded) {
        ShowStatusMessage(ui, QString(), QString());
        FillPcBuffer(ctx_, BufferFill::Erased);
        const MessageAnswer answer =
            ui.messageBox(MessageIcon::Information, MessageButtons::YesNo,
                          QLatin1String(kSettingsApplication), compileSucceededQuestion());
        if (answer == MessageAnswer::Yes) {
            // The person's word is not proof enough to program the chip after it.
            if (reopenHexFile()) succeeded();
        } else {
            openErrorFile(files.errorFile);
            showToolErrors(said, files);
            ShowStatusMessage(ui, variant.failureStatus, QString());
        }
        return;
    }
    if (produced) {
        s.app.AssembleSucceeded = reopenHexFile();
        if (s.app.AssembleSucceeded) succeeded();
        return;
    }
    FillPcBuffer(ctx_, BufferFill::Erased);
    openErrorFile(files.errorFile);
    showToolErrors(said, files);
    ShowStatusMessage(ui, variant.failureStatus, QString());
}

void AssemblerCommands::mnuRELOAD_Click() {
    const OperationScope scope(ctx_.s, ctx_.ui);
    if (!scope.held()) return;
    Session& s = ctx_.s;
    OperatorUi& ui = ctx_.ui;
    CurrentFileTrial trial(ctx_);
    if (s.app.HexFilePath.isEmpty()) {
        s.app.HexFilePath = ctx_.view.chooseOpenFile(
            {kReloadDialogTitle, ctx_.settings.value(kOpenDirKey, QString()), kReloadFilter,
             QStringLiteral("HEX"), QString()});
        if (!s.app.HexFilePath.isEmpty()) ctx_.lastDialogPath = s.app.HexFilePath;
    }
    if (!FileExists(s.app.HexFilePath)) {
        ShowStatusMessage(ui, kReloadFailedStatus, QString());
        return;
    }
    if (!mayReplaceBuffer(ctx_, BufferReplacement::Reload)) return;
    const BufferReplacementAgreed agreed(ctx_);
    ShowStatusMessage(ui, kLoadingStatus, QString());
    // The folder of the file reloaded, not of whatever a dialog offered last.
    ctx_.settings.setValue(kOpenDirKey, folderOfPath(s.app.HexFilePath));
    ctx_.view.setWindowCaption(bufferCaption(s));
    if (!reopenHexFile()) return;
    trial.take();
    ShowStatusMessage(ui, kReloadedStatus, QString());
}

void AssemblerCommands::mnuSourceOpen_Click() {
    const OperationScope scope(ctx_.s, ctx_.ui);
    if (!scope.held()) return;
    Session& s = ctx_.s;
    const ToolVariant& variant = toolVariant(toolKindForSourceChoice(s.app.AsmToolPath));
    const QString chosen = ctx_.view.chooseOpenFile(
        {kSourceChoiceTitle, ctx_.settings.value(kOpenDirKey, QString()),
         variant.choiceDialogFilter, variant.choiceDialogSuffix, QString()});
    if (chosen.isEmpty()) return;
    ctx_.lastDialogPath = chosen;
    if (!QFileInfo(chosen).fileName().contains(QLatin1Char('.'))) return;
    s.app.HexFilePath = basePathOf(chosen) + QStringLiteral("hex");
    if (FileExists(chosen)) {
        ctx_.settings.setValue(kOpenDirKey, folderOfPath(chosen));
        ctx_.view.setWindowCaption(bufferCaption(s));
    }
}

void AssemblerCommands::mnuEditer_Click() {
    const OperationScope scope(ctx_.s, ctx_.ui);
    if (!scope.held()) return;
    const QString chosen =
        ctx_.view.chooseOpenFile({kEditorTitle, ctx_.settings.value(kOpenDirKey, QString()),
                                  kEditorFilter, QString(), QStringLiteral("*.asm;*.c")});
    if (chosen.isEmpty()) return;
    view_.openInEditor(chosen, AssemblerErrorFileAsPlainText(ctx_.settings));
}

} // namespace tavrin
