// A desktop shell for window tests: the application state on a fake serial port and an empty
// simulated bus, the desktop front end, and the main window, with settings in a temporary
// folder. The main window is made last and destroyed first, as in the program.
#pragma once

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "app/ApplicationStatus.h"
#include "app/GuiFrontend.h"
#include "app/MainForm.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "support/FakeSerialPort.h"

// A stand-in for the operation panel: its close box hides it.
class HidingPanel final : public QWidget {
  public:
    HidingPanel() { setWindowTitle(QStringLiteral("Varnel操作ﾊﾟﾈﾙ")); }

  protected:
    void closeEvent(QCloseEvent* event) override {
        hide();
        event->ignore();
    }
};

class ShellTest : public testing::Test {
  protected:
    ShellTest() {
        frontend_.Listen(status_);
        MakeMainForm();
    }
    ~ShellTest() override { main_form_.reset(); }

    // A main window as the program makes it at start-up (again, for a second start).
    void MakeMainForm() {
        main_form_.reset();
        main_form_ = std::make_unique<MainForm>(settings_);
        main_form_->SetApplicationStatus(&status_, &frontend_);
        frontend_.SetMainForm(main_form_.get());
    }
    QString StoredMain(const char* key) const {
        return settings_.Read("Varnel Controller", "MainForm", key);
    }

    QTemporaryDir dir_;
    SettingsStore settings_{dir_.filePath("config")};
    ManualClock clock_{0, 25};
    FakeSerialPort port_;
    Ftd2xxSimulated ftdi_{dir_.filePath("bus")};
    GuiFrontend frontend_;
    ApplicationStatus status_{settings_, clock_, frontend_, port_, ftdi_};
    std::unique_ptr<MainForm> main_form_;
};
