// What the setup dialogs show: captions per mode, alarm groups, date texts, reservation field
// parts, single-setting form places, and the real-time dialog's interval choice.
#include <gtest/gtest.h>

#include "common/DayNumber.h"
#include "panel/RealStartChoice.h"
#include "panel/SetupFormView.h"

namespace {

using F = HardStatusField;
namespace V = SetupFormView;

// Start and Reserve share the recording caption and have no single group, which marks the full
// dialog. Every other mode shows one group with a plain setting caption.
TEST(SetupFormView, TitleCaptionAndGroupOfEachMode) {
    const struct {
        SetupMode mode;
        const char* title;
        const char* ok;
        std::optional<V::Group> group;
    } cases[] = {
        {SetupMode::Start, "記録開始", "記録開始", std::nullopt},
        {SetupMode::Reserve, "記録開始", "記録開始", std::nullopt},
        {SetupMode::Clock, "時計設定", "設定", V::Group::Clock},
        {SetupMode::RecognitionName, "識別番号設定", "設定", V::Group::RecognitionName},
        {SetupMode::RecordMode, "記録モード設定", "設定", V::Group::RecordMode},
        {SetupMode::IntervalOnly, "記録間隔設定", "設定", V::Group::Interval},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(V::Title(c.mode), QString::fromUtf8(c.title));
        EXPECT_EQ(V::ConfirmCaption(c.mode), QString::fromUtf8(c.ok));
        EXPECT_EQ(V::SingleGroup(c.mode), c.group);
    }
}

// A nullopt switch leaves that field unset; the four limits are always filled.
HardStatus Alarms(std::optional<int> upper_switch, std::optional<int> lower_switch) {
    HardStatus r;
    if (upper_switch) {
        r[F::UpperAlarmSwitch] = FieldValue::Integer(*upper_switch);
    }
    if (lower_switch) {
        r[F::LowerAlarmSwitch] = FieldValue::Integer(*lower_switch);
    }
    r[F::UpperAlarmC] = FieldValue::Real(30.0);
    r[F::UpperAlarmF] = FieldValue::Real(86.0);
    r[F::LowerAlarmC] = FieldValue::Real(-5.0);
    r[F::LowerAlarmF] = FieldValue::Real(23.0);
    return r;
}

// Alarm returns whether the alarm exists, whether it is on, and its text. The text has one decimal
// with ℃ in mode 0 or the full-width °Ｆ in mode 1, reads ＯＦＦ when the switch is 3, and is empty
// when there is no switch. The frame is enabled when at least one switch is present.
TEST(SetupFormView, AlarmGroups) {
    const struct {
        const char* name;
        HardStatus record;
        bool upper;
        std::uint8_t temp_mode;
        V::AlarmDisplay expected;
    } cases[] = {
        {"upper ON in °C", Alarms(2, 3), true, 0, {true, true, "30.0℃"}},
        {"upper ON in °F", Alarms(2, 3), true, 1, {true, true, "86.0°Ｆ"}},
        {"lower OFF", Alarms(2, 3), false, 0, {true, false, "ＯＦＦ"}},
        {"lower ON below zero", Alarms(2, 2), false, 0, {true, true, "-5.0℃"}},
        {"no upper alarm", Alarms(std::nullopt, 2), true, 0, {false, false, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(V::Alarm(c.record, c.upper, c.temp_mode), c.expected);
    }
    EXPECT_TRUE(V::AlarmFrameEnabled(Alarms(std::nullopt, 3)));
    EXPECT_FALSE(V::AlarmFrameEnabled(Alarms(std::nullopt, std::nullopt)));
}

TEST(SetupFormView, ClockAndFifteenThousandPointTexts) {
    const double now = DayNumberFromParts(2019, 1, 11, 10, 20, 30);
    EXPECT_EQ(V::ClockText(now), "2019/01/11 10:20:30");
    HardStatus r;
    r[F::IntervalValue] = FieldValue::Integer(10);
    r[F::IntervalUnit] = FieldValue::Integer(0);
    // 150,000 s after now; 149,990 s after a reservation.
    EXPECT_EQ(V::EndDateText(r, now, std::nullopt), "2019/01/13 04:00:30");
    EXPECT_EQ(V::EndDateText(r, now, DayNumberFromParts(2019, 1, 12, 0, 0, 0)),
              "2019/01/13 17:39:50");
}

// Bounds come from measuring text prefixes, here at 10 units per character. A press strictly
// inside (20,130) is part 3, inside (140,160) part 2 and inside (170,190) part 1. Boundaries, gaps
// and anything beyond 190 give 0, which has no range.
TEST(SetupFormView, ReservationFieldTextAndParts) {
    const double at = DayNumberFromParts(2024, 3, 5, 9, 7);
    EXPECT_EQ(V::ReservationText(at), "  2024年03月05日 09時07分");
    // Ten units per character: "  " 20, "  2024年03月05日" 130, "… " 140, "…09" 160, "…時" 170,
    // "…07" 190.
    const V::PartBounds b = V::ReservationPartBounds(
        at, [](const QString& text) { return 10.0 * static_cast<double>(text.size()); });
    EXPECT_EQ(b, (V::PartBounds{20, 130, 140, 160, 170, 190}));
    const struct {
        double x;
        int part;
    } presses[] = {
        {10, 0},  {20, 0},  {21, 3},  {129, 3}, {130, 0}, {135, 0}, {141, 2},
        {159, 2}, {165, 0}, {171, 1}, {189, 1}, {190, 0}, {400, 0},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.x);
        EXPECT_EQ(V::ReservationPartAt(p.x, b), p.part);
    }
    EXPECT_FALSE(V::ReservationPartRange(0, b));
    EXPECT_EQ(V::ReservationPartRange(3, b)->left, 20);
    EXPECT_EQ(V::ReservationPartRange(2, b)->right, 160);
    EXPECT_EQ(V::ReservationPartRange(1, b)->left, 170);
}

// The expected second value is written as the second and fourth arguments plus 500: 720 + 540 +
// 500 = 1760.
TEST(SetupFormView, SingleFormCentresTheGroupAndPutsTheButtonsUnderIt) {
    const V::SingleFormGeometry g = V::SingleForm(2280, 720, 3510, 540);
    EXPECT_EQ(g, (V::SingleFormGeometry{3780, 720 + 540 + 500, 750, 120, 135, 840}));
}

// The choice opens on unit 0 with number 10 selected. Switching to unit 1 rebuilds the list as
// 1..240 minutes and keeps 10 selected.
TEST(RealStartChoice, OpensAtTenSecondsAndKeepsItsOwnNumber) {
    RealStartChoice choice(2);
    EXPECT_EQ(choice.Unit(), 0);
    EXPECT_EQ(choice.Number(), 10);
    ASSERT_EQ(choice.Entries().size(), 58);
    EXPECT_EQ(choice.Entries().front(), "2秒");
    EXPECT_EQ(choice.Entries().back(), "59秒");
    EXPECT_EQ(choice.Entries().at(choice.SelectedIndex()), "10秒");
    choice.SelectUnit(1);
    ASSERT_EQ(choice.Entries().size(), 240);
    EXPECT_EQ(choice.Entries().back(), "240分");
    EXPECT_EQ(choice.Entries().at(choice.SelectedIndex()), "10分");
}

}  // namespace
