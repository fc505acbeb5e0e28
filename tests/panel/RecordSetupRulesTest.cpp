// The recording setup rules: identification number, interval lists, alarm defaults, arrows and
// limits, reservation times, the reservation window message and the 15,000-point date.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "common/DayNumber.h"
#include "panel/RecordSetupRules.h"

namespace {

using F = HardStatusField;
namespace R = RecordSetupRules;

// Builds a day number from calendar parts; seconds default to zero, so most table rows below name
// whole minutes.
double At(int year, int month, int day, int hour, int minute, int second = 0) {
    return DayNumberFromParts(year, month, day, hour, minute, second);
}

// Day numbers compared as calendar date-times, so failures read as dates.
::testing::AssertionResult SameTime(double actual, double expected) {
    // Two day numbers count as the same time when DayNumberToSeconds gives the same second count
    // for both, so values reached by different arithmetic still match.
    if (DayNumberToSeconds(actual) == DayNumberToSeconds(expected)) {
        return ::testing::AssertionSuccess();
    }
    // Formats a day number as a zero-padded "YYYY-MM-DD hh:mm:ss" string, so a failure shows two
    // readable date-times instead of two doubles.
    const auto text = [](double d) {
        const DateTimeParts p = SplitDayNumber(d);
        return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                                 p.minute, p.second)
            .toStdString();
    };
    return ::testing::AssertionFailure() << text(actual) << " instead of " << text(expected);
}

// Outer blanks are trimmed and an empty or all-blank entry is accepted as empty; anything else
// must be one to four ASCII digits, leading zeros kept. A leading tab is refused, so only spaces
// are trimmed.
TEST(IdentificationNumber, DigitsOnlyAtMostFour) {
    const struct {
        const char* typed;
        std::optional<const char*> accepted;
    } cases[] = {
        {"0012", "0012"},        {" 12 ", "12"},         {"", ""}, {"   ", ""}, {"9999", "9999"},
        {"12a", std::nullopt},   {"1 2", std::nullopt},   // an inner blank is not a digit
        {"-1", std::nullopt},    {"１２", std::nullopt},  // full-width digits
        {"12345", std::nullopt}, {"\t12", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<QString> result =
            R::CheckIdentificationNumber(QString::fromUtf8(c.typed));
        // Presence is asserted first so the loop never dereferences an empty result when the
        // expectations disagree.
        ASSERT_EQ(result.has_value(), c.accepted.has_value());
        if (result) {
            EXPECT_EQ(*result, QString::fromUtf8(*c.accepted));
        }
    }
}

// The seconds list runs from the minimum interval to 59, so a minimum of 2 gives 59 - 2 + 1 = 58
// entries. The minutes list always runs 1 to 240, so index i holds i + 1 minutes.
TEST(IntervalList, EntriesOfEachUnit) {
    const QStringList seconds = R::IntervalEntries(R::kSeconds, 2);
    ASSERT_EQ(seconds.size(), 58);
    EXPECT_EQ(seconds.front(), "2秒");
    EXPECT_EQ(seconds.back(), "59秒");
    EXPECT_EQ(R::IntervalEntries(R::kSeconds, 5).front(), "5秒");

    const QStringList minutes = R::IntervalEntries(R::kMinutes, 2);
    ASSERT_EQ(minutes.size(), 240);
    EXPECT_EQ(minutes.front(), "1分");
    EXPECT_EQ(minutes[9], "10分");
    EXPECT_EQ(minutes.back(), "240分");
}

// SelectIntervalUnit keeps the current number when the new unit's list offers it and otherwise
// selects 10. With a minimum of 2, 120 minutes becomes 10 seconds because seconds stop at 59. 1
// minute becomes 10 seconds because seconds start at 2. 241 and 0 minutes fall outside 1..240 and
// also give 10.
TEST(IntervalList, SwitchingUnitKeepsTheValueOrFallsBackToTen) {
    const struct {
        int from_unit, from_value, to_unit, selected;
    } cases[] = {
        {R::kSeconds, 30, R::kMinutes, 30},   {R::kMinutes, 120, R::kSeconds, 10},
        {R::kMinutes, 1, R::kSeconds, 10},    {R::kSeconds, 59, R::kMinutes, 59},
        {R::kMinutes, 240, R::kMinutes, 240}, {R::kSeconds, 1, R::kSeconds, 10},
        {R::kSeconds, 2, R::kSeconds, 2},     {R::kMinutes, 241, R::kMinutes, 10},
        {R::kMinutes, 0, R::kMinutes, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from_value << " unit " << c.from_unit << " to unit " << c.to_unit);
        HardStatus r;
        // The minimum interval sets the lower end of the seconds list, which decides whether a
        // seconds value survives.
        r[F::MinimumIntervalSeconds] = FieldValue::Integer(2);
        r[F::IntervalUnit] = FieldValue::Integer(c.from_unit);
        r[F::IntervalValue] = FieldValue::Integer(c.from_value);
        R::SelectIntervalUnit(r, c.to_unit);
        EXPECT_EQ(r[F::IntervalUnit].ToInteger(), c.to_unit);
        EXPECT_EQ(r[F::IntervalValue].ToInteger(), c.selected);
    }
}

// Text parses to a (unit, value) pair with unit 0 for seconds and 1 for minutes. Unit words may be
// the kanji, "s"/"sec" or "m"/"MIN" in any case, with blanks around them. The value must be one
// the list offers: with a minimum of 2, 1 and 60 seconds are refused, as are 0 and 241 minutes. A
// bare number, an unknown unit, a missing number, a sign or an oversized digit string is also
// refused.
TEST(IntervalList, ParsesOnlyWhatTheListOffers) {
    const struct {
        const char* text;
        std::optional<std::pair<int, int>> parsed;
    } cases[] = {
        {"10秒", std::pair{0, 10}},   {"5分", std::pair{1, 5}},        {"10s", std::pair{0, 10}},
        {"5m", std::pair{1, 5}},      {" 10 sec ", std::pair{0, 10}},  {"5MIN", std::pair{1, 5}},
        {"240分", std::pair{1, 240}}, {"2秒", std::pair{0, 2}},        {"1秒", std::nullopt},
        {"60秒", std::nullopt},       {"241分", std::nullopt},         {"0分", std::nullopt},
        {"10", std::nullopt},         {"10h", std::nullopt},           {"秒", std::nullopt},
        {"-5分", std::nullopt},       {"99999999999秒", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(R::ParseIntervalText(QString::fromUtf8(c.text), 2), c.parsed);
    }
}

// Round trip over both units: every generated entry parses back to its own unit, and IntervalText
// rebuilds the identical string.
TEST(IntervalList, EveryEntryReadsBackAsItsUnitAndValue) {
    for (const int unit : {R::kSeconds, R::kMinutes}) {
        for (const QString& entry : R::IntervalEntries(unit, 2)) {
            const auto parsed = R::ParseIntervalText(entry, 2);
            ASSERT_TRUE(parsed.has_value()) << entry.toStdString();
            EXPECT_EQ(parsed->first, unit);
            EXPECT_EQ(R::IntervalText(parsed->first, parsed->second), entry);
        }
    }
}

// The four alarm limit fields 21..24, empty as nullopt.
struct AlarmLimits {
    // Each limit is nullopt when the record holds no number there, so an empty field and a missing
    // field read alike.
    std::optional<double> upper_c, lower_c, upper_f, lower_f;
    // The defaulted comparison checks all four optionals, comparing doubles exactly, so rounding
    // results must match to the bit.
    bool operator==(const AlarmLimits&) const = default;
};

// Only numeric field values count as limits; any other FieldValue reads as nullopt.
std::optional<double> Limit(const FieldValue& v) {
    return v.IsNumber() ? std::optional(v.ToReal()) : std::nullopt;
}

// The inverse of Limit: nullopt writes a default-constructed FieldValue, which Limit then reads
// back as empty.
FieldValue Value(std::optional<double> v) {
    return v ? FieldValue::Real(*v) : FieldValue();
}

// The order matches AlarmLimits: upper °C, lower °C, upper °F, lower °F.
AlarmLimits Read(const HardStatus& r) {
    return {Limit(r[F::UpperAlarmC]), Limit(r[F::LowerAlarmC]), Limit(r[F::UpperAlarmF]),
            Limit(r[F::LowerAlarmF])};
}

// Switches ON unless told otherwise; nullopt is a logger without that alarm.
HardStatus WithAlarms(const AlarmLimits& a, std::optional<int> upper_switch = 2,
                      std::optional<int> lower_switch = 2) {
    HardStatus r;
    // A nullopt switch leaves the field default-constructed, modelling a logger that has no such
    // alarm.
    r[F::UpperAlarmSwitch] = upper_switch ? FieldValue::Integer(*upper_switch) : FieldValue();
    r[F::LowerAlarmSwitch] = lower_switch ? FieldValue::Integer(*lower_switch) : FieldValue();
    r[F::UpperAlarmC] = Value(a.upper_c);
    r[F::LowerAlarmC] = Value(a.lower_c);
    r[F::UpperAlarmF] = Value(a.upper_f);
    r[F::LowerAlarmF] = Value(a.lower_f);
    return r;
}

// gtest uses this printer for AlarmLimits failure messages, writing "empty" for a missing limit.
std::ostream& operator<<(std::ostream& os, const AlarmLimits& a) {
    const auto put = [&](std::optional<double> v) {
        if (v) {
            os << *v << ' ';
        } else {
            os << "empty ";
        }
    };
    put(a.upper_c);
    put(a.lower_c);
    put(a.upper_f);
    put(a.lower_f);
    return os;
}

// With both switches at 2 and all four limits empty, ApplyAlarmDefaults turns both switches to 3.
// It fills 35/15 °C and the matching 95/59 °F.
TEST(AlarmDefaults, NeverSetAlarmsOpenOffAtTheDefaults) {
    HardStatus r = WithAlarms({});
    R::ApplyAlarmDefaults(r);
    EXPECT_EQ(r[F::UpperAlarmSwitch].ToInteger(), 3);
    EXPECT_EQ(r[F::LowerAlarmSwitch].ToInteger(), 3);
    EXPECT_EQ(Read(r), (AlarmLimits{35.0, 15.0, 95.0, 59.0}));
}

// Each record must come back identical field for field, whether its limits are set or its alarms
// are absent.
TEST(AlarmDefaults, SetOrMissingAlarmsAreLeftAlone) {
    const struct {
        const char* name;
        HardStatus record;
    } cases[] = {
        // A limit of -40.0 °C reads -40.0 °F too; it was once taken for a never-set alarm.
        {"minus forty", WithAlarms({-40.0, -40.0, -40.0, -40.0}, 2, 2)},
        {"set limits", WithAlarms({30.0, 10.0, 86.0, 50.0}, 2, 3)},
        {"no such alarms", WithAlarms({}, std::nullopt, std::nullopt)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HardStatus r = c.record;
        R::ApplyAlarmDefaults(r);
        EXPECT_EQ(r, c.record);
    }
}

// Rounding is to one decimal with halves away from zero, for example -0.05 → -0.1. Empty limits
// stay empty. 20.05 must come out exactly 20.1.
TEST(AlarmRefresh, RoundsToOneDecimalHalvesAwayFromZero) {
    HardStatus r = WithAlarms({20.04, -0.05, 86.18, std::nullopt});
    R::RoundAlarmFields(r);
    EXPECT_EQ(Read(r), (AlarmLimits{20.0, -0.1, 86.2, std::nullopt}));
    r[F::UpperAlarmC] = FieldValue::Real(20.05);
    R::RoundAlarmFields(r);
    EXPECT_EQ(r[F::UpperAlarmC].ToReal(), 20.1);
}

TEST(AlarmArrows, LimitsAndPushes) {
    const struct {
        const char* name;
        std::uint8_t mode;
        bool upper;
        int direction;
        AlarmLimits before, after;
    } cases[] = {
        {"upper at the top stays",
         0,
         true,
         +1,
         {3000.0, 15.0, 5432.0, 59.0},
         {3000.0, 15.0, 5432.0, 59.0}},
        {"upper down pushes lower",
         0,
         true,
         -1,
         {20.0, 19.9, 68.0, 67.8},
         {19.9, 19.8, 67.8, 67.6}},
        {"lower up pushes upper", 0, false, +1, {20.0, 19.9, 68.0, 67.8}, {20.1, 20.0, 68.2, 68.0}},
        {"lower at its top stays",
         0,
         false,
         +1,
         {3000.0, 2999.9, 5432.0, 5431.8},
         {3000.0, 2999.9, 5432.0, 5431.8}},
        {"plain step", 0, true, +1, {35.0, 15.0, 95.0, 59.0}, {35.1, 15.0, 95.2, 59.0}},
        {"fahrenheit step recomputes celsius",
         1,
         true,
         +1,
         {35.0, 15.0, 95.0, 59.0},
         {35.1, 15.0, 95.1, 59.0}},
        {"fahrenheit limits may meet",
         1,
         true,
         -1,
         {20.0, 19.9, 68.0, 67.9},
         {19.9, 19.9, 67.9, 67.9}},
        {"fahrenheit push", 1, true, -1, {19.9, 19.9, 67.9, 67.9}, {19.9, 19.9, 67.8, 67.8}},
        {"fahrenheit upper at the top stays",
         1,
         true,
         +1,
         {3000.0, 15.0, 5432.0, 59.0},
         {3000.0, 15.0, 5432.0, 59.0}},
        {"fahrenheit lower up pushes upper",
         1,
         false,
         +1,
         {15.0, 15.0, 59.0, 59.0},
         {15.1, 15.1, 59.1, 59.1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HardStatus r = WithAlarms(c.before);
        R::StepAlarm(r, c.upper, c.direction, c.mode);
        EXPECT_EQ(Read(r), c.after);
    }
}

// Ten up-steps give 36.0 °C and 96.8 °F, and ten down-steps must land exactly on 35.0 and 95.0.
// Repeated 0.1 steps therefore must not accumulate error.
TEST(AlarmArrows, TenPressesUpAndDownReturnExactly) {
    HardStatus r = WithAlarms({35.0, 15.0, 95.0, 59.0});
    for (int i = 0; i < 10; ++i) {
        R::StepAlarm(r, true, +1, 0);
    }
    EXPECT_EQ(Read(r), (AlarmLimits{36.0, 15.0, 96.8, 59.0}));
    for (int i = 0; i < 10; ++i) {
        R::StepAlarm(r, true, -1, 0);
    }
    EXPECT_EQ(Read(r), (AlarmLimits{35.0, 15.0, 95.0, 59.0}));
}

// Stepping the upper alarm while its limits are empty must leave the whole record unchanged.
TEST(AlarmArrows, AnAlarmWithoutLimitIsNotStepped) {
    HardStatus r = WithAlarms({std::nullopt, 15.0, std::nullopt, 59.0});
    const HardStatus before = r;
    R::StepAlarm(r, true, +1, 0);
    EXPECT_EQ(r, before);
}

// A typed value obeys the same rules as the arrows. In °C, upper 10.0 pushes lower to 9.9 (49.82 →
// 49.8 °F), and 5000 is capped at 3000. Lower 34.96 first rounds to 35.0, meets upper 35.0, and
// pushes it to 35.1. In °F, a lower limit of 100.0 drags the upper limit to the same 100.0, and
// 37.78 °C rounds to 37.8.
TEST(AlarmSetting, DirectValuesFollowTheArrowRules) {
    const struct {
        const char* name;
        std::uint8_t mode;
        bool upper;
        double value;
        AlarmLimits after;
    } cases[] = {
        {"upper below lower pushes it", 0, true, 10.0, {10.0, 9.9, 50.0, 49.8}},
        {"upper above the top", 0, true, 5000.0, {3000.0, 15.0, 5432.0, 59.0}},
        {"lower rounded then pushes", 0, false, 34.96, {35.1, 35.0, 95.2, 95.0}},
        {"fahrenheit lower meets upper", 1, false, 100.0, {37.8, 37.8, 100.0, 100.0}},
        {"fahrenheit upper", 1, true, 50.0, {10.0, 10.0, 50.0, 50.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HardStatus r = WithAlarms({35.0, 15.0, 95.0, 59.0});
        R::SetAlarmLimit(r, c.upper, c.value, c.mode);
        EXPECT_EQ(Read(r), c.after);
    }
    // A NaN value must leave every limit as it was.
    HardStatus r = WithAlarms({35.0, 15.0, 95.0, 59.0});
    R::SetAlarmLimit(r, true, std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_EQ(Read(r), (AlarmLimits{35.0, 15.0, 95.0, 59.0}));
}

// NextMinute is the next whole minute strictly after now, so an exact 12:55:00 still gives 12:56.
// DefaultReservation is the first ten-minute mark strictly after that: 12:35 → 12:40 and 12:40 →
// 12:50. A day boundary carries into the next date.
TEST(Reservation, NextMinuteAndDefault) {
    const struct {
        int h, m, s;
        double next, reservation;
    } cases[] = {
        {12, 34, 20, At(2024, 1, 15, 12, 35), At(2024, 1, 15, 12, 40)},
        {12, 39, 10, At(2024, 1, 15, 12, 40), At(2024, 1, 15, 12, 50)},
        {12, 59, 30, At(2024, 1, 15, 13, 0), At(2024, 1, 15, 13, 10)},
        {12, 55, 0, At(2024, 1, 15, 12, 56), At(2024, 1, 15, 13, 0)},
        {12, 50, 0, At(2024, 1, 15, 12, 51), At(2024, 1, 15, 13, 0)},
        {23, 55, 0, At(2024, 1, 15, 23, 56), At(2024, 1, 16, 0, 0)},
        {23, 59, 59, At(2024, 1, 16, 0, 0), At(2024, 1, 16, 0, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s);
        const double now = At(2024, 1, 15, c.h, c.m, c.s);
        EXPECT_TRUE(SameTime(R::NextMinute(now), c.next));
        EXPECT_TRUE(SameTime(R::DefaultReservation(now), c.reservation));
    }
}

// The latest time is the same day next month, one minute earlier, with seconds dropped: 10:00:45
// on 15 Feb → 09:59 on 15 Mar. When that day does not exist, the last day of the shorter month at
// 23:59 is used: 30 Jan 2023 → 28 Feb 23:59, 31 Jan 2024 → 29 Feb 23:59. Midnight falls back to
// 23:59 of the previous day.
TEST(Reservation, LatestIsAboutAMonthAhead) {
    const struct {
        double now, latest;
    } cases[] = {
        {At(2024, 1, 15, 10, 0), At(2024, 2, 15, 9, 59)},
        {At(2023, 1, 30, 10, 0), At(2023, 2, 28, 23, 59)},
        {At(2024, 1, 30, 10, 0), At(2024, 2, 29, 23, 59)},
        {At(2024, 1, 31, 10, 0), At(2024, 2, 29, 23, 59)},
        {At(2024, 3, 31, 10, 0), At(2024, 4, 30, 23, 59)},
        {At(2024, 2, 29, 10, 0), At(2024, 3, 29, 9, 59)},
        {At(2024, 12, 15, 10, 0), At(2025, 1, 15, 9, 59)},
        {At(2024, 12, 31, 10, 0), At(2025, 1, 31, 9, 59)},
        {At(2024, 1, 15, 0, 0), At(2024, 2, 14, 23, 59)},
        {At(2024, 2, 15, 10, 0, 45), At(2024, 3, 15, 9, 59)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameTime(R::LatestReservation(c.now), c.latest));
    }
}

// With now at 10:00:30, 10:00 is before the next minute and refused, while 10:01 and the latest
// time 09:59 a month later are both accepted. The message breaks lines with "\r" and zero-pads
// every part.
TEST(Reservation, ValidWindowIncludesBothEnds) {
    const double now = At(2024, 1, 15, 10, 0, 30);
    const struct {
        double at;
        bool valid;
    } cases[] = {
        {At(2024, 1, 15, 10, 0), false},    {At(2024, 1, 15, 10, 1), true},
        {At(2024, 2, 15, 9, 59), true},     {At(2024, 2, 15, 10, 0), false},
        {R::DefaultReservation(now), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(R::ReservationValid(c.at, now), c.valid) << c.at;
    }
    EXPECT_EQ(R::ReservationWindowMessage(now),
              "予約登録可能な日時は\r2024年01月15日 10時01分 から\r2024年02月15日 09時59分 です。");
}

// ApplyReservation stores the start and copies the current interval value and unit into the
// reserved fields.
TEST(Reservation, ApplyCopiesTheInterval) {
    HardStatus r;
    r[F::IntervalValue] = FieldValue::Integer(5);
    r[F::IntervalUnit] = FieldValue::Integer(1);
    R::ApplyReservation(r, At(2024, 1, 20, 8, 30));
    EXPECT_TRUE(SameTime(r[F::ReservedStart].ToReal(), At(2024, 1, 20, 8, 30)));
    EXPECT_EQ(r[F::ReservedIntervalValue].ToInteger(), 5);
    EXPECT_EQ(r[F::ReservedIntervalUnit].ToInteger(), 1);
}

// Without a reservation the date is now plus 15,000 intervals; with one it is the reservation plus
// 14,999 intervals. Unit 0 counts seconds and unit 1 minutes, so 5 minutes × 15,000 = 75,000
// minutes = 52 days 2 hours.
TEST(Reservation, FifteenThousandPointDate) {
    const double now = At(2024, 1, 15, 10, 0, 0);
    const double start = At(2024, 1, 20, 8, 30);
    const struct {
        int value, unit;
        std::optional<double> reservation;
        double expected;
    } cases[] = {
        {10, 0, std::nullopt, At(2024, 1, 17, 3, 40)},  // 150,000 s = 41 h 40 min
        {10, 0, start, At(2024, 1, 22, 2, 9, 50)},      // 149,990 s
        {5, 1, std::nullopt, At(2024, 3, 7, 12, 0)},    // 75,000 min
        {2, 0, start, At(2024, 1, 20, 16, 49, 58)},     // 29,998 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " unit " << c.unit);
        HardStatus r;
        r[F::IntervalValue] = FieldValue::Integer(c.value);
        r[F::IntervalUnit] = FieldValue::Integer(c.unit);
        EXPECT_TRUE(SameTime(R::FifteenThousandPointDate(r, now, c.reservation), c.expected));
    }
}

// Hour and minute arrows wrap within their own date and hour without carrying, and kNoPart acts
// like the minute part. The date arrow moves whole days across month ends and keeps the time of
// day. It will not go before the next minute's date or past the latest reservation's date.
TEST(Reservation, ArrowsOnEachPart) {
    // Next minute 2024-01-15 10:01, latest reservation 2024-02-15 09:59.
    const double now = At(2024, 1, 15, 10, 0, 30);
    const struct {
        const char* name;
        double at;
        int part, direction;
        double expected;
    } cases[] = {
        {"hour wraps forward on the same date", At(2024, 1, 20, 23, 30), R::kHourPart, +1,
         At(2024, 1, 20, 0, 30)},
        {"hour wraps back", At(2024, 1, 20, 0, 30), R::kHourPart, -1, At(2024, 1, 20, 23, 30)},
        {"minute wraps in its hour", At(2024, 1, 20, 10, 59), R::kMinutePart, +1,
         At(2024, 1, 20, 10, 0)},
        {"minute wraps back", At(2024, 1, 20, 10, 0), R::kMinutePart, -1, At(2024, 1, 20, 10, 59)},
        {"no part steps the minute", At(2024, 1, 20, 10, 30), R::kNoPart, +1,
         At(2024, 1, 20, 10, 31)},
        {"date across the month end", At(2024, 1, 31, 8, 0), R::kDatePart, +1,
         At(2024, 2, 1, 8, 0)},
        {"date not before the next minute's date", At(2024, 1, 15, 12, 0), R::kDatePart, -1,
         At(2024, 1, 15, 12, 0)},
        {"date may reach today with an earlier time", At(2024, 1, 16, 8, 0), R::kDatePart, -1,
         At(2024, 1, 15, 8, 0)},
        {"date not past the latest date", At(2024, 2, 15, 20, 0), R::kDatePart, +1,
         At(2024, 2, 15, 20, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameTime(R::StepReservation(c.at, c.part, c.direction, now), c.expected));
    }
    // After a step with no part chosen, the minute part becomes the selected one; the date part
    // stays selected.
    EXPECT_EQ(R::PartAfterStep(R::kNoPart), R::kMinutePart);
    EXPECT_EQ(R::PartAfterStep(R::kDatePart), R::kDatePart);
}

// The date arrow bounds only the date, so it can produce 15 Jan 08:00, before the 10:01 start, or
// 15 Feb 20:00, after 09:59. ReservationValid must still refuse both.
TEST(Reservation, DateArrowsLeaveTimesThatOkRefuses) {
    const double now = At(2024, 1, 15, 10, 0, 30);
    const double early = R::StepReservation(At(2024, 1, 16, 8, 0), R::kDatePart, -1, now);
    const double late = R::StepReservation(At(2024, 2, 14, 20, 0), R::kDatePart, +1, now);
    EXPECT_FALSE(R::ReservationValid(early, now));
    EXPECT_FALSE(R::ReservationValid(late, now));
}

// At 23:59:30 the next minute is 16 Jan 00:00, so 16 Jan is already the earliest date and stepping
// back does not move.
TEST(Reservation, MidnightMovesTheEarliestDate) {
    const double now = At(2024, 1, 15, 23, 59, 30);
    EXPECT_TRUE(SameTime(R::StepReservation(At(2024, 1, 16, 9, 0), R::kDatePart, -1, now),
                         At(2024, 1, 16, 9, 0)));
}

// The minute wraps within its hour, so 100 presses from 10:00 land on 100 mod 60 = 40 minutes. The
// double is compared exactly, so the steps must not drift.
TEST(Reservation, ManyMinutePressesLandOnExactMinutes) {
    const double now = At(2024, 1, 15, 10, 0, 30);
    double at = At(2024, 1, 20, 10, 0);
    for (int i = 0; i < 100; ++i) {
        at = R::StepReservation(at, R::kMinutePart, +1, now);
    }
    EXPECT_EQ(at, At(2024, 1, 20, 10, 40));
}

}  // namespace
