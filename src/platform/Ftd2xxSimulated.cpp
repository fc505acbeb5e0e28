// FTDI calls over the simulated bus folder.
#include "platform/Ftd2xxSimulated.h"

#include <algorithm>
#include <cstring>

FtStatus Ftd2xxSimulated::ListDeviceCount(std::uint32_t* count) {
    if (count == nullptr) {
        return kFtInvalidParameter;
    }
    *count = static_cast<std::uint32_t>(SimulatedBus::ReadDevices(folder_).size());
    return kFtOk;
}

FtStatus Ftd2xxSimulated::ListDeviceText(std::uint32_t index, char* buffer, std::uint32_t flags) {
    const auto devices = SimulatedBus::ReadDevices(folder_);
    if (buffer == nullptr || (flags & kFtListByIndex) == 0) {
        return kFtInvalidParameter;
    }
    if (index >= devices.size()) {
        return kFtDeviceNotFound;
    }
    const SimulatedDevice& device = devices[index];
    return CopyDeviceText(device.serial_number, device.description, flags, buffer);
}

FtStatus Ftd2xxSimulated::Open(int index, FtHandle* handle) {
    const auto devices = SimulatedBus::ReadDevices(folder_);
    if (handle == nullptr) {
        return kFtInvalidParameter;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= devices.size()) {
        return kFtDeviceNotFound;
    }
    const FtHandle h = next_handle_++;
    open_[h] = {index, devices[static_cast<std::size_t>(index)]};
    *handle = h;
    return kFtOk;
}

FtStatus Ftd2xxSimulated::GetComPortNumber(FtHandle handle, std::int32_t* com_port) {
    const auto it = open_.find(handle);
    if (it == open_.end()) {
        return kFtInvalidHandle;
    }
    if (com_port == nullptr) {
        return kFtInvalidParameter;
    }
    // A bridge without a serial port number reports none (-1), as the real library does.
    *com_port = it->second.second.com_port > 0 ? it->second.second.com_port : -1;
    return kFtOk;
}

FtStatus Ftd2xxSimulated::SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) {
    const auto it = open_.find(handle);
    if (it == open_.end()) {
        return kFtInvalidHandle;
    }
    SimulatedBus::AppendLineLog(folder_, it->second.first, it->second.second.serial_number, mode,
                                mask);
    return kFtOk;
}

FtStatus Ftd2xxSimulated::Close(FtHandle handle) {
    return open_.erase(handle) == 1 ? kFtOk : kFtInvalidHandle;
}
