// SerialPort: exactly what the command engine needs of a serial port. QtSerialPortAdapter is the
// real one; tests use their own.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

struct SerialSettings {
    std::int32_t baud_rate = 115200;
    char parity = 'n';  // 'n' none, 'e' even, 'o' odd, 'm' mark, 's' space
    int data_bits = 8;
    double stop_bits = 1;  // 1, 1.5 or 2
    bool rts = false;
    std::int32_t input_buffer = 32766;
    std::int32_t output_buffer = 1024;
};

class SerialPort {
  public:
    virtual ~SerialPort() = default;

    // The settings and the COM port number take effect at the next Open.
    virtual void SetSettings(const SerialSettings& settings) = 0;
    virtual void SetPortNumber(int com_port) = 0;
    virtual int PortNumber() const = 0;

    // Opening a port that cannot be opened records an error (see HasError).
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Bytes waiting to be read.
    virtual std::int64_t InputCount() = 0;
    // Everything waiting to be read.
    virtual QByteArray ReadAll() = 0;
    // Writes the bytes; a failure records an error.
    virtual void Write(const QByteArray& bytes) = 0;
    // Discards unread input; a failure records an error.
    virtual void ClearInput() = 0;

    // True when an open, flush, read or write failed since the error was last cleared.
    virtual bool HasError() const = 0;
    virtual void ClearError() = 0;

    // Another program holding the port, as the last open of it found: the port's path and what
    // is known of the holder ("minicom (PID 812)", or the system's word for it). Empty when the
    // port opened, or failed for another reason.
    struct Holder {
        QString path;
        QString who;
    };
    virtual Holder HeldBy() const { return {}; }

    // A port that can tell when bytes arrive or the port fails calls news from the event loop
    // at each such moment and returns true; then whoever reads it need not look in between. A
    // port that cannot tell returns false and must be polled.
    virtual bool NotifyOnInput(std::function<void()> news) {
        (void)news;
        return false;
    }
};
