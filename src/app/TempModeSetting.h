// TempModeSetting: the stored temperature unit every window and the protocol read: 0 degrees
// Celsius, 1 degrees Fahrenheit. A change of it is announced, so that what shows temperatures
// (the operation panel's alarms) shows them in the new unit at once.
#pragma once

#include <QObject>
#include <cstdint>

class SettingsStore;

class TempModeSetting final : public QObject {
    Q_OBJECT

  public:
    // The store must outlive this object.
    explicit TempModeSetting(SettingsStore& settings) : settings_(settings) {}

    // A stored text is read as a number, rounded half to even; anything but 0 or 1 reads as 0
    // (and is not rewritten).
    std::uint8_t GetTempMode() const;
    // Stores the unit; a unit that differs from the one read before is announced once stored.
    bool SaveTempMode(std::uint8_t value);

  Q_SIGNALS:
    void TempModeChanged(std::uint8_t temp_mode);

  private:
    SettingsStore& settings_;
};
