// Single-instance lock: one holder at a time, private lock file, stale locks taken over; file
// lists handed over to the holder.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>
#include <QSysInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "platform/SingleInstance.h"
#include "support/EventLoop.h"

namespace {

// The lock is kept per program name within a folder: a second object with the same name is refused
// while the first lives, a different name in the same folder gets a lock of its own, and
// destroying the holder lets the refused object succeed when it tries again.
TEST(SingleInstance, SecondInstanceIsRefusedUntilTheFirstEnds) {
    QTemporaryDir dir;
    auto first = std::make_unique<SingleInstance>("varnel-controller", dir.path());
    ASSERT_TRUE(first->TryAcquire());
    // Readable and writable by its owner only.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFile::permissions(first->LockPath());
    // No group or other permission bit may be set, while the owner must be able to write.
    EXPECT_FALSE(permissions & others);
    EXPECT_TRUE(permissions & QFileDevice::WriteOwner);
    SingleInstance second("varnel-controller", dir.path());
    EXPECT_FALSE(second.TryAcquire());
    SingleInstance other_program("varnel-cli", dir.path());
    EXPECT_TRUE(other_program.TryAcquire());
    // Destroying the first object is what releases its lock; there is no explicit release call.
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

TEST(SingleInstance, SecondInstanceHandsItsFilesToTheFirst) {
    QTemporaryDir dir;
    SingleInstance first("varnel-controller", dir.path());
    ASSERT_TRUE(first.TryAcquire());
    std::vector<QStringList> received;
    // Listen succeeds only for the object that holds the lock, and its callback receives each
    // handed-over list whole.
    ASSERT_TRUE(first.Listen([&received](const QStringList& paths) { received.push_back(paths); }));

    SingleInstance second("varnel-controller", dir.path());
    ASSERT_FALSE(second.TryAcquire());
    // Only the holder listens.
    EXPECT_FALSE(second.Listen([](const QStringList&) {}));
    // The second path has non-ASCII characters, a space and a comma, so it only comes back equal
    // if none of these are treated as separators.
    const QStringList paths = {"/data/A.csv", "/data/記録 2019,01.csv"};
    ASSERT_TRUE(second.SendToRunning(paths));
    // The callback is called from the event loop, so events are served until it has run at least
    // once.
    ASSERT_TRUE(ServeEventsUntil([&] { return !received.empty(); }));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front(), paths);
}

// A message cut short (the sender died while writing) must not open a half path.
TEST(SingleInstance, ListCutShortIsDropped) {
    QTemporaryDir dir;
    SingleInstance first("varnel-controller", dir.path());
    ASSERT_TRUE(first.TryAcquire());
    std::vector<QStringList> received;
    ASSERT_TRUE(first.Listen([&received](const QStringList& paths) { received.push_back(paths); }));
    {
        QLocalSocket cut;
        cut.connectToServer(first.SocketPath());
        ASSERT_TRUE(cut.waitForConnected(5000));
        // A whole path, a NUL separator, then a partial path with no end before the connection
        // closes.
        cut.write(QByteArray("/data/whole.csv") + '\0' + "/data/ha");
        ASSERT_TRUE(cut.waitForBytesWritten(5000));
        cut.disconnectFromServer();
    }
    SingleInstance second("varnel-controller", dir.path());
    // This well-formed message arrives after the cut one, so waiting for it means the cut one has
    // already been handled. The final check then shows the cut message gave nothing, not even its
    // whole first path.
    ASSERT_TRUE(second.SendToRunning({"/data/B.csv"}));
    ASSERT_TRUE(ServeEventsUntil([&] {
        return std::find(received.begin(), received.end(), QStringList{"/data/B.csv"}) !=
               received.end();
    }));
    EXPECT_EQ(received, std::vector<QStringList>{QStringList{"/data/B.csv"}});
}

TEST(SingleInstance, SocketLeftByADeadHolderIsReplaced) {
    QTemporaryDir dir;
    SingleInstance first("varnel-controller", dir.path());
    // An ordinary file is placed where the socket goes before acquiring; Listen must still succeed
    // and messages must still arrive.
    QFile left_over(first.SocketPath());
    ASSERT_TRUE(left_over.open(QIODevice::WriteOnly));
    left_over.close();
    ASSERT_TRUE(first.TryAcquire());
    std::vector<QStringList> received;
    ASSERT_TRUE(first.Listen([&received](const QStringList& paths) { received.push_back(paths); }));
    SingleInstance second("varnel-controller", dir.path());
    ASSERT_TRUE(second.SendToRunning({"/data/C.csv"}));
    ASSERT_TRUE(ServeEventsUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received.front(), QStringList{"/data/C.csv"});
}

TEST(SingleInstance, SendingWithoutARunningInstanceFails) {
    QTemporaryDir dir;
    SingleInstance lone("varnel-controller", dir.path());
    // Nothing in this folder holds the lock or listens, so the send returns false.
    EXPECT_FALSE(lone.SendToRunning({"/data/A.csv"}, 0));
}

}  // namespace
