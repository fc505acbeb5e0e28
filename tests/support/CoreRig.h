// CoreRig: the whole core (application state, command engine, protocol) on a scripted port and a
// simulated bus in a temporary folder, with a hand-set clock and a test front end. Its wait
// serves events until the core announces that the chain in flight has ended, bounded so that a
// run that never ends fails the test instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>

#include "app/ApplicationStatus.h"
#include "app/SignalWait.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "support/EventLoop.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingFrontend.h"

template <typename FrontendType = RecordingFrontend>
class CoreRig {
  public:
    // Longest a chain of operations may take in a test before it fails.
    static constexpr int kIdleBoundMs = 60000;

    // tick_step: how far the hand-set tick moves at each read, so that waits on it end at once.
    explicit CoreRig(std::uint32_t tick_step = 20) : clock(0, tick_step) {
        frontend.Listen(status);
    }

    // Serves events at least once (so a request that started nothing is served too), then until
    // no chain is in flight and no command run is under way, as the core announces it.
    void RunUntilIdle() {
        ServeEvents(2);
        const bool idle = WaitUntilIdle(status, kIdleBoundMs);
        ASSERT_TRUE(idle) << "the command runs never came to an end";
        ServeEvents(2);
    }

    QTemporaryDir dir;
    QString bus = dir.filePath(QStringLiteral("bus"));
    SettingsStore settings{dir.filePath(QStringLiteral("config"))};
    ManualClock clock;
    FrontendType frontend;
    FakeSerialPort port;
    Ftd2xxSimulated ftdi{bus};
    ApplicationStatus status{settings, clock, frontend, port, ftdi};
};
