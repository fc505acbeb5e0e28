// ApplicationStatus: the application's shared state (connected logger, published logger
// information, recording settings), its identity, the stored temperature unit and the
// responsive millisecond wait.
#pragma once

#include <QString>
#include <cstdint>

#include "app/ConnectedDevice.h"
#include "common/HardStatus.h"

class Clock;
class Frontend;
class SettingsStore;

class ApplicationStatus {
  public:
    // The store, clock and front end must outlive this object.
    ApplicationStatus(SettingsStore& settings, Clock& clock, Frontend& frontend);

    static QString ProductName();
    static QString AppTitle();
    static QString VersionText();

    // Stored temperature unit: 0 degrees Celsius, 1 degrees Fahrenheit. A stored text is read as
    // a number, rounded half to even; anything but 0 or 1 reads as 0 (and is not rewritten).
    std::uint8_t GetTempMode() const;
    bool SaveTempMode(std::uint8_t value);

    // Returns after at least ms milliseconds on the tick counter, processing pending events all the
    // while (at least once, even for 0). Correct across the wrap of the 32-bit tick.
    void WaitMilliseconds(std::int32_t ms);

    static double CelsiusToFahrenheit(double celsius);
    static double FahrenheitToCelsius(double fahrenheit);

    // Connected logger and connection state (0 none, 1 connected).
    const ConnectedDevice& GetConnectedDevice() const { return connected_device_; }
    void SetConnectedDevice(const ConnectedDevice& device) { connected_device_ = device; }
    void ClearConnectedDevice() { connected_device_ = ConnectedDevice(); }
    std::uint8_t GetConnectionState() const { return connection_state_; }
    void SetConnectionState(std::uint8_t state) { connection_state_ = state; }

    // The published logger information, held by value: storing it refreshes the operation panel.
    void SetHardStatus(const HardStatus& record);
    HardStatus GetHardStatus() const { return published_; }

    // Recording settings on their way to the logger, held by value.
    void SetRecordSettings(const HardStatus& record) { record_settings_ = record; }
    HardStatus GetRecordSettings() const { return record_settings_; }

    SettingsStore& Settings() { return settings_; }
    Clock& GetClock() { return clock_; }
    Frontend& GetFrontend() { return frontend_; }

  private:
    SettingsStore& settings_;
    Clock& clock_;
    Frontend& frontend_;
    ConnectedDevice connected_device_;
    std::uint8_t connection_state_ = 0;
    HardStatus published_;
    HardStatus record_settings_;
};
