// SingleInstance: detects an already running instance of the program for this user, with a lock
// file in the per-user runtime folder (private to the user), and hands file lists over to it.
#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;

class SingleInstance {
  public:
    // name: the lock's name, one per program; folder: empty for the per-user runtime folder.
    explicit SingleInstance(const QString& name, const QString& folder = QString());
    ~SingleInstance();

    // True when this process now holds the lock; false when another live process holds it.
    // A lock left behind by a crashed process is taken over.
    bool TryAcquire();

    // Only while holding the lock: receives the file lists other instances send. Each complete
    // list reaches on_files from the event loop; connections from another user are refused.
    // False when the lock is not held or the socket could not be set up.
    bool Listen(std::function<void(const QStringList&)> on_files);
    // Hands paths to the instance holding the lock; true when the whole list was delivered to
    // its socket. Waits at most wait_ms for a listener (the holder may be starting up).
    bool SendToRunning(const QStringList& paths, int wait_ms = 5000);

    QString LockPath() const { return path_; }
    // The local socket of the hand-over, beside the lock.
    QString SocketPath() const { return socket_path_; }

    // The largest list message accepted (a bound, so a peer cannot grow memory without end).
    static constexpr qint64 kMaxMessageBytes = qint64{4} << 20;

  private:
    QString path_;
    QString socket_path_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};
