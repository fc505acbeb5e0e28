// ProtocolRig: the whole core wired to the logger firmware model through a scripted port, on a
// simulated bus, with a hand-set clock and a recording front end, as a test fixture.
#pragma once

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "protocol/CommandZRK02001.h"
#include "support/FirmwareRig.h"

class ProtocolRig : public testing::Test, public FirmwareRig<RecordingFrontend> {
  protected:
    ProtocolRig() { PassFramePausesOnTheClock(); }

    const HardStatus& Working() { return status.Protocol().WorkingHardStatus(); }
    HardStatus Published() { return status.Record().GetHardStatus(); }
};
