// The desktop program as the program puts it together (DesktopAssembly), over a serial port and
// FTDI access that live longer than it: the random-use run closes it and starts it again the way
// a user ends and restarts the program.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/DesktopAssembly.h"
#include "panel/PindleBaseForm.h"

class RandomUseDesktop {
  public:
    RandomUseDesktop(SettingsStore& settings, Clock& clock, SerialPort& port, Ftd2xx& ftdi,
                     const QString& journal_folder)
        : desktop_(settings, clock, port, ftdi, journal_folder) {}

    // As the program ends: the watch stops, a run still waiting for its first sample ends, and
    // the panel hears nothing more on the way out.
    ~RandomUseDesktop() {
        // A run that took its first sample after the user's last look asks its save question
        // here, where nobody is left to answer: No, the program is going.
        QTimer answer_no;
        QObject::connect(&answer_no, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (QAbstractButton* no = box->button(QMessageBox::No)) {
                    no->click();
                }
            }
        });
        if (desktop_.Status().RealDataForm() != nullptr) {
            answer_no.start(10);
        }
        desktop_.Finish();
    }

    RandomUseDesktop(const RandomUseDesktop&) = delete;
    RandomUseDesktop& operator=(const RandomUseDesktop&) = delete;

    // The start-up's last steps: runs left behind reopen, then the device watch begins. The
    // number of runs reopened.
    int Start() { return desktop_.Start(); }

    ApplicationStatus& Status() { return desktop_.Status(); }
    MainForm& Main() { return desktop_.Main(); }
    PindleBaseForm* Panel() { return desktop_.Panel(); }
    FileOpenQueue& Files() { return desktop_.Files(); }
    GuiFrontend& Frontend() { return desktop_.Frontend(); }

  private:
    DesktopAssembly desktop_;
};
