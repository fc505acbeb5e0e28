// FTDI bridge access over the simulated bus: texts, COM numbers, line masks, failures.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "link/Module_FT232R.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SimulatedBus.h"

namespace {

// Returns an empty list when the line log cannot be opened, as before any line change was written;
// SkipEmptyParts drops the empty piece after the final newline.
QStringList LogLines(const QString& folder) {
    QFile file(SimulatedBus::LineLogPath(folder));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(Module_FT232R, ReadsTheSimulatedBus) {
    QTemporaryDir dir;
    Ftd2xxSimulated ftdi(dir.path());
    Module_FT232R module(ftdi);
    EXPECT_EQ(module.DeviceCount(), 0);
    EXPECT_EQ(module.DeviceSerialNumber(0), QString());
    EXPECT_EQ(module.DeviceComPort(0), 0);

    // Devices are added to the simulated bus after the module was built, and the counts below see
    // them, so each query reads the bus afresh.
    SimulatedBus::WriteDevice(dir.path(), "a", {"FT1234", "USB Serial", 0, ""});
    SimulatedBus::WriteDevice(dir.path(), "b", {"ZRK02001", "VRN10-TH USB", 3, "/dev/null"});
    EXPECT_EQ(module.DeviceCount(), 2);
    EXPECT_EQ(module.DeviceSerialNumber(1), "ZRK02001");
    EXPECT_EQ(module.DeviceDescription(1), "VRN10-TH USB");
    EXPECT_EQ(module.DeviceComPort(1), 3);
    EXPECT_EQ(module.DeviceComPort(0), 0);  // a bridge without a COM port reads 0
    EXPECT_EQ(module.DeviceSerialNumber(5), QString());

    // The first argument picks device 1, which is why each log line names ZRK02001; in the logged
    // mask the high four bits stay set, and the low bit of each value lands in the low four bits,
    // the first value in bit 0: 3, 2, 1, 0 give 1, 0, 1, 0, which is 0x5 and so 0xF5.
    module.SetAdapterLines(1, 1, 1, 1, 1);
    module.SetAdapterLines(1, 0, 0, 0, 0);
    module.SetAdapterLines(1, 3, 2, 1, 0);  // only the lowest bit of each value counts
    EXPECT_EQ(LogLines(dir.path()),
              (QStringList{"1 ZRK02001 mode=0x20 mask=0xFF", "1 ZRK02001 mode=0x20 mask=0xF0",
                           "1 ZRK02001 mode=0x20 mask=0xF5"}));
}

TEST(Module_FT232R, StripNullsRemovesEveryNul) {
    EXPECT_EQ(Module_FT232R::StripNulls(QString::fromLatin1("ZR\0K\0", 5)), "ZRK");
    EXPECT_EQ(Module_FT232R::StripNulls(QString()), QString());
}

}  // namespace
