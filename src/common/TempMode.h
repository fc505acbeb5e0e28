// The temperature unit the user chose (stored as "TempMode"): every temperature shown, written
// or set goes through it.
#pragma once

#include <cstdint>

enum TempMode : std::uint8_t { kCelsius = 0, kFahrenheit = 1 };
