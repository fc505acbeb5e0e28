// CommandControl: the serial command engine. It owns the serial port and runs one list of frames
// at a time: sends each frame byte by byte, collects its reply, sends again after an error reply
// or a time-out, gives up at set limits, and hands the reply list back when the run ends.
// Everything runs on the one thread, driven by three timers. On a port that tells when bytes
// arrive, the receive poll runs on that news and at the time-out's moment instead of every
// millisecond, so a run waiting for its reply sleeps.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

class Clock;
class SerialPort;

// One reply per frame, in frame order; slots never filled are null texts. With replies as bytes
// (data type 0) each byte is one character of the text (Latin-1).
using ReplyList = std::vector<QString>;
using FrameList = std::vector<QByteArray>;

// What Port_Setting takes: the serial line, the words that end a reply and mark an error reply,
// the engine's times and limits, and the port's buffer sizes. The defaults are the logger's line:
// 115200 baud 8N1 without RTS, replies as text ending in CR, "ERR" CR for an error, the busy
// pointer after 1 s, a time-out after 50 ms without bytes, 5 time-outs or 20 error replies in a
// row end the run.
struct PortSettings {
    // How replies are read (data_type).
    static constexpr std::uint8_t kReplyBytes = 0;  // each byte one character (Latin-1)
    static constexpr std::uint8_t kReplyText = 1;   // Shift_JIS text

    QString bitrate = QStringLiteral("115200");
    QString parity = QStringLiteral("n");
    QString datalength = QStringLiteral("8");
    QString stopbitlength = QStringLiteral("1");
    bool rts_Enabled = false;
    std::uint8_t data_type = kReplyText;
    QString com_endword = QStringLiteral("\r");
    QString error_com = QStringLiteral("ERR\r");
    std::int32_t mouse_time = 1000;  // ms of a run before the busy pointer shows
    std::int32_t timeout_time = 50;  // ms without a byte that make a time-out
    std::uint8_t timeout_limit_count = 5;
    std::uint8_t error_limit_count = 20;
    std::int32_t BufferSize_In = 32766;
    std::int32_t BufferSize_Out = 1024;
};

class CommandControl : public QObject {
    Q_OBJECT

  public:
    // Markers that stand in a reply slot when a run failed.
    static const QString kTimeOut;       // "TimeOut"
    static const QString kComPortError;  // "ComPortError"
    // Receive buffer bound: the port's input buffer size. A device that never sends the end word
    // must not grow the buffer without end; the excess is dropped.
    static constexpr qsizetype kMaxReceiveBytes = 32766;
    // One receive poll counts as idle per this much time without new bytes (the original
    // platform's timer resolution), so the time-out does not depend on how fast the poll runs.
    static constexpr double kIdleTickMilliseconds = 15.625;

    using WaitFunction = std::function<void(std::int32_t ms)>;
    using FinishedHandler = std::function<void(const ReplyList& replies)>;

    // wait: the responsive wait of the application (processes events while waiting).
    CommandControl(SerialPort& port, Clock& clock, WaitFunction wait);
    ~CommandControl() override;

    // Called with the reply list when a run ends (the application's CommandRunFinished).
    void SetRunFinishedHandler(FinishedHandler handler) { finished_ = std::move(handler); }

    // Closes the port and stores the settings for the next open. A port number of 0 is replaced
    // by 1, and the 1 is written back.
    void Port_Setting(int& port_number, const PortSettings& settings);
    void Port_Open();
    void Port_Close();

    // Starts a run; returns once the first frame has been written.
    void ComStart(const FrameList& Output_Comm);
    // Drops the frame list and the replies so that OutComCount reads 0.
    void ComEntryReset();

    // Frames of the list not yet taken.
    int OutComCount() const;
    // Replies stored so far as a percentage of the frames, 0..100.
    double Input_ProgressRatio() const;

    bool IsRunning() const { return running_; }
    const ReplyList& Replies() const { return replies_; }
    qsizetype ReceivedBytes() const { return receive_buffer_.size(); }

  Q_SIGNALS:
    // The busy pointer: on when a run has gone on for the mouse time, off when it ends.
    void BusyPointerChanged(bool busy);

  private:
    void TakeNextFrame();
    void SendCurrentFrame();
    bool PortFailed();
    void OnInputTimer();
    void OnPortNews();
    void ArmPoll();
    void Poll();
    void OnComEndTimer();
    void EndRun();
    void StoreReply(const QString& reply);
    bool BufferHolds(const QString& word) const;
    QString BufferText() const;
    double IdleMilliseconds();

    SerialPort& port_;
    Clock& clock_;
    WaitFunction wait_;
    FinishedHandler finished_;

    QTimer input_timer_;
    QTimer com_end_timer_;
    QTimer mouse_pointer_timer_;

    // Settings from Port_Setting.
    std::uint8_t data_type_ = PortSettings::kReplyText;
    QString com_endword_ = QStringLiteral("\r");
    QString error_com_ = QStringLiteral("ERR\r");
    std::int32_t mouse_time_ = 1000;
    std::int32_t timeout_time_ = 50;
    std::uint8_t timeout_limit_count_ = 5;
    std::uint8_t error_limit_count_ = 20;

    // Run state.
    FrameList frames_;
    int next_frame_index_ = 1;
    QByteArray current_frame_;
    ReplyList replies_;
    int reply_count_ = 1;
    QByteArray receive_buffer_;
    int idle_ticks_ = 0;
    std::uint32_t idle_since_ = 0;
    int timeout_count_ = 0;
    int error_count_ = 0;
    bool running_ = false;
    bool in_poll_ = false;
    // The port tells when bytes arrive (else it is polled every millisecond), and it has told
    // since the last poll.
    bool port_notifies_ = false;
    bool news_ = false;
    std::uint64_t send_generation_ = 0;
};
