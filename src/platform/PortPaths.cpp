// COM port numbers to device paths.
#include "platform/PortPaths.h"

#include <QRegularExpression>

#include "platform/SimulatedBus.h"

QString PortPaths::PathOf(int com_port) const {
    // A fixed path wins even for a port number below 1.
    if (!fixed_.isEmpty()) {
        return fixed_;
    }
    if (com_port < 1) {
        return QString();
    }
    if (!bus_.isEmpty()) {
        // The bus folder is read afresh on each call, and the first entry with this COM number and
        // a tty path wins.
        for (const SimulatedDevice& device : SimulatedBus::ReadDevices(bus_)) {
            if (device.com_port == com_port && !device.tty_path.isEmpty()) {
                return device.tty_path;
            }
        }
    }
    // With no entry naming it, COM n becomes /dev/ttyUSB(n-1): COM3 gives /dev/ttyUSB2.
    return QStringLiteral("/dev/ttyUSB%1").arg(com_port - 1);
}

int PortPaths::ComNumberOfTtyName(const QString& tty_name) {
    // Only one to four digits match, so ttyUSB12345 gives 0; ttyUSB0 gives 1.
    static const QRegularExpression pattern(QStringLiteral("^ttyUSB(\\d{1,4})$"));
    const QRegularExpressionMatch match = pattern.match(tty_name);
    return match.hasMatch() ? match.captured(1).toInt() + 1 : 0;
}
