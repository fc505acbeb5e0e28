// The desktop program put together as main.cpp does it (application state, main window,
// operation panel, file opening, the 100 ms device watch, the journals of real-time runs), over
// a serial port and FTDI access that live longer than it: the random-use run closes it and
// starts it again the way a user ends and restarts the program.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "app/ApplicationStatus.h"
#include "app/FileOpenQueue.h"
#include "app/GuiFrontend.h"
#include "app/MainForm.h"
#include "datafile/DataFileFlow.h"
#include "panel/PanelWorkflow.h"
#include "panel/PindleBaseForm.h"
#include "platform/SerialPort.h"
#include "protocol/CommandZRK02001.h"

class RandomUseDesktop {
  public:
    RandomUseDesktop(SettingsStore& settings, Clock& clock, SerialPort& port, Ftd2xx& ftdi,
                     const QString& journal_folder)
        : status_(settings, clock, frontend_, port, ftdi),
          workflow_(status_.Presence(), status_.Record(), status_),
          main_form_(settings) {
        frontend_.Listen(status_);
        frontend_.SetMainForm(&main_form_);
        main_form_.SetApplicationStatus(&status_, &frontend_);
        main_form_.show();
        panel_ = new PindleBaseForm(PanelPartsOf(status_, frontend_), workflow_);
        panel_->open_real_time_window = [this](const QString& interval_text) {
            main_form_.OpenRealTimeWindow(interval_text);
        };
        auto* panel = panel_;
        frontend_.SetPanel([panel](bool enabled) { panel->setEnabled(enabled); },
                           [panel] { panel->UpdatePindleInfomation(); });
        QObject::connect(&main_form_, &MainForm::Closed, panel_,
                         [panel] { panel->SetClosingForGood(); });
        main_form_.SetPanelWindow(panel_);
        main_form_.SetOpenDataFileFlow([this, &settings] {
            return OpenDataFileFlow(&main_form_, settings,
                                    [this](DataSet data) { frontend_.OpenDataWindow(data); });
        });
        main_form_.SetJournalFolder(journal_folder);
        main_form_.SetFileDropHandler([this](const QStringList& paths) { files_.Open(paths); });
        status_.Presence().ClearConnectedDevice();
        status_.Protocol().ClearHardStatus();
        frontend_.UpdatePindleInfomation();
        QObject::connect(&device_watch_, &QTimer::timeout, &status_,
                         [this] { status_.CheckDevicePresence(); });
    }

    // As the program ends: the watch stops, a run still waiting for its first sample ends, and
    // the panel hears nothing more on the way out.
    ~RandomUseDesktop() {
        device_watch_.stop();
        if (RealTimeWindow* running = status_.RealDataForm()) {
            // A run that took its first sample after the user's last look asks its save
            // question here, where nobody is left to answer: No, the program is going.
            QTimer answer_no;
            QObject::connect(&answer_no, &QTimer::timeout, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    if (QAbstractButton* no = box->button(QMessageBox::No)) {
                        no->click();
                    }
                }
            });
            answer_no.start(10);
            running->RealEnd();
        }
        frontend_.SetPanel(nullptr, nullptr);
    }

    RandomUseDesktop(const RandomUseDesktop&) = delete;
    RandomUseDesktop& operator=(const RandomUseDesktop&) = delete;

    // The start-up's last steps: runs left behind reopen, then the device watch begins.
    int Start() {
        const int recovered = main_form_.RecoverJournals();
        device_watch_.start(100);
        return recovered;
    }

    ApplicationStatus& Status() { return status_; }
    MainForm& Main() { return main_form_; }
    PindleBaseForm* Panel() { return panel_; }
    FileOpenQueue& Files() { return files_; }
    GuiFrontend& Frontend() { return frontend_; }

  private:
    GuiFrontend frontend_;
    ApplicationStatus status_;
    PanelWorkflow workflow_;
    MainForm main_form_;
    FileOpenQueue files_{status_.Progress(),
                         [this](const DataSet& data) { main_form_.OpenDataWindow(data); }};
    PindleBaseForm* panel_ = nullptr;
    QTimer device_watch_;
};
