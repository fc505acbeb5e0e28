// RecordingFrontend: a front end for tests that writes down every call and, once it listens to
// the core, every piece of news the core announces, in one log in the order they came; it
// answers Yes/No questions from a queue (No when the queue is empty).
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "app/ApplicationStatus.h"
#include "app/Frontend.h"
#include "common/DataSet.h"

class RecordingFrontend final : public Frontend {
  public:
    // Writes down the core's news from now on (the panel's enablement and refresh, progress,
    // new data windows), as the desktop's front end shows them.
    void Listen(ApplicationStatus& status) {
        QObject::connect(&status.Chain(), &OperationChain::PanelEnabled, &listening_,
                         [this](bool enabled) { EnablePanel(enabled); });
        QObject::connect(&status.Record(), &LoggerRecord::LoggerStateChanged, &listening_,
                         [this] { UpdatePindleInfomation(); });
        QObject::connect(&status.Progress(), &ProgressLogic::ProgressChanged, &listening_,
                         [this](double rate, const QString& message) {
                             ShowProgress(rate, message, ApplicationStatus::AppTitle());
                         });
        QObject::connect(&status.Progress(), &ProgressLogic::ProgressClosed, &listening_,
                         [this] { CloseProgress(); });
        QObject::connect(&status, &ApplicationStatus::DataSetReady, &listening_,
                         [this](const DataSet& data) { OpenDataWindow(data); });
    }

    void EnablePanel(bool enabled) { Log(QStringLiteral("panel:%1").arg(enabled)); }
    void UpdatePindleInfomation() { Log(QStringLiteral("update")); }
    void EnableMainWindow(bool enabled) override { Log(QStringLiteral("main:%1").arg(enabled)); }
    void ShowMessage(const QString& text) override {
        messages << text;
        Log(QStringLiteral("message:") + text);
        // A message box is modal but serves events while it is up: a test may do the same.
        if (while_message_shown) {
            while_message_shown(text);
        }
    }
    bool AskYesNo(const QString& text) override {
        questions << text;
        Log(QStringLiteral("ask:") + text);
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void SetBusyPointer(bool busy) override { Log(QStringLiteral("busy:%1").arg(busy)); }
    void ShowProgress(double rate, const QString& message, const QString& title) {
        last_progress_rate = rate;
        last_progress_message = message;
        last_progress_title = title;
        progress_shown = true;
    }
    void CloseProgress() {
        progress_shown = false;
        Log(QStringLiteral("progress-close"));
    }
    void RaiseMainWindow() override {}
    void OpenDataWindow(const DataSet& data) {
        opened_windows.push_back(data);
        Log(QStringLiteral("open-window"));
    }

    // The calls whose log entry starts with prefix.
    QStringList Calls(const QString& prefix) const { return log.filter(prefix); }
    bool LastPanelEnabled() const {
        const QStringList panel = Calls(QStringLiteral("panel:"));
        return !panel.isEmpty() && panel.last() == QStringLiteral("panel:1");
    }

    QStringList log;
    QStringList messages;
    QStringList questions;
    std::deque<bool> answers;
    std::function<void(const QString&)> while_message_shown;
    std::vector<DataSet> opened_windows;
    bool progress_shown = false;
    double last_progress_rate = -1;
    QString last_progress_message;
    QString last_progress_title;

  private:
    void Log(const QString& entry) { log << entry; }

    QObject listening_;  // the connections to the core end with this object
};
