// FirmwareRig: the core rig with the logger firmware model answering the scripted port, the
// logger plugged into the simulated bus on request, and every chain's end written down.
#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "LoggerFirmware.h"
#include "app/ChainResult.h"
#include "common/DayNumber.h"
#include "platform/SimulatedBus.h"
#include "support/CoreRig.h"

// What the core's handlers write into: a base of its own, so that it is made before the core and
// outlives it.
struct FirmwareRigRecords {
    LoggerFirmware firmware;
    std::vector<ChainResult> chains;
};

template <typename FrontendType = RecordingFrontend>
class FirmwareRig : public FirmwareRigRecords, public CoreRig<FrontendType> {
  public:
    using Core = CoreRig<FrontendType>;
    static constexpr int kLoggerCom = 3;

    FirmwareRig() {
        this->clock.SetNow(DayNumberFromParts(2019, 1, 11, 10, 20, 30));
        firmware.SetClock(DayNumberFromParts(2019, 1, 11, 10, 0, 0));
        // Only the logger's own port exists; every other port fails to open.
        this->port.port_exists = [this](int com) { return com == logger_com; };
        this->port.SetResponder([this](const QByteArray& frame) {
            ++frames_seen;
            if (before_reply) {
                const QByteArray replaced = before_reply(frame);
                if (!replaced.isNull()) {
                    return replaced;
                }
            }
            return firmware.HandleFrame(frame);
        });
        QObject::connect(&this->status.Chain(), &OperationChain::OperationChainEnded,
                         [this](const ChainResult& result) { chains.push_back(result); });
    }

    void PlugLogger(int reported_com = kLoggerCom,
                    const QString& serial = QStringLiteral("ZRK02001")) {
        ASSERT_TRUE(SimulatedBus::WriteDevice(
            this->bus, QStringLiteral("logger"),
            {serial, QStringLiteral("VRN10-TH USB"), reported_com, QStringLiteral("/dev/null")}));
    }

    // Plugs the logger in, lets the watch find it and runs the connect chain to its end.
    void ConnectLogger(int reported_com = kLoggerCom) {
        PlugLogger(reported_com);
        this->status.CheckDevicePresence();
        this->RunUntilIdle();
    }

    void Request(std::uint16_t op) {
        this->status.RequestOperation(op);
        this->RunUntilIdle();
    }

    // The frames sent since the mark, as text.
    QStringList FramesSince(std::size_t mark) const {
        QStringList out;
        for (std::size_t i = mark; i < this->port.frames.size(); ++i) {
            out << QString::fromLatin1(this->port.frames[i]);
        }
        return out;
    }

    // Lets the logger's 50 ms pause before each frame pass on the hand-set clock at once instead
    // of mostly in real time: each read of the clock moves it on by the whole pause. For rigs
    // whose replies all come from the firmware model, which answers every frame at once, so that
    // no reply is ever late on this clock.
    void PassFramePausesOnTheClock() { this->clock.SetTickStep(50); }

    // The operation of the last chain that ended.
    int LastOperation() const { return chains.empty() ? -1 : chains.back().operation; }

    int logger_com = kLoggerCom;
    int frames_seen = 0;
    // Lets a test answer a frame itself; a null result leaves it to the firmware.
    std::function<QByteArray(const QByteArray&)> before_reply;
};
