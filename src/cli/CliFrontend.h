// CliFrontend: the front end of the command line. Messages go to standard error (failures are
// remembered for the exit status), questions are answered by --yes/--no, progress is drawn on a
// terminal, and opened data windows are kept for the command to write.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/Frontend.h"
#include "common/DataSet.h"

class CliFrontend final : public Frontend {
  public:
    enum class Answer { Ask, Yes, No };

    explicit CliFrontend(Answer answer) : answer_(answer) {}

    void EnablePanel(bool enabled) override { panel_enabled_ = enabled; }
    void UpdatePindleInfomation() override {}
    void EnableMainWindow(bool) override {}
    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    void SetBusyPointer(bool) override {}
    void ShowProgress(double rate, const QString& message, const QString& title) override;
    void CloseProgress() override;
    void LowerMainWindow() override {}
    void RaiseMainWindow() override {}
    void OpenDataWindow(const DataSet& data) override { windows_.push_back(data); }

    // Idle: no operation in flight (the panel would be enabled again).
    bool PanelEnabled() const { return panel_enabled_; }
    // The first failure the system reported, if any.
    const std::optional<QString>& Failure() const { return failure_; }
    void Fail(const QString& text);
    void ClearFailure() { failure_.reset(); }
    // A question the retry rules forbid (a serial device named directly is never searched).
    void RefuseRetryQuestion() { refuse_retry_ = true; }

    std::vector<DataSet>& Windows() { return windows_; }
    // Everything shown, in order (for --verbose style output and tests).
    const QStringList& Messages() const { return messages_; }

  private:
    Answer answer_;
    bool panel_enabled_ = true;
    bool refuse_retry_ = false;
    std::optional<QString> failure_;
    std::vector<DataSet> windows_;
    QStringList messages_;
    bool progress_drawn_ = false;
};
