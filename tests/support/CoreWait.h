// Waiting in tests on what the core announces: the condition is looked at again at each piece of
// news (a chain's end, a command run's end, a logger arriving or leaving, progress shown or
// closed, a record published, a data set ready), never on a polling tick, and the wait is
// bounded so that news that never comes fails the test instead of hanging it.
#pragma once

#include "app/ApplicationStatus.h"
#include "app/SignalWait.h"

template <typename Condition>
bool WaitForCore(ApplicationStatus& status, Condition done, int bound_ms) {
    return SignalWait(bound_ms)
        .On(&status.Chain(), &OperationChain::OperationChainEnded)
        .On(&status.Chain(), &OperationChain::CommandRunEnded)
        .On(&status.Presence(), &LoggerPresence::LoggerConnected)
        .On(&status.Presence(), &LoggerPresence::LoggerDisconnected)
        .On(&status.Progress(), &ProgressLogic::ProgressChanged)
        .On(&status.Progress(), &ProgressLogic::ProgressClosed)
        .On(&status.Record(), &LoggerRecord::HardStatusPublished)
        .On(&status, &ApplicationStatus::DataSetReady)
        .Until(done);
}

// A logger connected by the watch, and its reading (the connect chain) ended.
inline bool WaitUntilLoggerRead(ApplicationStatus& status, int bound_ms) {
    return WaitForCore(
        status,
        [&status] {
            return status.Presence().GetConnectionState() == 1 && !status.Chain().ChainRunning() &&
                   !status.Engine().IsRunning();
        },
        bound_ms);
}
