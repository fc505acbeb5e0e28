// Chooses the FTDI back end at start-up; the text copy both back ends share.
#include "platform/Ftd2xx.h"
#include "platform/Ftd2xxLinux.h"
#include "platform/Ftd2xxSimulated.h"

#include <algorithm>
#include <cstring>

FtStatus CopyDeviceText(const QString& serial_number, const QString& description,
                        std::uint32_t flags, char* buffer) {
    QByteArray text;
    // Masking off kFtListByIndex leaves exactly one text flag or the call fails: kFtListByIndex |
    // kFtOpenBySerialNumber leaves 1 and picks the serial number, while both text bits together
    // leave 3, fall to default, and the buffer stays untouched.
    switch (flags & ~kFtListByIndex) {
        case kFtOpenBySerialNumber:
            text = serial_number.toLatin1();
            break;
        case kFtOpenByDescription:
            text = description.toLatin1();
            break;
        default:
            return kFtInvalidParameter;
    }
    // At most kFtTextBufferSize - 1 = 63 bytes are copied so the NUL always fits, and a 70-byte
    // serial number keeps only its first 63.
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(text.size()), kFtTextBufferSize - 1);
    std::memcpy(buffer, text.constData(), n);
    buffer[n] = '\0';
    return kFtOk;
}

std::unique_ptr<Ftd2xx> MakeFtd2xx(const QString& simulated_bus) {
    // Any non-empty folder name picks the simulated bus.
    if (!simulated_bus.isEmpty()) {
        return std::make_unique<Ftd2xxSimulated>(simulated_bus);
    }
    return std::make_unique<Ftd2xxLinux>();
}
