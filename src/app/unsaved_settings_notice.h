// Telling the person that the settings could not be kept on disk (a full disk, a folder gone):
// the old settings file (if there is one) stays as it was, so what is changed now will be missing
// at the next start unless the person hears of it. Once a run is enough: every later change goes
// the same way, and a box after each part chosen or file opened would only be in the way.
#pragma once

#include <QObject>
#include <QString>

#include <utility>

namespace tavrin {

class OperatorUi;

class UnsavedSettingsNotice : public QObject {
  public:
    // `settingsFile`: the file the settings are kept in, named in the notice so that the person
    // can look at it; empty when there is none.
    UnsavedSettingsNotice(OperatorUi& ui, QString settingsFile)
        : ui_(ui), settingsFile_(std::move(settingsFile)) {}

    // A change was not kept. One action writes several keys (a window's place, the folder
    // history), each failing alike: they are said once, when the action has ended, and only the
    // first time in the run.
    void changeNotKept();
    // The program is ending: its last save answers for every change, so a change not kept
    // meanwhile is not told on its own (a box opened while the main window closes would be a
    // second notice, and would hold the program up with no window left).
    void holdUntilEnd() { ending_ = true; }
    // The settings could not be kept at the end of the program: said at once, for everything
    // still unsaved, unless the person was told already and nothing has changed since.
    void tellAtEnd();

  private:
    void tell();

    OperatorUi& ui_;
    QString settingsFile_;
    bool pending_ = false;
    bool ending_ = false;
    bool told_ = false;
    bool changedSinceTold_ = false;
};

} // namespace tavrin
