// SimulatedBus: a folder that stands in for the USB bus. Each FTDI device on it is one file
// "<name>.device" of text lines "key=value":
//   serial=ZRK02001           serial-number text of the bridge
//   description=VRN10-TH USB  description text of the bridge
//   com=3                     COM port number the bridge's serial port answers as
//   tty=/dev/pts/5            the serial device that COM port stands for
// Devices are listed in the order of their file names. Plugging in is writing the file; pulling
// out is removing it. Line pulses (CBUS bit-bang) are appended to "cbus.log" in the folder, one
// line per call: "<index> <serial> mode=0x20 mask=0xFF".
#pragma once

#include <QString>
#include <vector>

struct SimulatedDevice {
    QString serial_number;
    QString description;
    int com_port = 0;
    QString tty_path;

    bool operator==(const SimulatedDevice&) const = default;
};

namespace SimulatedBus {

// The devices on the bus now; an entry that cannot be read is skipped.
std::vector<SimulatedDevice> ReadDevices(const QString& folder);
// Writes (or replaces) an entry atomically, so a reader never sees half of it.
bool WriteDevice(const QString& folder, const QString& name, const SimulatedDevice& device);
bool RemoveDevice(const QString& folder, const QString& name);
// The line-pulse log.
QString LineLogPath(const QString& folder);
void AppendLineLog(const QString& folder, int index, const QString& serial, int mode, int mask);

}  // namespace SimulatedBus
