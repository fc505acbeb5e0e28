// GuiFrontend: the desktop program's front end for the core: message boxes titled with the
// application title, the busy pointer, and (until the operation panel and data windows exist)
// the logger's state in the main window's status bar.
#pragma once

#include "app/Frontend.h"

class ApplicationStatus;
class MainForm;

class GuiFrontend final : public Frontend {
  public:
    explicit GuiFrontend(MainForm& main_form) : main_form_(main_form) {}
    void SetApplicationStatus(ApplicationStatus* app) { app_ = app; }

    void EnablePanel(bool) override {}
    void UpdatePindleInfomation() override;
    void EnableMainWindow(bool enabled) override;
    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    void SetBusyPointer(bool busy) override;
    void ShowProgress(double rate, const QString& message, const QString& title) override;
    void CloseProgress() override;
    void LowerMainWindow() override {}
    void RaiseMainWindow() override;
    void OpenDataWindow(const DataSet& data) override;

  private:
    MainForm& main_form_;
    ApplicationStatus* app_ = nullptr;
    bool busy_ = false;
};
