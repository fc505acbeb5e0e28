// Core wiring and waits of the command line.
#include "cli/CliSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include "protocol/CommandZRK02001.h"
#include "text/LangageSet.h"

namespace {

PortPaths PathsFor(const CliDeviceOptions& options) {
    return options.port_path.isEmpty() ? PortPaths(options.sim_bus)
                                       : PortPaths::Fixed(options.port_path);
}

}  // namespace

void CliSession::ServeEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

CliSession::CliSession(const CliDeviceOptions& options)
    : options_(options),
      frontend_(options.answer),
      ftdi_(MakeFtd2xx(options.sim_bus)),
      port_(PathsFor(options)),
      app_(settings_, clock_, frontend_, port_, *ftdi_) {
    watch_timer_.setInterval(100);
    QObject::connect(&watch_timer_, &QTimer::timeout, [this] { app_.CheckDevicePresence(); });
}

CliSession::~CliSession() {
    watch_timer_.stop();
    app_.Engine().Port_Close();
}

bool CliSession::WaitForIdle(int bound_ms) {
    // The chain has ended when the panel would be enabled again and no run is in flight, and
    // stays so for a moment (a result handler may request the next operation).
    int quiet = 0;
    return ServeUntil(
        [&] {
            // A logger pulled out during a chain leaves the panel disabled (its replies are
            // dropped), so a lost connection ends the wait too.
            const bool idle = !app_.Engine().IsRunning() &&
                              (frontend_.PanelEnabled() || app_.GetConnectionState() == 0);
            quiet = idle ? quiet + 1 : 0;
            return quiet >= 4;
        },
        bound_ms);
}

bool CliSession::Connect() {
    if (!options_.port_path.isEmpty()) {
        // The device named is taken to be the logger: no watch, no line pulse, no port search.
        frontend_.RefuseRetryQuestion();
        app_.SetDirectlyConnectedDevice(
            ConnectedDevice{ApplicationStatus::kModelCode, options_.port_path, 0, 1});
        app_.Protocol().SetLoggerPort(1);
        return Run(kIdentify);
    }
    watch_timer_.start();
    const bool read = ServeUntil(
        [&] {
            return frontend_.Failure().has_value() ||
                   (app_.GetConnectionState() == 1 && frontend_.PanelEnabled() &&
                    !app_.Engine().IsRunning() &&
                    !app_.GetHardStatus()[HardStatusField::ModelName].IsEmpty());
        },
        options_.wait_seconds * 1000);
    if (frontend_.Failure()) {
        return false;
    }
    if (!read) {
        // Found but not yet read: give the read the time it needs; not found: no logger.
        if (app_.GetConnectionState() == 1 && WaitForIdle(kOperationBoundSeconds * 1000) &&
            !app_.GetHardStatus()[HardStatusField::ModelName].IsEmpty()) {
            return !frontend_.Failure();
        }
        frontend_.Fail(MessageText(116));
        return false;
    }
    return true;
}

bool CliSession::Run(std::uint16_t op) {
    app_.RequestOperation(op);
    if (!WaitForIdle(kOperationBoundSeconds * 1000)) {
        frontend_.Fail(CommandControl::kTimeOut);
        return false;
    }
    if (app_.GetConnectionState() == 0) {
        frontend_.Fail(MessageText(116));
    }
    return !frontend_.Failure();
}
