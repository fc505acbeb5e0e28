// BusChangeWatch: tells whether a bus's device list may have changed since it was last asked, so
// that the list is read again only then. FolderChangeWatch watches a folder (the simulated bus)
// with inotify; MakeUsbChangeWatch gives a udev monitor of the USB bus when udev runs here.
#pragma once

#include <QString>
#include <memory>

class BusChangeWatch {
  public:
    virtual ~BusChangeWatch() = default;
    // True when the list may have changed since the last call, and on the first call. It is
    // asked before the list is read, so a change made while the list is read shows next time.
    virtual bool TakeChanged() = 0;
};

// Watches the device entries ("*.device") of a folder. It answers without waiting and without
// the event loop: the kernel queues each change as it is made, and each question reads the
// queue. While the folder cannot be watched (it does not exist yet) every question is a change.
class FolderChangeWatch final : public BusChangeWatch {
  public:
    explicit FolderChangeWatch(QString folder);
    ~FolderChangeWatch() override;
    FolderChangeWatch(const FolderChangeWatch&) = delete;
    FolderChangeWatch& operator=(const FolderChangeWatch&) = delete;

    bool TakeChanged() override;

  private:
    // Reads every queued event; true when one of them may change the list.
    bool DrainEvents();

    QString folder_;
    int fd_ = -1;
    int watch_ = -1;
};

// USB and serial-device arrivals and removals from udev, or nullptr when udev cannot tell them
// here (no udev daemon running, built without libudev): then the caller reads the list each time.
std::unique_ptr<BusChangeWatch> MakeUsbChangeWatch();
