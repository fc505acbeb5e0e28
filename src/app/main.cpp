// varnel-controller: the desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <memory>

#include "app/ApplicationStatus.h"
#include "app/GuiFrontend.h"
#include "app/MainForm.h"
#include "common/Identity.h"
#include "platform/Clock.h"
#include "platform/Ftd2xx.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "protocol/CommandZRK02001.h"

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
    MainForm main_form;
    GuiFrontend frontend(main_form);
    std::unique_ptr<Ftd2xx> ftdi = MakeFtd2xx(bus);
    QtSerialPortAdapter port{PortPaths(bus)};
    ApplicationStatus status(settings, clock, frontend, port, *ftdi);
    frontend.SetApplicationStatus(&status);

    main_form.show();
    status.Protocol().ClearHardStatus();
    frontend.UpdatePindleInfomation();
    // The device watch, every 100 ms, for the life of the program.
    QTimer hard_check_timer;
    QObject::connect(&hard_check_timer, &QTimer::timeout, [&] { status.CheckDevicePresence(); });
    hard_check_timer.start(100);
    const int result = QApplication::exec();
    hard_check_timer.stop();
    return result;
}
