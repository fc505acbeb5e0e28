// Single-instance lock on QLockFile, and the hand-over of file lists to the holder of the lock
// over a local socket beside it.
#include "platform/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#if defined(Q_OS_LINUX)
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// A list message: each path in the file system's encoding followed by a NUL byte (no path holds
// one), the end of the message being the end of the connection.
QByteArray EncodeList(const QStringList& paths) {
    QByteArray message;
    for (const QString& path : paths) {
        message += QFile::encodeName(path);
        message += '\0';
    }
    return message;
}

QStringList DecodeList(const QByteArray& message) {
    QStringList paths;
    if (!message.endsWith('\0')) {
        return paths;  // cut short: the sender did not finish
    }
    for (const QByteArray& piece : message.split('\0')) {
        if (!piece.isEmpty()) {
            paths << QFile::decodeName(piece);
        }
    }
    return paths;
}

// The socket lives in the user's private runtime folder and is created owner-only; on Linux the
// peer's user is also checked, so a socket made reachable by mistake still takes no other
// user's list.
bool FromSameUser(const QLocalSocket& socket) {
#if defined(Q_OS_LINUX)
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                   &size) != 0) {
        return false;
    }
    return peer.uid == geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

// One incoming connection: gathers its bytes up to the bound and hands the complete list on
// when the sender closes.
void Receive(QLocalSocket* socket, const std::function<void(const QStringList&)>& on_files) {
    auto message = std::make_shared<QByteArray>();
    auto too_long = std::make_shared<bool>(false);
    const auto gather = [socket, message, too_long] {
        if (*too_long) {
            socket->readAll();
            return;
        }
        message->append(socket->readAll());
        if (message->size() > SingleInstance::kMaxMessageBytes) {
            *too_long = true;
            message->clear();
            socket->abort();
        }
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, gather);
    QObject::connect(
        socket, &QLocalSocket::disconnected, socket, [socket, message, too_long, gather, on_files] {
            gather();
            socket->deleteLater();
            const QStringList paths = *too_long ? QStringList() : DecodeList(*message);
            // Handed on from the event loop, outside this socket's signal.
            if (!paths.isEmpty() && socket->parent() != nullptr) {
                QMetaObject::invokeMethod(
                    socket->parent(), [on_files, paths] { on_files(paths); }, Qt::QueuedConnection);
            }
        });
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, const QString& folder) {
    QString dir = folder;
    if (dir.isEmpty()) {
        // Qt creates the runtime folder with owner-only permissions when it has to.
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    QDir().mkpath(dir);
    path_ = QDir(dir).filePath(name + QStringLiteral(".lock"));
    socket_path_ = QDir(dir).filePath(name + QStringLiteral(".socket"));
    lock_ = std::make_unique<QLockFile>(path_);
    // Never treat a live holder's lock as stale by its age; only a dead holder's is.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::TryAcquire() {
    if (lock_->isLocked()) {
        return true;
    }
    if (!lock_->tryLock(0)) {
        return false;
    }
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool SingleInstance::Listen(std::function<void(const QStringList&)> on_files) {
    if (!lock_->isLocked() || !on_files) {
        return false;
    }
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socket_path_)) {
        // A socket left by a holder that died: the lock is ours, so nobody listens on it.
        QLocalServer::removeServer(socket_path_);
        if (!server->listen(socket_path_)) {
            return false;
        }
    }
    QLocalServer* listener = server.get();
    QObject::connect(listener, &QLocalServer::newConnection, listener, [listener, on_files] {
        while (QLocalSocket* socket = listener->nextPendingConnection()) {
            if (!FromSameUser(*socket)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            Receive(socket, on_files);
        }
    });
    server_ = std::move(server);
    return true;
}

bool SingleInstance::SendToRunning(const QStringList& paths, int wait_ms) {
    const QByteArray message = EncodeList(paths);
    if (message.size() > kMaxMessageBytes) {
        return false;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    const auto remaining = [&] {
        return static_cast<int>(std::max<qint64>(0, wait_ms - elapsed.elapsed()));
    };
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socket_path_);
        if (socket.waitForConnected(remaining())) {
            break;
        }
        if (remaining() == 0) {
            return false;
        }
        // The holder has not opened its socket yet.
        socket.abort();
        QThread::msleep(50);
    }
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(std::max(remaining(), 1000))) {
            return false;
        }
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(1000);
    }
    return true;
}
