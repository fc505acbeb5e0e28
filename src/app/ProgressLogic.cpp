// Progress of a long task: what the progress display shows, refreshed every 100 ms.
#include "app/ApplicationStatus.h"
#include "app/DataFillingWindow.h"
#include "app/Frontend.h"
#include "text/LangageSet.h"

void ApplicationStatus::StartProgress(std::uint8_t kind) {
    frontend_.EnableMainWindow(false);
    progress_kind_ = kind;
    progress_running_ = true;
    ProgressTick();
}

void ApplicationStatus::ProgressTick() {
    if (!progress_timer_.isActive()) {
        progress_timer_.start(kProgressRefreshMs);
    }
    if (progress_kind_ == kDownloadProgress) {
        ShowDownloadProgress();
    } else {
        ShowDataSettingProgress();
    }
}

void ApplicationStatus::ShowDownloadProgress() {
    // The bar runs to 50 % while the logger is read and from 50 % while the window is filled.
    if (filling_data_form_ == nullptr) {
        ShowProgress(engine_.Input_ProgressRatio() / 2, MessageText(46));
    } else {
        ShowProgress(50 + filling_data_form_->DataSettingProgressRatio() / 2,
                     MessageText(50) + QStringLiteral("\r\n") + filling_data_form_->Caption());
    }
    frontend_.LowerMainWindow();
}

void ApplicationStatus::ShowDataSettingProgress() {
    if (filling_data_form_ != nullptr) {
        ShowProgress(filling_data_form_->DataSettingProgressRatio(),
                     MessageText(50) + QStringLiteral("\r\n") + filling_data_form_->Caption());
    }
    frontend_.LowerMainWindow();
}

void ApplicationStatus::ShowProgress(double rate, const QString& message) {
    frontend_.ShowProgress(rate, message, AppTitle());
    Q_EMIT ProgressChanged(rate, message);
}

void ApplicationStatus::EndProgress() {
    progress_timer_.stop();
    progress_running_ = false;
    frontend_.CloseProgress();
    frontend_.EnableMainWindow(true);
    frontend_.RaiseMainWindow();
    Q_EMIT ProgressClosed();
}
