// SyntheticClimate: the made-up room climate the simulated logger measures (smooth daily and
// weekly curves plus small deterministic noise), and its encoding into raw sensor readings.
#pragma once

#include <cstdint>

struct ClimateReading {
    double temperature_c = 0.0;
    double humidity = 0.0;  // %RH
};

struct RawReading {
    std::uint16_t sot = 0;   // 14-bit temperature reading
    std::uint16_t sorh = 0;  // 12-bit humidity reading

    bool operator==(const RawReading&) const = default;
};

namespace SyntheticClimate {

// The climate at a moment given as a day number. The noise depends only on the nearest whole
// second, so the same moment always gives the same reading.
ClimateReading At(double day_number);

// The raw sensor readings that the PC's sensor formulas turn back into the given temperature and
// humidity, to within one count of each reading (about 0.01 °C and 0.04 %RH).
RawReading Encode(const ClimateReading& reading);

// Encode(At(day_number)).
RawReading RawAt(double day_number);

}  // namespace SyntheticClimate
