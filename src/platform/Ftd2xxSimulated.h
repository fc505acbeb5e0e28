// Ftd2xxSimulated: the FTDI calls over a simulated bus folder (see SimulatedBus.h). The folder is
// watched, and read again at the first call after an entry was written or removed, so plugging
// and pulling out show at once while an unchanged bus is not read at all.
#pragma once

#include "platform/Ftd2xxBackEnd.h"
#include "platform/SimulatedBus.h"

class Ftd2xxSimulated final : public Ftd2xxBackEnd<SimulatedDevice> {
  public:
    explicit Ftd2xxSimulated(QString folder) : folder_(std::move(folder)) {
        WatchChanges(std::make_unique<FolderChangeWatch>(folder_));
    }

    // Writes the pulse to the bus folder's line log, for the simulator and the tests to read.
    FtStatus SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) override;

  private:
    std::vector<SimulatedDevice> Devices() const override;

    QString folder_;
};
