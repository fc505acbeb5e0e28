// The rules of the recording setup dialog without its window: identification number, interval
// lists, alarm limits and their arrows, reservation times and the 15,000-point date.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>

#include "common/HardStatus.h"
#include "text/LangageSet.h"

namespace RecordSetupRules {

// The smallest distance between the upper and the lower alarm in degrees Fahrenheit. 0: in
// Fahrenheit mode the two limits may become equal, as the logger's own software allows; in
// Celsius mode they always stay 0.1 apart.
extern const double kFahrenheitMinimumWidth;

// The smallest distance between the two alarm limits in degrees Celsius.
inline constexpr double kCelsiusMinimumWidth = 0.1;

// Interval units, as in the record's unit fields.
inline constexpr int kSeconds = 0;
inline constexpr int kMinutes = 1;

// Blanks at both ends removed; std::nullopt when any character is not 0-9 (the caller then shows
// MessageText(110) and restores the last accepted number) or when more than 4 characters are
// left (the box holds at most 4). An empty text is accepted.
std::optional<QString> CheckIdentificationNumber(const QString& text);

// The smallest seconds interval offered: field 30, or 2 when the logger did not report it.
int MinimumIntervalSeconds(const HardStatus& record);

// The text of one interval entry: the number followed by "秒" (unit 0) or "分" (unit 1).
QString IntervalText(int unit, int value);

// The interval list texts of a unit (0 seconds: minimum..59 + "秒"; 1 minutes: 1..240 + "分").
// Any unit other than 1 is seconds; a minimum below 1 is taken as 1.
QStringList IntervalEntries(int unit, int minimum_interval_seconds);

// The value selected for a unit: `value` when the list offers it, else 10.
int SelectedIntervalValue(int unit, int value, int minimum_interval_seconds);

// Switches the record's interval unit (field 9) and selects the value for it (field 8), as the
// unit options of the dialog do.
void SelectIntervalUnit(HardStatus& record, int unit);

// Reads an interval text such as "10秒", "5分", "10s", "5m", "10sec" or "5min" as (unit, value),
// whatever its size; std::nullopt when it is not one.
std::optional<std::pair<int, int>> ReadIntervalText(const QString& text);

// ReadIntervalText, and std::nullopt also when the list of that unit does not offer it.
std::optional<std::pair<int, int>> ParseIntervalText(const QString& text,
                                                     int minimum_interval_seconds);

// On opening: an alarm the logger has (switch set) whose limits were never set (fields 21 and 23,
// or 22 and 24, both empty) becomes OFF at 35.0 / 15.0 °C (95 / 59 °F).
void ApplyAlarmDefaults(HardStatus& record);

// Rounds each of the fields 21..24 that holds a number to one decimal, halves away from zero.
void RoundAlarmFields(HardStatus& record);

// One arrow press (direction +1 / -1) on the upper or lower alarm, in the given unit (0 °C, 1 °F),
// with every limit and the push of the other limit; the fields of the other unit are recomputed
// from those of the unit in use, then all four are rounded. Nothing happens when the limit in the
// unit in use holds no number.
void StepAlarm(HardStatus& record, bool upper, int direction, std::uint8_t temp_mode);

// Sets a limit directly to a value in the given unit (what a command line does): the value is
// rounded to one decimal, then the same limits and push rules as the arrows apply. A value that
// is not finite changes nothing.
void SetAlarmLimit(HardStatus& record, bool upper, double value, std::uint8_t temp_mode);

// What OK refuses about the alarms, and which alarm it is about: an alarm that is ON with a limit
// outside the logger's alarm range (named in the text), or both ON with the upper less than the
// minimum width above the lower (0.1 in Celsius mode; W in Fahrenheit mode, so equal limits pass
// there, as the arrows allow). An OFF alarm is not looked at: its limit is sent but not in force.
struct AlarmProblem {
    bool upper = true;
    QString text;
};
// The text is in the language given (the command line's may differ from the one in force).
std::optional<AlarmProblem> CheckAlarms(const HardStatus& record, std::uint8_t temp_mode,
                                        int language = CurrentLanguage());

// The text of an alarm's limit in the unit in force, as the checks name it ("上限温度 20.0℃").
QString AlarmLimitText(bool upper, double value, std::uint8_t temp_mode,
                       int language = CurrentLanguage());

// Reservation times: day numbers in local time; `now` is the current time.
// The current time with its seconds removed, plus one minute.
double NextMinute(double now);
// The first whole ten minutes strictly after the next minute (12:34:20 gives 12:40, 12:55:00
// gives 13:00, 12:59:30 gives 13:10).
double DefaultReservation(double now);
// The latest allowed reservation, about one month ahead (15 Jan 10:00 gives 15 Feb 09:59;
// 30 Jan 10:00 gives the last minute of February).
double LatestReservation(double now);
// True when `at` lies between the next minute and the latest reservation, both included.
bool ReservationValid(double at, double now);

// "予約登録可能な日時は" CR "yyyy年mm月dd日 hh時nn分 から" CR "yyyy年mm月dd日 hh時nn分 です。"
QString ReservationWindowMessage(double now);

// Fills the reservation fields for OK in reserve mode: field 12 := at, fields 13 and 14 := the
// interval value and unit (fields 8 and 9).
void ApplyReservation(HardStatus& record, double at);

// The 15,000-point date: now + 15000 intervals, or reservation + 14999 intervals (the first
// sample is taken at the reserved start itself). The interval is field 8 in minutes when field 9
// is 1, otherwise in seconds.
double FifteenThousandPointDate(const HardStatus& record, double now,
                                std::optional<double> reservation);

// Parts of the reservation field that the arrows change.
inline constexpr int kNoPart = 0;
inline constexpr int kMinutePart = 1;
inline constexpr int kHourPart = 2;
inline constexpr int kDatePart = 3;

// The part selected after an arrow press: pressing with no part selected selects the minute.
int PartAfterStep(int part);

// One arrow press on the reservation field:
//  date: ± one day, kept between the date of the next minute and the date of the latest
//        reservation, time of day unchanged (which may then lie past the latest reservation;
//        ReservationValid refuses it on OK);
//  hour: ± 1, 23 wraps to 0 and 0 to 23 on the same date;
//  minute or none: ± 1, 59 wraps to 0 and 0 to 59 within the same hour.
double StepReservation(double at, int part, int direction, double now);

}  // namespace RecordSetupRules
