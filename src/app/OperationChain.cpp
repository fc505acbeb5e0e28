// The chain of operations in flight and how it ended, and what the protocol shows the user on
// its way: messages, failed replies, questions, the panel and new data windows.
#include "app/ApplicationStatus.h"
#include "app/Frontend.h"
#include "text/LangageSet.h"

void ApplicationStatus::BeginChain(std::uint16_t op) {
    chain_ = ChainResult{};
    chain_->operation = op;
}

void ApplicationStatus::EndChainIfIdle() {
    // Still inside a request or a result handler, or a run under way: the chain goes on. A
    // result handler that requests the next operation starts a run before this is reached.
    if (request_depth_ > 0 || !chain_ || engine_.IsRunning()) {
        return;
    }
    EndChain();
}

void ApplicationStatus::EndChain() {
    const ChainResult result = *chain_;
    chain_.reset();
    // A download's progress belongs to its chain: whatever cut the chain short (the logger went
    // and came back while the first block request waited), the display does not outlive it.
    if (progress_running_ && progress_kind_ == kDownloadProgress) {
        EndProgress();
    }
    Q_EMIT OperationChainEnded(result);
}

void ApplicationStatus::NoteOutcome(ChainResult::Outcome outcome, std::optional<MessageId> id,
                                    const QString& text) {
    // The first failure is the one to report; news never hides a failure.
    if (!chain_ || chain_->Failed()) {
        return;
    }
    if (outcome == ChainResult::Outcome::News && chain_->outcome == ChainResult::Outcome::News) {
        return;
    }
    chain_->outcome = outcome;
    chain_->message = id;
    chain_->text = text;
}

void ApplicationStatus::ShowMessage(MessageId id) {
    const QString text = MessageText(id);
    NoteOutcome(IsNews(id) ? ChainResult::Outcome::News : ChainResult::Outcome::Failed, id, text);
    frontend_.ShowMessage(text);
}

void ApplicationStatus::ShowReplyFailure(const QString& reply) {
    NoteOutcome(ChainResult::Outcome::Failed, std::nullopt, reply);
    frontend_.ShowMessage(reply);
}

bool ApplicationStatus::AskYesNo(const QString& text) {
    return frontend_.AskYesNo(text);
}

void ApplicationStatus::NoteFailure(MessageId id) {
    NoteOutcome(ChainResult::Outcome::Failed, id, MessageText(id));
}

void ApplicationStatus::EnablePanel(bool enabled) {
    frontend_.EnablePanel(enabled);
}

void ApplicationStatus::OpenDataWindow(const DataSet& data) {
    Q_EMIT DataSetReady(data);
    frontend_.OpenDataWindow(data);
}
