// The serial command engine's run: sending, receive poll, resends, limits and the end of a run.
#include "link/CommandControl.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "platform/ShiftJisCodec.h"

const QString CommandControl::kTimeOut = QStringLiteral("TimeOut");
const QString CommandControl::kComPortError = QStringLiteral("ComPortError");

namespace {

// An interval above 0 arms the timer; 0 or less stops it.
void SetTimerInterval(QTimer& timer, std::int32_t ms) {
    if (ms > 0) {
        timer.start(ms);
    } else {
        timer.stop();
    }
}

bool IsAscii(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

CommandControl::CommandControl(SerialPort& port, Clock& clock, WaitFunction wait)
    : port_(port), clock_(clock), wait_(std::move(wait)) {
    for (QTimer* timer : {&input_timer_, &com_end_timer_, &mouse_pointer_timer_}) {
        timer->setTimerType(Qt::PreciseTimer);
        timer->stop();
    }
    connect(&input_timer_, &QTimer::timeout, this, &CommandControl::OnInputTimer);
    connect(&com_end_timer_, &QTimer::timeout, this, &CommandControl::OnComEndTimer);
    connect(&mouse_pointer_timer_, &QTimer::timeout, this,
            [this] { Q_EMIT BusyPointerChanged(true); });
    // A port that tells of its bytes is polled once per piece of news and at the moment the
    // time-out falls due; the idle polls in between would find nothing and change nothing, as
    // they are counted from the time since bytes last arrived.
    port_notifies_ = port_.NotifyOnInput([this] { OnPortNews(); });
    input_timer_.setSingleShot(port_notifies_);
    ComEntryReset();
}

CommandControl::~CommandControl() {
    port_.NotifyOnInput(nullptr);
}

void CommandControl::Port_Setting(int& port_number, const PortSettings& settings) {
    Port_Close();
    if (port_number == 0) {
        port_number = 1;
    }
    SerialSettings line;
    line.baud_rate = settings.bitrate.toInt();
    line.parity = settings.parity.isEmpty() ? 'n' : settings.parity.at(0).toLatin1();
    line.data_bits = settings.datalength.toInt();
    line.stop_bits = settings.stopbitlength.toDouble();
    line.rts = settings.rts_Enabled;
    line.input_buffer = settings.BufferSize_In;
    line.output_buffer = settings.BufferSize_Out;
    port_.SetSettings(line);
    port_.SetPortNumber(port_number);
    data_type_ = settings.data_type;
    com_endword_ = settings.com_endword;
    error_com_ = settings.error_com;
    mouse_time_ = settings.mouse_time;
    timeout_time_ = settings.timeout_time;
    timeout_limit_count_ = settings.timeout_limit_count;
    error_limit_count_ = settings.error_limit_count;
}

void CommandControl::Port_Open() {
    if (!port_.IsOpen()) {
        port_.Open();
    }
}

void CommandControl::Port_Close() {
    if (port_.IsOpen()) {
        port_.Close();
    }
}

void CommandControl::ComEntryReset() {
    frames_.assign(1, QByteArray());
    replies_.assign(1, QString());
    next_frame_index_ = 1;
    reply_count_ = 1;
    current_frame_.clear();
}

int CommandControl::OutComCount() const {
    return std::max(0, static_cast<int>(frames_.size()) - next_frame_index_);
}

double CommandControl::Input_ProgressRatio() const {
    if (frames_.empty()) {
        return 0.0;
    }
    const double ratio =
        static_cast<double>(reply_count_) / static_cast<double>(frames_.size()) * 100.0;
    return std::clamp(ratio, 0.0, 100.0);
}

void CommandControl::ComStart(const FrameList& Output_Comm) {
    ComEntryReset();
    frames_ = Output_Comm;
    next_frame_index_ = 0;
    replies_.assign(frames_.size(), QString());
    reply_count_ = 0;
    running_ = true;
    if (frames_.empty()) {
        EndRun();
        return;
    }
    SetTimerInterval(mouse_pointer_timer_, mouse_time_);
    TakeNextFrame();
    Port_Open();
    if (PortFailed()) {
        return;
    }
    idle_ticks_ = 0;
    timeout_count_ = 0;
    error_count_ = 0;
    SendCurrentFrame();
}

void CommandControl::TakeNextFrame() {
    current_frame_ = frames_[static_cast<std::size_t>(next_frame_index_)];
    ++next_frame_index_;
}

void CommandControl::SendCurrentFrame() {
    // Waits below serve events, and a poll or the end of the run may start sending another frame
    // inside them; this send then stops where it stands.
    const std::uint64_t generation = ++send_generation_;
    auto superseded = [&] { return !running_ || generation != send_generation_; };
    // No poll runs until the buffer has been emptied for this frame.
    input_timer_.stop();
    wait_(50);
    if (superseded()) {
        return;
    }
    receive_buffer_.clear();
    port_.ClearInput();
    if (PortFailed()) {
        return;
    }
    idle_since_ = clock_.TickMilliseconds();
    ArmPoll();
    const QByteArray frame = current_frame_;
    for (const char byte : frame) {
        port_.Write(QByteArray(1, byte));
        wait_(1);
        if (superseded()) {
            return;
        }
    }
    if (PortFailed()) {
        return;
    }
    idle_since_ = clock_.TickMilliseconds();
    if (timeout_time_ != 0) {
        ArmPoll();
    } else {
        EndRun();
    }
}

bool CommandControl::PortFailed() {
    if (!port_.HasError()) {
        return false;
    }
    Port_Close();
    port_.ClearError();
    StoreReply(kComPortError);
    EndRun();
    return true;
}

void CommandControl::OnInputTimer() {
    // A tick that arrives while a poll waits inside a resend does nothing (news that came with
    // it is kept: the resend arms the poll for it).
    if (in_poll_ || !running_) {
        return;
    }
    in_poll_ = true;
    Poll();
    in_poll_ = false;
}

void CommandControl::OnPortNews() {
    news_ = true;
    // Only while the poll is armed: before a frame's buffer has been emptied there is nothing
    // to look at yet, and the arming takes the news into account.
    if (input_timer_.isActive()) {
        input_timer_.start(0);
    }
}

void CommandControl::ArmPoll() {
    if (!port_notifies_) {
        SetTimerInterval(input_timer_, 1);
        return;
    }
    if (news_) {
        input_timer_.start(0);
        return;
    }
    // The first poll that counts timeout_time idle ticks: (timeout_time - 1) idle-tick lengths
    // after bytes last arrived.
    const auto due = static_cast<std::int32_t>(
        std::ceil(std::max(0, timeout_time_ - 1) * kIdleTickMilliseconds));
    const auto left = static_cast<std::int32_t>(due - IdleMilliseconds());
    input_timer_.start(std::max(1, left));
}

double CommandControl::IdleMilliseconds() {
    return static_cast<double>(static_cast<std::int32_t>(clock_.TickMilliseconds() - idle_since_));
}

void CommandControl::Poll() {
    news_ = false;
    // 1. Take in everything that has arrived.
    while (port_.InputCount() != 0) {
        idle_ticks_ = 0;
        idle_since_ = clock_.TickMilliseconds();
        receive_buffer_.append(port_.ReadAll());
        if (receive_buffer_.size() > kMaxReceiveBytes) {
            receive_buffer_.truncate(kMaxReceiveBytes);
        }
        if (PortFailed()) {
            return;
        }
    }
    if (PortFailed()) {
        return;
    }
    // 2. A complete reply?
    if (!BufferHolds(com_endword_)) {
        // 3. An idle poll: counted per idle-tick length of time since bytes last arrived (the
        // poll that brought them counts as the first).
        idle_ticks_ = 1 + static_cast<int>(IdleMilliseconds() / kIdleTickMilliseconds);
        if (idle_ticks_ < timeout_time_) {
            if (port_notifies_) {
                ArmPoll();
            }
            return;
        }
        ++timeout_count_;
        idle_ticks_ = 0;
        if (timeout_count_ < timeout_limit_count_) {
            SendCurrentFrame();
            return;
        }
        // 4. Give up.
        idle_ticks_ = 0;
        timeout_count_ = 0;
        StoreReply(kTimeOut);
        EndRun();
        return;
    }
    // 5. Complete reply.
    idle_ticks_ = 0;
    timeout_count_ = 0;
    // 6. An error reply is sent again until the run's error limit, whose reply is accepted.
    if (BufferHolds(error_com_)) {
        ++error_count_;
        if (error_count_ < error_limit_count_) {
            SendCurrentFrame();
            return;
        }
        error_count_ = 0;
    }
    // 7. Store it; 8. next frame or end.
    StoreReply(BufferText());
    if (OutComCount() == 0) {
        EndRun();
    } else {
        TakeNextFrame();
        SendCurrentFrame();
    }
}

QString CommandControl::BufferText() const {
    return data_type_ == PortSettings::kReplyText ? DecodeShiftJis(receive_buffer_)
                                                  : QString::fromLatin1(receive_buffer_);
}

bool CommandControl::BufferHolds(const QString& word) const {
    if (word.isEmpty()) {
        return false;
    }
    switch (data_type_) {
        case PortSettings::kReplyText: {
            // ASCII is its own text in the code page, so an ASCII word in an ASCII buffer is found
            // among the bytes; anything else is compared as decoded text.
            const bool ascii_word =
                std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; });
            if (ascii_word && IsAscii(receive_buffer_)) {
                return receive_buffer_.contains(word.toLatin1());
            }
            return DecodeShiftJis(receive_buffer_).contains(word);
        }
        case PortSettings::kReplyBytes:
            return receive_buffer_.contains(static_cast<char>(word.at(0).unicode() & 0xFF));
        default:
            return false;
    }
}

void CommandControl::StoreReply(const QString& reply) {
    if (reply_count_ >= 0 && static_cast<std::size_t>(reply_count_) < replies_.size()) {
        replies_[static_cast<std::size_t>(reply_count_)] = reply;
    }
    ++reply_count_;
}

void CommandControl::EndRun() {
    // The reply is stored: no further poll may look at this buffer again.
    input_timer_.stop();
    SetTimerInterval(com_end_timer_, 1);
}

void CommandControl::OnComEndTimer() {
    com_end_timer_.stop();
    input_timer_.stop();
    mouse_pointer_timer_.stop();
    running_ = false;
    Q_EMIT BusyPointerChanged(false);
    const ReplyList replies = replies_;
    if (finished_) {
        finished_(replies);
    }
}
