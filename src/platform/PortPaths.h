// PortPaths: which serial device a COM port number stands for. On Linux COM n is
// /dev/ttyUSB(n−1); a simulated bus's entries override that for the COM numbers they name.
#pragma once

#include <QString>

class PortPaths {
  public:
    // simulated_bus: the simulated bus folder, or empty for none.
    explicit PortPaths(QString simulated_bus = QString()) : bus_(std::move(simulated_bus)) {}

    // Every COM number stands for this one device (a serial device named directly).
    static PortPaths Fixed(QString device_path) {
        PortPaths paths;
        paths.fixed_ = std::move(device_path);
        return paths;
    }

    // The device path, or empty for a port number below 1.
    QString PathOf(int com_port) const;
    // The COM number of a /dev/ttyUSBk name (k + 1), or 0 for any other name.
    static int ComNumberOfTtyName(const QString& tty_name);

  private:
    QString bus_;
    QString fixed_;
};
