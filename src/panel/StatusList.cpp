// The operation panel's status list: the lines, their colours and gaps, for each logger state.
#include "panel/StatusList.h"
#include "text/InfoTexts.h"

#include <array>

#include "text/LangageSet.h"

namespace {

using F = HardStatusField;
using Colour = StatusLine::Colour;

// A field that holds no number never matches, so an empty field is not taken for state 0.
bool Is(const FieldValue& value, double number) {
    return value.IsNumber() && value.ToReal() == number;
}

bool Above(const FieldValue& value, double number) {
    return value.IsNumber() && value.ToReal() > number;
}

// The colour of the state line: a pending reservation wins over the operation state.
Colour StateColour(const HardStatus& r) {
    // Checked before the operation state, so a pending reservation (8) shows green even while the
    // state is 5 or 6.
    if (Is(r[F::ReservationState], 8)) {
        return Colour::Green;
    }
    if (Is(r[F::OperationState], 5) || Is(r[F::OperationState], 6)) {
        return Colour::Red;
    }
    return Colour::Black;
}

}  // namespace

// A voltage of exactly 2.5 already counts as low; an empty or non-number voltage is only low
// through BatteryState 10.
bool BatteryNeedsReplacing(const HardStatus& record) {
    const FieldValue& volts = record[F::BatteryVoltage];
    return Is(record[F::BatteryState], 10) || (volts.IsNumber() && volts.ToReal() <= 2.5);
}

std::vector<StatusLine> BuildStatusList(const HardStatus& r, std::uint8_t temp_mode) {
    // Twenty-two texts indexed 0..21; text() uses at(), which throws on an index past 21.
    const std::array<QString, 22> texts = InfoTexts(r, temp_mode);
    std::vector<StatusLine> lines;
    const auto add = [&](int label, const QString& value, Colour colour = Colour::Black,
                         bool gap_after = false) {
        lines.push_back({InfoFieldLabel(label), value, colour, gap_after});
    };
    const auto text = [&](std::size_t n) -> const QString& { return texts.at(n); };

    add(5, text(5));
    add(6, text(6), Colour::Black, true);
    if (BatteryNeedsReplacing(r)) {
        add(8, MessageText(108), Colour::Red, true);
    } else {
        add(8, text(8), Colour::Black, true);
    }
    add(7, text(7), StateColour(r), true);
    add(0, text(0), Colour::Black, true);
    // Each alarm line appears only when that alarm's switch field holds a value, the same test the
    // setup dialog uses for its alarm groups.
    if (!r[F::UpperAlarmSwitch].IsEmpty()) {
        add(14, text(14));
    }
    if (!r[F::LowerAlarmSwitch].IsEmpty()) {
        add(15, text(15));
    }
    add(10, text(10), Colour::Black, true);

    // A pending reservation ends the list after its two lines: no start date, sample count or loop
    // lines follow.
    if (Is(r[F::ReservationState], 8)) {
        add(18, text(18));
        add(17, text(17));
        return lines;
    }

    const bool recorded = !r[F::RecordStart].IsEmpty();
    if (recorded) {
        // Label 3 is paired with text 21, not text 3.
        add(3, text(21));
        add(4, text(4));
    }
    // The gap after the start date belongs to a recording in memory, even when the list ends.
    add(9, text(9), Colour::Black, recorded);
    // The count lines need both a recording in memory and a RecordCount above 0.
    if (!recorded || !Above(r[F::RecordCount], 0)) {
        return lines;
    }
    // The two loop lines appear only when LoopCount is above 0.
    if (Above(r[F::LoopCount], 0)) {
        add(16, text(16));
        add(1, text(1));
    }
    add(2, text(2));
    if (Is(r[F::BatteryFault], 12)) {
        // The battery-fault line has an empty label; its word is drawn in the value column.
        lines.push_back({QString(), StatusWord(12), Colour::Red, false});
    }
    return lines;
}
