// FTDI calls over the simulated bus folder.
#include "platform/Ftd2xxSimulated.h"

std::vector<SimulatedDevice> Ftd2xxSimulated::Devices() const {
    return SimulatedBus::ReadDevices(folder_);
}

FtStatus Ftd2xxSimulated::SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) {
    const auto* open = handles_.Find(handle);
    if (open == nullptr) {
        return kFtInvalidHandle;
    }
    // The index and serial number come from the handle's entry, so a bridge pulled out since Open
    // still logs as it was when opened.
    SimulatedBus::AppendLineLog(folder_, open->index, open->device.serial_number, mode, mask);
    return kFtOk;
}
