// FaultPlan: the line faults the simulator can put between the PC and the logger (lost frames,
// late or rejected replies, wrong echoes, junk bytes, a pulled plug), and how one frame is served
// through them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <random>
#include <vector>

class LoggerFirmware;

enum class FaultKind {
    NoReply,      // the frame is lost: the logger neither acts nor answers
    Late,         // the reply comes after delay_ms
    Error,        // the logger answers "ERR" and does not act
    BadEcho,      // the reply carries a wrong command code
    Garbage,      // junk bytes without CR come before the reply
    GarbageOnly,  // junk bytes without CR come instead of the reply (the logger still acts)
    UnplugAfter,  // the logger is pulled out once the reply to the count-th frame is sent
};

// One fault. Text form (see FaultSyntaxHelp): KIND:CODE[:ARGS].
struct FaultRule {
    FaultKind kind = FaultKind::NoReply;
    QByteArray code;     // two-character command code; empty for every frame
    int remaining = -1;  // matching frames still affected; -1 for all of them
    int delay_ms = 0;    // for Late

    bool operator==(const FaultRule&) const = default;
};

// Parses one fault text; on failure returns nothing and sets *error to a short reason.
std::optional<FaultRule> ParseFaultRule(const QString& text, QString* error = nullptr);
// The fault syntax, for --help.
QString FaultSyntaxHelp();

// What serving one frame comes to.
struct ServedFrame {
    QByteArray bytes;     // to write to the line; empty when nothing is sent
    int delay_ms = 0;     // wait this long before writing
    bool unplug = false;  // pull the plug once the bytes are written
};

class FaultPlan {
  public:
    void Add(const FaultRule& rule) { rules_.push_back(rule); }
    void Clear() { rules_.clear(); }
    const std::vector<FaultRule>& Rules() const { return rules_; }

    // Runs one received frame through the faults and the firmware. Each rule that matches the
    // frame's code uses up one of its frames; a used-up rule is dropped.
    ServedFrame Serve(LoggerFirmware& firmware, QByteArrayView frame);

  private:
    QByteArray Junk();

    std::vector<FaultRule> rules_;
    std::mt19937 random_{20240117u};  // fixed seed: the same run gives the same junk
};
