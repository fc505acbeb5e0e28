// ConnectedDevice: the logger found on the USB bus; every field empty when there is none.
#pragma once

#include <QString>
#include <optional>

struct ConnectedDevice {
    QString serial_number;            // the model code, e.g. "ZRK02001"
    QString description;              // the USB bridge's description text
    std::optional<int> device_index;  // index in the FTDI device list
    std::optional<int> com_port;      // COM port number of the bridge's serial port

    bool IsEmpty() const {
        return serial_number.isEmpty() && description.isEmpty() && !device_index && !com_port;
    }
    bool operator==(const ConnectedDevice&) const = default;
};
