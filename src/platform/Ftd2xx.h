// Our own declarations of the FTDI bridge calls the device watch makes: device count, serial
// number and description by index, open by index, COM port number, bit mode, close. Two back
// ends: the Linux one (sysfs and libftdi1) and the simulated bus.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

using FtStatus = std::uint32_t;
inline constexpr FtStatus kFtOk = 0;
inline constexpr FtStatus kFtInvalidHandle = 1;
inline constexpr FtStatus kFtDeviceNotFound = 2;
inline constexpr FtStatus kFtDeviceNotOpened = 3;
inline constexpr FtStatus kFtIoError = 4;
inline constexpr FtStatus kFtInvalidParameter = 6;

// Flags of ListDevices.
inline constexpr std::uint32_t kFtListNumberOnly = 0x80000000u;
inline constexpr std::uint32_t kFtListByIndex = 0x40000000u;
inline constexpr std::uint32_t kFtOpenBySerialNumber = 1;
inline constexpr std::uint32_t kFtOpenByDescription = 2;
// Bit mode: CBUS bit-bang.
inline constexpr std::uint8_t kFtBitModeCbus = 0x20;
// Size of the serial-number and description buffers.
inline constexpr std::size_t kFtTextBufferSize = 64;

using FtHandle = std::intptr_t;

class Ftd2xx {
  public:
    virtual ~Ftd2xx() = default;

    // kFtListNumberOnly: *count gets the number of devices. kFtListByIndex | kFtOpenBySerialNumber
    // (or kFtOpenByDescription): the NUL-terminated text of device `index` goes into `buffer`
    // (kFtTextBufferSize bytes). On failure the outputs are left untouched.
    virtual FtStatus ListDeviceCount(std::uint32_t* count) = 0;
    virtual FtStatus ListDeviceText(std::uint32_t index, char* buffer, std::uint32_t flags) = 0;
    virtual FtStatus Open(int index, FtHandle* handle) = 0;
    virtual FtStatus GetComPortNumber(FtHandle handle, std::int32_t* com_port) = 0;
    virtual FtStatus SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) = 0;
    virtual FtStatus Close(FtHandle handle) = 0;
};

// The serial number or the description (by the flags of ListDeviceText) into a caller's buffer of
// kFtTextBufferSize bytes, cut to fit and NUL-terminated.
FtStatus CopyDeviceText(const QString& serial_number, const QString& description,
                        std::uint32_t flags, char* buffer);

// The simulated bus in `simulated_bus` when it is not empty, else the real USB bus.
std::unique_ptr<Ftd2xx> MakeFtd2xx(const QString& simulated_bus);
