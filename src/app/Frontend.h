// Frontend: everything the core needs from whatever shows it (the desktop windows, the terminal,
// or a test double). The core never calls a window directly.
#pragma once

#include <QString>

struct DataSet;

class Frontend {
  public:
    virtual ~Frontend() = default;

    // Operation panel: enable or disable it, and refresh it from the published logger information.
    virtual void EnablePanel(bool enabled) = 0;
    virtual void UpdatePindleInfomation() = 0;
    // Main window: enable or disable it for user input.
    virtual void EnableMainWindow(bool enabled) = 0;
    // A message box with an OK button, titled with the application title.
    virtual void ShowMessage(const QString& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    // The busy (hourglass) pointer over the application, or the normal one.
    virtual void SetBusyPointer(bool busy) = 0;

    // Progress display: shows it if needed and draws rate (percent), message and title.
    virtual void ShowProgress(double rate, const QString& message, const QString& title) = 0;
    virtual void CloseProgress() = 0;
    // Main window to the back of the window order (so the progress stays above it), or to front.
    virtual void LowerMainWindow() = 0;
    virtual void RaiseMainWindow() = 0;
    // A new data window filled with the data set.
    virtual void OpenDataWindow(const DataSet& data) = 0;
};

// A front end that shows nothing and answers No; for code that runs without one (a test double
// may take it and override what it needs).
class NullFrontend : public Frontend {
  public:
    void EnablePanel(bool) override {}
    void UpdatePindleInfomation() override {}
    void EnableMainWindow(bool) override {}
    void ShowMessage(const QString&) override {}
    bool AskYesNo(const QString&) override { return false; }
    void SetBusyPointer(bool) override {}
    void ShowProgress(double, const QString&, const QString&) override {}
    void CloseProgress() override {}
    void LowerMainWindow() override {}
    void RaiseMainWindow() override {}
    void OpenDataWindow(const DataSet&) override {}
};
