// FTDI bridge access for the device watch.
#include "link/Module_FT232R.h"

#include <array>

#include "platform/Ftd2xx.h"
#include "platform/ShiftJisCodec.h"

std::uint16_t Module_FT232R::DeviceCount() {
    std::uint32_t count = 0;
    ftdi_.ListDeviceCount(&count);
    return static_cast<std::uint16_t>(count);
}

QString Module_FT232R::DeviceText(int index, std::uint32_t flags) {
    std::array<char, kFtTextBufferSize> buffer{};
    ftdi_.ListDeviceText(static_cast<std::uint32_t>(index), buffer.data(), kFtListByIndex | flags);
    // The whole buffer, converted from the ANSI code page; the NULs padding it are removed.
    return StripNulls(DecodeShiftJis(QByteArrayView(buffer.data(), buffer.size())));
}

QString Module_FT232R::DeviceSerialNumber(int index) {
    return DeviceText(index, kFtOpenBySerialNumber);
}

QString Module_FT232R::DeviceDescription(int index) {
    return DeviceText(index, kFtOpenByDescription);
}

std::int32_t Module_FT232R::DeviceComPort(int index) {
    FtHandle handle = 0;
    std::int32_t port = 0;
    ftdi_.Open(index, &handle);
    ftdi_.GetComPortNumber(handle, &port);
    ftdi_.Close(handle);
    // The library writes -1 when the bridge has no COM port; that reads as "none" too.
    return port > 0 ? port : 0;
}

void Module_FT232R::SetAdapterLines(int index, int l0, int l1, int l2, int l3) {
    const int mask = 0xF0 + (l0 & 1) * 1 + (l1 & 1) * 2 + (l2 & 1) * 4 + (l3 & 1) * 8;
    FtHandle handle = 0;
    ftdi_.Open(index, &handle);
    ftdi_.SetBitMode(handle, static_cast<std::uint8_t>(mask), kFtBitModeCbus);
    ftdi_.Close(handle);
}

QString Module_FT232R::StripNulls(const QString& text) {
    QString out = text;
    out.remove(QChar(u'\0'));
    return out;
}
