// Chooses the FTDI back end at start-up.
#include "platform/Ftd2xx.h"
#include "platform/Ftd2xxLinux.h"
#include "platform/Ftd2xxSimulated.h"

std::unique_ptr<Ftd2xx> MakeFtd2xx(const QString& simulated_bus) {
    if (!simulated_bus.isEmpty()) {
        return std::make_unique<Ftd2xxSimulated>(simulated_bus);
    }
    return std::make_unique<Ftd2xxLinux>();
}
