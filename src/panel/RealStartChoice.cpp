// The real-time start dialog's unit, interval number and list.
#include "panel/RealStartChoice.h"

#include "panel/RecordSetupRules.h"

// Selecting seconds at once checks the default number 10 against the seconds list built from this
// minimum.
RealStartChoice::RealStartChoice(int minimum_interval_seconds)
    : minimum_interval_seconds_(minimum_interval_seconds) {
    SelectUnit(RecordSetupRules::kSeconds);
}

void RealStartChoice::SelectUnit(int unit) {
    // Any unit other than minutes counts as seconds.
    unit_ = unit == RecordSetupRules::kMinutes ? RecordSetupRules::kMinutes
                                               : RecordSetupRules::kSeconds;
    number_ = RecordSetupRules::SelectedIntervalValue(unit_, number_, minimum_interval_seconds_);
}

QStringList RealStartChoice::Entries() const {
    return RecordSetupRules::IntervalEntries(unit_, minimum_interval_seconds_);
}

// The list is rebuilt and the number's text looked up in it. If the list does not hold that text,
// indexOf gives −1.
int RealStartChoice::SelectedIndex() const {
    return static_cast<int>(Entries().indexOf(RecordSetupRules::IntervalText(unit_, number_)));
}
