// GuiFrontend: the desktop program's front end for the core: message boxes and Yes/No
// questions titled with the application title, the busy pointer, the progress window, the
// operation panel (reached through two callbacks) and the data windows of the main window.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "app/Frontend.h"
#include "app/MainForm.h"

class ApplicationStatus;
class MessageForm;

class GuiFrontend final : public Frontend {
  public:
    // The main window may come later (SetMainForm): the application state that needs this
    // front end is made before the windows, so that the windows go first at the end.
    explicit GuiFrontend(MainForm* main_form = nullptr);
    ~GuiFrontend() override;

    void SetMainForm(MainForm* main_form) { main_form_ = main_form; }
    // Also turns on the application's check of a logger's bridge that cannot be opened.
    void SetApplicationStatus(ApplicationStatus* app);
    // The operation panel: enabling it and refreshing it from the published logger information.
    // Until it is set the logger's state is shown in the main window's status bar.
    void SetPanel(std::function<void(bool)> enable, std::function<void()> update);

    void EnablePanel(bool enabled) override;
    void UpdatePindleInfomation() override;
    void EnableMainWindow(bool enabled) override;
    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    void SetBusyPointer(bool busy) override;
    void ShowProgress(double rate, const QString& message, const QString& title) override;
    void CloseProgress() override;
    void LowerMainWindow() override;
    void RaiseMainWindow() override;
    void OpenDataWindow(const DataSet& data) override;

    // The progress window while it is up, or none.
    MessageForm* ProgressWindow() const { return message_form_.get(); }

  private:
    void ShowStateInStatusBar();

    QPointer<MainForm> main_form_;
    ApplicationStatus* app_ = nullptr;
    std::function<void(bool)> enable_panel_;
    std::function<void()> update_panel_;
    std::unique_ptr<MessageForm> message_form_;
    bool busy_ = false;
};
