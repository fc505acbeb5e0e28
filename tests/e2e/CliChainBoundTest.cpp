// varnel-cli waiting on an operation chain's end: the wait ends when the core announces the end,
// and a chain that never ends fails with "TimeOut" and the failure exit at the command's bound.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliLanguage.h"
#include "cli/CliSession.h"
#include "link/CommandControl.h"
#include "platform/SimulatedBus.h"

namespace {

// A pseudo-terminal whose far end nobody answers: a logger that never replies. The engine's own
// time-out (five tries of about 0.8 s) lies well beyond the bound the test sets.
class SilentPty {
  public:
    SilentPty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
            path_ = QString::fromLocal8Bit(::ptsname(master_));
        }
    }
    ~SilentPty() {
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    SilentPty(const SilentPty&) = delete;
    SilentPty& operator=(const SilentPty&) = delete;
    const QString& Path() const { return path_; }

  private:
    int master_ = -1;
    QString path_;
};

// Standard error sent to a file while it lives; Text reads what was written.
class StderrCapture {
  public:
    explicit StderrCapture(const QString& path) : path_(path) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrCapture() { Restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    QString Text() {
        Restore();
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

  private:
    void Restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    QString path_;
    int saved_ = -1;
};

TEST(CliChainBound, AChainThatNeverEndsFailsWithTimeOutAtTheBound) {
    CliLanguage::SetCurrent(Language::English);
    SilentPty pty;
    ASSERT_FALSE(pty.Path().isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());

    constexpr int kBoundMs = 1000;
    CliDeviceOptions options;
    options.port_path = pty.Path();
    options.chain_bound_ms = kBoundMs;
    CliSession session(options);

    QElapsedTimer clock;
    clock.start();
    StderrCapture err(dir.filePath(QStringLiteral("stderr")));
    const int status = CliCommands::Info(session, {});
    const qint64 elapsed = clock.elapsed();
    const QString printed = err.Text();

    EXPECT_EQ(status, CliCommands::kFailure);
    EXPECT_EQ(printed.trimmed(), CommandControl::kTimeOut);
    EXPECT_EQ(session.FailureText(), CommandControl::kTimeOut);
    // It was the bound that ended the wait: the chain is still in flight, and the wait ended
    // at the bound, not at the engine's own time-out.
    EXPECT_TRUE(session.App().Chain().ChainRunning());
    EXPECT_GE(elapsed, kBoundMs);
    EXPECT_LT(elapsed, kBoundMs + 1500);
}

// Regression: with --yes a logger that never answers kept the command waiting without a word
// until the chain's bound (five minutes). Standard error says what it waits for once the logger
// has been silent a few seconds, and again each time --yes answers the retry question.
TEST(CliChainBound, ASilentLoggerIsSaidWhileTheCommandWaits) {
    CliLanguage::SetCurrent(Language::English);
    SilentPty pty;
    ASSERT_FALSE(pty.Path().isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    // The logger on a simulated bus, its port the silent pseudo-terminal.
    const QString bus = dir.filePath(QStringLiteral("bus"));
    ASSERT_TRUE(SimulatedBus::WriteDevice(
        bus, QStringLiteral("logger"),
        {QStringLiteral("ZRK02001"), QStringLiteral("VRN10-TH USB"), 1, pty.Path()}));

    CliDeviceOptions options;
    options.sim_bus = bus;
    options.answer = CliFrontend::Answer::Yes;
    // Past the first identify's time-out (five tries of about 0.8 s) and its retry.
    options.chain_bound_ms = 6500;
    CliSession session(options);
    StderrCapture err(dir.filePath(QStringLiteral("stderr")));
    const int status = CliCommands::Info(session, {});
    const QString printed = err.Text();

    EXPECT_EQ(status, CliCommands::kFailure);
    EXPECT_TRUE(printed.contains("waiting for the logger's reply: none for 3 s"))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains("--yes answered")) << printed.toStdString();
    EXPECT_TRUE(printed.trimmed().endsWith(CommandControl::kTimeOut)) << printed.toStdString();
}

}  // namespace
