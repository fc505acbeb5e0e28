// The responsive millisecond wait.
#include "app/EventWait.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "platform/Clock.h"

void WaitServingEvents(Clock& clock, std::int32_t ms) {
    const std::uint32_t start = clock.TickMilliseconds();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Sleep in the event loop rather than spin: a short single-shot timer guarantees a wake-up
    // at least every 2 ms (the tick is read again each time), and any other event (a timer
    // tick, a click) is served on the way.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (true) {
        // The signed difference keeps the wait right when the tick counter wraps.
        const auto elapsed = static_cast<std::int32_t>(clock.TickMilliseconds() - start);
        if (elapsed >= ms) {
            return;
        }
        wake.start(std::chrono::milliseconds(std::min(ms - elapsed, 2)));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
