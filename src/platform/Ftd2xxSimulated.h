// Ftd2xxSimulated: the FTDI calls over a simulated bus folder (see SimulatedBus.h), read afresh
// at each call so that plugging and pulling out show at once.
#pragma once

#include "platform/Ftd2xxBackEnd.h"
#include "platform/SimulatedBus.h"

class Ftd2xxSimulated final : public Ftd2xxBackEnd<SimulatedDevice> {
  public:
    explicit Ftd2xxSimulated(QString folder) : folder_(std::move(folder)) {}

    // Writes the pulse to the bus folder's line log, for the simulator and the tests to read.
    FtStatus SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) override;

  private:
    std::vector<SimulatedDevice> Devices() const override;

    QString folder_;
};
