// SetupFormView: what the recording setup dialog shows for its working record and mode: captions,
// alarm groups, date texts, the reservation field's parts, the single-setting form's places.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "common/HardStatus.h"
#include "panel/PanelWorkflow.h"

namespace SetupFormView {

// The groups a single-setting form can show on their own.
enum class Group { Clock, RecognitionName, RecordMode, Interval };

// The dialog's title: "記録開始" for the full form, the setting's name for a single form.
QString Title(SetupMode mode);
// The OK button: "記録開始" in the full form, "設定" in a single form.
QString ConfirmCaption(SetupMode mode);
// The group a single-setting form shows; none for the full form (start now or reserve).
std::optional<Group> SingleGroup(SetupMode mode);

// One alarm group (upper or lower) for the working record, in the unit in use (0 °C, 1 °F).
struct AlarmDisplay {
    bool present = false;  // the logger has this alarm: its frame, options and label are usable
    bool on = false;       // ON is selected and the arrows work
    QString text;  // the label: the limit with its unit ("30.0℃", "86.0°Ｆ"), or "ＯＦＦ"

    bool operator==(const AlarmDisplay&) const = default;
};
AlarmDisplay Alarm(const HardStatus& record, bool upper, std::uint8_t temp_mode);
// The whole alarm frame is usable when the logger has at least one of the two alarms.
bool AlarmFrameEnabled(const HardStatus& record);

// The clock label: "yyyy/mm/dd hh:nn:ss".
QString ClockText(double now);
// The 15,000-point date label, "yyyy/mm/dd hh:nn:ss": from now, or from the reservation when the
// reservation box is ticked.
QString EndDateText(const HardStatus& record, double now, std::optional<double> reservation);

// The reservation field's text: two blanks, then "yyyy年mm月dd日 hh時nn分".
QString ReservationText(double at);

// Measures a text as the field draws it (pixels, or any unit the caller uses for positions).
using TextWidth = std::function<double(const QString&)>;
// The six horizontal edges of the date, hour and minute parts of the field's text, measured from
// its left: date start and end, hour start and end, minute start and end.
using PartBounds = std::array<double, 6>;
PartBounds ReservationPartBounds(double at, const TextWidth& width);
// The part a mouse press at x selects: date 3, hour 2, minute 1 when x lies strictly between that
// part's edges; anywhere else none (0).
int ReservationPartAt(double x, const PartBounds& bounds);
// The horizontal range of a part (for the highlight box); none for part 0.
struct PartRange {
    double left = 0;
    double right = 0;
};
std::optional<PartRange> ReservationPartRange(int part, const PartBounds& bounds);

// A single-setting form, in twips: 3780 wide, as high as its group plus the button area plus 500;
// the group 120 from the top, centred; the button area directly under it, centred.
struct SingleFormGeometry {
    double width = 0;
    double height = 0;
    double group_left = 0;
    double group_top = 0;
    double buttons_left = 0;
    double buttons_top = 0;

    bool operator==(const SingleFormGeometry&) const = default;
};
SingleFormGeometry SingleForm(double group_width, double group_height, double buttons_width,
                              double buttons_height);

}  // namespace SetupFormView
