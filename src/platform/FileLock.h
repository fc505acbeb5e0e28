// FileLock: an advisory lock on a whole file, held by this process for as long as the lock
// object lives. The system drops it when the process ends in any way, a kill included, so a
// file still locked belongs to a program that is running.
#pragma once

#include <QString>
#include <memory>

class FileLock {
  public:
    // Locks the file at path; nothing when it does not exist, cannot be opened, or another
    // holder (another process, or another lock in this one) has it.
    static std::shared_ptr<FileLock> TryLock(const QString& path);
    // True when the file exists and someone else holds its lock.
    static bool HeldElsewhere(const QString& path);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};
