// The report dialog's rules: numbers as users type them, the form a data set opens with, and the
// first field that does not read.
#include <gtest/gtest.h>

#include "common/HardStatus.h"
#include "dataview/ReportFormRules.h"

namespace {

using ReportFormRules::Field;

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
        EXPECT_EQ(ReportFormRules::ReadNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    }
    // A value shown in the form reads back as itself.
    for (const double v : {30.5, -0.1, 86.9, 83.144, 1e-7}) {
        EXPECT_EQ(ReportFormRules::ReadNumber(ReportFormRules::NumberText(v)), v);
    }
}

DataSet TwoChannels(int form, bool alarms_on) {
    DataSet data;
    data.channels = {{kKindTemperatureC, {20, 21}}, {kKindHumidity, {50, 51}}};
    data.dates = {1000.0, 1000.001};
    data.data_form_type = form;
    using F = HardStatusField;
    const int on = alarms_on ? kAlarmOn : 0;
    data.hard_stat[F::UpperAlarmSwitch] = FieldValue::Integer(on);
    data.hard_stat[F::LowerAlarmSwitch] = FieldValue::Integer(on);
    data.hard_stat[F::UpperAlarmC] = FieldValue::Real(30.5);
    data.hard_stat[F::LowerAlarmC] = FieldValue::Real(-2.0);
    return data;
}

TEST(ReportFormRules, ADownloadOpensWithItsLoggersAlarmsAFileWithNone) {
    const ReportFormRules::Form download =
        ReportFormRules::InitialForm(TwoChannels(kDownloadedData, true));
    ASSERT_EQ(download.rows.size(), 2u);
    EXPECT_EQ(download.rows[0].upper, "30.5");
    EXPECT_EQ(download.rows[0].lower, "-2");
    EXPECT_TRUE(download.rows[1].upper.isEmpty());
    EXPECT_EQ(download.activation_energy, "83.144");
    EXPECT_FALSE(download.rows[0].label.isEmpty());

    for (const DataSet& data :
         {TwoChannels(kFileData, true), TwoChannels(kDownloadedData, false)}) {
        const ReportFormRules::Form form = ReportFormRules::InitialForm(data);
        EXPECT_TRUE(form.rows[0].upper.isEmpty() && form.rows[0].lower.isEmpty());
    }
}

TEST(ReportFormRules, ReadingNamesTheFirstFieldThatDoesNotRead) {
    ReportFormRules::Form form = ReportFormRules::InitialForm(TwoChannels(kDownloadedData, true));
    form.rows[1].lower = QStringLiteral("40");
    form.activation_energy = QStringLiteral("90");
    ReportFormRules::Reading reading = ReportFormRules::Read(form);
    ASSERT_FALSE(reading.problem);
    ASSERT_EQ(reading.limits.size(), 2u);
    EXPECT_EQ(reading.limits[0].upper, 30.5);
    EXPECT_EQ(reading.limits[0].lower, -2.0);
    EXPECT_FALSE(reading.limits[1].upper);
    EXPECT_EQ(reading.limits[1].lower, 40.0);
    EXPECT_EQ(reading.limits[1].activation_energy, 90.0);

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
        ReportFormRules::Form bad = ReportFormRules::InitialForm(TwoChannels(kFileData, false));
        auto& row = bad.rows[static_cast<std::size_t>(c.row)];
        (c.upper ? row.upper : row.lower) = QString::fromUtf8(c.text);
        bad.activation_energy = QString::fromUtf8(c.energy);
        reading = ReportFormRules::Read(bad);
        ASSERT_TRUE(reading.problem) << c.text << " " << c.energy;
        EXPECT_EQ(reading.problem->field, c.field) << c.text << " " << c.energy;
        EXPECT_EQ(reading.problem->row, c.problem_row);
        EXPECT_FALSE(reading.problem->text.isEmpty());
        EXPECT_TRUE(reading.limits.empty());
    }

    // The lines drawn meanwhile: what reads, upper first; a half-typed field draws nothing.
    form.rows[0].lower = QStringLiteral("-");
    const auto lines = ReportFormRules::LimitLines(form);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::vector<double>({30.5}));
    EXPECT_EQ(lines[1], std::vector<double>({40.0}));
}

}  // namespace
