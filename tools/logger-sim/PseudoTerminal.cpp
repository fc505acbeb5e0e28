// Pseudo-terminal pair through the POSIX calls, with the slave in raw mode at 115200 baud.
#include "PseudoTerminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// Closes any earlier pair first, so opening again never leaks descriptors. On any failing step it
// leaves both descriptors closed and returns false.
bool PseudoTerminal::Open(QString* error) {
    Close();
    // The message is built from errno before Close runs, because the close calls inside Close
    // could overwrite errno.
    auto fail = [&](const char* step) {
        if (error != nullptr) {
            *error = QStringLiteral("%1: %2").arg(QLatin1String(step),
                                                  QString::fromLocal8Bit(std::strerror(errno)));
        }
        Close();
        return false;
    };
    // O_NOCTTY keeps the master from becoming this process's controlling terminal.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) {
        return fail("posix_openpt");
    }
    if (grantpt(master_) != 0) {
        return fail("grantpt");
    }
    if (unlockpt(master_) != 0) {
        return fail("unlockpt");
    }
    char name[128] = {};
    if (ptsname_r(master_, name, sizeof name) != 0) {
        return fail("ptsname");
    }
    slave_path_ = QString::fromLocal8Bit(name);
    // Non-blocking is what lets ReadAvailable stop at EAGAIN and lets Write return 0 instead of
    // waiting.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);

    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        return fail("open slave");
    }
    termios settings{};
    if (tcgetattr(slave_, &settings) != 0) {
        return fail("tcgetattr");
    }
    // cfmakeraw turns off echo, line editing and CR/LF translation, so frames ending in CR pass
    // through byte for byte.
    cfmakeraw(&settings);
    cfsetispeed(&settings, B115200);
    cfsetospeed(&settings, B115200);
    if (tcsetattr(slave_, TCSANOW, &settings) != 0) {
        return fail("tcsetattr");
    }
    return true;
}

// Can be called more than once: -1 marks a closed descriptor, and IsOpen reads that mark.
void PseudoTerminal::Close() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
    if (slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
}

// Drains everything the master holds before returning. Reads interrupted by a signal are retried.
// Bytes read before a failure are still returned along with the failure flag.
QByteArray PseudoTerminal::ReadAvailable(bool* failed) {
    *failed = false;
    QByteArray data;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            data.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        // End of file or a real error: with our own slave open this means the pair is gone.
        *failed = true;
        break;
    }
    return data;
}

// Makes a single write attempt, which may be partial, and retries only on EINTR. A return of 0
// tells the caller to wait until the master becomes writable.
qsizetype PseudoTerminal::Write(const char* data, qsizetype size) {
    for (;;) {
        const ssize_t n = ::write(master_, data, static_cast<size_t>(size));
        if (n >= 0) {
            return n;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return 0;
        }
        return -1;
    }
}
