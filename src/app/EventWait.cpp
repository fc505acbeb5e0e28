// The responsive millisecond wait.
#include "app/EventWait.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

#include "platform/Clock.h"

void WaitServingEvents(Clock& clock, std::int32_t ms) {
    const std::uint32_t start = clock.TickMilliseconds();
    // Sleep in the event loop until the time is up or something else happens: one single-shot
    // timer for the time still to wait wakes the loop when it falls due, and any other event (a
    // timer tick, a click, bytes on the port) is served on the way. The timer is armed again only
    // when it has fired without the tick having moved far enough (a clock slower than the
    // loop's), so a wait with nothing else going on costs one wake-up.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    bool served = false;
    while (true) {
        // The signed difference keeps the wait right when the tick counter wraps.
        const auto elapsed = static_cast<std::int32_t>(clock.TickMilliseconds() - start);
        if (elapsed >= ms) {
            // Pending events are served at least once, even by a wait of 0.
            if (!served) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
            return;
        }
        if (!wake.isActive()) {
            wake.start(std::chrono::milliseconds(ms - elapsed));
        }
        // Serves what is pending at once, else sleeps until the next event.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        served = true;
    }
}
