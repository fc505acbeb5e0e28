// The JSON objects of varnel-cli: named states, nulls for what the logger did not report, the
// temperature keys of each unit, dates with their offset, and the data set summary.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <ctime>
#include <functional>
#include <limits>

#include "cli/CliJson.h"
#include "common/DayNumber.h"

namespace {

using F = HardStatusField;

// A stopped logger as the reply parsers fill the record, with a downloaded once recording.
HardStatus StoppedLogger() {
    // Each code here is what the StatesByName cases expect to read as the plain default: operation
    // 4 reads stopped, reservation 7 none, battery 9 with 2.9 V ok, mode 13 once and download 16
    // downloaded. Each case then changes one field of this record.
    HardStatus r;
    r[F::ModelName] = FieldValue::Text("VRN10-TH");
    r[F::FirmwareVersion] = FieldValue::Text("v2.00");
    r[F::RecognitionName] = FieldValue::Text("0012");
    r[F::OperationState] = FieldValue::Integer(4);
    r[F::ReservationState] = FieldValue::Integer(7);
    r[F::BatteryState] = FieldValue::Integer(9);
    r[F::BatteryFault] = FieldValue::Integer(11);
    r[F::BatteryVoltage] = FieldValue::Real(2.9);
    r[F::RecordModeSetting] = FieldValue::Integer(13);
    r[F::DownloadState] = FieldValue::Integer(16);
    // The expectations read unit 1 as minutes and unit 0 as seconds. So 5 × 60 gives interval_s
    // 300, and 10 with unit 0 gives active_interval_s 10.
    r[F::IntervalValue] = FieldValue::Integer(5);
    r[F::IntervalUnit] = FieldValue::Integer(1);
    r[F::ActiveIntervalValue] = FieldValue::Integer(10);
    r[F::ActiveIntervalUnit] = FieldValue::Integer(0);
    r[F::RecordCount] = FieldValue::Integer(20);
    // This is 10:00 on 28 December 2026 in the local zone. DatesCarryTheLocalOffset prints this
    // same wall time under three zones, and ReservedStartIsTheNextMatchingDay counts from it.
    r[F::LoggerClock] = FieldValue::DateTime(DayNumberFromParts(2026, 12, 28, 10, 0, 0));
    // Switch value 2 reads as upper_alarm_on true and 3 as lower_alarm_on false.
    r[F::UpperAlarmSwitch] = FieldValue::Integer(2);
    r[F::LowerAlarmSwitch] = FieldValue::Integer(3);
    // Both units are given and agree (35 °C is 95 °F, 15 °C is 59 °F), so a test that drops one
    // unit can see whether it is derived from the other.
    r[F::UpperAlarmC] = FieldValue::Real(35.0);
    r[F::UpperAlarmF] = FieldValue::Real(95.0);
    r[F::LowerAlarmC] = FieldValue::Real(15.0);
    r[F::LowerAlarmF] = FieldValue::Real(59.0);
    return r;
}

// Local time for the test's dates; the previous zone comes back afterwards.
class LocalZone {
  public:
    // Saves the old value and also whether TZ was set at all, since an unset TZ and an empty one
    // differ. tzset makes the C library reread TZ; without it, local-time conversions could keep
    // the previous zone.
    explicit LocalZone(const char* tz)
        : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    // Puts back the saved value if TZ existed and removes TZ otherwise, then calls tzset again so
    // later tests see the zone they started with.
    ~LocalZone() {
        if (had_) {
            qputenv("TZ", saved_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

  private:
    QByteArray saved_;
    bool had_;
};

// Each case rebuilds the stopped logger, applies one change and checks one key, so it shows only
// the effect of its own field. Every object must also carry format 1.
TEST(CliJsonInfo, StatesByName) {
    const struct {
        const char* name;
        // std::function lets lambdas of different types sit in one array. The empty lambda checks
        // the default record unchanged.
        std::function<void(HardStatus&)> change;
        const char* key;
        QJsonValue expected;
    } cases[] = {
        {"stopped", [](HardStatus&) {}, "operation", "stopped"},
        {"recording", [](HardStatus& r) { r[F::OperationState] = FieldValue::Integer(5); },
         "operation", "recording"},
        {"paused", [](HardStatus& r) { r[F::OperationState] = FieldValue::Integer(6); },
         "operation", "paused"},
        {"unknown operation", [](HardStatus& r) { r[F::OperationState] = FieldValue::Integer(7); },
         "operation", QJsonValue::Null},
        {"not reserved", [](HardStatus&) {}, "reservation", "none"},
        {"reserved", [](HardStatus& r) { r[F::ReservationState] = FieldValue::Integer(8); },
         "reservation", "reserved"},
        {"battery ok", [](HardStatus&) {}, "battery", "ok"},
        {"battery flagged low", [](HardStatus& r) { r[F::BatteryState] = FieldValue::Integer(10); },
         "battery", "low"},
        {"battery at 2.5 V", [](HardStatus& r) { r[F::BatteryVoltage] = FieldValue::Real(2.5); },
         "battery", "replace"},
        {"battery flagged and at 2.4 V",
         [](HardStatus& r) {
             // Voltage outranks the flag. At 2.5 V or 2.4 V the battery reads replace whether or
             // not state 10 (low) is set, while the default 2.9 V with state 9 reads ok.
             r[F::BatteryState] = FieldValue::Integer(10);
             r[F::BatteryVoltage] = FieldValue::Real(2.4);
         },
         "battery", "replace"},
        {"battery fault", [](HardStatus& r) { r[F::BatteryFault] = FieldValue::Integer(12); },
         "battery_fault", true},
        {"downloaded", [](HardStatus&) {}, "downloaded", true},
        {"not downloaded", [](HardStatus& r) { r[F::DownloadState] = FieldValue::Integer(15); },
         "downloaded", false},
        {"once", [](HardStatus&) {}, "mode", "once"},
        {"loop", [](HardStatus& r) { r[F::RecordModeSetting] = FieldValue::Integer(14); }, "mode",
         "loop"},
        {"interval in minutes", [](HardStatus&) {}, "interval_s", 300},
        {"interval in seconds", [](HardStatus&) {}, "active_interval_s", 10},
        {"alarm on", [](HardStatus&) {}, "upper_alarm_on", true},
        {"alarm off", [](HardStatus&) {}, "lower_alarm_on", false},
    };
    for (const auto& c : cases) {
        HardStatus r = StoppedLogger();
        c.change(r);
        // kCelsius here, so only the _c alarm keys can appear.
        const QJsonObject o = InfoObject(r, kCelsius);
        EXPECT_EQ(o.value(c.key), c.expected) << c.name;
        EXPECT_EQ(o.value("format"), 1) << c.name;
    }
}

// A record with no field reported still carries every key, as null rather than absent, so a reader
// can count on a fixed set of keys.
TEST(CliJsonInfo, UnreportedFieldsAreNull) {
    const QJsonObject empty = InfoObject(HardStatus{}, kCelsius);
    const QStringList keys = {"model",          "firmware",       "id",
                              "operation",      "reservation",    "battery",
                              "battery_volts",  "battery_fault",  "mode",
                              "loops",          "downloaded",     "clock",
                              "record_start",   "first_record",   "last_record",
                              "record_count",   "interval_s",     "active_interval_s",
                              "min_interval_s", "reserved_start", "reserved_interval_s",
                              "upper_alarm_on", "lower_alarm_on", "upper_alarm_c",
                              "lower_alarm_c"};
    // The object holds the 25 listed keys plus exactly one more, which this test does not check. A
    // new key in InfoObject has to be added to the list or this fails.
    EXPECT_EQ(empty.size(), keys.size() + 1);
    for (const QString& key : keys) {
        EXPECT_TRUE(empty.contains(key) && empty.value(key).isNull()) << key.toStdString();
    }
    // An interval without its unit is no interval either.
    HardStatus r = StoppedLogger();
    // The value 5 remains, but without a unit it cannot become seconds, so interval_s is null
    // rather than a guess of 5 seconds or 5 minutes.
    r[F::IntervalUnit] = FieldValue();
    EXPECT_TRUE(InfoObject(r, kCelsius).value("interval_s").isNull());
}

TEST(CliJsonInfo, FahrenheitKeysOnlyInFahrenheitMode) {
    HardStatus r = StoppedLogger();
    r[F::LowerAlarmF] = FieldValue();  // only the Celsius limit reported
    const QJsonObject celsius = InfoObject(r, kCelsius);
    EXPECT_EQ(celsius.value("upper_alarm_c"), 35.0);
    // In Celsius mode the _f keys are left out entirely, not set to null.
    EXPECT_FALSE(celsius.contains("upper_alarm_f"));
    EXPECT_FALSE(celsius.contains("lower_alarm_f"));
    const QJsonObject fahrenheit = InfoObject(r, kFahrenheit);
    EXPECT_EQ(fahrenheit.value("upper_alarm_c"), 35.0);
    EXPECT_EQ(fahrenheit.value("upper_alarm_f"), 95.0);
    // LowerAlarmF was cleared, yet Fahrenheit mode still gives 59. It comes from the 15 °C limit:
    // 15 × 9 / 5 + 32 = 59.
    EXPECT_EQ(fahrenheit.value("lower_alarm_f"), 59.0);
}

// The TZ strings are POSIX zones, whose offset sign is the reverse of ISO: JST-9 is +09:00 and
// <-0330>3:30 is -03:30. The same 10:00 logger clock comes out with each zone's offset.
TEST(CliJsonInfo, DatesCarryTheLocalOffset) {
    const struct {
        const char* tz;
        const char* clock;
    } zones[] = {
        {"JST-9", "2026-12-28T10:00:00+09:00"},
        {"UTC0", "2026-12-28T10:00:00+00:00"},
        {"<-0330>3:30", "2026-12-28T10:00:00-03:30"},
    };
    for (const auto& z : zones) {
        // Declared inside the loop so each zone is restored before the next one is set.
        const LocalZone zone(z.tz);
        EXPECT_EQ(InfoObject(StoppedLogger(), kCelsius).value("clock"), z.clock) << z.tz;
    }
}

// The reservation keeps only day of month, hour and minute. reserved_start is resolved against the
// logger clock to the next matching date.
TEST(CliJsonInfo, ReservedStartIsTheNextMatchingDay) {
    const LocalZone zone("JST-9");
    // The logger keeps day, hour and minute of a reservation, stored in January 2000.
    const struct {
        int day, hour, minute;
        double clock;
        const char* expected;
    } cases[] = {
        {3, 9, 30, DayNumberFromParts(2026, 12, 28, 10, 0, 0), "2027-01-03T09:30:00+09:00"},
        {28, 10, 30, DayNumberFromParts(2026, 12, 28, 10, 0, 0), "2026-12-28T10:30:00+09:00"},
        {31, 8, 0, DayNumberFromParts(2027, 2, 10, 10, 0, 0), "2027-03-31T08:00:00+09:00"},
    };
    for (const auto& c : cases) {
        HardStatus r = StoppedLogger();
        r[F::ReservationState] = FieldValue::Integer(8);
        r[F::LoggerClock] = FieldValue::DateTime(c.clock);
        r[F::ReservedStart] =
            FieldValue::DateTime(DayNumberFromParts(2000, 1, c.day, c.hour, c.minute, 0));
        // Value 2 with unit 1 (minutes) gives reserved_interval_s 120.
        r[F::ReservedIntervalValue] = FieldValue::Integer(2);
        r[F::ReservedIntervalUnit] = FieldValue::Integer(1);
        const QJsonObject o = InfoObject(r, kCelsius);
        EXPECT_EQ(o.value("reserved_start"), c.expected) << c.expected;
        EXPECT_EQ(o.value("reserved_interval_s"), 120);
        // Without a pending reservation the logger's leftovers are not a reservation.
        r[F::ReservationState] = FieldValue::Integer(7);
        EXPECT_TRUE(InfoObject(r, kCelsius).value("reserved_start").isNull());
    }
}

TEST(CliJsonSummary, ExtremesKeepTheEarliestDateOnTies) {
    const LocalZone zone("UTC0");
    DataSet data;
    // kFileData makes source read file.
    data.data_form_type = kFileData;
    data.hard_stat[F::RecognitionName] = FieldValue::Text("0007");
    data.hard_stat[F::IntervalValue] = FieldValue::Integer(10);
    // 10 with unit 0 is 10 seconds, reported as interval_s 10.
    data.hard_stat[F::IntervalUnit] = FieldValue::Integer(0);
    const double start = DayNumberFromParts(2026, 12, 13, 11, 0, 0);
    for (int i = 0; i < 5; ++i) {
        // Day numbers count days, so adding 10 / 86400 steps each sample by 10 seconds, from
        // 11:00:00 to 11:00:40.
        data.dates.push_back(start + i * 10.0 / 86400.0);
    }
    // 25.5 appears at samples 1 and 3 and 18.0 at samples 2 and 4 (counting from 0), so these ties
    // decide max_at and min_at. Humidity's 40.0 ties over the first four samples.
    data.channels = {{kKindTemperatureC, {20.0, 25.5, 18.0, 25.5, 18.0}},
                     {kKindHumidity, {40.0, 40.0, 40.0, 40.0, 41.0}}};
    const QJsonObject o = SummaryObject(data, "/tmp/out/logger.csv");
    EXPECT_EQ(o.value("format"), 1);
    EXPECT_EQ(o.value("file"), "/tmp/out/logger.csv");
    EXPECT_EQ(o.value("source"), "file");
    EXPECT_EQ(o.value("id"), "0007");
    EXPECT_EQ(o.value("samples"), 5);
    EXPECT_EQ(o.value("interval_s"), 10);
    EXPECT_EQ(o.value("first"), "2026-12-13T11:00:00+00:00");
    EXPECT_EQ(o.value("last"), "2026-12-13T11:00:40+00:00");
    const QJsonObject t = o.value("channels").toObject().value("temperature_c").toObject();
    EXPECT_EQ(t.value("max"), 25.5);
    // The first 25.5, at 11:00:10, wins over its repeat at 11:00:30.
    EXPECT_EQ(t.value("max_at"), "2026-12-13T11:00:10+00:00");
    EXPECT_EQ(t.value("min"), 18.0);
    EXPECT_EQ(t.value("min_at"), "2026-12-13T11:00:20+00:00");
    // (20 + 25.5 + 18 + 25.5 + 18) / 5 = 107 / 5 = 21.4.
    EXPECT_EQ(t.value("average"), 21.4);
    const QJsonObject h = o.value("channels").toObject().value("humidity").toObject();
    // The minimum 40 is first reached at sample 0, and the maximum 41 only at the last sample.
    EXPECT_EQ(h.value("min_at"), "2026-12-13T11:00:00+00:00");
    EXPECT_EQ(h.value("max_at"), "2026-12-13T11:00:40+00:00");
}

// No dates and an empty channel: samples is 0, and the dates, interval and channel figures are
// null. An empty path gives a null file.
TEST(CliJsonSummary, NothingToSummarise) {
    DataSet data;
    data.channels = {{kKindTemperatureC, {}}};
    const QJsonObject o = SummaryObject(data, QString());
    EXPECT_TRUE(o.value("file").isNull());
    EXPECT_EQ(o.value("samples"), 0);
    EXPECT_TRUE(o.value("first").isNull());
    EXPECT_TRUE(o.value("last").isNull());
    EXPECT_TRUE(o.value("interval_s").isNull());
    EXPECT_TRUE(
        o.value("channels").toObject().value("temperature_c").toObject().value("max").isNull());
}

// Every value column under its key, and a kind without one under "kind_N" rather than lost.
TEST(CliJsonSummary, ChannelsKeyedByKind) {
    // One date, so each column has one value. Kind 99 has no name and falls back to kind_99.
    DataSet data;
    data.dates = {1.0};
    for (const int kind : {11, 12, 13, 14, 15, 99}) {
        data.channels.push_back({kind, {1.0}});
    }
    // QJsonObject keeps its keys sorted, so keys() comes out in alphabetical order, not column
    // order.
    EXPECT_EQ(SummaryObject(data, QString()).value("channels").toObject().keys(),
              (QStringList{"dew_point_c", "dew_point_f", "humidity", "kind_99", "temperature_c",
                           "temperature_f"}));
}

// inspect --json's analysis keys come beside the summary's, which keep their values; figures
// are rounded as the report prints them (2.675 is 2.68 there, where ⌊x × 100 + 0.5⌋ gives 2.67).
TEST(CliJsonSummary, AnalysisKeysComeBesideTheSummary) {
    // UTC0 fixes the local zone, so the printed times are 11:00 and the ISO dates carry +00:00.
    const LocalZone zone("UTC0");
    DataSet data;
    data.data_form_type = kFileData;
    const double start = DayNumberFromParts(2026, 12, 13, 11, 0, 0);
    for (int i = 0; i < 5; ++i) {
        data.dates.push_back(start + i * 10.0 / 86400.0);
    }
    data.channels = {{kKindTemperatureC, {20.0, 25.5, 18.0, 25.5, 18.0}},
                     {kKindHumidity, {40.0, 40.0, 40.0, 40.0, 41.0}}};
    const QJsonObject before = SummaryObject(data, QString());
    // One limit entry per channel, in column order: index 0 is the temperature column and index 1
    // the humidity column. Bounds not set stay unset.
    std::vector<ChannelLimits> limits(2);
    limits[0].upper = 25.0;
    limits[1].lower = 2.675;
    QJsonObject o = before;
    // AddAnalysis changes o in place. o starts as a copy so the plain summary can be compared with
    // it key by key.
    AddAnalysis(o, data, limits, AnalyseRecord(data, limits));

    // Every top-level summary key keeps its value. channels is checked per channel below, because
    // the analysis adds keys inside it.
    for (const QString& key : before.keys()) {
        if (key != "channels") {
            EXPECT_EQ(o.value(key), before.value(key)) << key.toStdString();
        }
    }
    const QJsonObject channels = o.value("channels").toObject();
    for (const QString& channel : {QStringLiteral("temperature_c"), QStringLiteral("humidity")}) {
        const QJsonObject old = before.value("channels")[channel].toObject();
        for (const QString& key : old.keys()) {
            EXPECT_EQ(channels[channel][key], old.value(key)) << key.toStdString();
        }
    }
    // The analysis dates use the report's text, yyyy/MM/dd HH:mm:ss without an offset, unlike the
    // summary's ISO dates.
    EXPECT_EQ(o.value("period")["first"], "2026/12/13 11:00:00");
    EXPECT_EQ(o.value("period")["last"], "2026/12/13 11:00:40");
    EXPECT_EQ(o.value("median_interval_seconds"), 10);
    EXPECT_EQ(o.value("gaps"), 0);

    const QJsonObject t = channels["temperature_c"].toObject();
    EXPECT_EQ(t["limits"]["upper"], 25);
    EXPECT_TRUE(t["limits"]["lower"].isNull());
    EXPECT_EQ(t["activation_energy_kj_mol"], 83.144);
    // With upper 25, samples 1 and 3 (25.5) are above. Each sample counts for its 10 s interval,
    // so 2 × 10 = 20 s above and 3 × 10 = 30 s in range; 2 of 5 is 40 % and 3 of 5 is 60 %.
    EXPECT_EQ(t["seconds_above"], 20);
    EXPECT_EQ(t["seconds_in_range"], 30);
    EXPECT_EQ(t["percent_above"], 40);
    EXPECT_EQ(t["percent_in_range"], 60);
    // The two samples above the limit are not adjacent, so they make two excursions of 10 s each.
    EXPECT_EQ(t["excursions"], 2);
    EXPECT_EQ(t["excursions_above"], 2);
    EXPECT_EQ(t["longest_excursion_seconds"], 10);
    // The mean is 21.4 and the squared deviations sum to 58.7. 58.7 / 5 = 11.74, whose square root
    // 3.426 rounds to 3.43.
    EXPECT_EQ(t["standard_deviation"], 3.43);  // population deviation of the five values
    EXPECT_TRUE(t["mean_kinetic_temperature"].isDouble());
    // out because samples went above the limit; humidity, with no excursion, reads within.
    EXPECT_EQ(t["verdict"], "out");

    const QJsonObject h = channels["humidity"].toObject();
    // A limit keeps the digits it was given (it used to be rounded to 2.68).
    EXPECT_EQ(h["limits"]["lower"], 2.675);
    EXPECT_EQ(h["excursions"], 0);
    // With no excursion the longest excursion is null, not 0. The humidity channel also gets a
    // null mean kinetic temperature.
    EXPECT_TRUE(h["longest_excursion_seconds"].isNull());
    EXPECT_TRUE(h["mean_kinetic_temperature"].isNull());
    EXPECT_EQ(h["verdict"], "within");
    // No limit at all: no verdict.
    AddAnalysis(o, data, {}, AnalyseRecord(data, {}));
    EXPECT_EQ(o.value("channels")["humidity"]["verdict"], "none");
    EXPECT_TRUE(o.value("channels")["humidity"]["limits"]["lower"].isNull());
}

// Two columns with one title used to share one key, and the second replaced the first: each
// keeps its own key ("_2", "_3" after the kind's), in the summary and in the analysis.
TEST(CliJsonSummary, TwoColumnsWithOneTitleKeepBoth) {
    // Two samples 10 s apart; the fourth column's second value is missing.
    DataSet data;
    data.dates = {1.0, 1.0 + 10.0 / 86400};
    data.channels = {{kKindTemperatureC, {20.0, 21.0}},
                     {kKindTemperatureC, {30.0, 31.0}},
                     {kKindHumidity, {40.0, 41.0}},
                     {kKindTemperatureC, {-5.0, kMissingValue}}};
    // Keys follow column order. The first temperature column keeps the plain key, and later ones
    // of the same kind get _2 and _3 counted within that kind; the humidity column between them is
    // unaffected.
    EXPECT_EQ(ChannelKeys(data), (std::vector<QString>{"temperature_c", "temperature_c_2",
                                                       "humidity", "temperature_c_3"}));
    QJsonObject o = SummaryObject(data, QString());
    std::vector<ChannelLimits> limits(4);
    // Index 1 is the second column, temperature_c_2. Only its 31.0 is above 30.5, hence one
    // excursion.
    limits[1].upper = 30.5;
    AddAnalysis(o, data, limits, AnalyseRecord(data, limits));
    const QJsonObject channels = o.value("channels").toObject();
    EXPECT_EQ(channels.keys(),
              (QStringList{"humidity", "temperature_c", "temperature_c_2", "temperature_c_3"}));
    EXPECT_EQ(channels["temperature_c"]["max"], 21.0);
    EXPECT_EQ(channels["temperature_c_2"]["max"], 31.0);
    EXPECT_EQ(channels["temperature_c_2"]["limits"]["upper"], 30.5);
    EXPECT_EQ(channels["temperature_c_2"]["excursions"], 1);
    EXPECT_EQ(channels["temperature_c_3"]["max"], -5.0);
    // The missing value is left out and counted, so -5.0 is the only value left and therefore the
    // maximum.
    EXPECT_EQ(channels["temperature_c_3"]["values_left_out"], 1);
    // A key a column of its own kind already holds is passed over.
    data.channels = {{99, {1.0, 2.0}}, {99, {1.0, 2.0}}, {99, {1.0, 2.0}}};
    // Three columns of an unnamed kind get the fallback key, numbered the same way.
    EXPECT_EQ(ChannelKeys(data), (std::vector<QString>{"kind_99", "kind_99_2", "kind_99_3"}));
}

// A blank cell used to be a 0 reading in every figure: missing values are left out and counted,
// a channel without any value has null figures, and a figure that is not a number is null, never
// 0 (an MKT or a spread that did not come out, a median of no interval).
TEST(CliJsonSummary, MissingValuesAndFiguresThatAreNotNumbers) {
    const LocalZone zone("UTC0");
    DataSet data;
    const double start = DayNumberFromParts(2026, 12, 13, 11, 0, 0);
    for (int i = 0; i < 4; ++i) {
        data.dates.push_back(start + i * 10.0 / 86400.0);
    }
    // Samples 0 and 2 are missing, so the temperature figures come from 22.5 and 21.5 only. The
    // minimum is at sample 3 (11:00:30) and the average is (22.5 + 21.5) / 2 = 22.0.
    data.channels = {{kKindTemperatureC, {kMissingValue, 22.5, kMissingValue, 21.5}},
                     {kKindHumidity, std::vector<double>(4, kMissingValue)}};
    QJsonObject o = SummaryObject(data, QString());
    const QJsonObject t = o.value("channels")["temperature_c"].toObject();
    EXPECT_EQ(t["min"], 21.5);
    EXPECT_EQ(t["min_at"], "2026-12-13T11:00:30+00:00");
    EXPECT_EQ(t["max"], 22.5);
    EXPECT_EQ(t["average"], 22.0);
    const QJsonObject h = o.value("channels")["humidity"].toObject();
    // Humidity has no value at all, so every figure and its date are null.
    for (const char* key : {"max", "max_at", "min", "min_at", "average"}) {
        EXPECT_TRUE(h[key].isNull()) << key;
    }
    std::vector<ChannelLimits> limits(2);
    // A lower limit of 22.0 puts 21.5 below it: one excursion below. The missing samples count in
    // values_left_out, 2 for temperature and 4 for humidity.
    limits[0].lower = 22.0;
    AddAnalysis(o, data, limits, AnalyseRecord(data, limits));
    const QJsonObject ta = o.value("channels")["temperature_c"].toObject();
    EXPECT_EQ(ta["values_left_out"], 2);
    EXPECT_EQ(ta["excursions_below"], 1);
    const QJsonObject ha = o.value("channels")["humidity"].toObject();
    EXPECT_EQ(ha["values_left_out"], 4);
    EXPECT_TRUE(ha["standard_deviation"].isNull());

    // Computed figures are overwritten with infinity and NaN, and the limits get a NaN activation
    // energy. Each such value must come out as null. Calling AddAnalysis again on o replaces the
    // keys the first call wrote.
    RecordAnalysis odd = AnalyseRecord(data, limits);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    odd.channels[0].standard_deviation = std::numeric_limits<double>::infinity();
    odd.channels[0].mean_kinetic_temperature = nan;
    odd.median_interval_seconds = nan;
    limits[0].activation_energy = nan;
    AddAnalysis(o, data, limits, odd);
    const QJsonObject tn = o.value("channels")["temperature_c"].toObject();
    EXPECT_TRUE(tn["standard_deviation"].isNull());
    EXPECT_TRUE(tn["mean_kinetic_temperature"].isNull());
    EXPECT_TRUE(tn["activation_energy_kj_mol"].isNull());
    EXPECT_TRUE(o.value("median_interval_seconds").isNull());
}

// The samples whose dates were forced into order used to go unsaid: the summary names them, with
// sample numbers from 1 and the file's lines (null for samples from no file).
TEST(CliJsonSummary, ForcedDatesWithSamplesAndLines) {
    // Six samples and none forced: forced_dates is still present, with 0 samples and an empty runs
    // array.
    DataSet data;
    data.dates = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    data.channels = {{kKindTemperatureC, std::vector<double>(6, 20.0)}};
    EXPECT_EQ(SummaryObject(data, QString()).value("forced_dates").toObject(),
              (QJsonObject{{"samples", 0}, {"runs", QJsonArray()}}));
    // Each run holds its first and last sample index from 0, then its first and last file line,
    // with 0 meaning no line. The runs give 3 − 1 + 1 = 3 samples and 5 − 5 + 1 = 1 sample, 4 in
    // all.
    data.forced_dates = {{1, 3, 12, 15}, {5, 5, 0, 0}};
    const QJsonObject forced = SummaryObject(data, QString()).value("forced_dates").toObject();
    EXPECT_EQ(forced["samples"], 4);
    const QJsonArray runs = forced["runs"].toArray();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].toObject(),
              (QJsonObject{
                  {"first_sample", 2}, {"last_sample", 4}, {"first_line", 12}, {"last_line", 15}}));
    EXPECT_EQ(runs[1]["first_sample"], 6);
    EXPECT_TRUE(runs[1]["first_line"].isNull());
    EXPECT_TRUE(runs[1]["last_line"].isNull());
}

// The failure object scripts read: the stable name of every failure, and its line or null.
TEST(CliJsonReadFailure, ReasonAndLine) {
    using R = DataFileFailure;
    // Each failure paired with the stable key that scripts see.
    const struct {
        R reason;
        const char* key;
    } keys[] = {
        {R::NotReadable, "not_readable"},        {R::TooLarge, "too_large"},
        {R::TooManyLines, "too_many_lines"},     {R::Empty, "empty"},
        {R::NoTitleLine, "no_title_line"},       {R::TooManyColumns, "too_many_columns"},
        {R::NoDateColumn, "no_date_column"},     {R::NoValueColumn, "no_value_column"},
        {R::NoSampleLine, "no_sample_line"},     {R::TooManyValues, "too_many_values"},
        {R::DateMissing, "date_missing"},        {R::NotADate, "not_a_date"},
        {R::ValueNotFinite, "value_not_finite"},
    };
    // Ties the table to the enumeration's count, so a new failure without a key fails here.
    ASSERT_EQ(std::size(keys), static_cast<std::size_t>(kDataFileFailureCount));
    for (const auto& k : keys) {
        const QJsonObject o = ReadFailureObject({k.reason, 12}, "/tmp/in/bad.csv");
        EXPECT_EQ(o.value("format"), 1);
        EXPECT_EQ(o.value("file"), "/tmp/in/bad.csv");
        EXPECT_EQ(o.value("error").toObject(), (QJsonObject{{"reason", k.key}, {"line", 12}}));
    }
    const QJsonObject whole = ReadFailureObject({R::TooLarge, 0}, "/tmp/in/big.csv");
    EXPECT_TRUE(whole.value("error").toObject().value("line").isNull());
}

}  // namespace
