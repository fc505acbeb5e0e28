// QSerialPort behind the engine's port interface. Only open, flush, read and write failures count
// as port errors: modem-line calls fail harmlessly on some devices (a pseudo-terminal refuses RTS
// with "Inappropriate ioctl for device").
#include "platform/QtSerialPortAdapter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

QtSerialPortAdapter::QtSerialPortAdapter(PortPaths paths) : paths_(std::move(paths)) {}

namespace {

QSerialPort::Parity ParityOf(char parity) {
    switch (parity) {
        case 'e':
        case 'E':
            return QSerialPort::EvenParity;
        case 'o':
        case 'O':
            return QSerialPort::OddParity;
        case 'm':
        case 'M':
            return QSerialPort::MarkParity;
        case 's':
        case 'S':
            return QSerialPort::SpaceParity;
        default:
            return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits StopBitsOf(double stop_bits) {
    if (stop_bits >= 2) {
        return QSerialPort::TwoStop;
    }
    return stop_bits > 1 ? QSerialPort::OneAndHalfStop : QSerialPort::OneStop;
}

QSerialPort::DataBits DataBitsOf(int bits) {
    switch (bits) {
        case 5:
            return QSerialPort::Data5;
        case 6:
            return QSerialPort::Data6;
        case 7:
            return QSerialPort::Data7;
        default:
            return QSerialPort::Data8;
    }
}

// What the port reports that is not a failure of the port: nothing, a modem-line call the
// device refuses, a wait that found nothing.
bool IsFailure(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::NoError:
        case QSerialPort::UnsupportedOperationError:
        case QSerialPort::TimeoutError:
            return false;
        default:
            return true;
    }
}

#ifdef Q_OS_UNIX
// The lock file of the serial-port convention that QSerialPort (and minicom, picocom, …) follow:
// LCK..name in the first lock folder that has one or may take one; it holds the owner's PID and,
// from QSerialPort, its name.
QString LockFileOwner(const QString& path) {
    QString name = path.startsWith(QStringLiteral("/dev/")) ? path.mid(5) : path;
    name.replace(u'/', u'_');
    for (const char* folder : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                               "/tmp", "/var/tmp", "/var/lock/lockdev", "/run/lock"}) {
        QFile lock(QString::fromLatin1(folder) + QStringLiteral("/LCK..") + name);
        if (!lock.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QStringList lines =
            QString::fromLocal8Bit(lock.read(4096)).split(u'\n', Qt::SkipEmptyParts);
        bool ok = false;
        const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
        // A lock left by a program that has ended holds nothing.
        if (!ok || pid <= 0 || pid == ::getpid() ||
            !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))) {
            return QString();
        }
        const QString program = lines.value(1).trimmed();
        return program.isEmpty() ? QStringLiteral("PID %1").arg(pid)
                                 : QStringLiteral("%1 (PID %2)").arg(program).arg(pid);
    }
    return QString();
}

// The other processes that have the device open, from /proc (all of them for root, one's own
// otherwise), each as "name (PID n)".
QStringList ProcessesWithOpen(const QString& path) {
    const QString device = QFileInfo(path).canonicalFilePath();
    QStringList found;
    if (device.isEmpty()) {
        return found;
    }
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 number = pid.toLongLong(&ok);
        if (!ok || number == ::getpid()) {
            continue;
        }
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System)) {
            if (fd.symLinkTarget() == device) {
                QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
                const QString name = comm.open(QIODevice::ReadOnly)
                                         ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                         : QString();
                found << QStringLiteral("%1 (PID %2)").arg(name).arg(number);
                break;
            }
        }
    }
    return found;
}
#endif

}  // namespace

SerialPort::Holder QtSerialPortAdapter::FindHolder(const QString& path) const {
    Holder holder;
#ifdef Q_OS_UNIX
    QString who = LockFileOwner(path);
    // Opened for one program alone (TIOCEXCL): the system says the device is busy.
    const bool busy = last_error_ == QString::fromLocal8Bit(std::strerror(EBUSY));
    if (who.isEmpty() && !busy) {
        return holder;
    }
    const QStringList open_by = ProcessesWithOpen(path);
    if (who.isEmpty()) {
        who = open_by.isEmpty() ? last_error_ : open_by.join(QStringLiteral(", "));
    }
    holder = Holder{path, who};
#else
    (void)path;
#endif
    return holder;
}

void QtSerialPortAdapter::Open() {
    if (port_.isOpen()) {
        return;
    }
    const QString path = paths_.PathOf(com_port_);
    if (path.isEmpty()) {
        last_error_ = QStringLiteral("no device for COM%1").arg(com_port_);
        failed_ = true;
        return;
    }
    port_.setPortName(path);
    port_.setReadBufferSize(settings_.input_buffer);
    if (!port_.open(QIODevice::ReadWrite)) {
        Fail();
        // Held by another program: said, so that the user closes it instead of wondering.
        holder_ = FindHolder(path);
        return;
    }
    holder_ = Holder{};
    port_.setBaudRate(settings_.baud_rate);
    port_.setParity(ParityOf(settings_.parity));
    port_.setDataBits(DataBitsOf(settings_.data_bits));
    port_.setStopBits(StopBitsOf(settings_.stop_bits));
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.setRequestToSend(settings_.rts);
    // Setting the line parameters may fail on devices that are not real UARTs; that is not a port
    // failure, so the error it leaves behind is cleared.
    port_.clearError();
}

void QtSerialPortAdapter::Close() {
    if (port_.isOpen()) {
        port_.close();
    }
    port_.clearError();
}

std::int64_t QtSerialPortAdapter::InputCount() {
    if (!port_.isOpen()) {
        return 0;
    }
    // Bytes the port's notifier has taken in already are counted as they are; else take in
    // whatever the driver holds, without blocking.
    if (const qint64 buffered = port_.bytesAvailable(); buffered > 0) {
        return buffered;
    }
    port_.waitForReadyRead(0);
    CheckPortState();
    return port_.bytesAvailable();
}

QByteArray QtSerialPortAdapter::ReadAll() {
    if (!port_.isOpen()) {
        failed_ = true;
        return QByteArray();
    }
    QByteArray bytes = port_.readAll();
    CheckPortState();
    return bytes;
}

void QtSerialPortAdapter::Write(const QByteArray& bytes) {
#ifdef Q_OS_UNIX
    // With nothing of ours waiting in the port's buffer the bytes go straight to the device: they
    // leave at once, as the port's own flush below would send them, without its write notifier
    // being armed and disarmed for every byte. What the device does not take goes the port's way.
    if (port_.isOpen() && port_.bytesToWrite() == 0) {
        const ssize_t n = ::write(port_.handle(), bytes.constData(), bytes.size());
        if (n == bytes.size()) {
            return;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            failed_ = true;
            last_error_ = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        if (n > 0) {
            WriteThroughPort(bytes.mid(n));
            return;
        }
    }
#endif
    WriteThroughPort(bytes);
}

void QtSerialPortAdapter::WriteThroughPort(const QByteArray& bytes) {
    if (!port_.isOpen() || port_.write(bytes) != bytes.size()) {
        Fail();
        return;
    }
    port_.waitForBytesWritten(0);
    CheckPortState();
}

void QtSerialPortAdapter::ClearInput() {
    if (!port_.isOpen()) {
        failed_ = true;
        return;
    }
    port_.waitForReadyRead(0);
    port_.readAll();
    if (!port_.clear(QSerialPort::Input)) {
        Fail();
        return;
    }
    CheckPortState();
}

void QtSerialPortAdapter::ClearError() {
    failed_ = false;
    port_.clearError();
}

bool QtSerialPortAdapter::NotifyOnInput(std::function<void()> news) {
    for (const QMetaObject::Connection& c : news_connections_) {
        QObject::disconnect(c);
    }
    news_connections_.clear();
    if (!news) {
        return true;
    }
    news_connections_.push_back(QObject::connect(&port_, &QSerialPort::readyRead, &port_, news));
    // Only a failure is news: clearing the error reports "no error", and a look that found no
    // bytes reports a time-out (news of that would start another look, and so on without end).
    news_connections_.push_back(QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                                                 [news](QSerialPort::SerialPortError error) {
                                                     if (IsFailure(error)) {
                                                         news();
                                                     }
                                                 }));
    return true;
}

void QtSerialPortAdapter::Fail() {
    failed_ = true;
    last_error_ = port_.errorString();
}

void QtSerialPortAdapter::CheckPortState() {
    if (IsFailure(port_.error())) {
        Fail();
    }
}
