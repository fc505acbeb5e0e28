/*
 * Takes an exclusive, non-blocking flock on a file opened read-only. The FileLock owns the
 * descriptor and holds the lock until it is destroyed. HeldElsewhere probes for another holder by
 * trying the same lock briefly.
 */
#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace {

int OpenForLock(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

}  // namespace

std::shared_ptr<FileLock> FileLock::TryLock(const QString& path) {
    const int fd = OpenForLock(path);
    if (fd < 0) {
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<FileLock>(new FileLock(fd));
}

bool FileLock::HeldElsewhere(const QString& path) {
    const int fd = OpenForLock(path);
    if (fd < 0) {
        return false;
    }
    // flock locks belong to each open of the file, so a lock this process holds through another
    // FileLock also counts as held.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // also drops the lock if it was taken
    return held;
}

FileLock::~FileLock() {
    ::close(fd_);
}
