// ProtocolHost: what the logger protocol needs of the application around it: the engine, the
// clock, the settings it reads, the gate for the next operation of a chain, the progress
// display, the measuring window and the user. The application state implements it.
#pragma once

#include <QString>
#include <cstdint>

#include "common/DataSet.h"
#include "common/HardStatus.h"
#include "text/MessageId.h"

class Clock;
class CommandControl;
class RealTimeWindow;

class ProtocolHost {
  public:
    virtual ~ProtocolHost() = default;

    virtual CommandControl& Engine() = 0;
    virtual Clock& GetClock() = 0;
    // 0 degrees Celsius, 1 degrees Fahrenheit.
    virtual std::uint8_t GetTempMode() const = 0;
    virtual HardStatus GetRecordSettings() const = 0;
    // Publishes a copy of the working record.
    virtual void SetHardStatus(const HardStatus& record) = 0;
    // The next operation of a chain goes through the same gate as the user's.
    virtual void RequestOperation(std::uint16_t op) = 0;
    // The line pulse before a connection, and the COM port number of the logger found.
    virtual void PulseAdapterLines() = 0;
    virtual std::int32_t ConnectedComPort() const = 0;

    // Progress display kinds (the numbers are the ones stored and compared).
    enum ProgressKindCode : std::uint8_t {
        kDownloadProgress = 0,  // a download from the logger
        kFileFillProgress = 1,  // a data window being filled from a file
    };
    // Progress display of one of the kinds above.
    virtual void StartProgress(std::uint8_t kind) = 0;
    virtual void EndProgress() = 0;
    virtual bool ProgressShown() const = 0;
    virtual std::uint8_t ProgressKind() const = 0;

    virtual RealTimeWindow* RealDataForm() const = 0;

    // The user: a catalogue message, a failure reply shown as it came ("TimeOut",
    // "ComPortError"), a Yes/No question, the operation panel, a new data window.
    virtual void ShowMessage(MessageId id) = 0;
    virtual void ShowReplyFailure(const QString& reply) = 0;
    virtual bool AskYesNo(const QString& text) = 0;
    // A chain that ends in failure without a further message (the retry question declined).
    virtual void NoteFailure(MessageId id) = 0;
    virtual void EnablePanel(bool enabled) = 0;
    virtual void OpenDataWindow(const DataSet& data) = 0;
};
