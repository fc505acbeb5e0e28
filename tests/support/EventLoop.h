// Serving events in tests without spinning: an event loop that sleeps until an event or the
// time is up.
#pragma once

#include <QEventLoop>
#include <QTimer>

inline void ServeEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
