// FTDI calls on Linux: sysfs for the list, libftdi1 for the CBUS bit-bang.
#include "platform/Ftd2xxLinux.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>

#include <libftdi1/ftdi.h>

#include "platform/PortPaths.h"

namespace {

QString ReadAttribute(const QString& dir, const char* name) {
    QFile file(QDir(dir).filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}

// The ttyUSBk below one of the device's interfaces ("1-1.2:1.0/ttyUSB0").
int ComPortOf(const QString& device_dir) {
    const QDir dir(device_dir);
    const QString base = dir.dirName();
    for (const QString& iface : dir.entryList({base + QStringLiteral(":*")}, QDir::Dirs)) {
        const QDir iface_dir(dir.filePath(iface));
        for (const QString& tty : iface_dir.entryList({QStringLiteral("ttyUSB*")}, QDir::Dirs)) {
            const int com = PortPaths::ComNumberOfTtyName(tty);
            if (com > 0) {
                return com;
            }
        }
    }
    return 0;
}

}  // namespace

Ftd2xxLinux::Ftd2xxLinux(QString sysfs_root) : root_(std::move(sysfs_root)) {
    // udev speaks only for the system's own devices; a folder of a test's making is read each
    // time.
    if (root_ == QStringLiteral("/sys/bus/usb/devices")) {
        WatchChanges(MakeUsbChangeWatch());
    }
}

std::vector<Ftd2xxLinux::UsbDevice> Ftd2xxLinux::ListDevices() const {
    std::vector<UsbDevice> devices;
    const QDir root(root_);
    // Device folders only ("1-1.2"); interface folders carry a ':' and root hubs start "usb".
    QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        if (name.contains(u':') || name.startsWith(QStringLiteral("usb"))) {
            continue;
        }
        const QString path = root.filePath(name);
        if (ReadAttribute(path, "idVendor").compare(QStringLiteral("0403"), Qt::CaseInsensitive)) {
            continue;
        }
        UsbDevice device;
        device.sysfs_path = path;
        device.serial_number = ReadAttribute(path, "serial");
        device.description = ReadAttribute(path, "product");
        device.bus_number = ReadAttribute(path, "busnum").toInt();
        device.device_address = ReadAttribute(path, "devnum").toInt();
        device.com_port = ComPortOf(path);
        devices.push_back(device);
    }
    return devices;
}

FtStatus Ftd2xxLinux::SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) {
    const auto* open = handles_.Find(handle);
    if (open == nullptr) {
        return kFtInvalidHandle;
    }
    const UsbDevice& device = open->device;
    ftdi_context* ftdi = ftdi_new();
    if (ftdi == nullptr) {
        return kFtIoError;
    }
    // Take the bridge from the serial driver for the pulse and give it back on close.
    ftdi->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
    FtStatus status = kFtDeviceNotOpened;
    if (ftdi_usb_open_bus_addr(ftdi, static_cast<std::uint8_t>(device.bus_number),
                               static_cast<std::uint8_t>(device.device_address)) == 0) {
        status = ftdi_set_bitmode(ftdi, mask, mode) == 0 ? kFtOk : kFtIoError;
        ftdi_usb_close(ftdi);
    }
    ftdi_free(ftdi);
    return status;
}
