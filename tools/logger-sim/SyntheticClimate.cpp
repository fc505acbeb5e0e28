// The synthetic climate and its encoding through the inverse sensor formulas.
#include "SyntheticClimate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/DayNumber.h"
#include "convert/Sensirion.h"

namespace SyntheticClimate {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A well-mixed 64-bit hash (splitmix64 finaliser): neighbouring seconds give unrelated noise.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Noise in [-1, 1) for one whole second and one channel.
double Noise(std::int64_t second, std::uint64_t channel) {
    const std::uint64_t bits = Mix(static_cast<std::uint64_t>(second) * 2 + channel);
    return static_cast<double>(bits >> 11) / 4503599627370496.0 - 1.0;  // 2^52
}

int ClampInt(double value, int low, int high) {
    if (!(value >= low)) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return static_cast<int>(std::lround(value));
}

}  // namespace

ClimateReading At(double day_number) {
    const double day_fraction = day_number - std::floor(day_number);
    // Warmest in mid-afternoon, coolest before dawn; humidity moves the other way.
    const double daily = std::sin(kTwoPi * (day_fraction - 0.375));
    const double weekly = std::sin(kTwoPi * day_number / 7.3);
    const std::int64_t second = std::llround(day_number * kSecondsPerDay);
    ClimateReading reading;
    reading.temperature_c = 21.0 + 5.0 * daily + 2.0 * weekly + 0.05 * Noise(second, 0);
    reading.humidity = 55.0 - 12.0 * daily + 6.0 * weekly + 0.3 * Noise(second, 1);
    reading.humidity = std::clamp(reading.humidity, 5.0, 98.0);
    return reading;
}

RawReading Encode(const ClimateReading& reading) {
    RawReading raw;
    raw.sot = static_cast<std::uint16_t>(
        ClampInt(SENSIRION::TemperatureToRaw(reading.temperature_c), 0, 16383));
    // The humidity formula rises with the reading over the whole 12-bit range, so a binary
    // search on the PC's own decoding finds the nearest reading without restating its constants.
    auto humidity_of = [&](int sorh) { return SENSIRION::DecodeSample(raw.sot, sorh).humidity; };
    int low = 0;
    int high = 4095;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (humidity_of(middle) < reading.humidity) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low > 0 && std::fabs(humidity_of(low - 1) - reading.humidity) <
                       std::fabs(humidity_of(low) - reading.humidity)) {
        --low;
    }
    raw.sorh = static_cast<std::uint16_t>(low);
    return raw;
}

RawReading RawAt(double day_number) {
    return Encode(At(day_number));
}

}  // namespace SyntheticClimate
