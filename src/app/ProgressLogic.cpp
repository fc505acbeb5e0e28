// Progress of a long task: what the progress display shows, refreshed every 100 ms.
#include "app/ProgressLogic.h"

#include "app/DataFillingWindow.h"
#include "app/Frontend.h"
#include "link/CommandControl.h"
#include "protocol/ProtocolHost.h"
#include "text/LangageSet.h"

ProgressLogic::ProgressLogic(CommandControl& engine, Frontend& frontend)
    : engine_(engine), frontend_(frontend) {
    // Every timeout recomputes the rate and message and emits them again, whichever kind of
    // progress is running.
    connect(&progress_timer_, &QTimer::timeout, this, [this] { ProgressTick(); });
}

// The main window is disabled first, and the tick runs at once so the display appears without
// waiting the first 100 ms.
void ProgressLogic::StartProgress(std::uint8_t kind) {
    frontend_.EnableMainWindow(false);
    progress_kind_ = kind;
    progress_running_ = true;
    ProgressTick();
}

void ProgressLogic::ProgressTick() {
    // The first tick starts the repeating timer; later ticks find it active and leave it running.
    if (!progress_timer_.isActive()) {
        progress_timer_.start(kProgressRefreshMs);
    }
    // Any kind other than a download is shown as a data-window fill.
    if (progress_kind_ == ProtocolHost::kDownloadProgress) {
        ShowDownloadProgress();
    } else {
        ShowDataSettingProgress();
    }
}

void ProgressLogic::ShowDownloadProgress() {
    // The bar runs to 50 % while the logger is read and from 50 % while the window is filled.
    if (filling_data_form_ == nullptr) {
        // Example: a logger read at 60 % shows 30; a later fill at 60 % shows 50 + 30 = 80.
        Q_EMIT ProgressChanged(engine_.Input_ProgressRatio() / 2, MessageText(46));
    } else {
        Q_EMIT ProgressChanged(
            50 + filling_data_form_->DataSettingProgressRatio() / 2,
            MessageText(50) + QStringLiteral("\r\n") + filling_data_form_->Caption());
    }
}

void ProgressLogic::ShowDataSettingProgress() {
    // With no window being filled, nothing is emitted, so the display keeps its last state.
    if (filling_data_form_ != nullptr) {
        Q_EMIT ProgressChanged(
            filling_data_form_->DataSettingProgressRatio(),
            MessageText(50) + QStringLiteral("\r\n") + filling_data_form_->Caption());
    }
}

void ProgressLogic::EndProgress() {
    // The timer stops before ProgressClosed, so no tick re-emits progress after the close; the
    // main window is re-enabled, then raised.
    progress_timer_.stop();
    progress_running_ = false;
    Q_EMIT ProgressClosed();
    frontend_.EnableMainWindow(true);
    frontend_.RaiseMainWindow();
}

void ProgressLogic::EndDownloadProgress() {
    // Does nothing when no progress is shown or when the progress shown is a fill.
    if (progress_running_ && progress_kind_ == ProtocolHost::kDownloadProgress) {
        EndProgress();
    }
}
