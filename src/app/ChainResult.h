// ChainResult: how a chain of logger operations ended (the operation asked for and every
// operation its result handlers requested after it).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "text/MessageId.h"

struct ChainResult {
    enum class Outcome {
        Succeeded,  // ended without a message
        News,       // ended with news the user was shown ("設定しました")
        Failed,     // ended with a failure (its message, or a failed reply such as "TimeOut")
    };

    Outcome outcome = Outcome::Succeeded;
    // The operation that began the chain.
    std::uint16_t operation = 0;
    // The catalogue message behind the outcome, when it was one.
    std::optional<MessageId> message;
    // What the user was told: the message's text, or the failed reply as it came.
    QString text;

    bool Failed() const { return outcome == Outcome::Failed; }
};
