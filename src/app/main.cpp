// varnel-controller: the desktop program. Starts up in a fixed order: a second instance hands
// the data files named on its command line to the first and ends; the application state with its
// command engine; the main window; the operation panel; the cleared logger state shown on the
// panel; the real-time run a crash left behind; the file opening (menu, drop, command line);
// then the 100 ms device watch.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <csignal>
#include <memory>
#include <utility>

#include "app/ApplicationStatus.h"
#include "app/FileOpenQueue.h"
#include "app/GuiFrontend.h"
#include "app/MainForm.h"
#include "common/Identity.h"
#include "datafile/DataFileFlow.h"
#include "dataview/RealTimeJournal.h"
#include "panel/PanelWorkflow.h"
#include "panel/PindleBaseForm.h"
#include "platform/Clock.h"
#include "platform/Ftd2xx.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SafeOutput.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "protocol/CommandZRK02001.h"

namespace {

// The operation panel, a child window of the main window. The front end hands it the core's news
// through two callbacks (enable, refresh); its real-time start opens the measuring window of the
// main window.
PindleBaseForm* CreatePanel(ApplicationStatus& status, PanelWorkflow& workflow, MainForm& main_form,
                            GuiFrontend& frontend) {
    auto* panel = new PindleBaseForm(PanelPartsOf(status, frontend), workflow);
    panel->open_real_time_window = [&main_form](const QString& interval_text) {
        main_form.OpenRealTimeWindow(interval_text);
    };
    frontend.SetPanel([panel](bool enabled) { panel->setEnabled(enabled); },
                      [panel] { panel->UpdatePindleInfomation(); });
    QObject::connect(&main_form, &MainForm::Closed, panel, [panel] { panel->SetClosingForGood(); });
    return panel;
}

// Paths as the user named them, made absolute against this process's folder (the instance
// that opens them may run in another).
QStringList AbsolutePaths(const QStringList& paths) {
    QStringList absolute;
    for (const QString& path : paths) {
        absolute << QFileInfo(path).absoluteFilePath();
    }
    return absolute;
}

// The toolkit's own texts (Yes and No buttons, file dialogs) in the program's language.
void InstallToolkitTexts(QTranslator& toolkit_texts) {
    if (toolkit_texts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                           QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&toolkit_texts);
    }
}

// What the command line asks for: the simulated bus to watch (empty: the USB bus), and the data
// files to open, made absolute.
struct StartOptions {
    QString bus;
    QStringList named_files;
};

StartOptions ParseCommandLine(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(AppTitle());
    parser.addHelpOption();
    const QCommandLineOption sim_bus(QStringLiteral("sim-bus"),
                                     QStringLiteral("Watch this simulated bus folder instead of "
                                                    "the USB bus (see varnel-logger-sim)."),
                                     QStringLiteral("DIR"));
    parser.addOption(sim_bus);
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Data files (.csv) to open, as if dropped on the "
                                                "main window."),
                                 QStringLiteral("[FILE.csv...]"));
    parser.process(app);
    return StartOptions{parser.value(sim_bus), AbsolutePaths(parser.positionalArguments())};
}

// The file opening: the menu's open flow (MainForm wraps it in the busy state and its failure
// message), the real-time runs a crash left behind (their journals open first), drops, the
// files of later instances and those named on this command line. The queue lives as long as
// the caller keeps it.
std::unique_ptr<FileOpenQueue> WireFileOpening(MainForm& main_form, SettingsStore& settings,
                                               ProgressLogic& progress, SingleInstance& instance,
                                               const QStringList& named_files) {
    const auto open_window = [&main_form](DataSet data) {
        main_form.OpenDataWindow(std::move(data));
    };
    main_form.SetOpenDataFileFlow([&main_form, &settings, open_window](QString* why) {
        return OpenDataFileFlow(&main_form, settings, open_window, why);
    });
    // Real-time runs keep a journal each in the user's state folder; those left by runs that did
    // not end normally (this program crashed or was killed) open again first. Only this, the
    // first instance, gets here.
    main_form.SetJournalFolder(RealTimeJournal::DefaultFolder());
    QTimer::singleShot(0, &main_form, [&main_form] { main_form.RecoverJournals(); });
    auto file_opener = std::make_unique<FileOpenQueue>(progress, open_window, &main_form);
    FileOpenQueue* opener = file_opener.get();
    // Dropped files that do not open pass silently; files named on a command line are reported.
    main_form.SetFileDropHandler([opener](const QStringList& paths) { opener->Open(paths); });
    const auto open_named = [opener](const QStringList& paths) {
        opener->Open(paths, FileOpenQueue::Failures::Said);
    };
    instance.Listen(open_named);
    if (!named_files.isEmpty()) {
        QTimer::singleShot(0, &main_form, [open_named, named_files] { open_named(named_files); });
    }
    return file_opener;
}

}  // namespace

int main(int argc, char* argv[]) {
    // A save beyond a file-size limit fails like a full disk (the window stays unsaved and says
    // why) instead of the signal ending the program with every open window.
    IgnoreFileSizeSignal();
    // Likewise a save or print into a FIFO whose reader goes before the end fails with EPIPE
    // and says so, instead of SIGPIPE ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle());
    QTranslator toolkit_texts;
    InstallToolkitTexts(toolkit_texts);
    const StartOptions options = ParseCommandLine(app);

    // A second instance hands its files to the first and ends, silently; the first is not
    // brought forward.
    SingleInstance instance(QStringLiteral("varnel-controller"));
    if (!instance.TryAcquire()) {
        if (!options.named_files.isEmpty()) {
            instance.SendToRunning(options.named_files);
        }
        return 0;
    }
    SettingsStore settings;
    SystemClock clock;
    std::unique_ptr<Ftd2xx> ftdi = MakeFtd2xx(options.bus);
    QtSerialPortAdapter port{PortPaths(options.bus)};
    // The application state with its command engine (idle until the first operation). It is
    // made before the windows so that the windows, which refer to it, are destroyed first.
    // The front end listens first, so the windows show the core's news before anything else
    // reacts to it.
    GuiFrontend frontend;
    ApplicationStatus status(settings, clock, frontend, port, *ftdi);
    frontend.Listen(status);
    PanelWorkflow workflow(status.Presence(), status.Record(), status);

    MainForm main_form(settings);
    frontend.SetMainForm(&main_form);
    main_form.SetApplicationStatus(&status, &frontend);
    QObject::connect(&main_form, &MainForm::Closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    main_form.show();

    main_form.SetPanelWindow(CreatePanel(status, workflow, main_form, frontend));
    const std::unique_ptr<FileOpenQueue> file_opener =
        WireFileOpening(main_form, settings, status.Progress(), instance, options.named_files);

    status.Presence().ClearConnectedDevice();
    status.Protocol().ClearHardStatus();
    frontend.UpdatePindleInfomation();
    // The progress logic keeps its own 100 ms progress timer, idle until a progress starts.

    // The device watch, every 100 ms, for the life of the program; its first tick comes after
    // the start-up above.
    QTimer hard_check_timer;
    QObject::connect(&hard_check_timer, &QTimer::timeout, [&] { status.CheckDevicePresence(); });
    hard_check_timer.start(ApplicationStatus::kWatchIntervalMs);
    const int result = QApplication::exec();
    hard_check_timer.stop();
    // Closing the main window ended every shown run; a window still waiting for its first sample
    // is hidden and was not asked, so its run ends here, while the panel is still there to hear.
    if (RealTimeWindow* running = status.RealDataForm()) {
        running->RealEnd();
    }
    return result;
}
