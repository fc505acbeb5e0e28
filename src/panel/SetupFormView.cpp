// The recording setup dialog's view of its working record: captions, alarm groups, date texts,
// the reservation field's parts and the single-setting form's places.
#include "panel/SetupFormView.h"

#include "common/Format.h"
#include "panel/RecordSetupRules.h"
#include "text/LangageSet.h"

namespace SetupFormView {

namespace {

using F = HardStatusField;

// The single-setting form's fixed width in twips; SingleForm centres both the group and the button
// area in it by halving whatever width they leave over.
constexpr double kSingleFormWidth = 3780;
constexpr double kSingleFormGroupTop = 120;
// Added on top of the group and button heights, so a group 1500 high with buttons 600 high gives a
// form 2600 high.
constexpr double kSingleFormExtraHeight = 500;

// Prefix of the reservation field's text; ReservationPartBounds measures the same prefix, so both
// must use this one constant or the highlight box and mouse hits drift away from the drawn parts.
const QString kTwoBlanks = QStringLiteral("  ");

}  // namespace

// Start and Reserve break out of the switch to the full form's title below, and so does any value
// outside the listed enumerators.
QString Title(SetupMode mode) {
    switch (mode) {
        case SetupMode::Clock:
            return MessageText(91);  // "時計設定"
        case SetupMode::RecognitionName:
            return MessageText(111);  // "識別番号設定"
        case SetupMode::RecordMode:
            return MessageText(78);  // "記録モード設定"
        case SetupMode::IntervalOnly:
            return MessageText(126);  // "記録間隔設定"
        case SetupMode::Start:
        case SetupMode::Reserve:
            break;
    }
    return MessageText(81);  // "記録開始"
}

// Built on SingleGroup, so a mode gets the single-form caption exactly when it maps to a group.
QString ConfirmCaption(SetupMode mode) {
    return SingleGroup(mode) ? MessageText(99) : MessageText(81);  // "設定" / "記録開始"
}

std::optional<Group> SingleGroup(SetupMode mode) {
    switch (mode) {
        case SetupMode::Clock:
            return Group::Clock;
        case SetupMode::RecognitionName:
            return Group::RecognitionName;
        case SetupMode::RecordMode:
            return Group::RecordMode;
        case SetupMode::IntervalOnly:
            return Group::Interval;
        case SetupMode::Start:
        case SetupMode::Reserve:
            break;
    }
    return std::nullopt;
}

// An empty switch field returns the default display (not present, not on, empty text); an alarm
// that is present but not ON shows the OFF word instead of its limit.
AlarmDisplay Alarm(const HardStatus& record, bool upper, std::uint8_t temp_mode) {
    const FieldValue& sw = record[upper ? F::UpperAlarmSwitch : F::LowerAlarmSwitch];
    AlarmDisplay display;
    if (sw.IsEmpty()) {
        return display;
    }
    display.present = true;
    display.on = Holds(sw, kAlarmOn);
    if (!display.on) {
        display.text = StatusWord(kAlarmOff);
        return display;
    }
    // Any temp_mode other than 1 reads the Celsius fields.
    const bool fahrenheit = temp_mode == 1;
    const F limit = fahrenheit ? (upper ? F::UpperAlarmF : F::LowerAlarmF)
                               : (upper ? F::UpperAlarmC : F::LowerAlarmC);
    display.text =
        FormatNumber(record[limit].ToReal(), MessageText(12)) + MessageText(fahrenheit ? 10 : 15);
    return display;
}

bool AlarmFrameEnabled(const HardStatus& record) {
    return !record[F::UpperAlarmSwitch].IsEmpty() || !record[F::LowerAlarmSwitch].IsEmpty();
}

QString ClockText(double now) {
    return FormatDate(now, MessageText(25));
}

// The reservation is passed on unchanged; FifteenThousandPointDate counts 14999 intervals from it
// but 15000 from now.
QString EndDateText(const HardStatus& record, double now, std::optional<double> reservation) {
    return FormatDate(RecordSetupRules::FifteenThousandPointDate(record, now, reservation),
                      MessageText(25));
}

QString ReservationText(double at) {
    return kTwoBlanks + FormatDate(at, MessageText(31));
}

// Each edge is the width of the text formatted only up to the end of one piece, so the edges grow
// from left to right; the date's start is just the width of the two blanks.
PartBounds ReservationPartBounds(double at, const TextWidth& width) {
    const auto edge = [&](int pattern) {
        return width(kTwoBlanks + FormatDate(at, MessageText(pattern)));
    };
    // Date from after the blanks to the end of "yyyy年mm月dd日"; hour from after the blank that
    // follows to the end of "hh"; minute from after "時" to the end of "nn".
    return {width(kTwoBlanks), edge(32), edge(121), edge(26), edge(27), edge(28)};
}

// The comparisons are strict, so a press exactly on an edge, or in the gap between two parts,
// selects nothing.
int ReservationPartAt(double x, const PartBounds& b) {
    if (b[0] < x && x < b[1]) {
        return RecordSetupRules::kDatePart;
    }
    if (b[2] < x && x < b[3]) {
        return RecordSetupRules::kHourPart;
    }
    if (b[4] < x && x < b[5]) {
        return RecordSetupRules::kMinutePart;
    }
    return RecordSetupRules::kNoPart;
}

// Any part other than 1, 2 or 3 gives no range, and ReserveCheckPicture then draws no box.
std::optional<PartRange> ReservationPartRange(int part, const PartBounds& b) {
    switch (part) {
        case RecordSetupRules::kDatePart:
            return PartRange{b[0], b[1]};
        case RecordSetupRules::kHourPart:
            return PartRange{b[2], b[3]};
        case RecordSetupRules::kMinutePart:
            return PartRange{b[4], b[5]};
        default:
            return std::nullopt;
    }
}

// A group 3000 wide gives group_left (3780 - 3000) / 2 = 390; buttons_top is 120 plus the group
// height, placing the button area right under the group.
SingleFormGeometry SingleForm(double group_width, double group_height, double buttons_width,
                              double buttons_height) {
    SingleFormGeometry g;
    g.width = kSingleFormWidth;
    g.height = group_height + buttons_height + kSingleFormExtraHeight;
    g.group_left = (kSingleFormWidth - group_width) / 2;
    g.group_top = kSingleFormGroupTop;
    g.buttons_left = (kSingleFormWidth - buttons_width) / 2;
    g.buttons_top = kSingleFormGroupTop + group_height;
    return g;
}

}  // namespace SetupFormView
