// The report dialog's rules: numbers as users type them, the form a data set opens with, and the
// first field that does not read.
#include <gtest/gtest.h>

#include "common/HardStatus.h"
#include "dataview/ReportFormRules.h"

namespace {

using ReportFormRules::Field;

// Each case pins one rule of ReadNumber: spaces around the text are ignored, full-width digits and
// signs and the typographic minus read like ASCII, and a leading plus or an exponent is taken.
// Empty or blank text, a comma as the decimal mark, an overflowing exponent, inf, nan and a
// doubled sign all give no value.
TEST(ReportFormRules, ReadsNumbersAsTheyAreTyped) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } const cases[] = {
        {"12.5", 12.5},
        {" -3 ", -3.0},
        {"－３．５", -3.5},  // full-width, as a Japanese input method gives it
        {"\u22122", -2.0},   // a typographic minus
        {"+7", 7.0},
        {"1e2", 100.0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12,5", std::nullopt},
        {"1e999", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        // The streamed text names the case that failed, since the optional alone would not show
        // which input gave it.
        EXPECT_EQ(ReportFormRules::ReadNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    }
    // A value shown in the form reads back as itself.
    for (const double v : {30.5, -0.1, 86.9, 83.144, 1e-7}) {
        // EXPECT_EQ compares the doubles exactly, so NumberText must print enough digits for
        // values like 83.144 or 1e-7 to come back as the same double.
        EXPECT_EQ(ReportFormRules::ReadNumber(ReportFormRules::NumberText(v)), v);
    }
}

// TwoChannels builds a temperature channel and a humidity channel with two samples each. The form
// type and the alarm switches are the only inputs; the alarm values 30.5 and -2.0 are always
// stored, so any test can tell whether the switches or the values decide what the form shows.
DataSet TwoChannels(int form, bool alarms_on) {
    DataSet data;
    data.channels = {{kKindTemperatureC, {20, 21}}, {kKindHumidity, {50, 51}}};
    data.dates = {1000.0, 1000.001};
    data.data_form_type = form;
    using F = HardStatusField;
    // With alarms off both switches hold 0, while the stored alarm values stay in place.
    const int on = alarms_on ? kAlarmOn : 0;
    data.hard_stat[F::UpperAlarmSwitch] = FieldValue::Integer(on);
    data.hard_stat[F::LowerAlarmSwitch] = FieldValue::Integer(on);
    // Only the C alarm fields are set, and the tests below expect them on the temperature row
    // alone, leaving the humidity row blank.
    data.hard_stat[F::UpperAlarmC] = FieldValue::Real(30.5);
    data.hard_stat[F::LowerAlarmC] = FieldValue::Real(-2.0);
    return data;
}

// Only a download whose switches are on fills the limits in. A file, or a download with its alarms
// off, opens with them empty even though the alarm values are stored.
TEST(ReportFormRules, ADownloadOpensWithItsLoggersAlarmsAFileWithNone) {
    const ReportFormRules::Form download =
        ReportFormRules::InitialForm(TwoChannels(kDownloadedData, true));
    // The form has one row per channel, in channel order.
    ASSERT_EQ(download.rows.size(), 2u);
    EXPECT_EQ(download.rows[0].upper, "30.5");
    // The -2.0 alarm is shown as "-2", so NumberText drops a zero fraction.
    EXPECT_EQ(download.rows[0].lower, "-2");
    EXPECT_TRUE(download.rows[1].upper.isEmpty());
    // A download also opens with an activation energy of 83.144 already filled in.
    EXPECT_EQ(download.activation_energy, "83.144");
    EXPECT_FALSE(download.rows[0].label.isEmpty());

    // Both data sets carry the same alarm values, so an empty row 0 shows that the form type or
    // the switch kept them out.
    for (const DataSet& data :
         {TwoChannels(kFileData, true), TwoChannels(kDownloadedData, false)}) {
        const ReportFormRules::Form form = ReportFormRules::InitialForm(data);
        EXPECT_TRUE(form.rows[0].upper.isEmpty() && form.rows[0].lower.isEmpty());
    }
}

TEST(ReportFormRules, ReadingNamesTheFirstFieldThatDoesNotRead) {
    // The form starts from the download, so row 0 holds 30.5 / -2. The test then types a humidity
    // lower limit and a new energy.
    ReportFormRules::Form form = ReportFormRules::InitialForm(TwoChannels(kDownloadedData, true));
    form.rows[1].lower = QStringLiteral("40");
    form.activation_energy = QStringLiteral("90");
    ReportFormRules::Reading reading = ReportFormRules::Read(form);
    ASSERT_FALSE(reading.problem);
    ASSERT_EQ(reading.limits.size(), 2u);
    EXPECT_EQ(reading.limits[0].upper, 30.5);
    EXPECT_EQ(reading.limits[0].lower, -2.0);
    // An empty field reads as no limit, not as a problem.
    EXPECT_FALSE(reading.limits[1].upper);
    EXPECT_EQ(reading.limits[1].lower, 40.0);
    // The single form-wide energy is copied into each row's limits.
    EXPECT_EQ(reading.limits[1].activation_energy, 90.0);

    // Each case types text into one field of a row and sets the energy. In the second case the
    // lower limit and the energy are both bad and the lower limit is named, so limits are checked
    // before the energy. An energy of 0, below 0 or empty does not read.
    struct Case {
        int row;
        bool upper;
        const char* text;
        const char* energy;
        Field field;
        int problem_row;
    } const cases[] = {
        {1, true, "x", "83", Field::kUpper, 1},
        {0, false, "1..2", "x", Field::kLower, 0},  // a limit before the energy
        {0, true, "", "0", Field::kActivationEnergy, 0},
        {0, true, "", "-5", Field::kActivationEnergy, 0},
        {0, true, "", "", Field::kActivationEnergy, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a file-data form with no alarms, so its fields are empty and only
        // the typed text can be at fault.
        ReportFormRules::Form bad = ReportFormRules::InitialForm(TwoChannels(kFileData, false));
        auto& row = bad.rows[static_cast<std::size_t>(c.row)];
        (c.upper ? row.upper : row.lower) = QString::fromUtf8(c.text);
        bad.activation_energy = QString::fromUtf8(c.energy);
        reading = ReportFormRules::Read(bad);
        ASSERT_TRUE(reading.problem) << c.text << " " << c.energy;
        EXPECT_EQ(reading.problem->field, c.field) << c.text << " " << c.energy;
        EXPECT_EQ(reading.problem->row, c.problem_row);
        EXPECT_FALSE(reading.problem->text.isEmpty());
        // Whenever a problem is named, no limits are returned: there is no partial reading.
        EXPECT_TRUE(reading.limits.empty());
    }

    // The lines drawn meanwhile: what reads, upper first; a half-typed field draws nothing.
    form.rows[0].lower = QStringLiteral("-");
    // LimitLines skips what does not read instead of failing. Row 0's "-" is dropped, leaving
    // 30.5, and the empty upper of row 1 leaves only 40, even though Read would reject this form.
    const auto lines = ReportFormRules::LimitLines(form);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::vector<double>({30.5}));
    EXPECT_EQ(lines[1], std::vector<double>({40.0}));
}

// Regression: an upper limit below its lower one (20 / 25) was taken, and the samples between
// them counted only as "above"; limits no sample of the logger can reach were taken too. The
// first such field is named now, with the range of the channel's kind; equal limits may stand.
TEST(ReportFormRules, ALimitPairThatCannotBeMeantIsNamed) {
    // The ranges are the channel kind's: -40 to 125 °C with both ends allowed, -40 to 257 °F, and
    // 0 to 100 for humidity. Equal limits, or a single limit, read. The messages print one
    // decimal, as in "20.0".
    struct Case {
        const char* name;
        int kind;
        const char* upper;
        const char* lower;
        std::optional<Field> field;  // none: the pair reads
        const char* said;            // a part of the text
    } const cases[] = {
        {"upper below lower", kKindTemperatureC, "20", "25", Field::kUpper,
         "温度[℃]の上限 20.0 が 温度[℃]の下限 25.0 より低くなっています。"},
        {"equal limits", kKindTemperatureC, "25", "25", std::nullopt, ""},
        {"upper only", kKindTemperatureC, "25", "", std::nullopt, ""},
        {"upper above the sensor", kKindTemperatureC, "125.1", "", Field::kUpper,
         "温度[℃]の上限 は -40.0～125.0 の範囲で指定してください。"},
        {"lower below the sensor", kKindTemperatureC, "", "-40.5", Field::kLower, "-40.0～125.0"},
        {"the ends of the range", kKindTemperatureC, "125", "-40", std::nullopt, ""},
        {"Fahrenheit", kKindTemperatureF, "257.5", "", Field::kUpper, "-40.0～257.0"},
        {"humidity above 100", kKindHumidity, "100.5", "", Field::kUpper, "0.0～100.0"},
        {"humidity below lower", kKindHumidity, "40", "60", Field::kUpper, "40.0"},
        {"dew point of dry air", kKindDewPointC, "", "-60", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataSet data;
        // The samples 20 and 21 lie inside every range tested, so only the typed limits can fail
        // the check.
        data.channels = {{c.kind, {20, 21}}};
        data.dates = {1000.0, 1000.001};
        // File data opens without alarm values, so the row holds just the case's text.
        data.data_form_type = kFileData;
        ReportFormRules::Form form = ReportFormRules::InitialForm(data);
        form.rows[0].upper = QString::fromUtf8(c.upper);
        form.rows[0].lower = QString::fromUtf8(c.lower);
        const ReportFormRules::Reading reading = ReportFormRules::Read(form);
        if (!c.field) {
            // gtest builds the streamed message only when the expectation fails, which is when a
            // problem exists, so dereferencing it is sound here.
            EXPECT_FALSE(reading.problem) << reading.problem->text.toStdString();
            EXPECT_EQ(reading.limits.size(), 1u);
            continue;
        }
        ASSERT_TRUE(reading.problem);
        EXPECT_EQ(reading.problem->field, *c.field);
        EXPECT_EQ(reading.problem->row, 0);
        // Only a part of the message is pinned, so the rest of its wording can change.
        EXPECT_TRUE(reading.problem->text.contains(QString::fromUtf8(c.said)))
            << reading.problem->text.toStdString();
    }
}

}  // namespace
