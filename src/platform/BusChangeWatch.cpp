// The folder watch over inotify, and the choice of the USB bus's watch.
#include "platform/BusChangeWatch.h"

#include <QFile>

#ifdef __linux__
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#ifdef VARNEL_HAVE_LIBUDEV
#include "platform/UdevMonitor.h"
#endif

#ifdef __linux__

namespace {

constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF |
                                        IN_MOVE_SELF | IN_ONLYDIR;
// The folder itself went away or moved: its watch no longer stands for the path.
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

bool IsEntryName(const char* name, std::uint32_t length) {
    static constexpr char kSuffix[] = ".device";
    const std::size_t n = ::strnlen(name, length);
    return n >= sizeof kSuffix - 1 &&
           std::memcmp(name + n - (sizeof kSuffix - 1), kSuffix, sizeof kSuffix - 1) == 0;
}

}  // namespace

FolderChangeWatch::FolderChangeWatch(QString folder) : folder_(std::move(folder)) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

FolderChangeWatch::~FolderChangeWatch() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool FolderChangeWatch::DrainEvents() {
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Nothing more queued; any other failure is taken as a change, to be safe.
            return changed || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        }
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof(inotify_event);
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                changed = true;
            }
            if (event.wd == watch_ && (event.mask & kFolderGone) != 0) {
                if ((event.mask & IN_IGNORED) == 0) {
                    ::inotify_rm_watch(fd_, watch_);
                }
                watch_ = -1;
                changed = true;
            }
            // Only the entries make the list; the line-pulse log and the temporary files of
            // an entry being written do not (its final rename does).
            if (event.len > 0 && IsEntryName(name, event.len)) {
                changed = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
}

bool FolderChangeWatch::TakeChanged() {
    if (fd_ < 0) {
        return true;
    }
    const bool changed = DrainEvents();
    if (watch_ < 0) {
        // Watched from now on (if the folder exists): the list read after this is up to date.
        watch_ = ::inotify_add_watch(fd_, QFile::encodeName(folder_).constData(), kFolderEvents);
        return true;
    }
    return changed;
}

#else

FolderChangeWatch::FolderChangeWatch(QString folder) : folder_(std::move(folder)) {}
FolderChangeWatch::~FolderChangeWatch() = default;
bool FolderChangeWatch::DrainEvents() {
    return true;
}
bool FolderChangeWatch::TakeChanged() {
    return true;
}

#endif

std::unique_ptr<BusChangeWatch> MakeUsbChangeWatch() {
#ifdef VARNEL_HAVE_LIBUDEV
    return UdevMonitor::Open();
#else
    return nullptr;
#endif
}
