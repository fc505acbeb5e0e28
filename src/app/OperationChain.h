// OperationChain: the chain of logger operations in flight, from the user's request until
// nothing is left to run, and how it went. It announces the operation panel's enablement (off
// while operations run), the end of every command run, and the chain's end with its result.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

#include "app/ChainResult.h"
#include "text/MessageId.h"

class OperationChain final : public QObject {
    Q_OBJECT

  public:
    // True from a request until its chain has ended.
    bool ChainRunning() const { return chain_.has_value(); }

    // A request enters (the outermost one begins the chain) and leaves; a run's result handler
    // enters and leaves too. The chain may end only when nothing is inside.
    void EnterRequest(std::uint16_t op);
    void EnterHandler() { ++depth_; }
    void Leave() { --depth_; }
    // No request or handler is inside and no command run is under way, with a chain in flight.
    bool MayEnd(bool run_under_way) const { return depth_ == 0 && chain_ && !run_under_way; }
    // Ends the chain in flight and returns how it went; Announce tells the listeners.
    ChainResult Finish();
    void AnnounceEnd(const ChainResult& result) { Q_EMIT OperationChainEnded(result); }

    // What happened on the way. The first failure is the one to report; news never hides a
    // failure. Nothing is noted without a chain in flight.
    void NoteOutcome(ChainResult::Outcome outcome, std::optional<MessageId> id,
                     const QString& text);

    void AnnouncePanel(bool enabled) { Q_EMIT PanelEnabled(enabled); }
    void AnnounceRunEnded() { Q_EMIT CommandRunEnded(); }

  Q_SIGNALS:
    // The operation panel takes input, or not.
    void PanelEnabled(bool enabled);
    // A command run's replies have been handled (another run may have started from them).
    void CommandRunEnded();
    // A chain of operations ended (the panel is usable again), with how it went.
    void OperationChainEnded(const ChainResult& result);

  private:
    std::optional<ChainResult> chain_;
    int depth_ = 0;
};
