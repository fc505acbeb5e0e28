// CliSession: the core wired for the terminal — settings, clock, serial port, USB bridge access,
// application state, the panel's workflow — with the waits a command needs: until a logger is
// connected and read, and until a requested operation (and every operation it chains to) has
// ended, as the core announces it.
#pragma once

#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "app/ApplicationStatus.h"
#include "cli/CliFrontend.h"
#include "panel/PanelWorkflow.h"
#include "platform/Clock.h"
#include "platform/Ftd2xx.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"

struct CliDeviceOptions {
    QString sim_bus;    // watch this simulated bus instead of the USB bus
    QString port_path;  // talk to this serial device directly
    int wait_seconds = 10;
    // Longest time one operation chain may take before the command gives up on it.
    int chain_bound_ms = 300 * 1000;
    CliFrontend::Answer answer = CliFrontend::Answer::Ask;
};

// The failure when no logger was connected within --wait, in the language in force: which bus
// was watched, and what to try next.
QString NoLoggerText(const CliDeviceOptions& options);

class CliSession {
  public:
    explicit CliSession(const CliDeviceOptions& options);
    ~CliSession();

    // Finds the logger (the USB watch, or the named device) and reads it. False when no logger
    // was connected and read in time, or the system reported a failure.
    bool Connect();
    // Requests one operation and serves events until it and its chain have ended. False when
    // the system reported a failure or the logger went away.
    bool Run(std::uint16_t op);
    // Serves events until the chain in flight (if any) has ended, as the core announces it; the
    // same outcome as Run. A chain still running at the bound fails with "TimeOut".
    bool WaitForChain();

    ApplicationStatus& App() { return app_; }
    PanelWorkflow& Workflow() { return workflow_; }
    CliFrontend& Frontend() { return frontend_; }
    HardStatus Published() const { return app_.Record().GetHardStatus(); }
    // The failure to report, or empty.
    QString FailureText() const { return frontend_.Failure().value_or(QString()); }

  private:
    void OnChainEnded(const ChainResult& result);
    // A failure that names the program holding the port says it in the terminal's language.
    void SayPortHolderInTerminalLanguage();

    CliDeviceOptions options_;
    SettingsStore settings_;
    SystemClock clock_;
    CliFrontend frontend_;
    std::unique_ptr<Ftd2xx> ftdi_;
    QtSerialPortAdapter port_;
    ApplicationStatus app_;
    PanelWorkflow workflow_{app_.Presence(), app_.Record(), app_};
    QTimer watch_timer_;
};
