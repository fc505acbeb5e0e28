// The analysis behind a temperature-record report: for each channel of a data set, how long and
// how often the values left their limits, the extremes, the average and spread, and for a
// temperature channel the mean kinetic temperature (MKT). No window, no text: the caller words it.
//
// Time. Every sample stands for its interval: from its date to the next sample's date, taken to
// the millisecond. The last sample stands for the median of the intervals between consecutive
// samples of one segment (all intervals when every sample starts a segment; 0 s when there is one
// sample). The same rule holds for every channel. An interval longer than ten times that median,
// or one that ends at a sample marked as the first of a segment, is a gap: its sample counts no
// time and ends any excursion. A value that is not finite (or missing, when a channel has fewer
// values than there are dates) is skipped and counted: its sample counts no time for its channel,
// takes no part in the extremes, the average or the MKT, and ends any excursion, as a gap does.
//
// Excursions. A run of consecutive samples strictly above the upper limit, or strictly below the
// lower one; a value equal to a limit is in range. An excursion starts at its first sample's
// date and ends where its last sample's interval ends: at the date of the next sample when that
// sample follows without a gap, at the last sample's own date when a gap follows, and one median
// interval after it at the end of the data. When the lower limit lies above the upper one, a
// value beyond both counts as above.
//
// MKT = (dH / R) / (-ln((1/n) sum exp(-dH / (R T_i)))), T_i in kelvin (a Fahrenheit channel's
// values are turned into Celsius first; the result is in the channel's own unit). Each finite
// sample counts once, whatever its interval: the formula is unweighted by time. It is worked out
// relative to the highest temperature, in a form in which nothing cancels, so that it is exact for
// every positive dH a double holds and any spread or sample count: it lies between the lowest
// and the highest value, tends to the harmonic mean of the kelvin temperatures as dH goes to 0
// and to the highest temperature as dH grows.
//
// Extremes and average follow the rule every place that shows them follows (ChannelStatistics.h):
// the report shows the same figures as the graph and the list print. The spread is worked out
// again on values scaled by a power of two where the squared deviations would overflow (values
// near 1e300); like the average it is finite whenever the values are.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "common/DataSet.h"

// The gas constant in J/(mol K), and the activation energy usually taken for the MKT in kJ/mol.
inline constexpr double kGasConstant = 8.3144598;
inline constexpr double kDefaultActivationEnergy = 83.144;

// The limits of one channel; a missing limit is not checked.
struct ChannelLimits {
    std::optional<double> upper;
    std::optional<double> lower;
    double activation_energy = kDefaultActivationEnergy;  // dH for the MKT, kJ/mol
};

enum class ExcursionKind { kAbove, kBelow };

// One run of samples beyond a limit. Dates are day numbers, as in the data set.
struct Excursion {
    ExcursionKind kind = ExcursionKind::kAbove;
    std::size_t first_sample = 0;  // 0-based sample indices of the run's first and last sample
    std::size_t last_sample = 0;
    double start_date = 0;
    double end_date = 0;
    double seconds = 0;       // the time the run counts
    double extreme = 0;       // the highest value of a run above, the lowest of a run below
    double extreme_date = 0;  // the date of its first occurrence in the run
};

enum class LimitVerdict { kNoLimits, kWithinLimits, kOutOfLimits };

struct ChannelAnalysis {
    int kind = 0;
    std::size_t sample_count = 0;   // finite values taken in
    std::size_t skipped_count = 0;  // values that are not finite, left out

    // Time in seconds and as a share of the counted time (0 when no time counts).
    double seconds_above = 0;
    double seconds_below = 0;
    double seconds_in_range = 0;
    double seconds_counted = 0;  // above + below + in range
    double share_above = 0;
    double share_below = 0;
    double share_in_range = 0;

    std::vector<Excursion> excursions;  // in the order of the samples
    std::size_t excursions_above = 0;
    std::size_t excursions_below = 0;
    std::optional<std::size_t> longest;  // index into excursions; the first of equal lengths
    double longest_seconds = 0;

    // Extremes with the date of their first occurrence, average and population standard
    // deviation over the finite values; all 0 when there is none (sample_count == 0).
    double minimum = 0;
    double minimum_date = 0;
    double maximum = 0;
    double maximum_date = 0;
    double average = 0;
    double standard_deviation = 0;

    // Only for a temperature channel (Celsius or Fahrenheit) with at least one finite value, all
    // of them above absolute zero, and a positive activation energy; in the channel's unit.
    std::optional<double> mean_kinetic_temperature;

    LimitVerdict verdict = LimitVerdict::kNoLimits;
};

struct RecordAnalysis {
    double median_interval_seconds = 0;     // the time the last sample counts
    std::size_t gap_count = 0;              // intervals counted as gaps
    std::vector<ChannelAnalysis> channels;  // one per channel of the data set, in order
};

// Analyses every channel of `data` against limits[c] (channels without an entry have no limits).
RecordAnalysis AnalyseRecord(const DataSet& data, const std::vector<ChannelLimits>& limits);

// The limits a downloaded data set brings from its logger: for each temperature channel the
// upper and lower alarm the logger reported at the read, each only when its alarm was on, in the
// channel's unit (the °C or the °F value the logger keeps). Other channels, and data sets that are
// not downloads (a file keeps no limits), get none; the limits are for the caller to change.
std::vector<ChannelLimits> LoggerLimits(const DataSet& data);

// The MKT of a set of Celsius values (non-finite ones skipped), in Celsius; nullopt when no value
// is left, one is at or below absolute zero, or the activation energy is not a positive number.
// `activation_energy` in kJ/mol.
std::optional<double> MeanKineticTemperatureC(const std::vector<double>& celsius,
                                              double activation_energy = kDefaultActivationEnergy);
