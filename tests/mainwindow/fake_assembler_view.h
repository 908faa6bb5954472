// An AssemblerView that records what the assembler commands show and open, and cancels the
// tool's wait after a given number of looks.
#pragma once

#include "core/session.h"
#include "mainwindow/logic/assembler_view.h"

#include <QStringList>

namespace tavrin::test {

// Each override records its call in a public field that a test reads back afterwards. Only
// startProgramming reads the session.
class FakeAssemblerView : public AssemblerView {
  public:
    explicit FakeAssemblerView(const Session& s) : s_(s) {}

    void showRunInformation(const QString& text) override { information << text; }
    void showToolErrors(const QString& text) override { errors << text; }
    void withdrawToolErrors() override { errors.clear(); }
    void openInEditor(const QString& path, bool plainTextEditor) override {
        // Each entry carries a prefix for the kind of editor asked for, so "text:" plus the path
        // for the plain text editor and "associated:" plus the path otherwise.
        opened << (plainTextEditor ? QStringLiteral("text:") : QStringLiteral("associated:")) +
                      path;
    }
    void beginToolWait(const QString& text) override {
        waitText = text;
        waitOpen = true;
        ++waits;
    }
    // Each call counts as one look. With cancelAfterLooks at N ≥ 0, the first N looks answer false
    // and every later look answers true, so N = 2 cancels on the third look.
    bool toolWaitCancelled() override {
        ++looks;
        return cancelAfterLooks >= 0 && looks > cancelAfterLooks;
    }
    void endToolWait() override { waitOpen = false; }
    void startProgramming() override {
        ++programStarts;
        // Records the session's running flag at the moment programming starts, so a test can tell
        // whether the operation guard was still held then.
        guardHeldAtProgramStart = s_.run.OperationRunning;
    }

    QStringList information;
    QStringList errors;
    QStringList opened;
    QString waitText;
    bool waitOpen = false;
    int waits = 0;
    int looks = 0;
    int cancelAfterLooks = -1; // never
    int programStarts = 0;
    bool guardHeldAtProgramStart = false;

  private:
    // A reference to the session, which must outlive this view.
    const Session& s_;
};

} // namespace tavrin::test
