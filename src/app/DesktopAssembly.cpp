// The desktop program put together: the order below is the program's start-up order.
#include "app/DesktopAssembly.h"

#include <utility>

#include "datafile/DataFileFlow.h"
#include "panel/PindleBaseForm.h"
#include "platform/SingleInstance.h"
#include "protocol/CommandZRK02001.h"

DesktopAssembly::DesktopAssembly(SettingsStore& settings, Clock& clock, SerialPort& port,
                                 Ftd2xx& ftdi, const QString& journal_folder,
                                 SingleInstance* instance, QStringList named_files)
    : status_(settings, clock, frontend_, port, ftdi),
      workflow_(status_.Presence(), status_.Record(), status_),
      main_form_(settings),
      named_files_(std::move(named_files)) {
    // The front end listens first, so the windows show the core's news before anything else
    // reacts to it.
    frontend_.Listen(status_);
    frontend_.SetMainForm(&main_form_);
    main_form_.SetApplicationStatus(&status_, &frontend_);
    main_form_.show();

    CreatePanel();
    WireFileOpening(settings, journal_folder, instance);

    status_.Presence().ClearConnectedDevice();
    status_.Protocol().ClearHardStatus();
    frontend_.UpdatePindleInfomation();
    // The progress logic keeps its own 100 ms progress timer, idle until a progress starts.
    QObject::connect(&device_watch_, &QTimer::timeout, &status_,
                     [this] { status_.CheckDevicePresence(); });
}

DesktopAssembly::~DesktopAssembly() {
    device_watch_.stop();
    frontend_.SetPanel(nullptr, nullptr);
}

// The operation panel, a child window of the main window. The front end hands it the core's news
// through two callbacks (enable, refresh); its real-time start opens the measuring window of the
// main window; once the main window has closed, the panel's close box closes it for good.
void DesktopAssembly::CreatePanel() {
    auto* panel = new PindleBaseForm(PanelPartsOf(status_, frontend_), workflow_);
    panel->open_real_time_window = [this](const QString& interval_text) {
        main_form_.OpenRealTimeWindow(interval_text);
    };
    frontend_.SetPanel([panel](bool enabled) { panel->setEnabled(enabled); },
                       [panel] { panel->UpdatePindleInfomation(); });
    QObject::connect(&main_form_, &MainForm::Closed, panel,
                     [panel] { panel->SetClosingForGood(); });
    main_form_.SetPanelWindow(panel);
    panel_ = panel;
}

// The file opening: the menu's open flow (the main window wraps it in the busy state and its
// failure message), the journal folder of real-time runs, drops and the files of later
// instances. Dropped files that do not open pass silently; files named on a command line are
// reported.
void DesktopAssembly::WireFileOpening(SettingsStore& settings, const QString& journal_folder,
                                      SingleInstance* instance) {
    const auto open_window = [this](DataSet data) { main_form_.OpenDataWindow(std::move(data)); };
    main_form_.SetOpenDataFileFlow([this, &settings, open_window](QString* why) {
        return OpenDataFileFlow(&main_form_, settings, open_window, why);
    });
    main_form_.SetJournalFolder(journal_folder);
    files_ = std::make_unique<FileOpenQueue>(status_.Progress(), open_window, &main_form_);
    FileOpenQueue* opener = files_.get();
    main_form_.SetFileDropHandler([opener](const QStringList& paths) { opener->Open(paths); });
    if (instance != nullptr) {
        instance->Listen([opener](const QStringList& paths) {
            opener->Open(paths, FileOpenQueue::Failures::Said);
        });
    }
}

int DesktopAssembly::Start() {
    // The runs left behind open first, before the named files and the device watch's first tick.
    const int recovered = main_form_.RecoverJournals();
    if (!named_files_.isEmpty()) {
        QTimer::singleShot(0, &main_form_, [opener = files_.get(), named = named_files_] {
            opener->Open(named, FileOpenQueue::Failures::Said);
        });
    }
    device_watch_.start(ApplicationStatus::kWatchIntervalMs);
    return recovered;
}

void DesktopAssembly::Finish() {
    device_watch_.stop();
    if (RealTimeWindow* running = status_.RealDataForm()) {
        running->RealEnd();
    }
}
