// The logger's command handling, recording state machine and ring memory on the virtual clock.
#include "LoggerFirmware.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "common/DayNumber.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Day numbers carry about a microsecond of rounding at today's dates; an event this close to its
// time counts as due, so that advancing by exactly the remaining time always reaches it.
constexpr double kDueTolerance = 1e-3;
// 9999-12-31 23:59:59, the last second a date can show: the clock stops there.
constexpr double kLastClockSeconds = 2958465.0 * kSecondsPerDay + 86399.0;
const QByteArray kError = QByteArrayLiteral("ERR\r");

QByteArray Hex(int value, int digits) {
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

// Upper-case hexadecimal digits only, as the PC sends them.
std::optional<int> ParseHex(QByteArrayView digits) {
    if (digits.isEmpty() || digits.size() > 6) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

// Two-digit hexadecimal fields of a fixed-length parameter.
std::optional<std::vector<int>> ParseHexPairs(QByteArrayView parameter) {
    std::vector<int> values;
    for (qsizetype i = 0; i + 1 < parameter.size(); i += 2) {
        const std::optional<int> value = ParseHex(parameter.sliced(i, 2));
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

// FFVV: "00" seconds or "01" minutes, then the number 1..255.
std::optional<LoggerInterval> ParseInterval(QByteArrayView parameter) {
    const auto fields = ParseHexPairs(parameter);
    if (!fields || (*fields)[0] > 1 || (*fields)[1] == 0) {
        return std::nullopt;
    }
    return LoggerInterval{(*fields)[0] == 1, (*fields)[1]};
}

QByteArray FormatInterval(const LoggerInterval& interval) {
    return Hex(interval.minutes ? 1 : 0, 2) + Hex(interval.value, 2);
}

// YYMMDDhhmmss of a whole-second time.
QByteArray FormatDateTime(std::int64_t seconds) {
    const DateTimeParts parts = SplitDayNumber(DayNumberFromSeconds(seconds));
    return Hex(((parts.year - 2000) % 100 + 100) % 100, 2) + Hex(parts.month, 2) +
           Hex(parts.day, 2) + Hex(parts.hour, 2) + Hex(parts.minute, 2) + Hex(parts.second, 2);
}

// IIFF: two decimal digits of the integer part and two of the fraction.
QByteArray FormatCorrection(int hundredths) {
    return QByteArray::number(std::clamp(hundredths, 0, 9999)).rightJustified(4, '0');
}

std::int64_t WholeSeconds(double seconds) {
    return static_cast<std::int64_t>(std::floor(seconds + kDueTolerance));
}

int DaysInMonth(int year, int month) {
    return QDate(year, month, 1).daysInMonth();
}

// Commands with their parameter length; the handler checks the content.
struct CommandShape {
    const char* code;
    int parameter_length;
    bool needs_correction_firmware;
};

constexpr CommandShape kCommands[] = {
    {"00", 0, false}, {"01", 12, false}, {"02", 0, false}, {"11", 4, false}, {"12", 0, false},
    {"13", 0, false}, {"14", 6, false},  {"15", 0, false}, {"16", 4, false}, {"17", 0, false},
    {"18", 4, false}, {"19", 4, false},  {"1A", 0, false}, {"1B", 0, false}, {"1C", 4, true},
    {"1D", 0, true},  {"21", 8, false},  {"23", 0, false}, {"31", 0, false}, {"32", 0, false},
    {"42", 0, false}, {"43", 2, false},  {"44", 0, false}, {"45", 0, false}, {"46", 8, false},
    {"47", 0, false}, {"48", 2, false},  {"49", 0, false}, {"50", 0, false}, {"61", 0, true},
    {"63", 0, true},  {"65", 0, true},   {"67", 0, true},
};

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

// Returns the data field of the reply (empty when the reply carries none), or nothing to reject
// the frame.
std::optional<QByteArray> LoggerFirmware::Dispatch(QByteArrayView code, QByteArrayView parameter) {
    const auto shape = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const CommandShape& c) { return code == c.code; });
    if (shape == std::end(kCommands) || parameter.size() != shape->parameter_length) {
        return std::nullopt;
    }
    // Firmware 0.01 and older knows neither the correction values nor the active interval.
    if (shape->needs_correction_firmware && firmware_.major * 100 + firmware_.minor <= 1) {
        return std::nullopt;
    }
    const QByteArray empty;

    if (code == "00") {
        return QByteArrayLiteral("VRN10-TH") + Hex(firmware_.major & 0xF, 1) +
               Hex(firmware_.minor & 0xF, 1);
    }
    if (code == "01") {
        const auto f = ParseHexPairs(parameter);
        if (!f) {
            return std::nullopt;
        }
        const int year = (*f)[0], month = (*f)[1], day = (*f)[2];
        if (year > 99 || month < 1 || month > 12 || day < 1 ||
            day > DaysInMonth(2000 + year, month) || (*f)[3] > 23 || (*f)[4] > 59 || (*f)[5] > 59) {
            return std::nullopt;
        }
        SetClock(DayNumberFromParts(2000 + year, month, day, (*f)[3], (*f)[4], (*f)[5]));
        return empty;
    }
    if (code == "02") {
        return FormatDateTime(WholeSeconds(clock_seconds_));
    }
    if (code == "11") {
        const auto interval = ParseInterval(parameter);
        if (!interval) {
            return std::nullopt;
        }
        StartRecording(WholeSeconds(clock_seconds_), *interval);
        return empty;
    }
    if (code == "12") {
        return FormatInterval(record_interval_);
    }
    if (code == "13") {
        return has_recording_ ? FormatDateTime(record_start_seconds_) : QByteArray(12, '0');
    }
    if (code == "14") {
        const auto f = ParseHexPairs(parameter);
        if (!f || (*f)[0] < 1 || (*f)[0] > 31 || (*f)[1] > 23 || (*f)[2] > 59) {
            return std::nullopt;
        }
        reservation_time_ = std::array<int, 3>{(*f)[0], (*f)[1], (*f)[2]};
        reservation_armed_ = false;
        return empty;
    }
    if (code == "15") {
        if (!reservation_armed_) {
            return QByteArray(10, '0');
        }
        const auto& t = *reservation_time_;
        return Hex(t[0], 2) + Hex(t[1], 2) + Hex(t[2], 2) + FormatInterval(reservation_interval_);
    }
    if (code == "16") {
        const auto interval = ParseInterval(parameter);
        if (!interval || !reservation_time_) {
            return std::nullopt;
        }
        reservation_interval_ = *interval;
        reservation_armed_ = true;
        ScheduleReservation();
        return empty;
    }
    if (code == "17") {
        StopRecording();
        reservation_armed_ = false;
        reservation_time_.reset();
        return empty;
    }
    if (code == "18" || code == "19") {
        const auto word = ParseHex(parameter);
        if (!word) {
            return std::nullopt;
        }
        (code == "18" ? upper_alarm_ : lower_alarm_) = static_cast<std::uint16_t>(*word);
        return empty;
    }
    if (code == "1A") {
        return Hex(upper_alarm_, 4);
    }
    if (code == "1B") {
        return Hex(lower_alarm_, 4);
    }
    if (code == "1C") {
        const auto interval = ParseInterval(parameter);
        if (!interval) {
            return std::nullopt;
        }
        active_interval_ = *interval;
        return empty;
    }
    if (code == "1D") {
        return FormatInterval(active_interval_);
    }
    if (code == "21") {
        const auto first = ParseHex(parameter.first(4));
        const auto last = ParseHex(parameter.sliced(4));
        if (!first || !last || *first < 1 || *first > *last || *last > FilledSamples()) {
            return std::nullopt;
        }
        QByteArray data;
        data.reserve((*last - *first + 1) * 9);
        for (int position = *first; position <= *last; ++position) {
            if (position != *first) {
                data += ',';
            }
            const RawReading& sample = memory_[static_cast<std::size_t>(position - 1)];
            data += Hex(sample.sot, 4) + Hex(sample.sorh, 4);
        }
        return data;
    }
    if (code == "23") {
        return Hex(WritePosition() * 4, 4);
    }
    if (code == "31" || code == "32") {
        const RawReading now = SyntheticClimate::RawAt(Clock());
        return Hex(code == "31" ? now.sot : now.sorh, 4);
    }
    if (code == "42") {
        int bits = 0;
        if (state_ == RunState::Recording) {
            bits = 1;
        } else if (state_ == RunState::Paused) {
            bits = 2;
        }
        bits |= (reservation_armed_ ? 4 : 0) | (battery_low_ ? 8 : 0) | (battery_fault_ ? 16 : 0);
        return Hex(bits, 2);
    }
    if (code == "43") {
        if (parameter != "00" && parameter != "01") {
            return std::nullopt;
        }
        next_loop_ = parameter == "01";
        return empty;
    }
    if (code == "44") {
        return QByteArray(recording_loop_ ? "01" : "00") + Hex(LoopCount(), 2);
    }
    if (code == "45") {
        return Hex(battery_count_ & 0xFFFF, 4);
    }
    if (code == "46") {
        const auto bytes = ParseHexPairs(parameter);
        if (!bytes) {
            return std::nullopt;
        }
        std::copy(bytes->begin(), bytes->end(), name_.begin());
        return empty;
    }
    if (code == "47") {
        QByteArray data;
        for (const std::uint8_t byte : name_) {
            data += Hex(byte, 2);
        }
        return data;
    }
    if (code == "48") {
        if (parameter != "01") {
            return std::nullopt;
        }
        downloaded_ = true;
        return empty;
    }
    if (code == "49") {
        return Hex(downloaded_ ? 1 : 0, 2);
    }
    if (code == "50") {
        return QByteArray(next_loop_ ? "01" : "00");
    }
    if (code == "61") {
        return FormatCorrection(correction_.reference_low);
    }
    if (code == "63") {
        return FormatCorrection(correction_.measured_low);
    }
    if (code == "65") {
        return FormatCorrection(correction_.reference_high);
    }
    if (code == "67") {
        return FormatCorrection(correction_.measured_high);
    }
    return std::nullopt;
}

// --- clock and recording ---------------------------------------------------------------------

double LoggerFirmware::Clock() const {
    return clock_seconds_ / kSecondsPerDay;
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
