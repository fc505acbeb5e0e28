// SingleInstance: detects an already running instance of the program for this user, with a lock
// file in the per-user runtime folder (private to the user).
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstance {
  public:
    // name: the lock's name, one per program; folder: empty for the per-user runtime folder.
    explicit SingleInstance(const QString& name, const QString& folder = QString());
    ~SingleInstance();

    // True when this process now holds the lock; false when another live process holds it.
    // A lock left behind by a crashed process is taken over.
    bool TryAcquire();

    QString LockPath() const { return path_; }

  private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};
