// Ftd2xxLinux: the FTDI calls on Linux. The device list comes from sysfs (USB vendor 0x0403, in
// the order of the bus paths), the COM number from the ttyUSBk name of the bridge's interface
// (k + 1), and the CBUS line pulse goes through libftdi1, which hands the bridge back to the
// kernel's serial driver when it closes. On the system's own sysfs the list is read again only
// after udev announced a USB or serial device coming or going, where udev runs.
#pragma once

#include <vector>

#include "platform/Ftd2xxBackEnd.h"

struct LinuxUsbDevice {
    QString sysfs_path;  // e.g. /sys/bus/usb/devices/1-1.2
    QString serial_number;
    QString description;
    int bus_number = 0;
    int device_address = 0;
    int com_port = 0;  // 0 when no ttyUSB interface is bound
};

class Ftd2xxLinux final : public Ftd2xxBackEnd<LinuxUsbDevice> {
  public:
    using UsbDevice = LinuxUsbDevice;

    // sysfs_root: "/sys/bus/usb/devices" normally; tests give a folder of their own.
    explicit Ftd2xxLinux(QString sysfs_root = QStringLiteral("/sys/bus/usb/devices"));

    // Pulses the CBUS lines through libftdi1, taking the bridge from the serial driver meanwhile.
    FtStatus SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) override;

    // The FTDI devices now on the bus, in bus-path order.
    std::vector<UsbDevice> ListDevices() const;
    const QString& SysfsRoot() const { return root_; }

  private:
    std::vector<UsbDevice> Devices() const override { return ListDevices(); }

    QString root_;
};
