// DesktopAssembly: the desktop program put together, in the one place the program and the tests
// that drive the whole desktop both use. It makes, in this order: the front end, the application
// state with its command engine, the panel's workflow, the main window, the operation panel, the
// file opening (menu, drop, journals left behind, files handed over by later instances and those
// named on the command line), the cleared logger state shown on the panel, and the 100 ms device
// watch. The windows, which refer to the application state, go before it at the end.
#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "app/ApplicationStatus.h"
#include "app/FileOpenQueue.h"
#include "app/GuiFrontend.h"
#include "app/MainForm.h"
#include "panel/PanelWorkflow.h"

class Clock;
class Ftd2xx;
class PindleBaseForm;
class SerialPort;
class SettingsStore;
class SingleInstance;

class DesktopAssembly {
  public:
    // Everything passed in must outlive this object. Real-time runs keep their journals in
    // journal_folder (none kept when empty). File lists that later instances hand over arrive
    // through `instance` when there is one; `named_files` open once the event loop runs after
    // Start(). Files from either source that do not open are reported; dropped ones are not.
    DesktopAssembly(SettingsStore& settings, Clock& clock, SerialPort& port, Ftd2xx& ftdi,
                    const QString& journal_folder, SingleInstance* instance = nullptr,
                    QStringList named_files = {});
    // Stops the device watch and detaches the panel from the front end, so that nothing reaches
    // the panel while the windows go.
    ~DesktopAssembly();
    DesktopAssembly(const DesktopAssembly&) = delete;
    DesktopAssembly& operator=(const DesktopAssembly&) = delete;

    // The start-up's last steps, once: the real-time runs left behind by a crash open again
    // (their journals first of all), the named files are queued for the event loop, and the
    // device watch begins (its first tick comes after these). The number of runs reopened.
    int Start();
    // The end after the event loop: the device watch stops, and a real-time run still waiting
    // for its first sample ends here, while the panel is still there to hear. Its window was
    // hidden, so closing the main window did not ask it.
    void Finish();

    ApplicationStatus& Status() { return status_; }
    const ApplicationStatus& Status() const { return status_; }
    MainForm& Main() { return main_form_; }
    const MainForm& Main() const { return main_form_; }
    PindleBaseForm* Panel() const { return panel_; }
    FileOpenQueue& Files() { return *files_; }
    GuiFrontend& Frontend() { return frontend_; }
    const GuiFrontend& Frontend() const { return frontend_; }
    PanelWorkflow& Workflow() { return workflow_; }
    // The device watch's timer, running from Start() until Finish() or the end.
    QTimer& DeviceWatch() { return device_watch_; }

  private:
    void CreatePanel();
    void WireFileOpening(SettingsStore& settings, const QString& journal_folder,
                         SingleInstance* instance);

    GuiFrontend frontend_;
    ApplicationStatus status_;
    PanelWorkflow workflow_;
    MainForm main_form_;
    // A child window of the main window, which destroys it.
    PindleBaseForm* panel_ = nullptr;
    std::unique_ptr<FileOpenQueue> files_;
    QStringList named_files_;
    QTimer device_watch_;
};
