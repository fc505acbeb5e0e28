// QtSerialPortAdapter: SerialPort on QSerialPort.
#pragma once

#include <QSerialPort>
#include <vector>

#include "platform/PortPaths.h"
#include "platform/SerialPort.h"

class QtSerialPortAdapter final : public SerialPort {
  public:
    explicit QtSerialPortAdapter(PortPaths paths);

    void SetSettings(const SerialSettings& settings) override { settings_ = settings; }
    void SetPortNumber(int com_port) override { com_port_ = com_port; }
    int PortNumber() const override { return com_port_; }

    void Open() override;
    void Close() override;
    bool IsOpen() const override { return port_.isOpen(); }

    std::int64_t InputCount() override;
    QByteArray ReadAll() override;
    void Write(const QByteArray& bytes) override;
    void ClearInput() override;

    bool HasError() const override { return failed_; }
    void ClearError() override;
    // Bytes read by the port's own notifier and failures it reports are news.
    bool NotifyOnInput(std::function<void()> news) override;

    // The last failure's text, for diagnostics.
    QString LastErrorText() const { return last_error_; }
    Holder HeldBy() const override { return holder_; }

  private:
    void WriteThroughPort(const QByteArray& bytes);
    // After a failed open of path: who holds it, if another program does.
    Holder FindHolder(const QString& path) const;
    void Fail();
    // A port that has gone away (a device pulled out) shows only as an error on the port.
    void CheckPortState();

    PortPaths paths_;
    QSerialPort port_;
    SerialSettings settings_;
    int com_port_ = 1;
    bool failed_ = false;
    QString last_error_;
    Holder holder_;
    std::vector<QMetaObject::Connection> news_connections_;
};
