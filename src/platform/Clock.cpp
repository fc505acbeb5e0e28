// Real and hand-set clocks.
#include "platform/Clock.h"

#include <QDateTime>

#include "common/DayNumber.h"

SystemClock::SystemClock() {
    elapsed_.start();
}

std::uint32_t SystemClock::TickMilliseconds() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed_.elapsed()));
}

double SystemClock::NowDayNumber() {
    // Whole seconds: dates are shown rounded to the nearest second, so a fraction would show the
    // next second half a second early.
    return DayNumberFromQDateTime(QDateTime::currentDateTime());
}

std::uint32_t ManualClock::TickMilliseconds() {
    ++tick_reads_;
    const std::uint32_t now = tick_;
    tick_ += tick_step_;
    return now;
}
