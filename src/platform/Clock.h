// Clock: the millisecond tick counter (32 bits, wraps) and the local date-time as a day number.
// SystemClock is the real one; ManualClock is set by hand, for tests and simulations.
#pragma once

#include <QElapsedTimer>
#include <cstdint>

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds on a counter that wraps at 2^32.
    virtual std::uint32_t TickMilliseconds() = 0;
    // Local date and time now, as a day number.
    virtual double NowDayNumber() = 0;
};

class SystemClock final : public Clock {
  public:
    SystemClock();
    std::uint32_t TickMilliseconds() override;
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
    double NowDayNumber() override { return now_; }

    void SetTick(std::uint32_t tick) { tick_ = tick; }
    void SetTickStep(std::uint32_t step) { tick_step_ = step; }
    void AdvanceTick(std::uint32_t ms) { tick_ += ms; }
    void SetNow(double day_number) { now_ = day_number; }
    int TickReads() const { return tick_reads_; }

  private:
    std::uint32_t tick_;
    std::uint32_t tick_step_;
    double now_ = 0.0;
    int tick_reads_ = 0;
};
