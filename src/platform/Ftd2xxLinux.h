// Ftd2xxLinux: the FTDI calls on Linux. The device list comes from sysfs (USB vendor 0x0403, in
// the order of the bus paths), the COM number from the ttyUSBk name of the bridge's interface
// (k + 1), and the CBUS line pulse goes through libftdi1, which hands the bridge back to the
// kernel's serial driver when it closes.
#pragma once

#include <vector>

#include "platform/FtHandleTable.h"
#include "platform/Ftd2xx.h"

class Ftd2xxLinux final : public Ftd2xx {
  public:
    // sysfs_root: "/sys/bus/usb/devices" normally; tests give a folder of their own.
    explicit Ftd2xxLinux(QString sysfs_root = QStringLiteral("/sys/bus/usb/devices"));

    FtStatus ListDeviceCount(std::uint32_t* count) override;
    FtStatus ListDeviceText(std::uint32_t index, char* buffer, std::uint32_t flags) override;
    FtStatus Open(int index, FtHandle* handle) override;
    FtStatus GetComPortNumber(FtHandle handle, std::int32_t* com_port) override;
    FtStatus SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) override;
    FtStatus Close(FtHandle handle) override;

    struct UsbDevice {
        QString sysfs_path;  // e.g. /sys/bus/usb/devices/1-1.2
        QString serial_number;
        QString description;
        int bus_number = 0;
        int device_address = 0;
        int com_port = 0;  // 0 when no ttyUSB interface is bound
    };
    // The FTDI devices now on the bus, in bus-path order.
    std::vector<UsbDevice> ListDevices() const;
    const QString& SysfsRoot() const { return root_; }

  private:
    QString root_;
    FtHandleTable<UsbDevice> handles_;
};
