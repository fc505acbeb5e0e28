// Single-instance lock on QLockFile.
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString& name, const QString& folder) {
    QString dir = folder;
    if (dir.isEmpty()) {
        // Qt creates the runtime folder with owner-only permissions when it has to.
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    QDir().mkpath(dir);
    path_ = QDir(dir).filePath(name + QStringLiteral(".lock"));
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
