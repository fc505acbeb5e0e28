// The JSON objects of varnel-cli: the logger's state and the summary of a data set.
#include "cli/CliJson.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "common/DayNumber.h"
#include "convert/Temperature.h"
#include "dataview/ChannelStatistics.h"
#include "print/ReportTexts.h"

namespace {

using F = HardStatusField;

// The "format" value of the info, summary and failure objects.
constexpr int kFormat = 1;
// Interval unit codes of the information record: 0 seconds, 1 minutes.
constexpr std::int64_t kUnitMinutes = 1;

// An invalid date becomes null. The offset is written from its whole minutes, so +32400 s gives
// "+09:00", -16200 s gives "-04:30", and zero gives "+00:00".
QJsonValue Iso(const QDateTime& local) {
    if (!local.isValid()) {
        return QJsonValue::Null;
    }
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.date().toString(Qt::ISODate) + u'T' + local.time().toString(Qt::ISODate) +
           (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Non-finite day numbers, which have no date, become null.
QJsonValue DateOf(double day_number) {
    return std::isfinite(day_number) ? Iso(QDateTimeFromDayNumber(day_number)) : QJsonValue::Null;
}

// An empty field or one holding text gives null; any other value is read as a day number.
QJsonValue DateOf(const FieldValue& value) {
    return value.IsEmpty() || value.kind() == FieldValue::Kind::Text ? QJsonValue::Null
                                                                     : DateOf(value.ToReal());
}

QJsonValue TextOf(const FieldValue& value) {
    return value.IsEmpty() ? QJsonValue::Null : QJsonValue(value.ToText());
}

// Integer fields stay integers in the JSON; other numbers are written as reals; anything else is
// null.
QJsonValue NumberOf(const FieldValue& value) {
    if (!value.IsNumber()) {
        return QJsonValue::Null;
    }
    if (value.kind() == FieldValue::Kind::Integer) {
        return static_cast<qint64>(value.ToInteger());
    }
    return value.ToReal();
}

QJsonValue SecondsOf(const FieldValue& value, const FieldValue& unit) {
    if (!value.IsNumber() || !unit.IsNumber()) {
        return QJsonValue::Null;
    }
    // Only unit code 1 multiplies by 60; any other numeric unit counts as seconds, so 10 with unit
    // 1 gives 600 and 10 with unit 0 gives 10.
    const qint64 factor = unit.ToInteger() == kUnitMinutes ? 60 : 1;
    return static_cast<qint64>(value.ToInteger()) * factor;
}

// State values without a name of their own in StatusCode.
constexpr int kNotReserved = 7;
constexpr int kBatteryFaultNone = 11;

// The comparison is on the real value, so an integer 7 and a real 7.0 both match code 7.
bool Is(const FieldValue& value, int code) {
    return value.IsNumber() && value.ToReal() == code;
}

// The word of the state value a field holds; null for a value outside the pair.
QJsonValue Either(const FieldValue& value, int first, const char* first_word, int second,
                  const char* second_word) {
    if (Is(value, first)) {
        return QString::fromLatin1(first_word);
    }
    if (Is(value, second)) {
        return QString::fromLatin1(second_word);
    }
    return QJsonValue::Null;
}

// As in Either, a value matching neither code, or not a number, is null rather than false.
QJsonValue Flag(const FieldValue& value, int yes, int no) {
    if (Is(value, yes)) {
        return true;
    }
    if (Is(value, no)) {
        return false;
    }
    return QJsonValue::Null;
}

// The states are tried in the order stopped, recording, paused; a value holding none of them is
// null.
QJsonValue Operation(const FieldValue& value) {
    if (Holds(value, kStopped)) {
        return QStringLiteral("stopped");
    }
    if (Holds(value, kRecording)) {
        return QStringLiteral("recording");
    }
    if (Holds(value, kPaused)) {
        return QStringLiteral("paused");
    }
    return QJsonValue::Null;
}

// The logger's own flag says low; a measured voltage of 2.5 V or less means replace, as the
// panel's warning line has it.
QJsonValue Battery(const HardStatus& r) {
    const FieldValue& volts = r[F::BatteryVoltage];
    // The voltage test comes first, so 2.4 V reads "replace" whatever the battery state field
    // holds.
    if (volts.IsNumber() && volts.ToReal() <= 2.5) {
        return QStringLiteral("replace");
    }
    if (Holds(r[F::BatteryState], kBatteryReplace)) {
        return QStringLiteral("low");
    }
    // With neither a low flag nor a low voltage, "ok" needs at least one of the two fields to be a
    // number; with neither, the battery is unknown and null.
    if (r[F::BatteryState].IsNumber() || volts.IsNumber()) {
        return QStringLiteral("ok");
    }
    return QJsonValue::Null;
}

// The logger keeps only day, hour and minute of a reserved start (stored in January 2000): the
// start is the first such moment at or after the logger's clock.
QJsonValue ReservedStart(const HardStatus& r) {
    const FieldValue& start = r[F::ReservedStart];
    // Text and empty fields give null, as DateOf does.
    if (start.IsEmpty() || start.kind() == FieldValue::Kind::Text) {
        return QJsonValue::Null;
    }
    const DateTimeParts at = SplitDayNumber(start.ToReal());
    // A start stored outside January 2000 is already a full date and is returned as it is.
    if (at.year != 2000 || at.month != 1) {
        return DateOf(start);
    }
    const FieldValue& clock = r[F::LoggerClock];
    if (clock.IsEmpty() || clock.kind() == FieldValue::Kind::Text) {
        return QJsonValue::Null;
    }
    const double now = clock.ToReal();
    const DateTimeParts c = SplitDayNumber(now);
    // Thirteen months are tried, from the clock's own month on, so a day such as 31 always meets a
    // month that has it. Example: clock 2026-12-31 10:00, reserved day 31 at 09:00: December's
    // candidate is past, January 2027 has 31 days, so the start is 2027-01-31 09:00.
    for (int month = 0; month <= 12; ++month) {
        const QDate first = QDate(c.year, c.month, 1).addMonths(month);
        // Months too short for the day, such as February for day 30, are passed over.
        if (at.day > first.daysInMonth()) {
            continue;
        }
        const double candidate =
            DayNumberFromParts(first.year(), first.month(), at.day, at.hour, at.minute, 0);
        // A candidate up to 59 seconds before the clock still counts, so a start the clock has
        // only just reached is not pushed a month on.
        if (DayNumberToSeconds(candidate) >= DayNumberToSeconds(now) - 59) {
            return DateOf(candidate);
        }
    }
    return QJsonValue::Null;
}

QJsonValue Fahrenheit(const FieldValue& fahrenheit, const FieldValue& celsius) {
    // The logger's own °F value is preferred; otherwise the °C value is converted, so 25 °C gives
    // 77. Both are rounded to hundredths.
    if (fahrenheit.IsNumber()) {
        return RoundToHundredths(fahrenheit.ToReal());
    }
    if (celsius.IsNumber()) {
        return RoundToHundredths(CelsiusToFahrenheit(celsius.ToReal()));
    }
    return QJsonValue::Null;
}

// A number, or null when it is not one (or not finite): JSON has no NaN, and 0 would be a lie.
QJsonValue Number(double value) {
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue::Null;
}

QJsonObject ChannelObject(const DataChannel& channel, const std::vector<double>& dates) {
    // Only samples that have both a value and a date are counted, so every index the statistics
    // return is valid in both vectors; the zero check keeps count - 1 from wrapping around.
    const std::size_t count = std::min(channel.values.size(), dates.size());
    const ChannelStatistics s =
        count == 0 ? ChannelStatistics{} : StatisticsOf(channel.values, 0, count - 1);
    if (!s.found) {
        // No sample, or no value a reading.
        return {{"max", QJsonValue::Null},
                {"max_at", QJsonValue::Null},
                {"min", QJsonValue::Null},
                {"min_at", QJsonValue::Null},
                {"average", QJsonValue::Null}};
    }
    // The extremes are the values at the indices the statistics found, taken from the channel
    // itself, with the dates at the same indices.
    return {{"max", Number(channel.values[s.largest])},
            {"max_at", DateOf(dates[s.largest])},
            {"min", Number(channel.values[s.smallest])},
            {"min_at", DateOf(dates[s.smallest])},
            {"average", Number(RoundToHundredths(s.average))}};
}

// The rows whose dates were forced into order: how many, and each run with its sample numbers
// (from 1) and its file lines (null for samples that came from no file).
QJsonObject ForcedDatesObject(const std::vector<ForcedDateRun>& runs) {
    QJsonArray list;
    for (const ForcedDateRun& r : runs) {
        // A line of 0 or less means no file line and is written as null.
        const auto line = [](qsizetype l) {
            return l > 0 ? QJsonValue(static_cast<qint64>(l)) : QJsonValue::Null;
        };
        // Run bounds are kept from 0 and written from 1, so a run over the first three samples
        // reads 1 to 3.
        list.append(QJsonObject{{"first_sample", static_cast<qint64>(r.first + 1)},
                                {"last_sample", static_cast<qint64>(r.last + 1)},
                                {"first_line", line(r.first_line)},
                                {"last_line", line(r.last_line)}});
    }
    return {{"samples", static_cast<qint64>(ForcedDateCount(runs))}, {"runs", list}};
}

// Data form types other than the three known sources give null.
QJsonValue SourceOf(int data_form_type) {
    switch (data_form_type) {
        case kDownloadedData:
            return QStringLiteral("download");
        case kRealTimeData:
            return QStringLiteral("realtime");
        case kFileData:
            return QStringLiteral("file");
        default:
            return QJsonValue::Null;
    }
}

}  // namespace

std::vector<QString> ChannelKeys(const DataSet& data) {
    std::vector<QString> keys;
    keys.reserve(data.channels.size());
    for (const DataChannel& channel : data.channels) {
        // A kind without its own key gets "kind_" and its number, e.g. "kind_20" for kind 20.
        const QString key = ChannelKey(channel.kind).isEmpty()
                                ? QStringLiteral("kind_%1").arg(channel.kind)
                                : ChannelKey(channel.kind);
        // The n-th column of a kind (n from 2) gets "_n"; a key already taken gets the next n.
        QString unique = key;
        // Example: three temperature_c columns give temperature_c, temperature_c_2 and
        // temperature_c_3, the third trying the bare key and _2 before finding _3 free.
        for (int n = 2; std::find(keys.begin(), keys.end(), unique) != keys.end(); ++n) {
            unique = key + QStringLiteral("_%1").arg(n);
        }
        keys.push_back(unique);
    }
    return keys;
}

QString ChannelKey(int kind) {
    // In the order of the value kinds, temperature in °C (11) to dew point in °F (15).
    static constexpr std::array<const char*, 5> kKeys = {"temperature_c", "temperature_f",
                                                         "humidity", "dew_point_c", "dew_point_f"};
    // Kinds outside kKindTemperatureC..kKindDewPointF give an empty key, which ChannelKeys
    // replaces.
    if (kind < kKindTemperatureC || kind > kKindDewPointF) {
        return QString();
    }
    // The kind's offset from kKindTemperatureC indexes the table, so with the codes 11 to 15, kind
    // 13 gives "humidity".
    return QString::fromLatin1(kKeys[static_cast<std::size_t>(kind - kKindTemperatureC)]);
}

QJsonObject InfoObject(const HardStatus& r, TempMode temp_mode) {
    // Both reservation keys are null unless the logger reports a pending reservation; they stay in
    // the object either way.
    const bool reserved = Holds(r[F::ReservationState], kReserved);
    QJsonObject o{
        {"format", kFormat},
        {"model", TextOf(r[F::ModelName])},
        {"firmware", TextOf(r[F::FirmwareVersion])},
        {"id", TextOf(r[F::RecognitionName])},
        {"operation", Operation(r[F::OperationState])},
        {"reservation",
         Either(r[F::ReservationState], kReserved, "reserved", kNotReserved, "none")},
        {"battery", Battery(r)},
        {"battery_volts", NumberOf(r[F::BatteryVoltage])},
        {"battery_fault", Flag(r[F::BatteryFault], kBatteryFaultEnded, kBatteryFaultNone)},
        {"mode", Either(r[F::RecordModeSetting], kOneTime, "once", kLoop, "loop")},
        {"loops", NumberOf(r[F::LoopCount])},
        {"downloaded", Flag(r[F::DownloadState], kDownloaded, kNotDownloaded)},
        {"clock", DateOf(r[F::LoggerClock])},
        {"record_start", DateOf(r[F::RecordStart])},
        {"first_record", DateOf(r[F::FirstRecordTime])},
        {"last_record", DateOf(r[F::LastRecordTime])},
        {"record_count", NumberOf(r[F::RecordCount])},
        {"interval_s", SecondsOf(r[F::IntervalValue], r[F::IntervalUnit])},
        {"active_interval_s", SecondsOf(r[F::ActiveIntervalValue], r[F::ActiveIntervalUnit])},
        {"min_interval_s", NumberOf(r[F::MinimumIntervalSeconds])},
        {"reserved_start", reserved ? ReservedStart(r) : QJsonValue::Null},
        {"reserved_interval_s",
         reserved ? SecondsOf(r[F::ReservedIntervalValue], r[F::ReservedIntervalUnit])
                  : QJsonValue::Null},
        {"upper_alarm_on", Flag(r[F::UpperAlarmSwitch], kAlarmOn, kAlarmOff)},
        {"lower_alarm_on", Flag(r[F::LowerAlarmSwitch], kAlarmOn, kAlarmOff)},
        {"upper_alarm_c", NumberOf(r[F::UpperAlarmC])},
        {"lower_alarm_c", NumberOf(r[F::LowerAlarmC])},
    };
    // The °F limits are added only in Fahrenheit mode; the °C limits are always present.
    if (temp_mode == kFahrenheit) {
        o.insert("upper_alarm_f", Fahrenheit(r[F::UpperAlarmF], r[F::UpperAlarmC]));
        o.insert("lower_alarm_f", Fahrenheit(r[F::LowerAlarmF], r[F::LowerAlarmC]));
    }
    return o;
}

namespace {

// No path gives null; a relative path is made absolute against the working directory.
QJsonValue AbsolutePathOf(const QString& path) {
    return path.isEmpty() ? QJsonValue::Null : QJsonValue(QFileInfo(path).absoluteFilePath());
}

}  // namespace

QJsonObject SummaryObject(const DataSet& data, const QString& written_path) {
    QJsonObject channels;
    const std::vector<QString> keys = ChannelKeys(data);
    // ChannelKeys gives one distinct key per channel in the same order, so no channel's object
    // replaces another's.
    for (std::size_t c = 0; c < data.channels.size(); ++c) {
        channels.insert(keys[c], ChannelObject(data.channels[c], data.dates));
    }
    // The id and interval come from the logger record kept with the data, not from the samples.
    const HardStatus& r = data.hard_stat;
    return {
        {"format", kFormat},
        {"file", AbsolutePathOf(written_path)},
        {"source", SourceOf(data.data_form_type)},
        {"id", TextOf(r[F::RecognitionName])},
        {"samples", static_cast<qint64>(data.SampleCount())},
        {"first", data.dates.empty() ? QJsonValue::Null : DateOf(data.dates.front())},
        {"last", data.dates.empty() ? QJsonValue::Null : DateOf(data.dates.back())},
        {"interval_s", SecondsOf(r[F::IntervalValue], r[F::IntervalUnit])},
        {"channels", channels},
        {"forced_dates", ForcedDatesObject(data.forced_dates)},
    };
}

QJsonObject ReadFailureObject(const DataFileError& error, const QString& path) {
    // A line of 0 or less becomes null.
    const QJsonObject failure{
        {"reason", QString::fromLatin1(FailureKey(error.reason))},
        {"line", error.line > 0 ? QJsonValue(static_cast<qint64>(error.line)) : QJsonValue::Null},
    };
    return {{"format", kFormat}, {"file", AbsolutePathOf(path)}, {"error", failure}};
}

namespace {

// A figure to hundredths as the report prints it; null when there is none or it is not finite.
QJsonValue Figure(double value) {
    // Rounded by the report's own rule before the finite check, so the JSON and the printed report
    // agree.
    return Number(ReportTexts::RoundedFigure(value));
}

QJsonValue Optional(const std::optional<double>& value) {
    return value ? Figure(*value) : QJsonValue::Null;
}

// A limit as it was given, every digit of it (7.999 stays 7.999).
QJsonValue Limit(const std::optional<double>& value) {
    // Unlike Figure, the value is not rounded, only checked to be finite.
    return value ? Number(*value) : QJsonValue::Null;
}

void AddChannelAnalysis(QJsonObject& o, const ChannelLimits& limits, const ChannelAnalysis& a) {
    using ReportTexts::RoundedPercent;
    using ReportTexts::RoundedSeconds;
    // Converts the sizes so the counts go into the JSON as integers.
    const auto count = [](std::size_t n) { return static_cast<qint64>(n); };
    o.insert("limits", QJsonObject{{"upper", Limit(limits.upper)}, {"lower", Limit(limits.lower)}});
    o.insert("activation_energy_kj_mol", Number(limits.activation_energy));
    o.insert("seconds_above", Number(RoundedSeconds(a.seconds_above)));
    o.insert("seconds_below", Number(RoundedSeconds(a.seconds_below)));
    o.insert("seconds_in_range", Number(RoundedSeconds(a.seconds_in_range)));
    o.insert("percent_above", Number(RoundedPercent(a.share_above)));
    o.insert("percent_below", Number(RoundedPercent(a.share_below)));
    o.insert("percent_in_range", Number(RoundedPercent(a.share_in_range)));
    o.insert("excursions", count(a.excursions.size()));
    o.insert("excursions_above", count(a.excursions_above));
    o.insert("excursions_below", count(a.excursions_below));
    // With no longest run the key is null, not 0.
    o.insert("longest_excursion_seconds",
             a.longest ? Number(RoundedSeconds(a.longest_seconds)) : QJsonValue::Null);
    // With no counted sample the deviation is null, whatever the analysis holds in it.
    o.insert("standard_deviation",
             a.sample_count > 0 ? Figure(a.standard_deviation) : QJsonValue::Null);
    o.insert("mean_kinetic_temperature", Optional(a.mean_kinetic_temperature));
    o.insert("values_left_out", count(a.skipped_count));
    o.insert("verdict", ReportTexts::VerdictKey(a.verdict));
}

}  // namespace

void AddAnalysis(QJsonObject& summary, const DataSet& data,
                 const std::vector<ChannelLimits>& limits, const RecordAnalysis& analysis) {
    // The channel objects are copied out of the summary, extended and written back;
    // QJsonObject::value returns a copy, so only the inserts at the end change the summary.
    QJsonObject channels = summary.value("channels").toObject();
    const std::vector<QString> keys = ChannelKeys(data);
    // Channels beyond the shorter of the data's and the analysis's lists get no analysis keys.
    for (std::size_t c = 0; c < data.channels.size() && c < analysis.channels.size(); ++c) {
        const QString& key = keys[c];
        // The keys are rebuilt with ChannelKeys, so they match those SummaryObject used for the
        // same data; a key not found starts an empty object.
        QJsonObject channel = channels.value(key).toObject();
        // A channel without an entry in limits reports default ChannelLimits.
        AddChannelAnalysis(channel, c < limits.size() ? limits[c] : ChannelLimits{},
                           analysis.channels[c]);
        channels.insert(key, channel);
    }
    summary.insert("channels", channels);
    // The period is null for a data set without dates; otherwise it holds the report's date texts
    // of its first and last sample.
    summary.insert("period", data.dates.empty()
                                 ? QJsonValue::Null
                                 : QJsonValue(QJsonObject{
                                       {"first", ReportTexts::DateText(data.dates.front())},
                                       {"last", ReportTexts::DateText(data.dates.back())}}));
    summary.insert("median_interval_seconds",
                   Number(ReportTexts::RoundedSeconds(analysis.median_interval_seconds)));
    summary.insert("gaps", static_cast<qint64>(analysis.gap_count));
}
