// The JSON objects varnel-cli prints for scripts: the logger's state (info --json), the
// summary of a data set (download, realtime and inspect with --json), and why a data file did
// not read (inspect --json).
//
// Every object carries "format": 1; a key is never renamed or given another meaning without that
// number going up. A key is always present: null stands for what the logger did not report.
// Dates are ISO 8601 local time with the offset from UTC, "2026-12-13T11:04:38+09:00" (UTC is
// written "+00:00"). Intervals are whole seconds; temperatures carry their unit in the key.
//
// The info object:
//   format               1
//   model                model name, "VRN10-TH"
//   firmware             firmware version text, "v2.00"
//   id                   identification number, "0012"
//   operation            "stopped" | "recording" | "paused"
//   reservation          "none" | "reserved" (a reserved start is pending)
//   battery              "ok" | "low" (the logger flags a voltage drop) |
//                        "replace" (the measured voltage is 2.5 V or less)
//   battery_volts        measured battery voltage, 2.9
//   battery_fault        true when a recording was ended by a battery fault
//   mode                 recording mode setting: "once" | "loop"
//   loops                times a loop recording has wrapped the memory
//   downloaded           true | false: the recording in memory has been downloaded
//   clock                the logger's clock
//   record_start         start of the recording in memory
//   first_record         date of the oldest sample in memory
//   last_record          date of the newest sample in memory
//   record_count         samples in memory
//   interval_s           interval of the recording in memory
//   active_interval_s    interval the logger is set to now
//   min_interval_s       shortest interval the logger accepts
//   reserved_start       start of the pending reservation (the logger keeps day, hour and
//                        minute: the date is the first such moment after the logger's clock)
//   reserved_interval_s  interval of the pending reservation
//   upper_alarm_on       upper temperature alarm switched on: true | false
//   lower_alarm_on       lower temperature alarm switched on: true | false
//   upper_alarm_c        upper alarm limit in °C
//   lower_alarm_c        lower alarm limit in °C
//   upper_alarm_f        upper alarm limit in °F (only when the temperature unit is °F)
//   lower_alarm_f        lower alarm limit in °F (only when the temperature unit is °F)
//
// The summary object:
//   format     1
//   file       absolute path of the file written or read; null when there is none
//   source     "download" | "realtime" | "file"
//   id         identification number of the logger the samples came from
//   samples    number of samples
//   first      date of the first sample
//   last       date of the last sample
//   interval_s recording interval
//   channels   one object per value column, keyed "temperature_c", "temperature_f",
//              "humidity", "dew_point_c", "dew_point_f" (ChannelKeys: a second column of the same
//              kind "temperature_c_2", a third "_3"):
//                max, max_at, min, min_at, average (to hundredths), over the values that are
//                not missing; all null when none is there
//              the date of an extreme reached more than once is its first.
//   forced_dates  the samples whose dates were forced into order (dated before an earlier
//              sample, or outside 1899-12-30..2100-01-01, and given the date that keeps the
//              order): samples, how many; runs, each {first_sample, last_sample, first_line,
//              last_line}, sample numbers from 1 and the data file's lines (null when the
//              samples came from no file)
//
// The figures of the record analysis, added to the summary by inspect --json (new keys only):
//   period                   first, last: the dates of the first and last sample as the report
//                            prints them, "2026/12/13 11:04:38"
//   median_interval_seconds  the median interval between samples, the time the last one counts
//   gaps                     intervals counted as gaps (over ten median intervals, or a new
//   segment) channels.*:
//     limits                 upper, lower: the limits checked (null: none)
//     activation_energy_kj_mol   the dH of the mean kinetic temperature
//     seconds_above, seconds_below, seconds_in_range   time beyond and within the limits (ms)
//     percent_above, percent_below, percent_in_range   their shares of the counted time
//     (hundredths) excursions, excursions_above, excursions_below   runs of samples beyond a limit
//     longest_excursion_seconds   the longest run's time; null when there is none
//     standard_deviation     population standard deviation (hundredths)
//     mean_kinetic_temperature   MKT in the channel's unit (hundredths); null but for temperature
//     values_left_out        values that are not numbers, left out of every figure
//     verdict                "within" | "out" | "none" (no limit given)
//   Every figure to hundredths is rounded as the report prints it; a figure that is not a number
//   (or not finite) is null, never 0. The limits are given with every digit they were given with.
//
// The failure object (inspect --json of a file that does not read):
//   format     1
//   file       absolute path of the file
//   error      reason: the failure's stable name (FailureKey, "value_not_finite", ...);
//              line: the file's line it was found on, from 1; null when it is the whole file's
#pragma once

#include <QJsonObject>
#include <QString>
#include <vector>

#include "common/DataSet.h"
#include "common/HardStatus.h"
#include "common/TempMode.h"
#include "datafile/DataFileError.h"
#include "dataview/RecordAnalysis.h"

QJsonObject InfoObject(const HardStatus& record, TempMode temp_mode);
QJsonObject SummaryObject(const DataSet& data, const QString& written_path);
QJsonObject ReadFailureObject(const DataFileError& error, const QString& path);
// Adds the analysis of `data` against `limits` (one per channel) to its summary object.
void AddAnalysis(QJsonObject& summary, const DataSet& data,
                 const std::vector<ChannelLimits>& limits, const RecordAnalysis& analysis);

// The key of a kind of value, in the summary's channels and in the live lines: temperature_c,
// temperature_f, humidity, dew_point_c, dew_point_f; empty for any other kind.
QString ChannelKey(int kind);
// The summary's key of each channel of a data set, in order: its kind's key ("kind_N" for a kind
// without one); a second column of the same kind gets "_2" after it, a third "_3", and so on
// (any key already taken is skipped), so that two columns with one title both appear.
std::vector<QString> ChannelKeys(const DataSet& data);
