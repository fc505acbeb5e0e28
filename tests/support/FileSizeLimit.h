// FileSizeLimit: a full disk for this process, made with the file size limit so that tests need
// no small file system of their own.
#pragma once

#include <signal.h>
#include <sys/resource.h>

// Files may grow to `bytes` only, as on a full disk; writing past it fails (EFBIG) instead of
// raising SIGXFSZ. Lifted when it goes.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    void Lift() {
        if (!lifted_) {
            ::setrlimit(RLIMIT_FSIZE, &old_);
            ::signal(SIGXFSZ, old_handler_);
            lifted_ = true;
        }
    }

  private:
    rlimit old_{};
    sighandler_t old_handler_ = SIG_DFL;
    bool lifted_ = false;
};
