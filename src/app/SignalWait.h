// SignalWait: waiting on the core without polling. An event loop serves events until a condition
// holds; the condition is looked at again only when one of the signals named fires (or Wake is
// called), and a timer bounds the whole wait, so a wait whose event never comes fails at the bound
// instead of hanging.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>

class ApplicationStatus;

class SignalWait {
  public:
    // A bound below 0 waits without one.
    explicit SignalWait(int bound_ms);

    // Looks at the condition again whenever sender emits signal.
    template <typename Sender, typename Signal>
    SignalWait& On(const Sender* sender, Signal signal) {
        QObject::connect(sender, signal, &loop_, [this] { Wake(); });
        return *this;
    }
    // Looks at the condition again (for news that comes as a callback rather than a signal).
    void Wake() { loop_.quit(); }

    // Serves events until done() holds; false when the bound passes first.
    bool Until(const std::function<bool()>& done);

  private:
    QEventLoop loop_;
    QTimer bound_;
    int bound_ms_;
};

// Waits until the chain of operations in flight (if any) has ended, as the core announces it.
bool WaitForChainEnd(ApplicationStatus& app, int bound_ms);
// Waits until no chain is in flight and no command run is under way.
bool WaitUntilIdle(ApplicationStatus& app, int bound_ms);
