// varnel-controller: the desktop program. A second instance hands the data files named on its
// command line to the first and ends. The first puts the desktop together (DesktopAssembly, in
// its fixed order: the application state with its command engine, the main window, the
// operation panel, the file opening, the cleared logger state shown on the panel), reopens the
// real-time runs a crash left behind, queues the named files and starts the 100 ms device watch.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <csignal>
#include <memory>

#include "app/DesktopAssembly.h"
#include "app/MainForm.h"
#include "common/Identity.h"
#include "dataview/RealTimeJournal.h"
#include "platform/Clock.h"
#include "platform/Ftd2xx.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SafeOutput.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"

namespace {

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
    // Real-time runs keep a journal each in the user's state folder; those left by runs that did
    // not end normally (this program crashed or was killed) open again first. Only this, the
    // first instance, gets here.
    DesktopAssembly desktop(settings, clock, port, *ftdi, RealTimeJournal::DefaultFolder(),
                            &instance, options.named_files);
    QObject::connect(&desktop.Main(), &MainForm::Closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    desktop.Start();
    const int result = QApplication::exec();
    // Closing the main window ended every shown run; a window still waiting for its first sample
    // is hidden and was not asked, so its run ends here.
    desktop.Finish();
    return result;
}
