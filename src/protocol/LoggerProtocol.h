// LoggerProtocol: what the application's gates need of the logger protocol.
#pragma once

#include <cstdint>

#include "link/CommandControl.h"

class LoggerProtocol {
  public:
    virtual ~LoggerProtocol() = default;

    // Builds operation `op`'s frames and starts the engine.
    virtual void RunOperation(std::uint16_t op) = 0;
    // Checks a finished run's replies and runs the operation's result handler.
    virtual void HandleReplies(const ReplyList& replies) = 0;
    // Empties the working logger information record.
    virtual void ClearHardStatus() = 0;
};
