// CliFrontend: the front end of the command line. Messages are kept (the session reports how each
// chain ended: failures decide the exit status, news goes to standard error), questions are
// answered by --yes/--no, progress is drawn on a terminal (and its line ended when the command
// ends), and opened data windows are kept for the command to write.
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

    void EnableMainWindow(bool) override {}
    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    void SetBusyPointer(bool) override {}
    void RaiseMainWindow() override {}

    // The core's news, as the session hands it on: the progress drawn and its line ended, and a
    // new data window kept for the command to write.
    void ShowProgress(double rate, const QString& message);
    void CloseProgress();
    void OpenDataWindow(const DataSet& data) { windows_.push_back(data); }

    // The first failure the system reported, if any.
    const std::optional<QString>& Failure() const { return failure_; }
    void Fail(const QString& text);
    void ClearFailure() { failure_.reset(); }
    // While set, every question is answered No without asking (a serial device named directly
    // is never searched for on other ports).
    void RefuseQuestions(bool refuse) { refuse_questions_ = refuse; }

    std::vector<DataSet>& Windows() { return windows_; }
    // Everything shown, in order (for --verbose style output and tests).
    const QStringList& Messages() const { return messages_; }

  private:
    Answer answer_;
    bool refuse_questions_ = false;
    std::optional<QString> failure_;
    std::vector<DataSet> windows_;
    QStringList messages_;
};
