// LoggerPresence: whether a logger is on the bus and connected, and which one. Each step of the
// device watch looks at the FTDI devices and says whether a logger arrived or left; the
// application acts on that and marks the connection here, which announces it.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

#include "app/ConnectedDevice.h"
#include "link/Module_FT232R.h"

class Clock;
class Frontend;
class Ftd2xx;
class Ftd2xxLinux;

class LoggerPresence final : public QObject {
    Q_OBJECT

  public:
    // Whether a logger is connected (the numbers are the state's stored values).
    enum ConnectionState : std::uint8_t { kNoLogger = 0, kLoggerConnected = 1 };
    // What a step of the device watch found.
    enum class Change { None, Arrived, Removed };
    // What FindLogger found: no FTDI device, devices but no new logger (or one already
    // recorded), a logger found and recorded.
    enum Found : std::uint8_t { kNoDevice = 0, kNoNewLogger = 1, kLoggerFound = 2 };
    // The pause before each device is looked at, and the steps of the line pulse.
    static constexpr int kDeviceLookPauseMs = 100;
    static constexpr int kLinePulseStepMs = 100;

    // Everything passed in must outlive this object.
    LoggerPresence(Ftd2xx& ftdi, Clock& clock, Frontend& frontend);

    // One step of the device watch. A step asked for while an earlier one still waits inside
    // FindLogger does nothing and finds no change.
    Change Look();
    Found FindLogger();

    const ConnectedDevice& GetConnectedDevice() const { return connected_device_; }
    void ClearConnectedDevice() { connected_device_ = ConnectedDevice(); }
    // A logger reached without the USB watch (a serial device named directly): recorded as
    // connected at once.
    void SetDirectlyConnectedDevice(const ConnectedDevice& device) {
        connected_device_ = device;
        connection_state_ = kLoggerConnected;
    }
    std::uint8_t GetConnectionState() const { return connection_state_; }
    // The logger found is connected now: announced as it arrives.
    void MarkConnected();
    // The logger is gone: no device is recorded. AnnounceRemoved tells the listeners once the
    // application has handled the loss.
    void Forget();
    void AnnounceRemoved() { Q_EMIT LoggerDisconnected(); }

    // The desktop program's look at a logger's bridge before connecting, on the real USB bus
    // only: a bridge the user may not open is reported once per plugging, with the command that
    // fixes it, and is connected only once it can be opened.
    void EnableBridgeDoctor() { bridge_doctor_ = true; }
    // The CBUS line pulse on the recorded logger (all lines high, then low).
    void PulseAdapterLines();
    std::int32_t ConnectedComPort() const { return connected_device_.com_port.value_or(0); }

  Q_SIGNALS:
    // A logger arrived on the bus (its reading begins), or left it.
    void LoggerConnected();
    void LoggerDisconnected();

  private:
    bool BridgeBlocked();

    Clock& clock_;
    Frontend& frontend_;
    Module_FT232R ft232r_;
    Ftd2xxLinux* usb_bus_ = nullptr;  // the FTDI access when it is the real USB bus
    ConnectedDevice connected_device_;
    ConnectionState connection_state_ = kNoLogger;
    bool watch_step_running_ = false;
    bool bridge_doctor_ = false;
    QString bridge_reported_;  // the bridge whose problem was shown last
};
