// The logger's frame handling, recording state machine and ring memory on the virtual clock; the
// command handlers themselves are in FirmwareCommands.cpp.
#include "LoggerFirmware.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "common/DayNumber.h"

namespace {

// Day numbers carry about a microsecond of rounding at today's dates; an event this close to its
// time counts as due, so that advancing by exactly the remaining time always reaches it.
constexpr double kDueTolerance = 1e-3;
// 9999-12-31 23:59:59, the last second a date can show: the clock stops there.
constexpr double kLastClockSeconds = 2958465.0 * kSecondsPerDay + 86399.0;
const QByteArray kError = QByteArrayLiteral("ERR\r");

int DaysInMonth(int year, int month) {
    return QDate(year, month, 1).daysInMonth();
}

}  // namespace

LoggerFirmware::LoggerFirmware(double clock_day_number)
    : clock_seconds_(clock_day_number * kSecondsPerDay), memory_(kMemorySamples) {}

QByteArray LoggerFirmware::HandleFrame(QByteArrayView frame) {
    if (frame.size() < 4 || frame.back() != '\r' || frame[2] != ' ') {
        return kError;
    }
    const QByteArrayView code = frame.first(2);
    const QByteArrayView parameter = frame.sliced(3, frame.size() - 4);
    if (parameter.contains('\r')) {
        return kError;
    }
    const std::optional<QByteArray> data = Dispatch(code, parameter);
    if (!data) {
        return kError;
    }
    QByteArray reply = code.toByteArray();
    if (!data->isEmpty()) {
        reply += ' ' + *data;
    }
    return reply + '\r';
}

// --- clock and recording ---------------------------------------------------------------------

double LoggerFirmware::Clock() const {
    return clock_seconds_ / kSecondsPerDay;
}

// A clock a hair short of a whole second (day-number rounding) shows that second already.
std::int64_t LoggerFirmware::ClockWholeSeconds() const {
    return static_cast<std::int64_t>(std::floor(clock_seconds_ + kDueTolerance));
}

void LoggerFirmware::SetClock(double day_number) {
    clock_seconds_ = day_number * kSecondsPerDay;
    if (reservation_armed_) {
        ScheduleReservation();
    }
}

void LoggerFirmware::AdvanceSeconds(double seconds) {
    // A step past the last date (the control channel's "advance" and the speed-up allow any)
    // would overflow the count of skipped samples, which then never stops sampling, and the
    // clock's seconds.
    seconds = std::min(seconds, kLastClockSeconds - clock_seconds_);
    if (!(seconds > 0)) {
        TakeDueSamples(uptime_, true);
        return;
    }
    const double target = uptime_ + seconds;
    while (reservation_armed_ && ReservationDueUptime() <= target + kDueTolerance) {
        const double due = ReservationDueUptime();
        TakeDueSamples(due, false);
        MoveTo(due);
        // Land exactly on the reserved minute, free of rounding.
        clock_seconds_ = static_cast<double>(reservation_due_seconds_);
        StartRecording(reservation_due_seconds_, reservation_interval_);
    }
    TakeDueSamples(target, true);
    MoveTo(target);
}

void LoggerFirmware::MoveTo(double uptime) {
    clock_seconds_ += uptime - uptime_;
    uptime_ = uptime;
}

void LoggerFirmware::StartRecording(std::int64_t start_seconds, LoggerInterval interval) {
    BeginRecording(start_seconds, interval, next_loop_);
    TakeDueSamples(uptime_, true);
}

// A fresh recording: memory cleared, download flag cleared, any reservation used up. The first
// sample belongs to the start time itself, which may lie a fraction of a second behind the clock.
void LoggerFirmware::BeginRecording(std::int64_t start_seconds, LoggerInterval interval,
                                    bool loop) {
    std::fill(memory_.begin(), memory_.end(), RawReading{});
    has_recording_ = true;
    state_ = RunState::Recording;
    record_start_seconds_ = start_seconds;
    record_interval_ = interval;
    active_interval_ = interval;
    recording_loop_ = loop;
    total_samples_ = 0;
    downloaded_ = false;
    reservation_armed_ = false;
    reservation_time_.reset();
    next_sample_uptime_ = uptime_ - (clock_seconds_ - static_cast<double>(start_seconds));
}

void LoggerFirmware::StopRecording() {
    state_ = RunState::Stopped;
}

void LoggerFirmware::SetPaused(bool paused) {
    if (paused && state_ == RunState::Recording) {
        TakeDueSamples(uptime_, true);
        state_ = RunState::Paused;
    } else if (!paused && state_ == RunState::Paused) {
        state_ = RunState::Recording;
        const double interval = record_interval_.Seconds();
        if (next_sample_uptime_ <= uptime_) {
            next_sample_uptime_ += std::ceil((uptime_ - next_sample_uptime_) / interval) * interval;
        }
    }
}

void LoggerFirmware::TakeDueSamples(double until_uptime, bool inclusive) {
    if (state_ != RunState::Recording) {
        return;
    }
    const double interval = record_interval_.Seconds();
    auto due = [&](double at) {
        return inclusive ? at <= until_uptime + kDueTolerance : at < until_uptime - kDueTolerance;
    };
    if (recording_loop_ && due(next_sample_uptime_)) {
        // Only the last memory's worth of a long stretch survives; skip the rest unwritten.
        const double pending =
            std::floor((until_uptime + kDueTolerance - next_sample_uptime_) / interval) + 1;
        if (pending > kMemorySamples) {
            const auto skipped = static_cast<std::int64_t>(pending) - kMemorySamples;
            total_samples_ += skipped;
            next_sample_uptime_ += static_cast<double>(skipped) * interval;
        }
    }
    while (state_ == RunState::Recording && due(next_sample_uptime_)) {
        TakeSample();
        next_sample_uptime_ += interval;
    }
}

// Sample k of a recording measures the climate at start + k × interval, the time the PC gives
// it when it unrolls the memory.
void LoggerFirmware::TakeSample() {
    const std::int64_t at = record_start_seconds_ + total_samples_ * record_interval_.Seconds();
    memory_[static_cast<std::size_t>(total_samples_ % kMemorySamples)] =
        SyntheticClimate::RawAt(static_cast<double>(at) / kSecondsPerDay);
    ++total_samples_;
    if (!recording_loop_ && total_samples_ >= kMemorySamples) {
        state_ = RunState::Stopped;
    }
}

int LoggerFirmware::WritePosition() const {
    if (recording_loop_) {
        return static_cast<int>(total_samples_ % kMemorySamples);
    }
    return static_cast<int>(std::min<std::int64_t>(total_samples_, kMemorySamples));
}

int LoggerFirmware::LoopCount() const {
    if (!recording_loop_) {
        return 0;
    }
    return static_cast<int>(std::min<std::int64_t>(total_samples_ / kMemorySamples, kMaxLoopCount));
}

int LoggerFirmware::FilledSamples() const {
    return static_cast<int>(std::min<std::int64_t>(total_samples_, kMemorySamples));
}

double LoggerFirmware::RecordStart() const {
    return static_cast<double>(record_start_seconds_) / kSecondsPerDay;
}

RawReading LoggerFirmware::MemoryAt(int position) const {
    if (position < 1 || position > kMemorySamples) {
        return {};
    }
    return memory_[static_cast<std::size_t>(position - 1)];
}

void LoggerFirmware::SetBatteryFlags(bool low, bool fault) {
    battery_low_ = low;
    battery_fault_ = fault;
}

void LoggerFirmware::Preload(const PreloadedRecording& recording) {
    const bool loop = recording.loop_mode || recording.loops > 0;
    const int position = std::clamp(recording.write_position, 0, kMemorySamples);
    const std::int64_t total =
        loop ? static_cast<std::int64_t>(std::max(recording.loops, 0)) * kMemorySamples + position
             : position;
    const auto start = static_cast<std::int64_t>(std::llround(recording.start * kSecondsPerDay));

    BeginRecording(start, recording.interval, loop);
    // Only the last memory's worth of samples is still in the memory.
    total_samples_ = std::max<std::int64_t>(total - kMemorySamples, 0);
    while (total_samples_ < total) {
        TakeSample();
    }
    const bool room_left = loop || total < kMemorySamples;
    state_ = recording.running && room_left ? RunState::Recording : RunState::Stopped;
    next_sample_uptime_ += static_cast<double>(total) * recording.interval.Seconds();
}

// --- reservation -----------------------------------------------------------------------------

// The next time, at or after the clock, whose day of month, hour and minute are the reserved
// ones; a month without that day is passed over.
void LoggerFirmware::ScheduleReservation() {
    const auto& [day, hour, minute] = *reservation_time_;
    const DateTimeParts now = SplitDayNumber(Clock());
    for (int step = 0; step <= 24; ++step) {
        const int month_index = now.year * 12 + (now.month - 1) + step;
        const int year = month_index / 12;
        const int month = month_index % 12 + 1;
        if (day > DaysInMonth(year, month)) {
            continue;
        }
        const std::int64_t candidate =
            DayNumberToSeconds(DayNumberFromParts(year, month, day, hour, minute, 0));
        if (static_cast<double>(candidate) >= clock_seconds_ - kDueTolerance) {
            reservation_due_seconds_ = candidate;
            return;
        }
    }
}

double LoggerFirmware::ReservationDueUptime() const {
    return uptime_ + (static_cast<double>(reservation_due_seconds_) - clock_seconds_);
}

double LoggerFirmware::ReservationStart() const {
    return static_cast<double>(reservation_due_seconds_) / kSecondsPerDay;
}

// --- status line -----------------------------------------------------------------------------

QString LoggerFirmware::Describe() const {
    auto date_text = [](double day_number) {
        const DateTimeParts p = SplitDayNumber(day_number);
        return QStringLiteral("%1-%2-%3T%4:%5:%6")
            .arg(p.year, 4, 10, QLatin1Char('0'))
            .arg(p.month, 2, 10, QLatin1Char('0'))
            .arg(p.day, 2, 10, QLatin1Char('0'))
            .arg(p.hour, 2, 10, QLatin1Char('0'))
            .arg(p.minute, 2, 10, QLatin1Char('0'))
            .arg(p.second, 2, 10, QLatin1Char('0'));
    };
    auto interval_text = [](const LoggerInterval& i) {
        return QString::number(i.value) + (i.minutes ? u'm' : u's');
    };
    const char* state = state_ == RunState::Recording ? "recording"
                        : state_ == RunState::Paused  ? "paused"
                                                      : "stopped";
    QString line =
        QStringLiteral("state=%1 clock=%2 mode=%3 loops=%4 write=%5 total=%6 interval=%7")
            .arg(QLatin1String(state), date_text(Clock()),
                 QLatin1String(recording_loop_ ? "loop" : "once"))
            .arg(LoopCount())
            .arg(WritePosition())
            .arg(total_samples_)
            .arg(interval_text(record_interval_));
    line += QStringLiteral(" start=%1")
                .arg(has_recording_ ? date_text(RecordStart()) : QStringLiteral("none"));
    line += QStringLiteral(" reserved=%1")
                .arg(reservation_armed_ ? date_text(ReservationStart()) : QStringLiteral("none"));
    line += QStringLiteral(" downloaded=%1").arg(downloaded_ ? 1 : 0);
    return line;
}
