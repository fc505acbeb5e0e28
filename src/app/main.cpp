// varnel-controller: the desktop program. Starts up in a fixed order: a second instance ends at
// once; the application state with its command engine; the main window; the operation panel;
// the cleared logger state shown on the panel; then the 100 ms device watch.
#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "app/ApplicationStatus.h"
#include "app/GuiFrontend.h"
#include "app/MainForm.h"
#include "common/Identity.h"
#include "panel/PanelWorkflow.h"
#include "panel/PindleBaseForm.h"
#include "platform/Clock.h"
#include "platform/Ftd2xx.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "protocol/CommandZRK02001.h"

namespace {

// The operation panel, a child window of the main window. The front end reaches it through two
// callbacks (enable, refresh); its real-time start opens the measuring window of the main window.
PindleBaseForm* CreatePanel(ApplicationStatus& status, PanelWorkflow& workflow, MainForm& main_form,
                            GuiFrontend& frontend) {
    auto* panel = new PindleBaseForm(status, workflow);
    panel->open_real_time_window = [&main_form](const QString& interval_text) {
        main_form.OpenRealTimeWindow(interval_text);
    };
    frontend.SetPanel([panel](bool enabled) { panel->setEnabled(enabled); },
                      [panel] { panel->UpdatePindleInfomation(); });
    QObject::connect(&main_form, &MainForm::Closed, panel, [panel] { panel->SetClosingForGood(); });
    return panel;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle());
    // The toolkit's own texts (Yes and No buttons, file dialogs) in the program's language.
    QTranslator toolkit_texts;
    if (toolkit_texts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                           QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&toolkit_texts);
    }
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
