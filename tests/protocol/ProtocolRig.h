// ProtocolRig: the whole core (application state, engine, protocol) wired to the logger firmware
// model through a scripted port, on a simulated bus, with a hand-set clock.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "LoggerFirmware.h"
#include "app/ApplicationStatus.h"
#include "common/DayNumber.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "platform/SimulatedBus.h"
#include "protocol/CommandZRK02001.h"
#include "support/EventLoop.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingFrontend.h"

class ProtocolRig : public testing::Test {
  protected:
    ProtocolRig() {
        clock_.SetNow(DayNumberFromParts(2019, 1, 11, 10, 20, 30));
        firmware_.SetClock(DayNumberFromParts(2019, 1, 11, 10, 0, 0));
        // Only the logger's own port exists; every other port fails to open.
        port_.port_exists = [this](int port) { return port == logger_com_; };
        port_.SetResponder([this](const QByteArray& frame) {
            ++frames_seen_;
            if (before_reply_) {
                const QByteArray replaced = before_reply_(frame);
                if (!replaced.isNull()) {
                    return replaced;
                }
            }
            return firmware_.HandleFrame(frame);
        });
    }

    void PlugLogger(int reported_com = 3, const QString& serial = QStringLiteral("ZRK02001")) {
        ASSERT_TRUE(SimulatedBus::WriteDevice(
            bus_, QStringLiteral("logger"),
            {serial, QStringLiteral("VRN10-TH USB"), reported_com, QStringLiteral("/dev/null")}));
    }

    // Plugs the logger in, lets the watch find it and runs the connect chain to its end.
    void ConnectLogger(int reported_com = 3) {
        PlugLogger(reported_com);
        status_.CheckDevicePresence();
        RunUntilIdle();
    }

    void Request(std::uint16_t op) {
        status_.RequestOperation(op);
        RunUntilIdle();
    }

    // Serves events until the chain in flight has ended, as the core announces it (at least
    // once, so a request that started nothing is served too); fails the test instead of hanging
    // when that never happens.
    void RunUntilIdle() {
        QElapsedTimer guard;
        guard.start();
        do {
            ServeEvents(2);
        } while ((status_.ChainRunning() || status_.Engine().IsRunning()) &&
                 guard.elapsed() < 60000);
        ASSERT_LT(guard.elapsed(), 60000) << "the command runs never came to an end";
    }

    // The frames sent since the mark, as text.
    QStringList FramesSince(std::size_t mark) const {
        QStringList out;
        for (std::size_t i = mark; i < port_.frames.size(); ++i) {
            out << QString::fromLatin1(port_.frames[i]);
        }
        return out;
    }

    const HardStatus& Working() { return status_.Protocol().WorkingHardStatus(); }
    HardStatus Published() { return status_.GetHardStatus(); }

    QTemporaryDir dir_;
    QString bus_ = dir_.filePath(QStringLiteral("bus"));
    SettingsStore settings_{dir_.filePath(QStringLiteral("config"))};
    ManualClock clock_{0, 20};
    RecordingFrontend frontend_;
    FakeSerialPort port_;
    Ftd2xxSimulated ftdi_{bus_};
    ApplicationStatus status_{settings_, clock_, frontend_, port_, ftdi_};
    LoggerFirmware firmware_;
    int logger_com_ = 3;
    int frames_seen_ = 0;
    // Lets a test answer a frame itself; a null result leaves it to the firmware.
    std::function<QByteArray(const QByteArray&)> before_reply_;
};
