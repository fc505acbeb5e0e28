// The device watch and the two gates of ApplicationStatus: noticing a logger arriving or
// leaving, the line pulse before a connection, and the entry and exit of every operation.
#include "app/ApplicationStatus.h"
#include "app/Frontend.h"
#include "platform/ConnectionDoctor.h"
#include "platform/Ftd2xxLinux.h"
#include "protocol/LoggerOperation.h"
#include "protocol/LoggerProtocol.h"

void ApplicationStatus::CheckDevicePresence() {
    // A tick that arrives while an earlier step waits inside FindLogger does nothing: with a
    // device that is not a logger, nested steps would otherwise pile up without bound.
    if (watch_step_running_) {
        return;
    }
    watch_step_running_ = true;
    const std::uint8_t found = FindLogger();
    watch_step_running_ = false;
    // The state is read only now: it may have changed while FindLogger waited.
    if (connection_state_ == kNoLogger && found == 2) {
        if (BridgeBlocked()) {
            // Found again on the next tick: it connects once the user may open it.
            ClearConnectedDevice();
            return;
        }
        LoggerArrived();
    } else if (connection_state_ == kLoggerConnected && found == 0) {
        LoggerRemoved();
    }
}

std::uint8_t ApplicationStatus::FindLogger() {
    const std::uint16_t count = ft232r_.DeviceCount();
    if (count == 0) {
        return 0;
    }
    if (!connected_device_.serial_number.isEmpty()) {
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        WaitMilliseconds(kDeviceLookPauseMs);
        const QString serial = ft232r_.DeviceSerialNumber(i);
        const QString description = ft232r_.DeviceDescription(i);
        const std::int32_t port = ft232r_.DeviceComPort(i);
        if (serial.contains(QStringLiteral("ZRK"))) {
            connected_device_ = ConnectedDevice{serial, description, i, port};
            return 2;
        }
    }
    return 1;
}

bool ApplicationStatus::BridgeBlocked() {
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

void ApplicationStatus::LoggerArrived() {
    frontend_.EnableMainWindow(true);
    connection_state_ = kLoggerConnected;
    Q_EMIT LoggerConnected();
    RequestOperation(kConnect);
}

void ApplicationStatus::LoggerRemoved() {
    if (protocol_ != nullptr) {
        protocol_->ClearHardStatus();
    }
    connection_state_ = kNoLogger;
    ClearConnectedDevice();
    frontend_.UpdatePindleInfomation();
    if (real_data_form_ != nullptr) {
        real_data_form_->RealEnd();
    }
    frontend_.EnableMainWindow(true);
    // A download cut short ends here too: its run's end may never come (the logger plugged in
    // again starts a new run in its place), and its progress display would stay up for good.
    if (progress_running_ && progress_kind_ == kDownloadProgress) {
        EndProgress();
    }
    // A chain cut short by the unplugging ends here: its replies will be dropped.
    if (chain_) {
        NoteFailure(MessageId::NotConnected);
        EndChain();
    }
    Q_EMIT LoggerDisconnected();
}

void ApplicationStatus::PulseAdapterLines() {
    const int index = connected_device_.device_index.value_or(0);
    WaitMilliseconds(kLinePulseStepMs);
    ft232r_.SetAdapterLines(index, 1, 1, 1, 1);
    WaitMilliseconds(kLinePulseStepMs);
    ft232r_.SetAdapterLines(index, 0, 0, 0, 0);
    WaitMilliseconds(kLinePulseStepMs);
}

std::int32_t ApplicationStatus::ConnectedComPort() const {
    return connected_device_.com_port.value_or(0);
}

void ApplicationStatus::RequestOperation(std::uint16_t op) {
    if (!chain_) {
        BeginChain(op);
    }
    ++request_depth_;
    frontend_.EnablePanel(false);
    if (connected_device_.serial_number == kModelCode && protocol_ != nullptr) {
        protocol_->RunOperation(op);
    }
    --request_depth_;
    EndChainIfIdle();
}

void ApplicationStatus::CommandRunFinished(const ReplyList& replies) {
    ++request_depth_;
    if (connected_device_.serial_number == kModelCode && protocol_ != nullptr) {
        protocol_->HandleReplies(replies);
    } else if (progress_running_ && progress_kind_ == kDownloadProgress) {
        // The logger went away during a download: its replies are dropped, and the progress
        // display would otherwise stay up for good over a disabled main window.
        EndProgress();
    }
    if (engine_.OutComCount() == 0) {
        frontend_.EnablePanel(true);
    }
    --request_depth_;
    EndChainIfIdle();
    Q_EMIT CommandRunEnded();
}
