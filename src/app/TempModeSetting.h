// TempModeSetting: the stored temperature unit every window and the protocol read: 0 degrees
// Celsius, 1 degrees Fahrenheit.
#pragma once

#include <cstdint>

class SettingsStore;

class TempModeSetting {
  public:
    // The store must outlive this object.
    explicit TempModeSetting(SettingsStore& settings) : settings_(settings) {}

    // A stored text is read as a number, rounded half to even; anything but 0 or 1 reads as 0
    // (and is not rewritten).
    std::uint8_t GetTempMode() const;
    bool SaveTempMode(std::uint8_t value);

  private:
    SettingsStore& settings_;
};
