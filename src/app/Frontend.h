// Frontend: what the core needs from whatever shows it (the desktop windows, the terminal, or a
// test double) that must happen inside the call: the user's answers, modal messages in their
// place among the other steps, the main window's input and the busy pointer. Everything else the
// core announces as signals of its parts. The core never calls a window directly.
#pragma once

#include <QString>

class Frontend {
  public:
    virtual ~Frontend() = default;

    // Main window: enable or disable it for user input.
    virtual void EnableMainWindow(bool enabled) = 0;
    // A message box with an OK button, titled with the application title.
    virtual void ShowMessage(const QString& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    // The busy (hourglass) pointer over the application, or the normal one.
    virtual void SetBusyPointer(bool busy) = 0;
    // The main window to the front, with the input focus (when a progress display closes).
    virtual void RaiseMainWindow() = 0;
};

// A front end that shows nothing and answers No; for code that runs without one (a test double
// may take it and override what it needs).
class NullFrontend : public Frontend {
  public:
    void EnableMainWindow(bool) override {}
    void ShowMessage(const QString&) override {}
    bool AskYesNo(const QString&) override { return false; }
    void SetBusyPointer(bool) override {}
    void RaiseMainWindow() override {}
};
