// PanelFrontend: a test front end that hands refresh and enable to the panel under test, as the
// main window does, and records everything else in a RecordingFrontend.
#pragma once

#include <functional>

#include "support/RecordingFrontend.h"

class PanelFrontend final : public Frontend {
  public:
    void EnablePanel(bool enabled) override {
        recorder.EnablePanel(enabled);
        if (enable_panel) {
            enable_panel(enabled);
        }
    }
    void UpdatePindleInfomation() override {
        recorder.UpdatePindleInfomation();
        if (update_panel) {
            update_panel();
        }
    }
    void EnableMainWindow(bool enabled) override { recorder.EnableMainWindow(enabled); }
    void ShowMessage(const QString& text) override { recorder.ShowMessage(text); }
    bool AskYesNo(const QString& text) override { return recorder.AskYesNo(text); }
    void SetBusyPointer(bool busy) override { recorder.SetBusyPointer(busy); }
    void ShowProgress(double rate, const QString& message, const QString& title) override {
        recorder.ShowProgress(rate, message, title);
    }
    void CloseProgress() override { recorder.CloseProgress(); }
    void LowerMainWindow() override { recorder.LowerMainWindow(); }
    void RaiseMainWindow() override { recorder.RaiseMainWindow(); }
    void OpenDataWindow(const DataSet& data) override { recorder.OpenDataWindow(data); }

    RecordingFrontend recorder;
    std::function<void()> update_panel;
    std::function<void(bool)> enable_panel;
};
