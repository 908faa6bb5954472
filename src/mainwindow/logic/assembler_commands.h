// The assembler menu: run the configured assembler or compiler on the source that belongs to the
// HEX file and reload what it produced (optionally programming it after), reload the HEX file,
// choose the source, and open a source in an editor. Each command holds the operation guard.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrin {

struct AssemblerFiles;
struct ToolVariant;
struct ToolRun;
class PreviousHex;
struct MainContext;
class AssemblerView;
class Clock;

// A build that has not ended after this long is stopped. Generous: the person can cancel a
// wait at any time.
inline constexpr std::int64_t kToolWaitLimitMs = 10 * 60 * 1000;

class AssemblerCommands {
  public:
    AssemblerCommands(MainContext& ctx, AssemblerView& view, Clock& clock);

    // 【生成・ReLoad】: the tool runs in the source's folder; the HEX it writes is reloaded. The
    // HEX on disk before the run comes back when no new one appears.
    void mnuASMwithRELOAD_Click();
    // 【生成・ReLoad・書込】: the same, then the Program button when the reload succeeded.
    void mnuAsmReloadProgram_Click();
    // 【ReLoad】.
    void mnuRELOAD_Click();
    // The source choice: names the HEX file that belongs to a source; runs nothing.
    void mnuSourceOpen_Click();
    // Opens a chosen source file in the editor.
    void mnuEditer_Click();

    void setToolWaitLimitMs(std::int64_t ms) { toolWaitLimitMs_ = ms; }

  private:
    // The run's steps, in order: a tool set, the source and the files it makes, the tool's run
    // (after the replacement question and the previous HEX set aside), then its end.
    void assembleAndReload();
    bool toolIsSet();
    std::optional<AssemblerFiles> filesOfTheRun(const ToolVariant& variant);
    ToolRun runTool(const AssemblerFiles& files);
    void toolDidNotFinish(const ToolRun& run, PreviousHex& previous);
    void reloadWhatTheToolMade(const AssemblerFiles& files, const ToolVariant& variant,
                               bool produced, const QString& said);
    // mnuFileOpen_Click on HexFilePath without the dialog; true when the loader took the file.
    bool reopenHexFile();
    void openErrorFile(const QString& errorFile);
    void showToolErrors(const QString& output, const AssemblerFiles& files);
    // The HEX file was made again and reloaded: said, and an earlier run's errors withdrawn.
    void succeeded();

    MainContext& ctx_;
    AssemblerView& view_;
    Clock& clock_;
    std::int64_t toolWaitLimitMs_ = kToolWaitLimitMs;
};

} // namespace tavrin
