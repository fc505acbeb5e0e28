// Serving events in tests without spinning: an event loop that sleeps until an event or the
// time is up.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

inline void ServeEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Serves events until the condition holds or the bound has passed; returns the condition.
template <typename Condition>
bool ServeEventsUntil(Condition done, int bound_ms = 30000) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < bound_ms) {
        ServeEvents(5);
    }
    return done();
}
