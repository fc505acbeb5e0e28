// PanelGuiRig: the operation panel on the whole core, wired to the logger firmware model through
// a scripted port on a simulated bus, with a hand-set clock and a recording front end.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "LoggerFirmware.h"
#include "app/ApplicationStatus.h"
#include "app/Twips.h"
#include "common/DayNumber.h"
#include "panel/PanelWorkflow.h"
#include "panel/PindleBaseForm.h"
#include "panel/PindleStatusPicture.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "platform/SimulatedBus.h"
#include "support/EventLoop.h"
#include "support/FakeSerialPort.h"
#include "support/PanelFrontend.h"

class PanelGuiRig {
  public:
    static constexpr int kLoggerCom = 3;

    PanelGuiRig() {
        clock.SetNow(DayNumberFromParts(2019, 1, 11, 10, 20, 30));
        firmware.SetClock(DayNumberFromParts(2019, 1, 11, 10, 0, 0));
        port.port_exists = [](int com) { return com == kLoggerCom; };
        port.SetResponder([this](const QByteArray& frame) { return firmware.HandleFrame(frame); });
        frontend.update_panel = [this] {
            if (panel) {
                panel->UpdatePindleInfomation();
            }
        };
        frontend.enable_panel = [this](bool enabled) {
            if (panel) {
                panel->setEnabled(enabled);
            }
        };
        QObject::connect(&status, &ApplicationStatus::OperationChainEnded,
                         [this](const ChainResult& result) { chains.push_back(result); });
        panel = std::make_unique<PindleBaseForm>(status, workflow);
        panel->show();
    }

    // Plugs the logger in, lets the watch find it and runs the connect chain to its end.
    void ConnectLogger() {
        ASSERT_TRUE(
            SimulatedBus::WriteDevice(bus, QStringLiteral("logger"),
                                      {QStringLiteral("ZRK02001"), QStringLiteral("VRN10-TH USB"),
                                       kLoggerCom, QStringLiteral("/dev/null")}));
        status.CheckDevicePresence();
        RunUntilIdle();
    }

    // Serves events until the chain in flight has ended (at least once); fails the test instead
    // of hanging when that never happens.
    void RunUntilIdle() {
        QElapsedTimer guard;
        guard.start();
        do {
            ServeEvents(2);
        } while ((status.ChainRunning() || status.Engine().IsRunning()) && guard.elapsed() < 60000);
        ASSERT_LT(guard.elapsed(), 60000) << "the command runs never came to an end";
    }

    template <typename T = QWidget>
    T* Find(QWidget* parent, const char* name) {
        T* child = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    template <typename T = QWidget>
    T* Control(const char* name) {
        return Find<T>(panel.get(), name);
    }
    QAbstractButton* Button(const char* name) { return Control<QAbstractButton>(name); }
    PindleStatusPicture* Picture() { return Control<PindleStatusPicture>("PindleStatusPicture"); }

    // A click as the user makes it (nothing happens on a disabled button).
    static void Click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void Click(const char* name) { Click(Button(name)); }

    // The dialog of a kind that is open now (closed ones wait for their deletion), or null.
    template <typename Dialog>
    Dialog* OpenDialog() {
        for (Dialog* dialog : panel->window()->findChildren<Dialog*>()) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }

    // The operation of the last chain that ended.
    int LastOperation() const { return chains.empty() ? -1 : chains.back().operation; }

    static int Pixels(double twips) { return Twips::ToPixels(twips); }

    QTemporaryDir dir;
    QString bus = dir.filePath(QStringLiteral("bus"));
    SettingsStore settings{dir.filePath(QStringLiteral("config"))};
    ManualClock clock{0, 20};
    // Declared before the core, so that they outlive it.
    LoggerFirmware firmware;
    std::vector<ChainResult> chains;
    PanelFrontend frontend;
    FakeSerialPort port;
    Ftd2xxSimulated ftdi{bus};
    ApplicationStatus status{settings, clock, frontend, port, ftdi};
    PanelWorkflow workflow{status};
    std::unique_ptr<PindleBaseForm> panel;
};
