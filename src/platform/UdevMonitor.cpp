// The udev monitor: a netlink socket of udev's announcements, read without waiting.
#include "platform/UdevMonitor.h"

#include <libudev.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Where the udev daemon listens; without it nobody announces devices.
constexpr char kUdevControl[] = "/run/udev/control";
// Announcements read in one call at most; more are read next time.
constexpr int kMaxDrain = 4096;

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLERR | POLLHUP)) != 0;
}

}  // namespace

std::unique_ptr<UdevMonitor> UdevMonitor::Open() {
    if (::access(kUdevControl, F_OK) != 0) {
        return nullptr;
    }
    udev* context = udev_new();
    if (context == nullptr) {
        return nullptr;
    }
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (monitor == nullptr) {
        udev_unref(context);
        return nullptr;
    }
    // The bridge itself, its interfaces, and the serial device the driver gives it.
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", nullptr) < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "tty", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0 || udev_monitor_get_fd(monitor) < 0) {
        udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    return std::unique_ptr<UdevMonitor>(new UdevMonitor(context, monitor));
}

UdevMonitor::UdevMonitor(udev* context, udev_monitor* monitor)
    : udev_(context), monitor_(monitor), fd_(udev_monitor_get_fd(monitor)) {}

UdevMonitor::~UdevMonitor() {
    udev_monitor_unref(monitor_);
    udev_unref(udev_);
}

bool UdevMonitor::TakeChanged() {
    bool changed = first_;
    first_ = false;
    for (int i = 0; i < kMaxDrain && Readable(fd_); ++i) {
        // Something came (or the socket overflowed): the list is read again either way.
        changed = true;
        if (udev_device* device = udev_monitor_receive_device(monitor_)) {
            udev_device_unref(device);
        }
    }
    return changed;
}
