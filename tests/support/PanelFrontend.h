// PanelFrontend: a test front end that hands the core's panel news (refresh and enable) to the
// panel under test, as the desktop does, and records everything in a RecordingFrontend.
#pragma once

#include <functional>

#include "support/RecordingFrontend.h"

class PanelFrontend final : public Frontend {
  public:
    // The recorder writes the news down first; the panel then shows it.
    void Listen(ApplicationStatus& status) {
        recorder.Listen(status);
        QObject::connect(&status.Chain(), &OperationChain::PanelEnabled, &listening_,
                         [this](bool enabled) {
                             if (enable_panel) {
                                 enable_panel(enabled);
                             }
                         });
        QObject::connect(&status.Record(), &LoggerRecord::LoggerStateChanged, &listening_, [this] {
            if (update_panel) {
                update_panel();
            }
        });
    }
    void EnableMainWindow(bool enabled) override { recorder.EnableMainWindow(enabled); }
    void ShowMessage(const QString& text) override { recorder.ShowMessage(text); }
    bool AskYesNo(const QString& text) override { return recorder.AskYesNo(text); }
    void SetBusyPointer(bool busy) override { recorder.SetBusyPointer(busy); }
    void RaiseMainWindow() override { recorder.RaiseMainWindow(); }

    RecordingFrontend recorder;
    std::function<void()> update_panel;
    std::function<void(bool)> enable_panel;

  private:
    QObject listening_;  // the connections to the core end with this object
};
