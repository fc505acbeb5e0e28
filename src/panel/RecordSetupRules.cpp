// The recording setup dialog's rules: identification number, intervals, alarm limits,
// reservation times and the 15,000-point date, on a working HardStatus record.
#include "panel/RecordSetupRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/DayNumber.h"
#include "common/Format.h"
#include "common/LeadingNumber.h"
#include "common/TempMode.h"
#include "convert/Temperature.h"
#include "protocol/LoggerRanges.h"
#include "text/LangageSet.h"

namespace RecordSetupRules {

// 0: the Fahrenheit limits may meet. The Celsius gap in Fahrenheit, 0.18, is not a step of the
// 0.1 °F resolution anyway; keeping no gap leaves every value the user picks exactly as picked.
const double kFahrenheitMinimumWidth = 0.0;

namespace {

using F = HardStatusField;

// The value-kind limits of temperatures.
constexpr double kHighestC = 3000.0;
// The lower bounds are the usual absolute-zero values in each scale.
constexpr double kLowestC = -273.15;
constexpr double kHighestF = 5432.0;
constexpr double kLowestF = -459.67;

// The seconds list ends at 59 and the minutes list at 240; 10 replaces any value that the chosen
// unit does not offer.
constexpr int kLongestSeconds = 59;
constexpr int kLongestMinutes = 240;
constexpr int kFallbackInterval = 10;

// The latest reservation is searched from 26 to 31 days ahead, minute by minute.
constexpr int kFirstSearchMinute = 26 * kMinutesPerDay;
// From the 26th day to the end of the 31st day ahead, the search covers every next-month date that
// has the same day number as today.
constexpr int kLastSearchMinute = 31 * kMinutesPerDay;

bool Is(const FieldValue& value, double number) {
    // Fields that are not numbers never match, so an empty switch counts as neither on nor off.
    return value.IsNumber() && value.ToReal() == number;
}

// Seconds run from the logger minimum, but at least 1, up to 59; minutes run from 1 to 240. For
// example, 1 second with a minimum of 2 is not offered.
bool Offered(int unit, int value, int minimum_interval_seconds) {
    if (unit == kMinutes) {
        return value >= 1 && value <= kLongestMinutes;
    }
    return value >= std::max(minimum_interval_seconds, 1) && value <= kLongestSeconds;
}

// Saturates instead of wrapping, so a stored 5,000,000,000 becomes the largest int.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The calendar day of a day number, as the day number of its midnight.
double DateOf(double day_number) {
    // Drops the time of day, keeping only the date's midnight.
    const DateTimeParts p = SplitDayNumber(day_number);
    return DayNumberFromParts(p.year, p.month, p.day);
}

double MinuteOf(double day_number) {
    // Drops the seconds, so 10:37:20 becomes 10:37:00.
    const DateTimeParts p = SplitDayNumber(day_number);
    return DayNumberFromParts(p.year, p.month, p.day, p.hour, p.minute);
}

double AddSeconds(double day_number, std::int64_t seconds) {
    // Works in whole seconds, so adding −60 removes exactly one minute.
    return DayNumberFromSeconds(DayNumberToSeconds(day_number) + seconds);
}

struct AlarmFieldPair {
    F own;
    F other;
};

// The limit being set and the opposite limit, in the unit in use.
AlarmFieldPair AlarmFields(bool upper, bool fahrenheit) {
    if (fahrenheit) {
        return upper ? AlarmFieldPair{F::UpperAlarmF, F::LowerAlarmF}
                     : AlarmFieldPair{F::LowerAlarmF, F::UpperAlarmF};
    }
    return upper ? AlarmFieldPair{F::UpperAlarmC, F::LowerAlarmC}
                 : AlarmFieldPair{F::LowerAlarmC, F::UpperAlarmC};
}

// Recomputes the fields of the unit not in use from those in use.
void RecomputeOtherUnit(HardStatus& r, bool fahrenheit) {
    // Limits that are not numbers are skipped, so the other unit's fields for them stay as they
    // were.
    const auto convert = [&](F from, F to) {
        if (r[from].IsNumber()) {
            const double v = r[from].ToReal();
            r[to] = FieldValue::Real(fahrenheit ? FahrenheitToCelsius(v) : CelsiusToFahrenheit(v));
        }
    };
    if (fahrenheit) {
        convert(F::UpperAlarmF, F::UpperAlarmC);
        convert(F::LowerAlarmF, F::LowerAlarmC);
    } else {
        convert(F::UpperAlarmC, F::UpperAlarmF);
        convert(F::LowerAlarmC, F::LowerAlarmF);
    }
}

// Puts `value` into a limit with the bounds of its unit, pushes the other limit away when the two
// come closer than the minimum width, then brings the other unit and the rounding along.
void PlaceLimit(HardStatus& r, bool upper, double value, std::uint8_t temp_mode) {
    // The upper limit is held between lowest + width and highest, and the lower between lowest and
    // highest − width. This leaves room for the pushed limit to stay inside the bounds.
    const bool fahrenheit = temp_mode == kFahrenheit;
    const double width = fahrenheit ? kFahrenheitMinimumWidth : kCelsiusMinimumWidth;
    const double highest = fahrenheit ? kHighestF : kHighestC;
    const double lowest = fahrenheit ? kLowestF : kLowestC;
    const AlarmFieldPair fields = AlarmFields(upper, fahrenheit);
    FieldValue& other = r[fields.other];
    if (upper) {
        value = std::max(std::min(value, highest), lowest + width);
        // For example, in Fahrenheit (width 0), raising the upper limit to 50.0 while the lower is
        // 50.3 sets the lower to 50.0.
        if (other.IsNumber() && other.ToReal() > value - width) {
            other = FieldValue::Real(value - width);
        }
    } else {
        value = std::min(std::max(value, lowest), highest - width);
        if (other.IsNumber() && other.ToReal() < value + width) {
            other = FieldValue::Real(value + width);
        }
    }
    r[fields.own] = FieldValue::Real(value);
    // The other unit is converted only after both limits in the unit in use are final, and every
    // field is then rounded to tenths.
    RecomputeOtherUnit(r, fahrenheit);
    RoundAlarmFields(r);
}

}  // namespace

std::optional<QString> CheckIdentificationNumber(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    // Only the space character is trimmed, not tabs or other white space.
    while (first < end && text[first] == u' ') {
        ++first;
    }
    while (end > first && text[end - 1] == u' ') {
        --end;
    }
    const QString trimmed = text.mid(first, end - first);
    // An empty or all-space text passes and comes back empty.
    if (trimmed.size() > 4) {
        return std::nullopt;
    }
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    return trimmed;
}

int MinimumIntervalSeconds(const HardStatus& record) {
    const FieldValue& minimum = record[F::MinimumIntervalSeconds];
    // Falls back to 2 seconds when the logger gave no number.
    return minimum.IsNumber() ? ClampToInt(minimum.ToInteger()) : 2;
}

QString IntervalText(int unit, int value) {
    return QString::number(value) + StatusWord(unit == kMinutes ? kMinutes : kSeconds);
}

QStringList IntervalEntries(int unit, int minimum_interval_seconds) {
    // With a minimum of 2, the seconds list has the 58 entries 2 to 59; the minutes list always
    // has the 240 entries 1 to 240.
    const int first = unit == kMinutes ? 1 : std::max(minimum_interval_seconds, 1);
    const int last = unit == kMinutes ? kLongestMinutes : kLongestSeconds;
    QStringList entries;
    for (int value = first; value <= last; ++value) {
        entries.append(IntervalText(unit, value));
    }
    return entries;
}

int SelectedIntervalValue(int unit, int value, int minimum_interval_seconds) {
    return Offered(unit, value, minimum_interval_seconds) ? value : kFallbackInterval;
}

void SelectIntervalUnit(HardStatus& record, int unit) {
    // Any unit other than minutes becomes seconds. The value is then checked against the new unit,
    // so 30 stays 30 and 120 under seconds becomes 10.
    unit = unit == kMinutes ? kMinutes : kSeconds;
    const int value = ClampToInt(record[F::IntervalValue].ToInteger());
    record[F::IntervalUnit] = FieldValue::Integer(unit);
    record[F::IntervalValue] =
        FieldValue::Integer(SelectedIntervalValue(unit, value, MinimumIntervalSeconds(record)));
}

std::optional<std::pair<int, int>> ReadIntervalText(const QString& text) {
    const QString t = text.trimmed();
    qsizetype digits = 0;
    // Only leading digits count; whatever follows is matched as the unit word.
    while (digits < t.size() && t[digits] >= u'0' && t[digits] <= u'9') {
        ++digits;
    }
    // Nine digits at most keep the number inside an int.
    if (digits == 0 || digits > 9) {
        return std::nullopt;
    }
    const int value = t.left(digits).toInt();
    // Case is folded on the typed word only; it is then compared with the shown word and with the
    // short forms "s", "sec", "m" and "min". For example, "15 Min" gives minutes, 15.
    const QString word = t.mid(digits).trimmed().toLower();
    int unit = -1;
    if (word == StatusWord(kSeconds) || word == u"s" || word == u"sec") {
        unit = kSeconds;
    } else if (word == StatusWord(kMinutes) || word == u"m" || word == u"min") {
        unit = kMinutes;
    }
    if (unit < 0) {
        return std::nullopt;
    }
    return std::pair{unit, value};
}

std::optional<std::pair<int, int>> ParseIntervalText(const QString& text,
                                                     int minimum_interval_seconds) {
    const auto read = ReadIntervalText(text);
    // A text that can be read but whose value the unit does not offer is refused, the same as
    // unreadable text.
    if (!read || !Offered(read->first, read->second, minimum_interval_seconds)) {
        return std::nullopt;
    }
    return read;
}

void ApplyAlarmDefaults(HardStatus& record) {
    // Only two empty limits mean "never set": a real -40.0 °C limit also reads -40.0 °F.
    const auto apply = [&](F sw, F celsius, F fahrenheit, double default_c) {
        // A present switch with both limits empty is given both defaults. A switch that is itself
        // empty, or any limit that already holds a value, is left alone.
        if (!record[sw].IsEmpty() && record[celsius].IsEmpty() && record[fahrenheit].IsEmpty()) {
            record[sw] = FieldValue::Integer(3);
            record[celsius] = FieldValue::Real(default_c);
            record[fahrenheit] = FieldValue::Real(CelsiusToFahrenheit(default_c));
        }
    };
    apply(F::UpperAlarmSwitch, F::UpperAlarmC, F::UpperAlarmF, kDefaultUpperAlarmC);
    apply(F::LowerAlarmSwitch, F::LowerAlarmC, F::LowerAlarmF, kDefaultLowerAlarmC);
}

void RoundAlarmFields(HardStatus& record) {
    for (const F field : {F::UpperAlarmC, F::LowerAlarmC, F::UpperAlarmF, F::LowerAlarmF}) {
        FieldValue& value = record[field];
        // Empty or non-finite values are left unrounded.
        if (value.IsNumber() && std::isfinite(value.ToReal())) {
            value = FieldValue::Real(RoundToTenths(value.ToReal()));
        }
    }
}

void StepAlarm(HardStatus& record, bool upper, int direction, std::uint8_t temp_mode) {
    const FieldValue& limit = record[AlarmFields(upper, temp_mode == kFahrenheit).own];
    // Direction 0 or a limit that is not a number leaves the record unchanged. Otherwise one step
    // is 0.1 in the unit in use, clamped and pushed by `PlaceLimit`.
    if (direction == 0 || !limit.IsNumber()) {
        return;
    }
    const double step = direction > 0 ? 0.1 : -0.1;
    PlaceLimit(record, upper, limit.ToReal() + step, temp_mode);
}

void SetAlarmLimit(HardStatus& record, bool upper, double value, std::uint8_t temp_mode) {
    // Non-finite input is ignored. Any other value is rounded to tenths before the bounds are
    // applied, so 21.26 becomes 21.3.
    if (!std::isfinite(value)) {
        return;
    }
    PlaceLimit(record, upper, RoundToTenths(value), temp_mode);
}

QString AlarmLimitText(bool upper, double value, std::uint8_t temp_mode, int language) {
    // Builds the label, a space, the value text and the unit text, in that order.
    return InfoFieldLabel(language, upper ? 12 : 13) + QStringLiteral(" ") +  // "上限温度"
           LoggerRanges::ValueText(value) +
           MessageText(language, temp_mode == kFahrenheit ? 10 : 15);
}

std::optional<AlarmProblem> CheckAlarms(const HardStatus& record, std::uint8_t temp_mode,
                                        int language) {
    const bool fahrenheit = temp_mode == kFahrenheit;
    const auto limit_of = [&](bool upper) -> std::optional<double> {
        const F sw = upper ? F::UpperAlarmSwitch : F::LowerAlarmSwitch;
        const FieldValue& limit = record[AlarmFields(upper, fahrenheit).own];
        // Only a limit whose switch is on and which holds a number is checked; any other limit is
        // passed as absent.
        if (!Is(record[sw], kAlarmOn) || !limit.IsNumber()) {
            return std::nullopt;
        }
        return limit.ToReal();
    };
    const std::optional<double> upper = limit_of(true);
    const std::optional<double> lower = limit_of(false);
    const LoggerRanges::Range range = LoggerRanges::AlarmRange(temp_mode);
    const QString unit = MessageText(language, fahrenheit ? 10 : 15);  // "°Ｆ", "℃"
    const double width = fahrenheit ? kFahrenheitMinimumWidth : kCelsiusMinimumWidth;
    const auto outside = [&](bool is_upper) {
        return AlarmProblem{
            is_upper, LoggerRanges::OutsideText(InfoFieldLabel(language, is_upper ? 12 : 13), range,
                                                unit, language)};
    };
    // Faults are reported in this order: upper outside the range, lower outside the range, then
    // upper below lower. Each fault is marked with whether it concerns the upper limit.
    switch (LoggerRanges::CheckPair(range, upper, lower, width)) {
        case LoggerRanges::PairFault::UpperOutside:
            return outside(true);
        case LoggerRanges::PairFault::LowerOutside:
            return outside(false);
        case LoggerRanges::PairFault::UpperBelowLower:
            return AlarmProblem{
                true, LoggerRanges::BelowText(AlarmLimitText(true, *upper, temp_mode, language),
                                              AlarmLimitText(false, *lower, temp_mode, language),
                                              width, unit, language)};
        case LoggerRanges::PairFault::None:
            break;
    }
    return std::nullopt;
}

double NextMinute(double now) {
    const DateTimeParts p = SplitDayNumber(now);
    // Seconds are dropped: 10:37:20 gives 10:38:00.
    return DayNumberFromParts(p.year, p.month, p.day, p.hour, p.minute + 1);
}

double DefaultReservation(double now) {
    const DateTimeParts p = SplitDayNumber(NextMinute(now));
    // Rounds the next minute up to the following ten-minute mark. For example, 10:37:20 gives
    // 10:38 and then 10:40, while 10:39:30 gives 10:40 and then 10:50.
    return DayNumberFromParts(p.year, p.month, p.day, p.hour, (p.minute / 10 + 1) * 10);
}

double LatestReservation(double now) {
    const DateTimeParts base = SplitDayNumber(MinuteOf(now));
    // A month count that is comparable across the turn of a year.
    const int base_month = base.year * 12 + base.month;
    const auto minutes_ahead = [&](int minutes) {
        return DayNumberFromParts(base.year, base.month, base.day, base.hour,
                                  base.minute + minutes);
    };
    // Found within the search for every date; the fallback only guards the loop's end.
    double stop = minutes_ahead(kLastSearchMinute);
    for (int minutes = kFirstSearchMinute; minutes <= kLastSearchMinute; ++minutes) {
        const double t = minutes_ahead(minutes);
        const DateTimeParts p = SplitDayNumber(t);
        // The month after next has begun: the next month is shorter than today's day number.
        if (p.year * 12 + p.month - base_month > 1) {
            stop = DayNumberFromParts(p.year, p.month, p.day);
            break;
        }
        // For example, from 15 January 10:00 the search stops at 15 February 10:00, so the result
        // is 15 February 09:59.
        if (p.day == base.day && p.hour == base.hour && p.minute == base.minute) {
            stop = t;
            break;
        }
    }
    // The latest allowed time is one minute before the stop.
    return AddSeconds(stop, -60);
}

bool ReservationValid(double at, double now) {
    // Compared in whole seconds, so a time built from its parts equals the bound it names.
    const std::int64_t t = DayNumberToSeconds(at);
    // Both ends are allowed: the next whole minute and the latest reservation.
    return t >= DayNumberToSeconds(NextMinute(now)) &&
           t <= DayNumberToSeconds(LatestReservation(now));
}

QString ReservationWindowMessage(double now) {
    // The three parts are separated by carriage returns.
    return MessageText(119) + u'\r' + FormatDate(NextMinute(now), MessageText(29)) + u'\r' +
           FormatDate(LatestReservation(now), MessageText(30));
}

void ApplyReservation(HardStatus& record, double at) {
    record[F::ReservedStart] = FieldValue::DateTime(at);
    // Copies the interval as it stands now, so this must run after the interval is final.
    record[F::ReservedIntervalValue] = record[F::IntervalValue];
    record[F::ReservedIntervalUnit] = record[F::IntervalUnit];
}

double FifteenThousandPointDate(const HardStatus& record, double now,
                                std::optional<double> reservation) {
    const std::int64_t value = record[F::IntervalValue].ToInteger();
    // A minutes unit is turned into seconds. For example, 10 s gives 149,990 s after a
    // reservation, or 150,000 s after now.
    const std::int64_t length = Is(record[F::IntervalUnit], kMinutes) ? value * 60 : value;
    if (reservation) {
        return AddSeconds(*reservation, 14999 * length);
    }
    return AddSeconds(now, 15000 * length);
}

int PartAfterStep(int part) {
    // Any part other than date or hour becomes the minute part.
    return part == kDatePart || part == kHourPart ? part : kMinutePart;
}

double StepReservation(double at, int part, int direction, double now) {
    if (direction == 0) {
        return at;
    }
    const int step = direction > 0 ? 1 : -1;
    const DateTimeParts p = SplitDayNumber(at);
    switch (PartAfterStep(part)) {
        case kDatePart: {
            const double day = DayNumberFromParts(p.year, p.month, p.day + step);
            // Steps the date and keeps it between the dates of the next minute and the latest
            // reservation, leaving the time of day unchanged.
            const double kept =
                std::max(std::min(day, DateOf(LatestReservation(now))), DateOf(NextMinute(now)));
            const DateTimeParts d = SplitDayNumber(kept);
            return DayNumberFromParts(d.year, d.month, d.day, p.hour, p.minute, p.second);
        }
        case kHourPart:
            // The hour wraps around (23 + 1 gives 0) and the date stays the same.
            return DayNumberFromParts(p.year, p.month, p.day, (p.hour + step + 24) % 24, p.minute,
                                      p.second);
        default:
            // The minute wraps around (59 + 1 gives 0) and the hour stays the same.
            return DayNumberFromParts(p.year, p.month, p.day, p.hour, (p.minute + step + 60) % 60,
                                      p.second);
    }
}

}  // namespace RecordSetupRules
