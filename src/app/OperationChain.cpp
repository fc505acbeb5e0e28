// The chain of operations in flight and how it ended.
#include "app/OperationChain.h"

// Only the outermost request creates the chain and records its operation code; nested requests
// only deepen the count, and their op is ignored.
void OperationChain::EnterRequest(std::uint16_t op) {
    if (!chain_) {
        chain_ = ChainResult{};
        chain_->operation = op;
    }
    ++depth_;
}

ChainResult OperationChain::Finish() {
    // With no chain in flight this returns a default ChainResult.
    const ChainResult result = chain_.value_or(ChainResult{});
    chain_.reset();
    return result;
}

void OperationChain::NoteOutcome(ChainResult::Outcome outcome, std::optional<MessageId> id,
                                 const QString& text) {
    if (!chain_ || chain_->Failed()) {
        return;
    }
    // A second piece of news keeps the first one's message and text.
    if (outcome == ChainResult::Outcome::News && chain_->outcome == ChainResult::Outcome::News) {
        return;
    }
    chain_->outcome = outcome;
    chain_->message = id;
    chain_->text = text;
}
