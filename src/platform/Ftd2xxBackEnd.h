// What the two FTDI back ends share: the list calls and the handle calls over the list of
// devices. A back end gives the list (Devices) and the line pulse (SetBitMode), and may give a
// watch that tells when the bus changed: then the list is read again only after a change, so a
// look at an unchanged bus costs no listing; without one it is read afresh at each call.
#pragma once

#include <memory>
#include <vector>

#include "platform/BusChangeWatch.h"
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
        *count = static_cast<std::uint32_t>(CurrentDevices().size());
        return kFtOk;
    }

    FtStatus ListDeviceText(std::uint32_t index, char* buffer, std::uint32_t flags) override {
        if (buffer == nullptr || (flags & kFtListByIndex) == 0) {
            return kFtInvalidParameter;
        }
        const std::vector<Device>& devices = CurrentDevices();
        if (index >= devices.size()) {
            return kFtDeviceNotFound;
        }
        return CopyDeviceText(devices[index].serial_number, devices[index].description, flags,
                              buffer);
    }

    FtStatus Open(int index, FtHandle* handle) override {
        return handles_.Open(CurrentDevices(), index, handle);
    }

    FtStatus GetComPortNumber(FtHandle handle, std::int32_t* com_port) override {
        return handles_.ComPortNumber(handle, com_port);
    }

    FtStatus Close(FtHandle handle) override { return handles_.Close(handle); }

    // How many times the list has been read from the bus (for the tests of the watch).
    int ListReads() const { return list_reads_; }

  protected:
    // The bridges on the bus now, in the order the list calls number them.
    virtual std::vector<Device> Devices() const = 0;
    // From now on the list is read again only when the watch tells of a change.
    void WatchChanges(std::unique_ptr<BusChangeWatch> watch) { watch_ = std::move(watch); }

    FtHandleTable<Device> handles_;

  private:
    const std::vector<Device>& CurrentDevices() {
        if (!watch_ || watch_->TakeChanged()) {
            devices_ = Devices();
            ++list_reads_;
        }
        return devices_;
    }

    std::unique_ptr<BusChangeWatch> watch_;
    std::vector<Device> devices_;
    int list_reads_ = 0;
};
