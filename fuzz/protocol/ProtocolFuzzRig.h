// ProtocolFuzzRig: the whole core (application state, engine, protocol) for the protocol fuzz
// targets, with a port that answers nothing, a still clock and a front end that shows nothing.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "app/ApplicationStatus.h"
#include "app/Frontend.h"
#include "common/DataSet.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "protocol/CommandZRK02001.h"
#include "support/FakeSerialPort.h"

// Shows nothing and answers No; the data set of the last data window is kept for the checks.
class FuzzFrontend final : public NullFrontend {
  public:
    void OpenDataWindow(const DataSet& data) override { last_window = data; }

    std::optional<DataSet> last_window;
};

// No logger is recorded as connected, so a result handler that asks for the next operation starts
// no command run, and each input begins from the same state.
struct ProtocolFuzzRig {
    // The application object the core's timers and settings need; made once per process.
    static void EnsureApplication() {
        static int argc = 1;
        static char name[] = "varnel-fuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app = new QCoreApplication(argc, argv);
        (void)app;
    }

    static ProtocolFuzzRig& Instance() {
        EnsureApplication();
        static ProtocolFuzzRig* rig = new ProtocolFuzzRig();
        return *rig;
    }

    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("config"))};
    ManualClock clock{0, 20};
    FuzzFrontend frontend;
    FakeSerialPort port;
    Ftd2xxSimulated ftdi{dir.filePath(QStringLiteral("bus"))};
    ApplicationStatus app{settings, clock, frontend, port, ftdi};

    CommandZRK02001& Protocol() { return app.Protocol(); }
};

// Stops the run with a crash that libFuzzer reports, when a property that must hold does not.
inline void FuzzCheck(bool condition) {
    if (!condition) {
        std::abort();
    }
}
