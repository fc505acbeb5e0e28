// The open handles of an FTDI back end. Open gives a new handle number for a device of a list just
// read, and the handle keeps the device as it was at that moment (its place in the list too), so
// that a bridge pulled out or plugged in later does not change what the handle stands for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/Ftd2xx.h"

// Device: a back end's record of one bridge, with an int com_port (0 or less when the bridge has
// no serial port).
template <class Device>
class FtHandleTable {
  public:
    struct Entry {
        int index = 0;  // the device's place in the list it was opened from
        Device device;
    };

    // Opens devices[index]: a new handle in *handle.
    FtStatus Open(const std::vector<Device>& devices, int index, FtHandle* handle) {
        if (handle == nullptr) {
            return kFtInvalidParameter;
        }
        if (index < 0 || static_cast<std::size_t>(index) >= devices.size()) {
            return kFtDeviceNotFound;
        }
        const FtHandle h = next_handle_++;
        open_[h] = Entry{index, devices[static_cast<std::size_t>(index)]};
        *handle = h;
        return kFtOk;
    }

    // The entry of an open handle; nullptr when the handle is not open.
    const Entry* Find(FtHandle handle) const {
        const auto it = open_.find(handle);
        return it == open_.end() ? nullptr : &it->second;
    }

    // The COM port number of the handle's device; a bridge without one reports -1, as the vendor
    // library does.
    FtStatus ComPortNumber(FtHandle handle, std::int32_t* com_port) const {
        const Entry* entry = Find(handle);
        if (entry == nullptr) {
            return kFtInvalidHandle;
        }
        if (com_port == nullptr) {
            return kFtInvalidParameter;
        }
        *com_port = entry->device.com_port > 0 ? entry->device.com_port : -1;
        return kFtOk;
    }

    FtStatus Close(FtHandle handle) { return open_.erase(handle) == 1 ? kFtOk : kFtInvalidHandle; }

  private:
    std::map<FtHandle, Entry> open_;
    FtHandle next_handle_ = 1;
};
