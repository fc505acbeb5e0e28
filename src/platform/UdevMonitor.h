// UdevMonitor: USB and serial-device arrivals and removals as udev announces them, after it has
// set the device up. Built only where libudev is found.
#pragma once

#include <memory>

#include "platform/BusChangeWatch.h"

struct udev;
struct udev_monitor;

class UdevMonitor final : public BusChangeWatch {
  public:
    // A monitor of the "usb" and "tty" subsystems, or nullptr when no udev daemon runs here (its
    // announcements would never come) or the monitor cannot be made.
    static std::unique_ptr<UdevMonitor> Open();
    ~UdevMonitor() override;
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

    // True when udev announced something since the last call (and on the first call); reads
    // what is queued without waiting.
    bool TakeChanged() override;

  private:
    UdevMonitor(udev* context, udev_monitor* monitor);

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    int fd_ = -1;
    bool first_ = true;
};
