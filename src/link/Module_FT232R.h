// Module_FT232R: the only code that talks to the FTDI bridge. FTDI statuses are ignored; every
// operation returns a value (0 or the empty text when a call fails).
#pragma once

#include <QString>
#include <cstdint>

class Ftd2xx;

class Module_FT232R {
  public:
    explicit Module_FT232R(Ftd2xx& ftdi) : ftdi_(ftdi) {}

    std::uint16_t DeviceCount();
    QString DeviceSerialNumber(int index);
    QString DeviceDescription(int index);
    // The COM port number of the bridge; 0 when none was written.
    std::int32_t DeviceComPort(int index);
    // Sets the four CBUS lines (each value reduced to its lowest bit) as outputs at those levels.
    void SetAdapterLines(int index, int l0, int l1, int l2, int l3);

    static QString StripNulls(const QString& text);

  private:
    QString DeviceText(int index, std::uint32_t flags);

    Ftd2xx& ftdi_;
};
