// Single-instance lock: one holder at a time, private lock file, stale locks taken over.
#include <gtest/gtest.h>

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include "platform/SingleInstance.h"

namespace {

TEST(SingleInstance, SecondInstanceIsRefusedUntilTheFirstEnds) {
    QTemporaryDir dir;
    auto first = std::make_unique<SingleInstance>("varnel-controller", dir.path());
    ASSERT_TRUE(first->TryAcquire());
    // Readable and writable by its owner only.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFile::permissions(first->LockPath());
    EXPECT_FALSE(permissions & others);
    EXPECT_TRUE(permissions & QFileDevice::WriteOwner);
    SingleInstance second("varnel-controller", dir.path());
    EXPECT_FALSE(second.TryAcquire());
    SingleInstance other_program("varnel-cli", dir.path());
    EXPECT_TRUE(other_program.TryAcquire());
    first.reset();
    EXPECT_TRUE(second.TryAcquire());
}

TEST(SingleInstance, LockOfADeadProcessIsTakenOver) {
    QTemporaryDir dir;
    QFile stale(dir.filePath("varnel-controller.lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // Lock file contents: pid, program name, host name. No process has this pid.
    stale.write("4194303\nvarnel-controller\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    SingleInstance instance("varnel-controller", dir.path());
    EXPECT_TRUE(instance.TryAcquire());
}

}  // namespace
