// The status list of the operation panel: which labelled lines a logger information record shows,
// in which colour and where the small gaps fall. Window-free, shared by the panel and the CLI.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "common/HardStatus.h"

struct StatusLine {
    QString label;  // InfoFieldLabel text; empty for the battery-fault line
    QString value;
    enum class Colour { Black, Red, Green } colour = Colour::Black;
    bool gap_after = false;  // 100 twips more before the next line

    bool operator==(const StatusLine&) const = default;
};

// The status list of the operation panel for a published record (temperature unit 0 °C / 1 °F).
// The "no logger" and "real-time measurement" words are the panel's own business, not lines here.
std::vector<StatusLine> BuildStatusList(const HardStatus& record, std::uint8_t temp_mode);

// True when the battery must be replaced (BatteryState 10, or BatteryVoltage <= 2.5). A voltage
// that was not read counts as not low.
bool BatteryNeedsReplacing(const HardStatus& record);
