// GuiFrontend: the desktop program's front end for the core: message boxes and Yes/No
// questions titled with the application title, the busy pointer and the main window's input; and
// the listener that shows the core's news: the progress window, the operation panel (reached
// through two callbacks, or the status bar until it is there) and new data windows.
#pragma once

#include <QObject>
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
    // Listens to the core's news; made before any other listener, so that the windows show a
    // change before anything else reacts to it. Also turns on the check of a logger's bridge
    // that cannot be opened.
    void Listen(ApplicationStatus& app);
    // The operation panel: enabling it and refreshing it from the published logger information.
    // Until it is set the logger's state is shown in the main window's status bar.
    void SetPanel(std::function<void(bool)> enable, std::function<void()> update);

    void EnableMainWindow(bool enabled) override;
    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    void SetBusyPointer(bool busy) override;
    void RaiseMainWindow() override;

    // The operation panel taking input or not, and drawn again (the state in the status bar
    // until the panel is there).
    void EnablePanel(bool enabled);
    void UpdatePindleInfomation();
    // The progress window, made when first needed, drawn and kept above the main window; and
    // closed.
    void ShowProgress(double rate, const QString& message);
    void CloseProgress();
    // A new data window of the main window, filled with the data set.
    void OpenDataWindow(const DataSet& data);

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
    QObject listening_;  // the connections to the core end with this object
};
