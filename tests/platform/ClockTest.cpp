// The real clock: a running tick and the local time in whole seconds.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QThread>
#include <cmath>

#include "common/DayNumber.h"
#include "platform/Clock.h"

namespace {

TEST(SystemClock, TickRunsAndNowIsLocalTimeInWholeSeconds) {
    SystemClock clock;
    const std::uint32_t before = clock.TickMilliseconds();
    QThread::msleep(20);
    // Unsigned subtraction keeps the elapsed time right even if the 32-bit tick wraps between the
    // two reads.
    EXPECT_GE(clock.TickMilliseconds() - before, 20u);

    const double now = clock.NowDayNumber();
    const double expected = DayNumberFromQDateTime(QDateTime::currentDateTime());
    // Day numbers count days, so 2.0 / 86400 allows two seconds of difference.
    EXPECT_NEAR(now, expected, 2.0 / 86400);
    const double seconds = now * 86400;
    // Multiplying by 86400 turns days into seconds; being within a millisecond of a whole number
    // shows the clock drops fractions of a second.
    EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
}

TEST(ManualClock, StepsAfterEachRead) {
    // Starting two below the top with a step of 1, the first read returns the start itself and the
    // third wraps to 0.
    ManualClock clock(0xFFFFFFFEu, 1);
    EXPECT_EQ(clock.TickMilliseconds(), 0xFFFFFFFEu);
    EXPECT_EQ(clock.TickMilliseconds(), 0xFFFFFFFFu);
    EXPECT_EQ(clock.TickMilliseconds(), 0u);
    EXPECT_EQ(clock.TickReads(), 3);
}

}  // namespace
