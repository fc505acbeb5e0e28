// The record analysis against answers worked out by hand: the MKT of constant and two-level
// series and of a long, widely spread one against a long-double sum, the excursions of small
// tables (limits touched, runs at both ends, runs split by gaps, marks and missing values), the
// time shares over gaps and the last sample, and the average and spread of values far from zero.
#include "dataview/RecordAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kDay0 = 45000.0;  // an arbitrary day number
constexpr double kMinute = 1.0 / 1440;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One channel of `kind` with one sample per minute, or at the given minutes.
DataSet OneChannel(int kind, const std::vector<double>& values,
                   const std::vector<double>& minutes = {}) {
    DataSet data;
    data.channels.push_back(DataChannel{kind, values});
    for (std::size_t i = 0; i < values.size(); ++i) {
        data.dates.push_back(kDay0 + (minutes.empty() ? double(i) : minutes[i]) * kMinute);
    }
    return data;
}

ChannelAnalysis AnalyseOne(const DataSet& data, const ChannelLimits& limits = {}) {
    const RecordAnalysis r = AnalyseRecord(data, {limits});
    return r.channels.at(0);
}

TEST(RecordAnalysis, MktOfConstantAndTwoLevelSeries) {
    // A constant series has its own temperature as MKT, in either unit.
    for (const double t : {-40.0, 0.0, 4.5, 25.0, 85.0}) {
        SCOPED_TRACE(t);
        const ChannelAnalysis c = AnalyseOne(OneChannel(kKindTemperatureC, {t, t, t, t, t}));
        ASSERT_TRUE(c.mean_kinetic_temperature);
        EXPECT_NEAR(*c.mean_kinetic_temperature, t, 1e-9);
        const double f = t * 9 / 5 + 32;
        const ChannelAnalysis cf = AnalyseOne(OneChannel(kKindTemperatureF, {f, f, f}));
        ASSERT_TRUE(cf.mean_kinetic_temperature);
        EXPECT_NEAR(*cf.mean_kinetic_temperature, f, 1e-9);
    }

    // Half the samples at 20 C, half at 30 C, dH = 83.144 kJ/mol:
    //   k = dH / R = 83144 / 8.3144598 = 9999.928077107306 K
    //   a1 = -k / 293.15 = -34.11198388916018,  a2 = -k / 303.15 = -32.98673289496060
    //   mean of exp(a) = exp(a2) (1 + exp(a1 - a2)) / 2 = exp(a2) (1 + exp(-1.125250994199575)) / 2
    //                  = exp(a2) (1 + 0.3245709916975518) / 2 = exp(a2) * 0.6622854958487759
    //   -ln(mean) = 32.98673289496060 - ln(0.6622854958487759)
    //             = 32.98673289496060 + 0.412058553400677 = 33.39879144836128
    //   MKT = 9999.928077107306 / 33.39879144836128 = 299.4098781259331 K = 26.2598781259331 C
    // It lies above the plain average of 25 C, as the warmer half weighs more.
    const double two_level = 26.2598781259331;
    const ChannelAnalysis c = AnalyseOne(OneChannel(kKindTemperatureC, {20, 30, 30, 20, 20, 30}));
    ASSERT_TRUE(c.mean_kinetic_temperature);
    EXPECT_NEAR(*c.mean_kinetic_temperature, two_level, 1e-9);
    // The same series in Fahrenheit (68 F and 86 F) gives the same temperature in Fahrenheit.
    const ChannelAnalysis f = AnalyseOne(OneChannel(kKindTemperatureF, {68, 86, 68, 86}));
    ASSERT_TRUE(f.mean_kinetic_temperature);
    EXPECT_NEAR(*f.mean_kinetic_temperature, two_level * 9 / 5 + 32, 1e-9);

    // Each sample counts once, whatever its interval: spacing the samples unevenly changes
    // nothing. Humidity and dew point have no MKT; values below absolute zero have none either.
    const ChannelAnalysis uneven =
        AnalyseOne(OneChannel(kKindTemperatureC, {20, 30, 30, 20}, {0, 1, 7, 8}));
    EXPECT_NEAR(*uneven.mean_kinetic_temperature, two_level, 1e-9);
    EXPECT_FALSE(AnalyseOne(OneChannel(kKindHumidity, {20, 30})).mean_kinetic_temperature);
    EXPECT_FALSE(AnalyseOne(OneChannel(kKindDewPointC, {20, 30})).mean_kinetic_temperature);
    EXPECT_FALSE(AnalyseOne(OneChannel(kKindTemperatureC, {20, -300})).mean_kinetic_temperature);
    EXPECT_FALSE(AnalyseOne(OneChannel(kKindTemperatureC, {kNaN})).mean_kinetic_temperature);
    EXPECT_FALSE(MeanKineticTemperatureC({20, 30}, 0.0));
}

// The MKT of every finite value, summed plainly in long double (whose range holds the terms).
long double ReferenceMkt(const std::vector<double>& celsius, long double dh) {
    const long double k = dh * 1000.0L / static_cast<long double>(kGasConstant);
    long double sum = 0;
    for (const double c : celsius) {
        sum += std::exp(-k / (static_cast<long double>(c) + 273.15L));
    }
    return k / -std::log(sum / static_cast<long double>(celsius.size())) - 273.15L;
}

TEST(RecordAnalysis, MktOfHalfAMillionWidelySpreadSamplesMatchesLongDouble) {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> spread(-40.0, 85.0);
    std::vector<double> celsius(500000);
    for (double& c : celsius) {
        c = spread(rng);
    }
    // At 3000 kJ/mol the plain terms exp(-k / T) fall below the smallest double (e^-1500 at
    // -40 C), so only a sum taken relative to its largest term stays finite.
    for (const double dh : {kDefaultActivationEnergy, 3000.0}) {
        SCOPED_TRACE(dh);
        const std::optional<double> mkt = MeanKineticTemperatureC(celsius, dh);
        ASSERT_TRUE(mkt);
        ASSERT_TRUE(std::isfinite(*mkt));
        EXPECT_NEAR(*mkt, static_cast<double>(ReferenceMkt(celsius, dh)), 1e-8);
        EXPECT_LE(*mkt, 85.0);
    }
    // The channel path gives the same answer.
    DataSet data = OneChannel(kKindTemperatureC, celsius);
    ChannelLimits limits;
    limits.activation_energy = 3000.0;
    EXPECT_EQ(AnalyseOne(data, limits).mean_kinetic_temperature,
              MeanKineticTemperatureC(celsius, 3000.0));
}

// At a tiny dH the MKT used to come out above the highest value (27.77 over a maximum of 27.62
// at 1e-12 kJ/mol: the last digits of two nearly equal logarithms), and at a huge one it was not
// a number. Over every dH a double holds it lies between the lowest and the highest value, grows
// with dH, is the harmonic mean of the kelvin temperatures as dH goes to 0, the long-double sum
// where that sum can be taken, and the highest value as dH grows without end.
TEST(RecordAnalysis, MktIsExactForEveryActivationEnergy) {
    const std::vector<double> celsius = {20.0, 25.0, 27.62, 24.5, 22.0, 27.62, 21.0};
    long double inverse_sum = 0;
    for (const double c : celsius) {
        inverse_sum += 1.0L / (static_cast<long double>(c) + 273.15L);
    }
    const double harmonic =
        static_cast<double>(static_cast<long double>(celsius.size()) / inverse_sum - 273.15L);
    double before = -1000;
    for (const double dh : {1e-300, 1e-100, 1e-12, 1e-6, 1e-3, 1.0, 83.144, 1000.0, 1e5, 1e10,
                            1e100, 1e300, 1.7e308}) {
        SCOPED_TRACE(dh);
        const std::optional<double> mkt = MeanKineticTemperatureC(celsius, dh);
        ASSERT_TRUE(mkt);
        ASSERT_TRUE(std::isfinite(*mkt));
        EXPECT_GE(*mkt, 20.0);
        EXPECT_LE(*mkt, 27.62);
        EXPECT_GE(*mkt, before - 1e-12);
        before = *mkt;
        if (dh <= 1e-3) {
            EXPECT_NEAR(*mkt, harmonic, 1e-6 * (1 + dh * 1e6));
        }
        if (dh >= 1.0 && dh <= 1000.0) {
            EXPECT_NEAR(*mkt, static_cast<double>(ReferenceMkt(celsius, dh)), 1e-9);
        }
        if (dh >= 1e10) {
            EXPECT_NEAR(*mkt, 27.62, 1e-6);
        }
    }
    // The channel's MKT (here in Fahrenheit) lies within its own extremes as well.
    std::vector<double> fahrenheit;
    for (const double c : celsius) {
        fahrenheit.push_back(c * 9 / 5 + 32);
    }
    for (const double dh : {1e-12, 83.144, 1e300}) {
        ChannelLimits limits;
        limits.activation_energy = dh;
        const ChannelAnalysis f = AnalyseOne(OneChannel(kKindTemperatureF, fahrenheit), limits);
        ASSERT_TRUE(f.mean_kinetic_temperature) << dh;
        EXPECT_GE(*f.mean_kinetic_temperature, f.minimum) << dh;
        EXPECT_LE(*f.mean_kinetic_temperature, f.maximum) << dh;
    }
    // So does the MKT of Fahrenheit values near the largest double, which convert to Celsius
    // without overflowing.
    const ChannelAnalysis huge = AnalyseOne(OneChannel(kKindTemperatureF, {1.7e308, 1e308}));
    ASSERT_TRUE(huge.mean_kinetic_temperature);
    EXPECT_GE(*huge.mean_kinetic_temperature, 1e308);
    EXPECT_LE(*huge.mean_kinetic_temperature, 1.7e308);
}

// Values near 1e300 used to have a spread of infinity (their squared deviations overflowed),
// printed as 0; near the largest double their average overflowed too.
TEST(RecordAnalysis, AverageAndSpreadOfValuesNearTheLargestDouble) {
    const ChannelAnalysis near =
        AnalyseOne(OneChannel(kKindHumidity, {1e300, 1.000001e300, 0.999999e300}));
    EXPECT_NEAR(near.average / 1e300, 1.0, 1e-15);
    EXPECT_NEAR(near.standard_deviation / (std::sqrt(2.0 / 3.0) * 1e294), 1.0, 1e-9);
    const ChannelAnalysis largest =
        AnalyseOne(OneChannel(kKindHumidity, {1.7e308, -1.7e308, 1.7e308, kNaN}));
    EXPECT_NEAR(largest.average / (1.7e308 / 3), 1.0, 1e-12);
    EXPECT_NEAR(largest.standard_deviation / (1.7e308 / 3 * std::sqrt(8.0)), 1.0, 1e-12);
    EXPECT_EQ(largest.skipped_count, 1u);
}

struct ExpectedRun {
    ExcursionKind kind;
    std::size_t first;
    std::size_t last;
    double start_minute;
    double end_minute;
    double extreme;
};

struct ExcursionCase {
    std::string name;
    std::vector<double> values;
    std::vector<double> minutes;  // empty: one sample per minute
    std::vector<int> marks;
    std::vector<ExpectedRun> runs;
    std::size_t longest;
};

TEST(RecordAnalysis, ExcursionsOfSmallTables) {
    constexpr auto kA = ExcursionKind::kAbove;
    constexpr auto kB = ExcursionKind::kBelow;
    // Limits: lower 0, upper 10.
    const std::vector<ExcursionCase> cases = {
        {"a limit touched is in range", {0, 10, 5, 10, 0}, {}, {}, {}, 0},
        {"at the first sample", {11, 5, 5, 5}, {}, {}, {{kA, 0, 0, 0, 1, 11}}, 0},
        // The last sample counts for the median interval: one minute.
        {"at the last sample", {5, 5, 5, 12}, {}, {}, {{kA, 3, 3, 3, 4, 12}}, 0},
        {"two runs, one sample apart",
         {11, 13, 5, 12, 5},
         {},
         {},
         {{kA, 0, 1, 0, 2, 13}, {kA, 3, 3, 3, 4, 12}},
         0},
        {"below, then straight above",
         {5, -1, -3, -3, 11, 5},
         {},
         {},
         {{kB, 1, 3, 1, 4, -3}, {kA, 4, 4, 4, 5, 11}},
         0},
        // 28 minutes between samples 2 and 3 is more than ten median intervals (1 minute): a gap.
        // Sample 2 counts no time, so the first run ends at its own date.
        {"a long interval splits a run",
         {5, 11, 12, 13, 11, 5},
         {0, 1, 2, 30, 31, 32},
         {},
         {{kA, 1, 2, 1, 2, 12}, {kA, 3, 4, 30, 32, 13}},
         1},
        {"a segment mark splits a run",
         {5, 11, 12, 13, 5},
         {},
         {0, 0, 0, 1, 0},
         {{kA, 1, 2, 1, 2, 12}, {kA, 3, 3, 3, 4, 13}},
         0},
        // A missing value counts no time of its own; the run before it ends at its date.
        {"a missing value splits a run",
         {11, kNaN, 14, 11},
         {},
         {},
         {{kA, 0, 0, 0, 1, 11}, {kA, 2, 3, 2, 4, 14}},
         1},
    };
    ChannelLimits limits;
    limits.lower = 0;
    limits.upper = 10;
    for (const ExcursionCase& t : cases) {
        SCOPED_TRACE(t.name);
        DataSet data = OneChannel(kKindTemperatureC, t.values, t.minutes);
        data.marks = t.marks;
        const ChannelAnalysis c = AnalyseOne(data, limits);
        ASSERT_EQ(c.excursions.size(), t.runs.size());
        std::size_t above = 0;
        for (std::size_t k = 0; k < t.runs.size(); ++k) {
            SCOPED_TRACE(k);
            const ExpectedRun& want = t.runs[k];
            const Excursion& got = c.excursions[k];
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_EQ(got.first_sample, want.first);
            EXPECT_EQ(got.last_sample, want.last);
            EXPECT_NEAR(got.start_date, kDay0 + want.start_minute * kMinute, 1e-9);
            EXPECT_NEAR(got.end_date, kDay0 + want.end_minute * kMinute, 1e-9);
            EXPECT_NEAR(got.seconds, (want.end_minute - want.start_minute) * 60, 1e-4);
            EXPECT_EQ(got.extreme, want.extreme);
            above += want.kind == kA ? 1 : 0;
        }
        EXPECT_EQ(c.excursions_above, above);
        EXPECT_EQ(c.excursions_below, t.runs.size() - above);
        EXPECT_EQ(c.verdict,
                  t.runs.empty() ? LimitVerdict::kWithinLimits : LimitVerdict::kOutOfLimits);
        if (!t.runs.empty()) {
            ASSERT_TRUE(c.longest);
            EXPECT_EQ(*c.longest, t.longest);
            EXPECT_EQ(c.longest_seconds, c.excursions[t.longest].seconds);
        }
        EXPECT_NEAR(c.seconds_above + c.seconds_below + c.seconds_in_range, c.seconds_counted,
                    1e-6);
    }
    // The extreme's date is that of its first occurrence within the run.
    const ChannelAnalysis c = AnalyseOne(OneChannel(kKindHumidity, {5, 12, 15, 15, 11}), limits);
    ASSERT_EQ(c.excursions.size(), 1u);
    EXPECT_NEAR(c.excursions[0].extreme_date, kDay0 + 2 * kMinute, 1e-9);
    // Without limits there is nothing to leave.
    EXPECT_EQ(AnalyseOne(OneChannel(kKindHumidity, {5, 500, -500})).verdict,
              LimitVerdict::kNoLimits);
}

TEST(RecordAnalysis, TimeSharesAddUpOverGapsMarksAndTheLastSample) {
    // Intervals 1, 2, 1, 46, 1, 1 minutes (median 1): the 46 is a gap, and sample 6 starts a
    // segment, so the 1 minute before it is a gap too. Counted time per sample, in seconds:
    //   60 (in), 120 (above), 60 (above), 0 (below, gap), 60 (in), 0 (in, mark), 60 (below, the
    //   median, as the last sample). Above 180, below 60, in range 120: 360 in all.
    DataSet data =
        OneChannel(kKindTemperatureC, {5, 11, 11, -2, 5, 5, -1}, {0, 1, 3, 4, 50, 51, 52});
    data.marks = {0, 0, 0, 0, 0, 0, 1};
    ChannelLimits limits;
    limits.lower = 0;
    limits.upper = 10;
    const RecordAnalysis r = AnalyseRecord(data, {limits});
    EXPECT_EQ(r.median_interval_seconds, 60);
    EXPECT_EQ(r.gap_count, 2u);
    const ChannelAnalysis& c = r.channels.at(0);
    EXPECT_NEAR(c.seconds_above, 180, 1e-4);
    EXPECT_NEAR(c.seconds_below, 60, 1e-4);
    EXPECT_NEAR(c.seconds_in_range, 120, 1e-4);
    EXPECT_NEAR(c.seconds_counted, 360, 1e-4);
    EXPECT_NEAR(c.share_above + c.share_below + c.share_in_range, 1.0, 1e-12);
    EXPECT_NEAR(c.share_above, 0.5, 1e-9);
    ASSERT_EQ(c.excursions.size(), 3u);
    EXPECT_EQ(c.excursions[1].seconds, 0);  // a lone sample before a gap counts no time
    EXPECT_EQ(*c.longest, 0u);

    // One sample counts no time; no sample, nothing at all.
    const ChannelAnalysis one = AnalyseOne(OneChannel(kKindTemperatureC, {12}), limits);
    EXPECT_EQ(one.seconds_counted, 0);
    EXPECT_EQ(one.share_above, 0);
    ASSERT_EQ(one.excursions.size(), 1u);
    EXPECT_EQ(one.verdict, LimitVerdict::kOutOfLimits);
    const ChannelAnalysis none = AnalyseOne(OneChannel(kKindTemperatureC, {}), limits);
    EXPECT_EQ(none.sample_count, 0u);
    EXPECT_EQ(none.verdict, LimitVerdict::kWithinLimits);
}

TEST(RecordAnalysis, ExtremesAverageAndSpreadSkipValuesThatAreNotFinite) {
    // Values far from zero, where a sum of squares less the squared sum loses every digit:
    // deviations -6, -3, +3, +6 from 1e9 + 10 give a population variance of 90 / 4 = 22.5.
    const double inf = std::numeric_limits<double>::infinity();
    DataSet data = OneChannel(kKindHumidity, {1e9 + 13, kNaN, 1e9 + 4, 1e9 + 16, inf, 1e9 + 7});
    // Two more dates than values: those samples have no value and are skipped as well.
    data.dates.push_back(kDay0 + 6 * kMinute);
    data.dates.push_back(kDay0 + 7 * kMinute);
    const ChannelAnalysis c = AnalyseOne(data);
    EXPECT_EQ(c.sample_count, 4u);
    EXPECT_EQ(c.skipped_count, 4u);
    EXPECT_EQ(c.minimum, 1e9 + 4);
    EXPECT_NEAR(c.minimum_date, kDay0 + 2 * kMinute, 1e-9);
    EXPECT_EQ(c.maximum, 1e9 + 16);
    EXPECT_NEAR(c.maximum_date, kDay0 + 3 * kMinute, 1e-9);
    EXPECT_EQ(c.average, 1e9 + 10);
    EXPECT_NEAR(c.standard_deviation, std::sqrt(22.5), 1e-6);

    // The first of equal extremes is named.
    const ChannelAnalysis ties = AnalyseOne(OneChannel(kKindHumidity, {3, 7, 1, 7, 1}));
    EXPECT_NEAR(ties.maximum_date, kDay0 + 1 * kMinute, 1e-9);
    EXPECT_NEAR(ties.minimum_date, kDay0 + 2 * kMinute, 1e-9);
}

}  // namespace

namespace {

// A downloaded data set of a temperature (°C or °F) and a humidity channel, whose record has the
// alarms as given (a switch value and the °C / °F limits).
DataSet Downloaded(int temperature_kind, int upper_switch, int lower_switch) {
    DataSet data;
    data.channels = {{temperature_kind, {20, 21}}, {kKindHumidity, {50, 51}}};
    data.dates = {1000.0, 1000.001};
    data.data_form_type = kDownloadedData;
    using F = HardStatusField;
    data.hard_stat[F::UpperAlarmSwitch] = FieldValue::Integer(upper_switch);
    data.hard_stat[F::LowerAlarmSwitch] = FieldValue::Integer(lower_switch);
    data.hard_stat[F::UpperAlarmC] = FieldValue::Real(30.5);
    data.hard_stat[F::LowerAlarmC] = FieldValue::Real(2.0);
    data.hard_stat[F::UpperAlarmF] = FieldValue::Real(86.9);
    data.hard_stat[F::LowerAlarmF] = FieldValue::Real(35.6);
    return data;
}

}  // namespace

// A download brings the logger's alarms as limits of its temperature channel, in its unit, each
// only when it was on; a file brings none.
TEST(RecordAnalysis, LoggerLimitsComeWithADownload) {
    struct Case {
        int kind;
        int upper_switch;
        int lower_switch;
        int form;
        std::optional<double> upper;
        std::optional<double> lower;
    } const cases[] = {
        {kKindTemperatureC, kAlarmOn, kAlarmOn, kDownloadedData, 30.5, 2.0},
        {kKindTemperatureF, kAlarmOn, kAlarmOn, kDownloadedData, 86.9, 35.6},
        {kKindTemperatureC, kAlarmOff, kAlarmOn, kDownloadedData, std::nullopt, 2.0},
        {kKindTemperatureC, kAlarmOn, kAlarmOff, kDownloadedData, 30.5, std::nullopt},
        {kKindTemperatureC, kAlarmOn, kAlarmOn, kFileData, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        DataSet data = Downloaded(c.kind, c.upper_switch, c.lower_switch);
        data.data_form_type = c.form;
        const std::vector<ChannelLimits> limits = LoggerLimits(data);
        ASSERT_EQ(limits.size(), 2u);
        EXPECT_EQ(limits[0].upper, c.upper) << c.kind << " " << c.form;
        EXPECT_EQ(limits[0].lower, c.lower) << c.kind << " " << c.form;
        EXPECT_FALSE(limits[1].upper.has_value());
        EXPECT_FALSE(limits[1].lower.has_value());
    }
}
