// The simulator's event-driven serving: frames split at CR, replies queued with their delays and
// written at line pace, the virtual clock kept up with real time, control lines obeyed.
#include "SimulatorServer.h"

#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace {

// Ten bits per byte (start, eight data, stop) at 115200 bit/s.
constexpr qint64 kNanosecondsPerByte = 1'000'000'000LL * 10 / 115200;
// A line that never brings a CR is cut here; what is left gets "ERR" at the next CR.
constexpr qsizetype kMaxFrameBytes = 1024;

// Flushes at once, so a process reading the "pty:" line through a pipe sees it without waiting for
// a buffer to fill.
void PrintLine(const QString& line) {
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void PrintError(const QString& line) {
    std::fputs(("varnel-logger-sim: " + line + "\n").toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

}  // namespace

// elapsed_ starts here and last_sync_ns_ starts at 0, so the first SyncClock advances the firmware
// by the real time since construction. The 100 ms clock timer keeps the virtual clock moving even
// when no frames arrive.
SimulatorServer::SimulatorServer(LoggerFirmware& firmware, FaultPlan& faults,
                                 SimulatorSettings settings, QObject* parent)
    : QObject(parent), firmware_(firmware), faults_(faults), settings_(std::move(settings)) {
    elapsed_.start();
    pump_timer_.setSingleShot(true);
    pump_timer_.setTimerType(Qt::PreciseTimer);
    connect(&pump_timer_, &QTimer::timeout, this, &SimulatorServer::PumpOutput);
    clock_timer_.setInterval(100);
    connect(&clock_timer_, &QTimer::timeout, this, &SimulatorServer::SyncClock);
    clock_timer_.start();
}

SimulatorServer::~SimulatorServer() {
    Unplug();
}

// When already plugged, this only prints the path again. Otherwise the bus entry is written only
// after the pty is open, because it needs the slave path.
bool SimulatorServer::Plug(QString* error) {
    if (IsPlugged()) {
        PrintLine(QStringLiteral("pty: ") + pty_.SlavePath());
        return true;
    }
    if (!pty_.Open(error)) {
        return false;
    }
    settings_.device.tty_path = pty_.SlavePath();
    if (!SimulatedBus::WriteDevice(settings_.bus_folder, settings_.entry_name, settings_.device)) {
        if (error != nullptr) {
            *error = QStringLiteral("cannot write the bus entry in %1").arg(settings_.bus_folder);
        }
        // Closing the pty leaves IsPlugged false, so a failed plug leaves no half-registered state
        // behind.
        pty_.Close();
        return false;
    }
    read_notifier_ = new QSocketNotifier(pty_.MasterFd(), QSocketNotifier::Read, this);
    connect(read_notifier_, &QSocketNotifier::activated, this, &SimulatorServer::OnMasterReadable);
    write_notifier_ = new QSocketNotifier(pty_.MasterFd(), QSocketNotifier::Write, this);
    // The write notifier stays off until a write falls short; a writable master would otherwise
    // fire it continuously.
    write_notifier_->setEnabled(false);
    connect(write_notifier_, &QSocketNotifier::activated, this, &SimulatorServer::PumpOutput);
    PrintLine(QStringLiteral("pty: ") + pty_.SlavePath());
    return true;
}

void SimulatorServer::Unplug() {
    if (!IsPlugged()) {
        return;
    }
    // Removes the bus entry first, then stops serving. Both partial input and queued replies are
    // dropped, so a later Plug starts with empty queues.
    SimulatedBus::RemoveDevice(settings_.bus_folder, settings_.entry_name);
    for (QSocketNotifier** notifier : {&read_notifier_, &write_notifier_}) {
        (*notifier)->setEnabled(false);
        (*notifier)->deleteLater();
        *notifier = nullptr;
    }
    pump_timer_.stop();
    pty_.Close();
    input_.clear();
    output_.clear();
}

// --- serving ---------------------------------------------------------------------------------

void SimulatorServer::OnMasterReadable() {
    // A read failure means the pair is gone, so this unplugs. Otherwise it serves each complete
    // frame, CR included, in arrival order.
    bool failed = false;
    input_ += pty_.ReadAvailable(&failed);
    if (failed) {
        PrintError(QStringLiteral("the pseudo-terminal failed; unplugged"));
        Unplug();
        return;
    }
    qsizetype end = 0;
    // IsPlugged is checked again on each pass, because serving a frame can unplug through a fault
    // reply.
    while (IsPlugged() && (end = input_.indexOf('\r')) >= 0) {
        const QByteArray frame = input_.left(end + 1);
        input_.remove(0, end + 1);
        ServeFrame(frame);
    }
    // Keeps only the last 1024 bytes of a frame that has no CR. For example, 1500 such bytes lose
    // their first 476.
    if (input_.size() > kMaxFrameBytes) {
        input_ = input_.right(kMaxFrameBytes);
    }
}

void SimulatorServer::ServeFrame(const QByteArray& frame) {
    // The clock is synced first, so the firmware answers at the current virtual time. frames_
    // counts every frame, including ones the fault plan swallows.
    SyncClock();
    ++frames_;
    const ServedFrame served = faults_.Serve(firmware_, frame);
    // Empty bytes without an unplug means the fault plan dropped the reply, so nothing is queued.
    if (served.bytes.isEmpty() && !served.unplug) {
        return;
    }
    PendingReply reply;
    // The reply's delay counts from now; for example, a delay of 250 ms makes the reply ready
    // 250,000,000 ns later.
    reply.ready_ns = elapsed_.nsecsElapsed() + qint64{served.delay_ms} * 1'000'000;
    reply.bytes = served.bytes;
    reply.unplug = served.unplug;
    output_.push_back(std::move(reply));
    PumpOutput();
}

// Writes the queued replies in order. A reply starts when it is ready and the one before it is
// out; with pacing, byte n of it may go n × 86.8 µs after its start.
void SimulatorServer::PumpOutput() {
    // The notifier is re-enabled below only when the line fills.
    if (write_notifier_) {
        write_notifier_->setEnabled(false);
    }
    while (IsPlugged() && !output_.empty()) {
        PendingReply& reply = output_.front();
        const qint64 now = elapsed_.nsecsElapsed();
        if (now < reply.ready_ns) {
            // Rounds up to whole milliseconds so the timer never fires before the reply is ready:
            // 1.2 ms left gives a 2 ms wait.
            pump_timer_.start(static_cast<int>((reply.ready_ns - now + 999'999) / 1'000'000));
            return;
        }
        // The start is stamped on the first pass after the reply is ready and the previous reply
        // is out, so pacing counts from that moment.
        if (reply.started_ns < 0) {
            reply.started_ns = now;
        }
        qsizetype allowed = reply.bytes.size();
        if (settings_.pacing) {
            // Allows one byte at the start plus one per 86,805 ns that has passed; after 1 ms,
            // that is 1,000,000 / 86,805 = 11, plus 1, for 12 bytes.
            allowed =
                std::min<qsizetype>(allowed, (now - reply.started_ns) / kNanosecondsPerByte + 1);
        }
        if (allowed > reply.written) {
            const qsizetype n =
                pty_.Write(reply.bytes.constData() + reply.written, allowed - reply.written);
            if (n < 0) {
                PrintError(QStringLiteral("writing to the pseudo-terminal failed; unplugged"));
                Unplug();
                return;
            }
            reply.written += n;
            if (reply.written < allowed) {
                write_notifier_->setEnabled(true);  // the line is full; go on when it drains
                return;
            }
        }
        // With pacing on, the rest of the reply is not allowed yet, so this polls again in 1 ms.
        if (reply.written < reply.bytes.size()) {
            pump_timer_.start(1);
            return;
        }
        // The flag is read before pop_front destroys the reply. A fault reply's bytes are all
        // written before the unplug.
        const bool unplug = reply.unplug;
        output_.pop_front();
        if (unplug) {
            PrintError(QStringLiteral("unplugged by fault"));
            Unplug();
            return;
        }
    }
}

void SimulatorServer::SyncClock() {
    const qint64 now = elapsed_.nsecsElapsed();
    // Scales the real time since the last sync by the speed: 100 ms at speed 60 is 6 virtual
    // seconds. Updating last_sync_ns_ means each real interval is counted once, whether the timer,
    // a frame or a control line triggered the sync.
    const double seconds = static_cast<double>(now - last_sync_ns_) / 1e9 * settings_.speed;
    last_sync_ns_ = now;
    firmware_.AdvanceSeconds(seconds);
}

// --- control channel -------------------------------------------------------------------------

void SimulatorServer::WatchStandardInput() {
    stdin_notifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(stdin_notifier_, &QSocketNotifier::activated, this, &SimulatorServer::OnStandardInput);
}

void SimulatorServer::OnStandardInput() {
    char buffer[1024];
    // Makes one read per activation; a partial line stays in control_input_ until its newline
    // arrives.
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
        return;
    }
    // End of input disables the notifier, so it does not fire again and again on a closed
    // descriptor.
    if (n <= 0) {
        // Standard input closed: keep serving, without a control channel.
        stdin_notifier_->setEnabled(false);
        return;
    }
    control_input_.append(buffer, n);
    qsizetype end = 0;
    while ((end = control_input_.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(control_input_.left(end)).trimmed();
        control_input_.remove(0, end + 1);
        QString error;
        // Blank lines are skipped silently.
        if (!line.isEmpty() && !HandleControlLine(line, &error)) {
            PrintError(error);
        }
    }
}

bool SimulatorServer::HandleControlLine(const QString& line, QString* error) {
    // Syncing first means "advance" adds its seconds on top of the real time that has already
    // passed.
    SyncClock();
    const QString command = line.section(u' ', 0, 0, QString::SectionSkipEmpty);
    const QString argument = line.section(u' ', 1, -1, QString::SectionSkipEmpty);
    const QStringList words = argument.split(u' ', Qt::SkipEmptyParts);
    auto fail = [&](const QString& reason) {
        *error = reason;
        return false;
    };
    if (command == u"unplug") {
        Unplug();
    } else if (command == u"plug") {
        return Plug(error);
    } else if (command == u"fault") {
        const std::optional<FaultRule> rule = ParseFaultRule(argument, error);
        if (!rule) {
            return false;
        }
        faults_.Add(*rule);
    } else if (command == u"clear-faults") {
        faults_.Clear();
    } else if (command == u"advance") {
        bool ok = false;
        const double seconds = argument.toDouble(&ok);
        // Accepts 0, while the negated comparison rejects negative numbers and NaN.
        if (!ok || !(seconds >= 0)) {
            return fail(QStringLiteral("advance needs a number of seconds"));
        }
        firmware_.AdvanceSeconds(seconds);
    } else if (command == u"state") {
        PrintLine(StateLine());
    } else if (command == u"pause" || command == u"resume") {
        firmware_.SetPaused(command == u"pause");
    } else if (command == u"battery") {
        bool ok = false;
        // The count is the first word. The flags are set by whether "low" and "fault" appear
        // anywhere among the words, and an absent flag is cleared: "battery 900 low" gives count
        // 900, low on, fault off.
        const int count = words.value(0).toInt(&ok);
        if (!ok || count < 0 || count > 0xFFFF) {
            return fail(QStringLiteral("battery needs a measurement count 0..65535"));
        }
        firmware_.SetBatteryCount(count);
        firmware_.SetBatteryFlags(words.contains(u"low"), words.contains(u"fault"));
    } else {
        return fail(QStringLiteral("unknown command \"%1\"").arg(command));
    }
    return true;
}

// Adds the server's own fields to the firmware's description; tty reads "none" while unplugged.
QString SimulatorServer::StateLine() const {
    return firmware_.Describe() + QStringLiteral(" plugged=%1 tty=%2 faults=%3 frames=%4")
                                      .arg(IsPlugged() ? 1 : 0)
                                      .arg(IsPlugged() ? pty_.SlavePath() : QStringLiteral("none"))
                                      .arg(faults_.Rules().size())
                                      .arg(frames_);
}
