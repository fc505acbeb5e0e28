// Bounded waits on the core's signals.
#include "app/SignalWait.h"

#include "app/ApplicationStatus.h"

SignalWait::SignalWait(int bound_ms) : bound_ms_(bound_ms) {
    bound_.setSingleShot(true);
    QObject::connect(&bound_, &QTimer::timeout, &loop_, &QEventLoop::quit);
}

bool SignalWait::Until(const std::function<bool()>& done) {
    if (bound_ms_ >= 0) {
        bound_.start(bound_ms_);
    }
    // A wake-up that came before the loop ran is not lost: the condition is looked at before
    // every run of the loop.
    while (!done()) {
        if (bound_ms_ >= 0 && !bound_.isActive()) {
            return false;
        }
        loop_.exec();
    }
    bound_.stop();
    return true;
}

bool WaitForChainEnd(ApplicationStatus& app, int bound_ms) {
    return SignalWait(bound_ms)
        .On(&app.Chain(), &OperationChain::OperationChainEnded)
        .Until([&app] { return !app.Chain().ChainRunning(); });
}

bool WaitUntilIdle(ApplicationStatus& app, int bound_ms) {
    return SignalWait(bound_ms)
        .On(&app.Chain(), &OperationChain::OperationChainEnded)
        .On(&app.Chain(), &OperationChain::CommandRunEnded)
        .Until([&app] { return !app.Chain().ChainRunning() && !app.Engine().IsRunning(); });
}
