// COM port paths, the Linux FTDI device list read from a made-up sysfs tree, and the simulated
// bus read again only when its entries change.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/FtHandleTable.h"
#include "platform/Ftd2xxLinux.h"
#include "platform/Ftd2xxSimulated.h"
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

// Each step acts on the bus folder, then counts the devices as a watch step does: the count must
// be right at once (no event loop runs in between), and the folder is listed only when an entry
// was written, replaced or removed, or the folder itself came or went.
TEST(Ftd2xxSimulated, ReadsTheBusAgainOnlyAfterAnEntryChanged) {
    QTemporaryDir dir;
    const QString bus = dir.filePath("bus");
    const SimulatedDevice logger{"ZRK02001", "VRN10-TH USB", 3, "/dev/pts/9"};
    Ftd2xxSimulated ftdi(bus);
    auto pulse = [&ftdi] {
        FtHandle handle = 0;
        ASSERT_EQ(ftdi.Open(0, &handle), kFtOk);
        ftdi.SetBitMode(handle, 0xFF, kFtBitModeCbus);
        ftdi.Close(handle);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::uint32_t count;
        bool listed;
    };
    const Step steps[] = {
        {"no folder yet: listed each time", [] {}, 0, true},
        {"folder made", [&] { QDir().mkpath(bus); }, 0, true},
        {"nothing changed", [] {}, 0, false},
        {"logger plugged in", [&] { SimulatedBus::WriteDevice(bus, "logger", logger); }, 1, true},
        {"nothing changed again", [] {}, 1, false},
        {"line pulse logged (not an entry)", pulse, 1, false},
        {"other file written",
         [&] {
             QFile notes(bus + "/notes.txt");
             (void)notes.open(QIODevice::WriteOnly);
         },
         1, false},
        {"second bridge",
         [&] {
             SimulatedBus::WriteDevice(bus, "other", {"FT1", "d", 4, ""});
         },
         2, true},
        {"entry replaced",
         [&] {
             SimulatedBus::WriteDevice(bus, "other", {"FT2", "d", 5, ""});
         },
         2, true},
        {"logger pulled out", [&] { SimulatedBus::RemoveDevice(bus, "logger"); }, 1, true},
        {"folder removed", [&] { QDir(bus).removeRecursively(); }, 0, true},
        {"folder made again with the logger",
         [&] { SimulatedBus::WriteDevice(bus, "logger", logger); }, 1, true},
        {"quiet after coming back", [] {}, 1, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int reads_before = ftdi.ListReads();
        step.act();
        std::uint32_t count = 99;
        ASSERT_EQ(ftdi.ListDeviceCount(&count), kFtOk);
        EXPECT_EQ(count, step.count);
        EXPECT_EQ(ftdi.ListReads() > reads_before, step.listed);
    }
    // Texts and handles come from the list as last read.
    char buffer[kFtTextBufferSize];
    ASSERT_EQ(ftdi.ListDeviceText(0, buffer, kFtListByIndex | kFtOpenBySerialNumber), kFtOk);
    EXPECT_STREQ(buffer, "ZRK02001");
}

}  // namespace
