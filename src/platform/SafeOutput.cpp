// Writing output files: a new file beside the old one, renamed into place when whole; devices
// and FIFOs written into directly.
#include "platform/SafeOutput.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <optional>

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// The file a name stands for: links followed, also to a file not made yet.
QString FollowLinks(const QString& path) {
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            break;
        }
        current = info.symLinkTarget();
    }
    return current;
}

// While it lives, a write into a pipe whose reader has gone fails with EPIPE instead of ending the
// program by SIGPIPE, whatever the program does with that signal elsewhere (the command line keeps
// it for its standard output). The signal is held back for this thread only, and one raised by
// the write is taken off again before it is let through.
class PipeSignalHeld {
  public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
        sigset_t pending;
        sigemptyset(&pending);
        was_pending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }
    ~PipeSignalHeld() {
        sigset_t pending;
        sigemptyset(&pending);
        if (!was_pending_ && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            sigtimedwait(&pipe_, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

  private:
    sigset_t pipe_{};
    sigset_t before_{};
    bool was_pending_ = false;
};

void SyncFolder(const QString& folder) {
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

OutputProblem ProblemOfError(int error_number) {
    switch (error_number) {
        case 0:
            return OutputProblem::None;
        case ENOSPC:
        case EDQUOT:
            return OutputProblem::DiskFull;
        case EACCES:
        case EPERM:
            return OutputProblem::NoPermission;
        case EROFS:
            return OutputProblem::ReadOnly;
        case EFBIG:
            return OutputProblem::TooLarge;
        case ENOENT:
        case ENOTDIR:
            return OutputProblem::FolderMissing;
        case EISDIR:
            return OutputProblem::IsFolder;
        case EPIPE:
            return OutputProblem::OutputClosed;
        case ENXIO:
            return OutputProblem::NoReader;
        default:
            return OutputProblem::Other;
    }
}

SafeOutput::SafeOutput(QString path) : path_(std::move(path)) {}

SafeOutput::~SafeOutput() {
    if (!done_) {
        Cancel();
    }
}

bool SafeOutput::FailWith(int error_number) {
    error_number_ = error_number;
    Fail(ProblemOfError(error_number));
    return false;
}

void SafeOutput::Fail(OutputProblem problem) {
    if (problem_ == OutputProblem::None) {
        problem_ = problem;
    }
    Cancel();
}

void SafeOutput::Cancel() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_path_.isEmpty()) {
        ::unlink(Native(temporary_path_).constData());
        temporary_path_.clear();
    }
    done_ = true;
}

bool SafeOutput::Open() {
    final_path_ = FollowLinks(path_);
    const QByteArray target = Native(final_path_);
    struct stat st {};
    if (::stat(target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return FailWith(EISDIR);
        }
        if (!S_ISREG(st.st_mode)) {
            // A device, a FIFO or a socket: written into as it is. A FIFO nobody reads would
            // block the open for good, so that is refused (ENXIO) instead of waited for.
            in_place_ = true;
            fd_ = ::open(target.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
            if (fd_ < 0) {
                return FailWith(errno);
            }
            const int flags = ::fcntl(fd_, F_GETFL);
            ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
            return true;
        }
    } else if (errno != ENOENT) {
        return FailWith(errno);
    }
    const QString folder = QFileInfo(final_path_).absolutePath();
    struct stat folder_st {};
    if (::stat(Native(folder).constData(), &folder_st) != 0) {
        return FailWith(errno == ENOTDIR ? ENOENT : errno);
    }
    if (!S_ISDIR(folder_st.st_mode)) {
        return FailWith(ENOENT);
    }
    const bool replaces = ::stat(target.constData(), &st) == 0;
    folder_ = folder;
    // A file without a name in the folder where the system offers one: a program killed in the
    // middle of the write leaves nothing behind. It gets its name only at Commit.
    fd_ = ::open(Native(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
            return FailWith(errno);
        }
        temporary_path_ = MakeNamedFile(folder);
        if (fd_ < 0) {
            return false;
        }
    }
    // The new file keeps the old one's permissions.
    if (replaces) {
        ::fchmod(fd_, st.st_mode & 07777);
    }
    return true;
}

QString SafeOutput::TemporaryName(const QString& folder) const {
    return QDir(folder).filePath(
        QStringLiteral(".") + QFileInfo(final_path_).fileName() + QStringLiteral(".") +
        QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".part"));
}

QString SafeOutput::MakeNamedFile(const QString& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = TemporaryName(folder);
        fd_ = ::open(Native(candidate).constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            return candidate;
        }
        if (errno != EEXIST) {
            FailWith(errno);
            return QString();
        }
    }
    FailWith(EEXIST);
    return QString();
}

bool SafeOutput::Write(const char* data, std::size_t size) {
    if (fd_ < 0) {
        return false;
    }
    // Only a target written in place can be a pipe.
    std::optional<PipeSignalHeld> held;
    if (in_place_) {
        held.emplace();
    }
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FailWith(errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SafeOutput::Commit() {
    if (fd_ < 0) {
        return false;
    }
    if (in_place_) {
        // Devices do not all take fsync (EINVAL); what they took is theirs.
        const int fd = fd_;
        fd_ = -1;
        done_ = true;
        if (::close(fd) != 0 && errno != EINTR) {
            error_number_ = errno;
            problem_ = ProblemOfError(errno);
            return false;
        }
        return true;
    }
    if (::fsync(fd_) != 0) {
        return FailWith(errno);
    }
    if (temporary_path_.isEmpty()) {
        // The nameless file gets a name beside the target for the moment of the rename.
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd_);
        for (int attempt = 0; attempt < 100 && temporary_path_.isEmpty(); ++attempt) {
            const QString candidate = TemporaryName(folder_);
            if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, Native(candidate).constData(),
                         AT_SYMLINK_FOLLOW) == 0) {
                temporary_path_ = candidate;
            } else if (errno != EEXIST) {
                return FailWith(errno);
            }
        }
        if (temporary_path_.isEmpty()) {
            return FailWith(EEXIST);
        }
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        return FailWith(errno);
    }
    if (::rename(Native(temporary_path_).constData(), Native(final_path_).constData()) != 0) {
        return FailWith(errno);
    }
    temporary_path_.clear();
    done_ = true;
    SyncFolder(QFileInfo(final_path_).absolutePath());
    return true;
}

OutputProblem CheckOutputAgainstInputs(const QString& output, const QStringList& inputs) {
    struct stat out {};
    if (::stat(Native(output).constData(), &out) != 0) {
        return OutputProblem::None;
    }
    if (S_ISDIR(out.st_mode)) {
        return OutputProblem::IsFolder;
    }
    for (const QString& input : inputs) {
        struct stat in {};
        if (!input.isEmpty() && ::stat(Native(input).constData(), &in) == 0 &&
            in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
            return OutputProblem::SameAsInput;
        }
    }
    return OutputProblem::None;
}

OutputProblem WhyCutShort(const QString& path) {
    const QByteArray native = Native(path);
    struct stat st {};
    rlimit limit{};
    if (::stat(native.constData(), &st) == 0 && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
        limit.rlim_cur != RLIM_INFINITY && static_cast<rlim_t>(st.st_size) >= limit.rlim_cur) {
        return OutputProblem::TooLarge;
    }
    struct statvfs disk {};
    constexpr unsigned long long kNextToNothing = 64 * 1024;
    if (::statvfs(Native(QFileInfo(path).absolutePath()).constData(), &disk) == 0 &&
        static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kNextToNothing) {
        return OutputProblem::DiskFull;
    }
    return OutputProblem::NotComplete;
}

OutputProblem WriteWholeFile(const QString& path, const QByteArray& bytes, int* error_number) {
    SafeOutput out(path);
    const bool written = out.Open() && out.Write(bytes) && out.Commit();
    if (error_number != nullptr) {
        *error_number = out.ErrorNumber();
    }
    return written ? OutputProblem::None : out.Problem();
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}
