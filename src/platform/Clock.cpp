// Real and hand-set clocks.
#include "platform/Clock.h"

#include <QDateTime>
#include <cmath>

#include "common/DayNumber.h"

SystemClock::SystemClock() {
    elapsed_.start();
}

std::uint32_t SystemClock::TickMilliseconds() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed_.elapsed()));
}

std::int64_t SystemClock::MonotonicMilliseconds() {
    // QElapsedTimer reads the system's monotonic clock (CLOCK_MONOTONIC on Linux), which a change
    // of the computer's clock does not move.
    return elapsed_.elapsed();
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

void ManualClock::Pass(double seconds) {
    now_ += seconds / kSecondsPerDay;
    monotonic_ += std::llround(seconds * 1000);
}
