#include "dataview/RecordAnalysis.h"

#include <algorithm>
#include <cmath>

#include "common/DayNumber.h"
#include "convert/Temperature.h"
#include "dataview/ChannelStatistics.h"

namespace {

constexpr double kZeroCelsiusInKelvin = 273.15;
// An interval longer than this many median intervals is a gap.
constexpr double kGapFactor = 10.0;

// The time each sample counts, worked out once for all channels.
struct SampleTimes {
    std::vector<double> seconds;  // per sample; 0 for a sample followed by a gap
    std::vector<char> gap_after;  // 1 when the sample's interval is a gap
    double median = 0;
    std::size_t gap_count = 0;
};

bool StartsSegment(const DataSet& data, std::size_t i) {
    return i < data.marks.size() && data.marks[i] == 1;
}

double Median(std::vector<double>& v) {
    if (v.empty()) {
        return 0;
    }
    const std::size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
    const double upper = v[mid];
    if (v.size() % 2 != 0) {
        return upper;
    }
    const double lower = *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid));
    return lower + (upper - lower) / 2;
}

// The seconds between two dates, to the millisecond: day numbers carry about a microsecond of
// rounding, which would otherwise tell equal intervals apart. Adding and taking away 1.5 * 2^52
// rounds to the nearest whole number without a library call (valid below 2^51 either way; dates
// kept within their domain are far from that).
double SecondsBetween(double from, double to) {
    constexpr double kRound = 6755399441055744.0;
    const double milliseconds = (to - from) * kSecondsPerDay * 1000.0;
    if (!(std::fabs(milliseconds) < 2251799813685248.0)) {
        return milliseconds / 1000.0;
    }
    return (milliseconds + kRound - kRound) / 1000.0;
}

SampleTimes TimesOf(const DataSet& data) {
    SampleTimes t;
    const std::size_t n = data.dates.size();
    if (n == 0) {
        return t;
    }
    std::vector<double> within;  // intervals inside a segment, for the median
    within.reserve(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (!StartsSegment(data, i + 1)) {
            within.push_back(SecondsBetween(data.dates[i], data.dates[i + 1]));
        }
    }
    if (within.empty()) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            within.push_back(SecondsBetween(data.dates[i], data.dates[i + 1]));
        }
    }
    t.median = Median(within);

    t.seconds.resize(n);
    t.gap_after.assign(n, 0);
    const double longest = kGapFactor * t.median;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double s = SecondsBetween(data.dates[i], data.dates[i + 1]);
        // A date that goes back (a clock set back during a run) counts no time: a gap.
        if (s > longest || s < 0 || StartsSegment(data, i + 1)) {
            t.gap_after[i] = 1;
            t.seconds[i] = 0;
            ++t.gap_count;
        } else {
            t.seconds[i] = s;
        }
    }
    t.seconds[n - 1] = t.median;
    return t;
}

double CelsiusOf(double value, bool fahrenheit) {
    return fahrenheit ? FahrenheitToCelsius(value) : value;
}

// (1 - exp(-z)) / z for z >= 0, without losing digits as z goes to 0 (where it is 1 - z/2).
double OneLessExpOver(double z) {
    return z < 1e-5 ? 1.0 - z / 2.0 + z * z / 6.0 : -std::expm1(-z) / z;
}

// -ln(1 - w) / w for 0 <= w <= 1/2, without losing digits as w goes to 0 (where it is 1 + w/2).
double LogOneLessOver(double w) {
    return w < 1e-5 ? 1.0 + w / 2.0 + w * w / 3.0 : -std::log1p(-w) / w;
}

// The MKT in Celsius of the finite values of values[0..n) (in Fahrenheit when `fahrenheit`),
// given the index of the first highest finite value, the lowest finite value and their count.
//
// With x_i = 1 / T_i (T in kelvin), m the smallest x (the highest temperature) and d_i = x_i - m:
//   -ln((1/n) sum exp(-k x_i)) = k m + L,   L = -ln((1/n) sum exp(-k d_i)),   0 <= L <= ln n,
//   MKT = k / (k m + L) = 1 / (m + L / k).
// Both terms of the sum are at least 0, so nothing cancels, and no exponential overflows or
// underflows to a wrong answer. L / k is taken one of two ways, each exact where it is used:
// - while the mean of exp(-k d) is at least 1/2: with S the mean of (1 - exp(-k d_i)) / k (each
//   term d_i to first order), L / k = -ln(1 - k S) / k. As k goes to 0 this tends to the mean of
//   d, and the MKT to 1 / (mean of x), the harmonic mean of the kelvin temperatures (for a
//   narrow spread as good as their plain mean), with no digit lost however small k is;
// - otherwise (a large k), L = ln n - ln(sum exp(-k d_i)), whose sum lies between 1 and n/2.
// A k too large for a double gives the highest temperature, the limit as k grows. The result is
// kept between the lowest and the highest temperature, which the rounding of its last digits
// could otherwise leave by a hair.
std::optional<double> MktCelsius(const double* values, std::size_t n, bool fahrenheit,
                                 std::size_t highest, double lowest, std::size_t count,
                                 double activation_energy) {
    const double lowest_c = CelsiusOf(lowest, fahrenheit);
    if (count == 0 || !(lowest_c + kZeroCelsiusInKelvin > 0) || !(activation_energy > 0) ||
        !std::isfinite(activation_energy)) {
        return std::nullopt;
    }
    const double highest_c = CelsiusOf(values[highest], fahrenheit);
    const double k = activation_energy * (1000.0 / kGasConstant);  // dH / R, in kelvin
    if (!std::isfinite(k) || !std::isfinite(highest_c)) {
        return highest_c;
    }
    const double m = 1.0 / (highest_c + kZeroCelsiusInKelvin);
    const auto distance = [&](double v) {
        return std::max(0.0, 1.0 / (CelsiusOf(v, fahrenheit) + kZeroCelsiusInKelvin) - m);
    };
    const auto count_d = static_cast<double>(count);
    double s = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isfinite(values[i])) {
            // (1 - exp(-k d)) / k, which is 1 / k once k d is past what a double holds.
            const double d = distance(values[i]);
            const double z = k * d;
            s += std::isinf(z) ? 1.0 / k : d * OneLessExpOver(z);
        }
    }
    s /= count_d;
    double l_over_k = 0;
    if (k * s <= 0.5) {
        l_over_k = s * LogOneLessOver(k * s);
    } else {
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (std::isfinite(values[i])) {
                const double d = distance(values[i]);
                sum += d == 0 ? 1.0 : std::exp(-k * d);
            }
        }
        l_over_k = (std::log(count_d) - std::log(sum)) / k;
    }
    const double mkt = 1.0 / (m + l_over_k) - kZeroCelsiusInKelvin;
    return std::clamp(mkt, lowest_c, highest_c);
}

enum class Side { kIn, kAbove, kBelow };

// Follows one channel's runs beyond its limits sample by sample: the time on each side, and each
// run as an excursion once it ends (at a sample back in range, a gap, a skipped value or the end).
class ExcursionWalk {
  public:
    ExcursionWalk(const DataSet& data, const SampleTimes& times, ChannelAnalysis& a)
        : data_(data), times_(times), a_(a) {}

    // Sample i with the finite value v, on its side of the limits.
    void Take(std::size_t i, double v, Side side) {
        const double seconds = times_.seconds[i];
        if (side == Side::kAbove) {
            a_.seconds_above += seconds;
        } else if (side == Side::kBelow) {
            a_.seconds_below += seconds;
        } else {
            a_.seconds_in_range += seconds;
        }
        if (side != run_side_) {
            Close();
            if (side != Side::kIn) {
                Open(i, v, side);
            }
        }
        if (run_side_ == Side::kIn) {
            return;
        }
        run_.last_sample = i;
        run_.seconds += seconds;
        if (run_side_ == Side::kAbove ? v > run_.extreme : v < run_.extreme) {
            run_.extreme = v;
            run_.extreme_date = data_.dates[i];
        }
        if (times_.gap_after[i] != 0) {
            Close();
        }
    }

    // Ends the run under way, if any, and records it.
    void Close() {
        if (run_side_ == Side::kIn) {
            return;
        }
        const std::size_t last = run_.last_sample;
        if (last + 1 == data_.dates.size()) {
            run_.end_date = data_.dates[last] + times_.median / kSecondsPerDay;
        } else if (times_.gap_after[last] != 0) {
            run_.end_date = data_.dates[last];
        } else {
            run_.end_date = data_.dates[last + 1];
        }
        if (run_.kind == ExcursionKind::kAbove) {
            ++a_.excursions_above;
        } else {
            ++a_.excursions_below;
        }
        if (!a_.longest || run_.seconds > a_.longest_seconds) {
            a_.longest = a_.excursions.size();
            a_.longest_seconds = run_.seconds;
        }
        a_.excursions.push_back(run_);
        run_side_ = Side::kIn;
    }

  private:
    void Open(std::size_t i, double v, Side side) {
        run_side_ = side;
        run_ = Excursion{};
        run_.kind = side == Side::kAbove ? ExcursionKind::kAbove : ExcursionKind::kBelow;
        run_.first_sample = i;
        run_.start_date = data_.dates[i];
        run_.extreme = v;
        run_.extreme_date = data_.dates[i];
    }

    const DataSet& data_;
    const SampleTimes& times_;
    ChannelAnalysis& a_;
    Side run_side_ = Side::kIn;
    Excursion run_;
};

// What follows from the walk: the shares of time, the extremes with their dates and the average
// (ChannelStatistics.h, as every place shows them), the spread (a second pass over the
// deviations: stable where the sum of squares less the squared sum would cancel), the MKT of a
// temperature channel and the verdict.
void FinishChannel(const DataSet& data, const DataChannel& channel, std::size_t have,
                   const ChannelLimits& limits, const ChannelStatistics& s, ChannelAnalysis& a) {
    a.seconds_counted = a.seconds_above + a.seconds_below + a.seconds_in_range;
    if (a.seconds_counted > 0) {
        a.share_above = a.seconds_above / a.seconds_counted;
        a.share_below = a.seconds_below / a.seconds_counted;
        a.share_in_range = a.seconds_in_range / a.seconds_counted;
    }
    if (!limits.upper && !limits.lower) {
        a.verdict = LimitVerdict::kNoLimits;
    } else {
        a.verdict = a.excursions.empty() ? LimitVerdict::kWithinLimits : LimitVerdict::kOutOfLimits;
    }
    if (!s.found) {
        return;
    }
    const double* values = channel.values.data();
    a.maximum = values[s.largest];
    a.maximum_date = data.dates[s.largest];
    a.minimum = values[s.smallest];
    a.minimum_date = data.dates[s.smallest];
    a.average = s.average;
    const auto count = static_cast<double>(a.sample_count);
    double squares = 0;
    for (std::size_t i = 0; i < have; ++i) {
        const double v = values[i];
        if (IsReading(v)) {
            const double d = v - a.average;
            squares += d * d;
        }
    }
    a.standard_deviation = std::sqrt(squares / count);
    if (!std::isfinite(a.standard_deviation)) {
        // Values so large that their squared deviations overflow (near 1e300): the deviations of
        // the values scaled by a power of two to below 1, and the spread scaled back.
        int exponent = 0;
        std::frexp(std::max(std::fabs(a.maximum), std::fabs(a.minimum)), &exponent);
        const double average = std::ldexp(a.average, -exponent);
        double scaled_squares = 0;
        for (std::size_t i = 0; i < have; ++i) {
            if (IsReading(values[i])) {
                const double d = std::ldexp(values[i], -exponent) - average;
                scaled_squares += d * d;
            }
        }
        a.standard_deviation = std::ldexp(std::sqrt(scaled_squares / count), exponent);
    }
    if (IsTemperature(channel.kind)) {
        const bool fahrenheit = channel.kind == kKindTemperatureF;
        const std::optional<double> mkt = MktCelsius(values, have, fahrenheit, s.largest, a.minimum,
                                                     a.sample_count, limits.activation_energy);
        if (mkt) {
            const double own = fahrenheit ? CelsiusToFahrenheit(*mkt) : *mkt;
            a.mean_kinetic_temperature = std::clamp(own, a.minimum, a.maximum);
        }
    }
}

ChannelAnalysis AnalyseChannel(const DataSet& data, const DataChannel& channel,
                               const ChannelLimits& limits, const SampleTimes& times) {
    ChannelAnalysis a;
    a.kind = channel.kind;
    const std::size_t n = data.dates.size();
    const std::size_t have = std::min(n, channel.values.size());
    const ChannelStatistics s =
        have == 0 ? ChannelStatistics{} : StatisticsOf(channel.values, 0, have - 1);
    a.sample_count = s.count;
    // Values that are no reading, and samples without a value, are left out and counted.
    a.skipped_count = n - s.count;

    const bool has_upper = limits.upper.has_value();
    const bool has_lower = limits.lower.has_value();
    const double upper = has_upper ? *limits.upper : 0;
    const double lower = has_lower ? *limits.lower : 0;

    ExcursionWalk walk(data, times, a);
    const double* values = channel.values.data();
    for (std::size_t i = 0; i < have; ++i) {
        const double v = values[i];
        if (!IsReading(v)) {
            walk.Close();
            continue;
        }
        const Side side = has_upper && v > upper   ? Side::kAbove
                          : has_lower && v < lower ? Side::kBelow
                                                   : Side::kIn;
        walk.Take(i, v, side);
    }
    walk.Close();
    FinishChannel(data, channel, have, limits, s, a);
    return a;
}

}  // namespace

RecordAnalysis AnalyseRecord(const DataSet& data, const std::vector<ChannelLimits>& limits) {
    RecordAnalysis result;
    const SampleTimes times = TimesOf(data);
    result.median_interval_seconds = times.median;
    result.gap_count = times.gap_count;
    result.channels.reserve(data.channels.size());
    for (std::size_t c = 0; c < data.channels.size(); ++c) {
        const ChannelLimits own = c < limits.size() ? limits[c] : ChannelLimits{};
        result.channels.push_back(AnalyseChannel(data, data.channels[c], own, times));
    }
    return result;
}

std::vector<ChannelLimits> LoggerLimits(const DataSet& data) {
    std::vector<ChannelLimits> limits(data.channels.size());
    if (data.data_form_type != kDownloadedData) {
        return limits;
    }
    using F = HardStatusField;
    const HardStatus& r = data.hard_stat;
    const auto limit = [&r](F alarm_switch, F value) -> std::optional<double> {
        if (!Holds(r[alarm_switch], kAlarmOn) || !r[value].IsNumber()) {
            return std::nullopt;
        }
        return r[value].ToReal();
    };
    for (std::size_t c = 0; c < data.channels.size(); ++c) {
        const int kind = data.channels[c].kind;
        if (kind == kKindTemperatureC) {
            limits[c].upper = limit(F::UpperAlarmSwitch, F::UpperAlarmC);
            limits[c].lower = limit(F::LowerAlarmSwitch, F::LowerAlarmC);
        } else if (kind == kKindTemperatureF) {
            limits[c].upper = limit(F::UpperAlarmSwitch, F::UpperAlarmF);
            limits[c].lower = limit(F::LowerAlarmSwitch, F::LowerAlarmF);
        }
    }
    return limits;
}

std::optional<double> MeanKineticTemperatureC(const std::vector<double>& celsius,
                                              double activation_energy) {
    std::size_t count = 0;
    std::size_t highest = 0;
    double lowest = 0;
    for (std::size_t i = 0; i < celsius.size(); ++i) {
        const double v = celsius[i];
        if (!std::isfinite(v)) {
            continue;
        }
        if (count == 0 || v > celsius[highest]) {
            highest = i;
        }
        if (count == 0 || v < lowest) {
            lowest = v;
        }
        ++count;
    }
    return MktCelsius(celsius.data(), celsius.size(), false, highest, lowest, count,
                      activation_energy);
}
