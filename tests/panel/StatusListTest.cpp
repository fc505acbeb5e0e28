// The operation panel's status list: which lines each logger state shows, their colours and gaps,
// and the battery replacement rule.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "common/DayNumber.h"
#include "panel/StatusList.h"

// Failure messages show lines as text rather than bytes.
void PrintTo(const StatusLine& line, std::ostream* os) {
    *os << '"' << line.label.toStdString() << "\" \"" << line.value.toStdString() << "\" colour "
        << static_cast<int>(line.colour) << (line.gap_after ? " gap" : "");
}

namespace {

using F = HardStatusField;
using Colour = StatusLine::Colour;

// A compact expected row: colour defaults to black and there is no gap unless stated.
struct Expected {
    const char* label;
    const char* value;
    Colour colour = Colour::Black;
    bool gap_after = false;
};

// Converts UTF-8 literals into StatusLine values so whole lists compare with ==.
std::vector<StatusLine> Lines(const std::vector<Expected>& expected) {
    std::vector<StatusLine> lines;
    for (const Expected& e : expected) {
        lines.push_back(
            {QString::fromUtf8(e.label), QString::fromUtf8(e.value), e.colour, e.gap_after});
    }
    return lines;
}

// A stopped logger holding a one-time recording of 1200 samples that was never downloaded.
HardStatus StoppedWithData() {
    HardStatus r;
    r[F::ModelName] = FieldValue::Text("VRN10-TH");
    r[F::FirmwareVersion] = FieldValue::Text("v2.00");
    r[F::OperationState] = FieldValue::Integer(4);
    r[F::ReservationState] = FieldValue::Integer(7);
    r[F::BatteryState] = FieldValue::Integer(9);
    r[F::BatteryFault] = FieldValue::Integer(11);
    r[F::BatteryVoltage] = FieldValue::Real(2.9);
    r[F::RecordStart] = FieldValue::DateTime(DayNumberFromParts(2024, 3, 1, 9, 0, 0));
    r[F::IntervalValue] = FieldValue::Integer(5);
    r[F::IntervalUnit] = FieldValue::Integer(1);
    r[F::RecordCount] = FieldValue::Integer(1200);
    r[F::RecordingMode] = FieldValue::Integer(13);
    r[F::LoopCount] = FieldValue::Integer(0);
    r[F::RecognitionName] = FieldValue::Text("0012");
    r[F::DownloadState] = FieldValue::Integer(15);
    r[F::UpperAlarmSwitch] = FieldValue::Integer(2);
    r[F::LowerAlarmSwitch] = FieldValue::Integer(3);
    r[F::UpperAlarmC] = FieldValue::Real(30.0);
    r[F::UpperAlarmF] = FieldValue::Real(86.0);
    r[F::LowerAlarmC] = FieldValue::Real(10.0);
    r[F::LowerAlarmF] = FieldValue::Real(50.0);
    r[F::FirstRecordTime] = FieldValue::DateTime(DayNumberFromParts(2024, 3, 1, 9, 0, 0));
    r[F::LastRecordTime] = FieldValue::DateTime(DayNumberFromParts(2024, 3, 2, 0, 55, 0));
    r[F::RecordModeSetting] = FieldValue::Integer(14);
    r[F::MinimumIntervalSeconds] = FieldValue::Integer(2);
    // The active interval, 10 s, differs from the set 5 min, so the tests can tell which one the
    // interval line shows.
    r[F::ActiveIntervalValue] = FieldValue::Integer(10);
    r[F::ActiveIntervalUnit] = FieldValue::Integer(0);
    r[F::FirmwareNumber] = FieldValue::Real(2.0);
    return r;
}

// The eight lines every connected logger shows, for the record above.
const std::vector<Expected> kHead = {
    {"機種名", "VRN10-TH"},
    {"ﾌｧｰﾑｳｪｱﾊﾞｰｼﾞｮﾝ", "v2.00", Colour::Black, true},
    {"電池電圧", "2.9V", Colour::Black, true},
    {"動作状態", "記録停止中", Colour::Black, true},
    {"識別番号", "0012", Colour::Black, true},
    {"アラーム上限温度", "30.0℃"},
    {"アラーム下限温度", "ＯＦＦ"},
    {"記録モード", "ループ", Colour::Black, true},
};

// Every expected list is the fixed eight-line head followed by the state-dependent tail.
std::vector<StatusLine> HeadThen(const std::vector<Expected>& tail) {
    std::vector<StatusLine> lines = Lines(kHead);
    const std::vector<StatusLine> rest = Lines(tail);
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

// With LoopCount 0 the tail shows interval, count, start and last record time, but neither a loop
// count nor a first record time.
TEST(StatusList, StoppedWithDataShowsTheLastDateButNoLoopLines) {
    // The interval line shows the active interval (field 31), not the one set for the next run.
    EXPECT_EQ(BuildStatusList(StoppedWithData(), 0),
              HeadThen({{"記録間隔", "10秒"},
                        {"記録点数", "1200点"},
                        {"記録開始日時", "2024/03/01 09:00:00", Colour::Black, true},
                        {"最終記録日時", "2024/03/02 00:55:00"}}));
}

// A nonzero LoopCount inserts the loop count and the first record time between the start and last
// record lines.
TEST(StatusList, LoopRecordingAddsLoopCountAndFirstDate) {
    HardStatus r = StoppedWithData();
    r[F::LoopCount] = FieldValue::Integer(2);
    r[F::RecordCount] = FieldValue::Integer(15000);
    EXPECT_EQ(BuildStatusList(r, 0),
              HeadThen({{"記録間隔", "10秒"},
                        {"記録点数", "15000点"},
                        {"記録開始日時", "2024/03/01 09:00:00", Colour::Black, true},
                        {"ループ回数", "2回"},
                        {"先頭記録日時", "2024/03/01 09:00:00"},
                        {"最終記録日時", "2024/03/02 00:55:00"}}));
}

// Without a start and with no samples, the tail is a single no-record start line. With a start but
// zero samples, it stops after the start line, with no last record time.
TEST(StatusList, WhereTheListEndsWithoutSamples) {
    HardStatus empty_memory = StoppedWithData();
    empty_memory[F::RecordStart] = FieldValue();
    empty_memory[F::RecordCount] = FieldValue::Integer(0);
    EXPECT_EQ(BuildStatusList(empty_memory, 0), HeadThen({{"記録開始日時", "記録無し"}}));

    HardStatus started_no_samples = StoppedWithData();
    started_no_samples[F::RecordCount] = FieldValue::Integer(0);
    EXPECT_EQ(BuildStatusList(started_no_samples, 0),
              HeadThen({{"記録間隔", "10秒"},
                        {"記録点数", "0点"},
                        {"記録開始日時", "2024/03/01 09:00:00", Colour::Black, true}}));
}

// ReservationState 8 replaces the memory lines with the reserved interval and a day-and-time
// start. It also turns the state line, index 3, green.
TEST(StatusList, ReservedShowsTheReservationInsteadOfTheMemory) {
    HardStatus r = StoppedWithData();
    r[F::ReservationState] = FieldValue::Integer(8);
    r[F::ReservedStart] = FieldValue::DateTime(DayNumberFromParts(2024, 1, 31, 10, 30));
    r[F::ReservedIntervalValue] = FieldValue::Integer(5);
    r[F::ReservedIntervalUnit] = FieldValue::Integer(1);
    std::vector<StatusLine> expected =
        HeadThen({{"記録間隔", "5分"}, {"記録開始日時", "31日 10時30分"}});
    expected[3] = {"動作状態", "予約登録中", Colour::Green, true};
    EXPECT_EQ(BuildStatusList(r, 0), expected);
}

// With reservation 7 the state line is black for operation 4 and red for 5 and 6; with reservation
// 8 it is green for both operations tested.
TEST(StatusList, StateLineColour) {
    const struct {
        int operation;
        int reservation;
        Colour colour;
    } cases[] = {
        {4, 7, Colour::Black}, {5, 7, Colour::Red},   {6, 7, Colour::Red},
        {4, 8, Colour::Green}, {5, 8, Colour::Green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "operation " << c.operation << " reservation " << c.reservation);
        HardStatus r = StoppedWithData();
        r[F::OperationState] = FieldValue::Integer(c.operation);
        r[F::ReservationState] = FieldValue::Integer(c.reservation);
        const std::vector<StatusLine> lines = BuildStatusList(r, 0);
        ASSERT_GT(lines.size(), 3u);
        EXPECT_EQ(lines[3].label, "動作状態");
        EXPECT_EQ(lines[3].colour, c.colour);
    }
}

// State 10 needs replacing at any voltage; state 9 needs it at 2.5 V or below. Replacement turns
// the voltage line, index 2, red with the replace text; an unread voltage gives an empty value.
TEST(StatusList, BatteryReplacement) {
    const struct {
        int state;
        std::optional<double> volts;
        bool replace;
        const char* text;
    } cases[] = {
        {9, 2.9, false, "2.9V"},
        {9, 2.6, false, "2.6V"},
        {9, 2.5, true, "電池を交換してください"},  // exactly 2.5 V already counts as low
        {9, 2.4, true, "電池を交換してください"},
        {10, 3.0, true, "電池を交換してください"},
        {9, std::nullopt, false, ""},  // voltage not read: nothing to warn about
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "state " << c.state << " volts " << c.volts.value_or(-1));
        HardStatus r = StoppedWithData();
        r[F::BatteryState] = FieldValue::Integer(c.state);
        r[F::BatteryVoltage] = c.volts ? FieldValue::Real(*c.volts) : FieldValue();
        EXPECT_EQ(BatteryNeedsReplacing(r), c.replace);
        const std::vector<StatusLine> lines = BuildStatusList(r, 0);
        ASSERT_GT(lines.size(), 2u);
        EXPECT_EQ(lines[2].label, "電池電圧");
        EXPECT_EQ(lines[2].value, QString::fromUtf8(c.text));
        EXPECT_EQ(lines[2].colour, c.replace ? Colour::Red : Colour::Black);
    }
}

// BatteryFault 12 appends a red line with an empty label after the sample lines. With zero samples
// the list still ends at the start-date line.
TEST(StatusList, BatteryFaultLineEndsAListWithSamples) {
    HardStatus r = StoppedWithData();
    r[F::BatteryFault] = FieldValue::Integer(12);
    const std::vector<StatusLine> lines = BuildStatusList(r, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), Lines({{"", "電池異常により記録終了", Colour::Red}}).front());

    r[F::RecordCount] = FieldValue::Integer(0);
    EXPECT_EQ(BuildStatusList(r, 0).back().label, "記録開始日時");
}

// Without switches no line label starts with the alarm prefix. Temperature mode 1 shows the upper
// limit in °Ｆ, while the OFF lower alarm still reads ＯＦＦ.
TEST(StatusList, AlarmLines) {
    HardStatus no_alarms = StoppedWithData();
    no_alarms[F::UpperAlarmSwitch] = FieldValue();
    no_alarms[F::LowerAlarmSwitch] = FieldValue();
    for (const StatusLine& line : BuildStatusList(no_alarms, 0)) {
        EXPECT_FALSE(line.label.startsWith("アラーム")) << line.label.toStdString();
    }

    const std::vector<StatusLine> fahrenheit = BuildStatusList(StoppedWithData(), 1);
    ASSERT_GT(fahrenheit.size(), 6u);
    EXPECT_EQ(fahrenheit[5].value, "86.0°Ｆ");
    EXPECT_EQ(fahrenheit[6].value, "ＯＦＦ");
}

}  // namespace
