// COM port paths and the Linux FTDI device list read from a made-up sysfs tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/FtHandleTable.h"
#include "platform/Ftd2xxLinux.h"
#include "platform/PortPaths.h"
#include "platform/SimulatedBus.h"
#include "support/FakeSysfs.h"

namespace {

TEST(PortPaths, ComNumbersToDevicesAndBack) {
    const PortPaths linux_paths;
    EXPECT_EQ(linux_paths.PathOf(1), "/dev/ttyUSB0");
    EXPECT_EQ(linux_paths.PathOf(16), "/dev/ttyUSB15");
    EXPECT_EQ(linux_paths.PathOf(0), QString());
    EXPECT_EQ(PortPaths::ComNumberOfTtyName("ttyUSB0"), 1);
    EXPECT_EQ(PortPaths::ComNumberOfTtyName("ttyUSB12"), 13);
    EXPECT_EQ(PortPaths::ComNumberOfTtyName("ttyACM0"), 0);
    EXPECT_EQ(PortPaths::ComNumberOfTtyName("ttyUSB"), 0);

    QTemporaryDir dir;
    SimulatedBus::WriteDevice(dir.path(), "logger", {"ZRK02001", "VRN10-TH USB", 3, "/dev/pts/9"});
    const PortPaths simulated(dir.path());
    EXPECT_EQ(simulated.PathOf(3), "/dev/pts/9");
    EXPECT_EQ(simulated.PathOf(4), "/dev/ttyUSB3");
}

TEST(Ftd2xxLinux, ListsFtdiDevicesInBusPathOrder) {
    QTemporaryDir dir;
    const QString root = dir.path();
    AddUsbDevice(root, "1-1.4", "0403", "ZRK02001", "VRN10-TH USB", 2);
    AddUsbDevice(root, "1-1.2", "0403", "FT9XYZ12", "FT232R USB UART", 0);
    AddUsbDevice(root, "1-1.3", "046d", "MOUSE1", "Mouse");           // another maker: not listed
    AddUsbDevice(root, "2-1", "0403", "A1B2C3", "No serial driver");  // no tty bound
    QDir().mkpath(root + "/usb1");                                    // root hub
    QDir().mkpath(root + "/1-1.4:1.0");  // interface folder, not a device

    Ftd2xxLinux ftdi(root);
    const auto devices = ftdi.ListDevices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].serial_number, "FT9XYZ12");
    EXPECT_EQ(devices[1].serial_number, "ZRK02001");
    EXPECT_EQ(devices[1].description, "VRN10-TH USB");
    EXPECT_EQ(devices[1].com_port, 3);
    EXPECT_EQ(devices[2].com_port, 0);

    std::uint32_t count = 0;
    EXPECT_EQ(ftdi.ListDeviceCount(&count), kFtOk);
    EXPECT_EQ(count, 3u);
    char buffer[kFtTextBufferSize];
    EXPECT_EQ(ftdi.ListDeviceText(1, buffer, kFtListByIndex | kFtOpenBySerialNumber), kFtOk);
    EXPECT_STREQ(buffer, "ZRK02001");
    EXPECT_NE(ftdi.ListDeviceText(3, buffer, kFtListByIndex | kFtOpenBySerialNumber), kFtOk);
    FtHandle handle = 0;
    std::int32_t com = 0;
    ASSERT_EQ(ftdi.Open(2, &handle), kFtOk);
    EXPECT_EQ(ftdi.GetComPortNumber(handle, &com), kFtOk);
    EXPECT_EQ(com, -1);  // no COM port, as the vendor library reports it
    EXPECT_EQ(ftdi.Close(handle), kFtOk);
    EXPECT_NE(ftdi.GetComPortNumber(handle, &com), kFtOk);
}

TEST(FtHandleTable, AHandleKeepsTheDeviceAsItWasOpened) {
    struct Device {
        const char* name;
        int com_port;
    };
    std::vector<Device> bus = {{"first", 4}, {"second", 0}};
    FtHandleTable<Device> table;
    FtHandle unused = 77;
    EXPECT_EQ(table.Open(bus, 2, &unused), kFtDeviceNotFound);
    EXPECT_EQ(table.Open(bus, -1, &unused), kFtDeviceNotFound);
    EXPECT_EQ(table.Open(bus, 0, nullptr), kFtInvalidParameter);
    EXPECT_EQ(unused, 77);

    FtHandle second = 0;
    FtHandle first = 0;
    ASSERT_EQ(table.Open(bus, 1, &second), kFtOk);
    ASSERT_EQ(table.Open(bus, 0, &first), kFtOk);
    EXPECT_NE(first, second);
    bus.clear();  // pulled out after opening: the handles still stand for what was opened
    ASSERT_NE(table.Find(second), nullptr);
    EXPECT_EQ(table.Find(second)->index, 1);
    EXPECT_STREQ(table.Find(second)->device.name, "second");

    std::int32_t com = 0;
    EXPECT_EQ(table.ComPortNumber(first, &com), kFtOk);
    EXPECT_EQ(com, 4);
    EXPECT_EQ(table.ComPortNumber(second, &com), kFtOk);
    EXPECT_EQ(com, -1);  // no COM port
    EXPECT_EQ(table.ComPortNumber(first, nullptr), kFtInvalidParameter);

    EXPECT_EQ(table.Close(first), kFtOk);
    EXPECT_EQ(table.Close(first), kFtInvalidHandle);
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_EQ(table.ComPortNumber(first, &com), kFtInvalidHandle);
    EXPECT_NE(table.Find(second), nullptr);
}

}  // namespace
