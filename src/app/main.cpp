// varnel-controller: the desktop program. Starts up in a fixed order: a second instance ends at
// once; the application state with its command engine; the main window; the operation panel;
// the cleared logger state shown on the panel; then the 100 ms device watch.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <memory>

#include "app/ApplicationStatus.h"
#include "app/GuiFrontend.h"
#include "app/MainForm.h"
#include "common/Identity.h"
#include "panel/PanelWorkflow.h"
#include "platform/Clock.h"
#include "platform/Ftd2xx.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "protocol/CommandZRK02001.h"

namespace {

// ---- The operation panel is made here. ----
// Returns the panel window, or none while the program has no panel; it becomes a child window
// of the main window. The panel is reached by the front end through two callbacks
// (frontend.SetPanel: enable, refresh), and its real-time start opens the measuring window
// through main_form.OpenRealTimeWindow(interval_text).
QWidget* CreatePanel([[maybe_unused]] ApplicationStatus& status,
                     [[maybe_unused]] PanelWorkflow& workflow, [[maybe_unused]] MainForm& main_form,
                     [[maybe_unused]] GuiFrontend& frontend) {
    return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle());
    QCommandLineParser parser;
    parser.setApplicationDescription(AppTitle());
    parser.addHelpOption();
    const QCommandLineOption sim_bus(QStringLiteral("sim-bus"),
                                     QStringLiteral("Watch this simulated bus folder instead of "
                                                    "the USB bus (see varnel-logger-sim)."),
                                     QStringLiteral("DIR"));
    parser.addOption(sim_bus);
    parser.process(app);

    // A second instance ends at once, silently; the first is not brought forward.
    SingleInstance instance(QStringLiteral("varnel-controller"));
    if (!instance.TryAcquire()) {
        return 0;
    }
    const QString bus = parser.value(sim_bus);
    SettingsStore settings;
    SystemClock clock;
    std::unique_ptr<Ftd2xx> ftdi = MakeFtd2xx(bus);
    QtSerialPortAdapter port{PortPaths(bus)};
    // The application state with its command engine (idle until the first operation). It is
    // made before the windows so that the windows, which refer to it, are destroyed first.
    GuiFrontend frontend;
    ApplicationStatus status(settings, clock, frontend, port, *ftdi);
    frontend.SetApplicationStatus(&status);
    PanelWorkflow workflow(status);

    MainForm main_form(settings);
    frontend.SetMainForm(&main_form);
    main_form.SetApplicationStatus(&status);
    QObject::connect(&main_form, &MainForm::Closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    main_form.show();

    main_form.SetPanelWindow(CreatePanel(status, workflow, main_form, frontend));

    status.ClearConnectedDevice();
    status.Protocol().ClearHardStatus();
    frontend.UpdatePindleInfomation();
    // The progress logic keeps its own 100 ms progress timer, idle until a progress starts.

    // The device watch, every 100 ms, for the life of the program; its first tick comes after
    // the start-up above.
    QTimer hard_check_timer;
    QObject::connect(&hard_check_timer, &QTimer::timeout, [&] { status.CheckDevicePresence(); });
    hard_check_timer.start(100);
    const int result = QApplication::exec();
    hard_check_timer.stop();
    return result;
}
