// Clock: the millisecond tick counter (32 bits, wraps), a monotonic millisecond reading, and the
// local date-time as a day number. SystemClock is the real one; ManualClock is set by hand, for
// tests and simulations, each reading on its own.
#pragma once

#include <QElapsedTimer>
#include <cstdint>

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds on a counter that wraps at 2^32.
    virtual std::uint32_t TickMilliseconds() = 0;
    // Milliseconds since some fixed moment, on a clock that only moves forward at the pace of
    // time: setting the computer's clock (by hand, by a time service, a change to or from daylight
    // saving time) does not move it. What paces anything over minutes or hours reads this.
    virtual std::int64_t MonotonicMilliseconds() = 0;
    // Local date and time now, as a day number.
    virtual double NowDayNumber() = 0;
};

class SystemClock final : public Clock {
  public:
    SystemClock();
    std::uint32_t TickMilliseconds() override;
    std::int64_t MonotonicMilliseconds() override;
    double NowDayNumber() override;

  private:
    QElapsedTimer elapsed_;
};

class ManualClock final : public Clock {
  public:
    // Each read of the tick advances it by tick_step milliseconds afterwards (0: it stands still),
    // so that code waiting on the tick finishes without a real wait.
    explicit ManualClock(std::uint32_t tick = 0, std::uint32_t tick_step = 0)
        : tick_(tick), tick_step_(tick_step) {}

    std::uint32_t TickMilliseconds() override;
    std::int64_t MonotonicMilliseconds() override { return monotonic_; }
    double NowDayNumber() override { return now_; }

    void SetTick(std::uint32_t tick) { tick_ = tick; }
    void SetTickStep(std::uint32_t step) { tick_step_ = step; }
    void AdvanceTick(std::uint32_t ms) { tick_ += ms; }
    // Sets the local time alone, as a person setting the computer's clock does: the monotonic
    // reading stays where it is.
    void SetNow(double day_number) { now_ = day_number; }
    // Moves the monotonic reading alone (time passing with the local time held still).
    void AdvanceMonotonic(std::int64_t ms) { monotonic_ += ms; }
    // Time passes: the local time and the monotonic reading move on together.
    void Pass(double seconds);
    int TickReads() const { return tick_reads_; }

  private:
    std::uint32_t tick_;
    std::uint32_t tick_step_;
    double now_ = 0.0;
    std::int64_t monotonic_ = 0;
    int tick_reads_ = 0;
};
