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
    return handles_.Open(SimulatedBus::ReadDevices(folder_), index, handle);
}

FtStatus Ftd2xxSimulated::GetComPortNumber(FtHandle handle, std::int32_t* com_port) {
    return handles_.ComPortNumber(handle, com_port);
}

FtStatus Ftd2xxSimulated::SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) {
    const auto* open = handles_.Find(handle);
    if (open == nullptr) {
        return kFtInvalidHandle;
    }
    SimulatedBus::AppendLineLog(folder_, open->index, open->device.serial_number, mode, mask);
    return kFtOk;
}

FtStatus Ftd2xxSimulated::Close(FtHandle handle) {
    return handles_.Close(handle);
}
