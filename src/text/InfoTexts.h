// InfoTexts: the 22 display texts of a logger information record, as the panel, the data
// windows, the data file and the printout show them.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "common/HardStatus.h"

// Temperatures in the given unit (0 degrees Celsius, 1 degrees Fahrenheit).
std::array<QString, 22> InfoTexts(const HardStatus& record, std::uint8_t temp_mode);
