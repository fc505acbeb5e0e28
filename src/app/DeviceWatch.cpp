// The device watch's steps and the two gates of ApplicationStatus: a logger arriving or leaving
// and what that ends, and the entry and exit of every operation with the chain it belongs to.
#include "app/ApplicationStatus.h"
#include "app/Frontend.h"
#include "protocol/LoggerOperation.h"
#include "protocol/LoggerProtocol.h"

void ApplicationStatus::CheckDevicePresence() {
    switch (presence_.Look()) {
        case LoggerPresence::Change::Arrived:
            LoggerArrived();
            break;
        case LoggerPresence::Change::Removed:
            LoggerRemoved();
            break;
        case LoggerPresence::Change::None:
            break;
    }
}

void ApplicationStatus::LoggerArrived() {
    frontend_.EnableMainWindow(true);
    presence_.MarkConnected();
    RequestOperation(kConnect);
}

void ApplicationStatus::LoggerRemoved() {
    if (protocol_ != nullptr) {
        protocol_->ClearHardStatus();
    }
    presence_.Forget();
    record_.AnnounceStateChanged();
    if (real_data_form_ != nullptr) {
        real_data_form_->RealEnd();
    }
    frontend_.EnableMainWindow(true);
    // A download cut short ends here too: its run's end may never come (the logger plugged in
    // again starts a new run in its place), and its progress display would stay up for good.
    progress_.EndDownloadProgress();
    // A chain cut short by the unplugging ends here: its replies will be dropped.
    if (chain_.ChainRunning()) {
        NoteFailure(MessageId::NotConnected);
        EndChain();
    }
    presence_.AnnounceRemoved();
}

void ApplicationStatus::RequestOperation(std::uint16_t op) {
    chain_.EnterRequest(op);
    chain_.AnnouncePanel(false);
    if (presence_.GetConnectedDevice().serial_number == kModelCode && protocol_ != nullptr) {
        protocol_->RunOperation(op);
    }
    chain_.Leave();
    EndChainIfIdle();
}

void ApplicationStatus::CommandRunFinished(const ReplyList& replies) {
    chain_.EnterHandler();
    if (presence_.GetConnectedDevice().serial_number == kModelCode && protocol_ != nullptr) {
        protocol_->HandleReplies(replies);
    } else {
        // The logger went away during a download: its replies are dropped, and the progress
        // display would otherwise stay up for good over a disabled main window.
        progress_.EndDownloadProgress();
    }
    if (engine_.OutComCount() == 0) {
        chain_.AnnouncePanel(true);
    }
    chain_.Leave();
    EndChainIfIdle();
    chain_.AnnounceRunEnded();
}

void ApplicationStatus::EndChainIfIdle() {
    // Still inside a request or a result handler, or a run under way: the chain goes on. A
    // result handler that requests the next operation starts a run before this is reached.
    if (!chain_.MayEnd(engine_.IsRunning())) {
        return;
    }
    EndChain();
}

void ApplicationStatus::EndChain() {
    const ChainResult result = chain_.Finish();
    // A download's progress belongs to its chain: whatever cut the chain short (the logger went
    // and came back while the first block request waited), the display does not outlive it.
    progress_.EndDownloadProgress();
    chain_.AnnounceEnd(result);
}
