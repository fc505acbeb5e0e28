// What the two FTDI back ends share: the list calls and the handle calls over a list of devices
// read afresh at each call. A back end gives the list (Devices) and the line pulse (SetBitMode).
#pragma once

#include <vector>

#include "platform/FtHandleTable.h"
#include "platform/Ftd2xx.h"

// Device: a back end's record of one bridge, with serial_number, description (QString) and an int
// com_port.
template <class Device>
class Ftd2xxBackEnd : public Ftd2xx {
  public:
    FtStatus ListDeviceCount(std::uint32_t* count) override {
        if (count == nullptr) {
            return kFtInvalidParameter;
        }
        *count = static_cast<std::uint32_t>(Devices().size());
        return kFtOk;
    }

    FtStatus ListDeviceText(std::uint32_t index, char* buffer, std::uint32_t flags) override {
        if (buffer == nullptr || (flags & kFtListByIndex) == 0) {
            return kFtInvalidParameter;
        }
        const std::vector<Device> devices = Devices();
        if (index >= devices.size()) {
            return kFtDeviceNotFound;
        }
        return CopyDeviceText(devices[index].serial_number, devices[index].description, flags,
                              buffer);
    }

    FtStatus Open(int index, FtHandle* handle) override {
        return handles_.Open(Devices(), index, handle);
    }

    FtStatus GetComPortNumber(FtHandle handle, std::int32_t* com_port) override {
        return handles_.ComPortNumber(handle, com_port);
    }

    FtStatus Close(FtHandle handle) override { return handles_.Close(handle); }

  protected:
    // The bridges on the bus now, in the order the list calls number them.
    virtual std::vector<Device> Devices() const = 0;

    FtHandleTable<Device> handles_;
};
