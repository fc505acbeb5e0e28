// FakeSerialPort: a serial port for tests. Every frame written (bytes up to and including a CR)
// goes to a responder; its reply arrives in chunks, one chunk per receive poll.
#pragma once

#include <QByteArray>
#include <deque>
#include <functional>
#include <vector>

#include "platform/SerialPort.h"

class FakeSerialPort final : public SerialPort {
  public:
    // The whole reply to one frame; an empty reply is no reply at all.
    using Responder = std::function<QByteArray(const QByteArray& frame)>;

    void SetResponder(Responder responder) { responder_ = std::move(responder); }
    // Replies arrive in pieces of this many bytes, one piece per poll (0: all at once).
    void SetChunkSize(int bytes) { chunk_size_ = bytes; }

    void SetSettings(const SerialSettings& settings) override { settings_ = settings; }
    void SetPortNumber(int com_port) override { com_port_ = com_port; }
    int PortNumber() const override { return com_port_; }

    void Open() override;
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }

    std::int64_t InputCount() override;
    QByteArray ReadAll() override;
    void Write(const QByteArray& bytes) override;
    void ClearInput() override;

    bool HasError() const override { return error_; }
    void ClearError() override { error_ = false; }

    // What the test sets up and looks at.
    bool fail_open = false;                     // Open fails
    std::function<bool(int port)> port_exists;  // when set, Open fails for ports it refuses
    bool fail_reads = false;                    // InputCount and ReadAll fail while set
    std::vector<QByteArray> frames;             // every complete frame written
    std::vector<int> frame_ports;               // the COM port each frame went to
    QByteArray written;                         // every byte written
    int write_calls = 0;
    int open_calls = 0;
    std::vector<int> open_ports;  // the COM port of every open attempt
    SerialSettings settings_;

  private:
    Responder responder_;
    int chunk_size_ = 0;
    int com_port_ = 1;
    bool open_ = false;
    bool error_ = false;
    QByteArray partial_frame_;
    QByteArray pending_;
    // After a read the next count reads 0, so that each piece takes its own poll.
    bool gap_ = false;
};
