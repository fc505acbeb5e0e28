// Ftd2xxSimulated: the FTDI calls over a simulated bus folder (see SimulatedBus.h), read afresh
// at each call so that plugging and pulling out show at once.
#pragma once

#include "platform/FtHandleTable.h"
#include "platform/SimulatedBus.h"

class Ftd2xxSimulated final : public Ftd2xx {
  public:
    explicit Ftd2xxSimulated(QString folder) : folder_(std::move(folder)) {}

    FtStatus ListDeviceCount(std::uint32_t* count) override;
    FtStatus ListDeviceText(std::uint32_t index, char* buffer, std::uint32_t flags) override;
    FtStatus Open(int index, FtHandle* handle) override;
    FtStatus GetComPortNumber(FtHandle handle, std::int32_t* com_port) override;
    FtStatus SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) override;
    FtStatus Close(FtHandle handle) override;

  private:
    QString folder_;
    FtHandleTable<SimulatedDevice> handles_;
};
