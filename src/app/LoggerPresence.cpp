// The logger's presence on the bus: the device watch's look at the FTDI devices, the check of a
// bridge the user may not open, and the line pulse before a connection.
#include "app/LoggerPresence.h"

#include "app/EventWait.h"
#include "app/Frontend.h"
#include "platform/ConnectionDoctor.h"
#include "platform/Ftd2xxLinux.h"

LoggerPresence::LoggerPresence(Ftd2xx& ftdi, Clock& clock, Frontend& frontend)
    : clock_(clock), frontend_(frontend), ft232r_(ftdi) {
    usb_bus_ = dynamic_cast<Ftd2xxLinux*>(&ftdi);
}

LoggerPresence::Change LoggerPresence::Look() {
    // A tick that arrives while an earlier step waits inside FindLogger does nothing: with a
    // device that is not a logger, nested steps would otherwise pile up without bound.
    if (watch_step_running_) {
        return Change::None;
    }
    watch_step_running_ = true;
    const Found found = FindLogger();
    watch_step_running_ = false;
    // The state is read only now: it may have changed while FindLogger waited.
    if (connection_state_ == kNoLogger && found == kLoggerFound) {
        if (BridgeBlocked()) {
            // Found again on the next tick: it connects once the user may open it.
            ClearConnectedDevice();
            return Change::None;
        }
        return Change::Arrived;
    }
    if (connection_state_ == kLoggerConnected && found == kNoDevice) {
        return Change::Removed;
    }
    return Change::None;
}

LoggerPresence::Found LoggerPresence::FindLogger() {
    const std::uint16_t count = ft232r_.DeviceCount();
    if (count == 0) {
        return kNoDevice;
    }
    if (!connected_device_.serial_number.isEmpty()) {
        return kNoNewLogger;
    }
    for (int i = 0; i < count; ++i) {
        WaitServingEvents(clock_, kDeviceLookPauseMs);
        const QString serial = ft232r_.DeviceSerialNumber(i);
        const QString description = ft232r_.DeviceDescription(i);
        const std::int32_t port = ft232r_.DeviceComPort(i);
        if (serial.contains(QStringLiteral("ZRK"))) {
            connected_device_ = ConnectedDevice{serial, description, i, port};
            return kLoggerFound;
        }
    }
    return kNoNewLogger;
}

bool LoggerPresence::BridgeBlocked() {
    if (!bridge_doctor_ || usb_bus_ == nullptr) {
        return false;
    }
    DoctorRoots roots;
    roots.sysfs = usb_bus_->SysfsRoot();
    const auto bridges = ConnectionDoctor::Bridges(roots);
    const int index = connected_device_.device_index.value_or(-1);
    if (index < 0 || static_cast<std::size_t>(index) >= bridges.size()) {
        return false;
    }
    const DoctorBridge& bridge = bridges[static_cast<std::size_t>(index)];
    if (bridge.serial_number != connected_device_.serial_number ||
        ConnectionDoctor::CanOpen(bridge, roots)) {
        return false;
    }
    // The USB node's device number is new with every plugging.
    const QString key = bridge.serial_number + u' ' + bridge.usb_node;
    if (key != bridge_reported_) {
        bridge_reported_ = key;
        frontend_.ShowMessage(
            ConnectionDoctor::BlockedBridgeMessage(ConnectionDoctor::Check(roots), index));
    }
    return true;
}

void LoggerPresence::MarkConnected() {
    connection_state_ = kLoggerConnected;
    Q_EMIT LoggerConnected();
}

void LoggerPresence::Forget() {
    connection_state_ = kNoLogger;
    ClearConnectedDevice();
}

void LoggerPresence::PulseAdapterLines() {
    const int index = connected_device_.device_index.value_or(0);
    WaitServingEvents(clock_, kLinePulseStepMs);
    ft232r_.SetAdapterLines(index, 1, 1, 1, 1);
    WaitServingEvents(clock_, kLinePulseStepMs);
    ft232r_.SetAdapterLines(index, 0, 0, 0, 0);
    WaitServingEvents(clock_, kLinePulseStepMs);
}
