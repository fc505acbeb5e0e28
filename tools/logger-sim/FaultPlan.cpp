// Fault texts, and serving a frame through the fault rules and the firmware.
#include "FaultPlan.h"

#include <QStringList>
#include <algorithm>

#include "LoggerFirmware.h"

namespace {

struct KindName {
    const char* name;
    FaultKind kind;
};

// The first field of a rule must equal one of these names exactly. For example, "garbage-only" is
// its own kind and not "garbage" with extra fields.
constexpr KindName kKinds[] = {
    {"noreply", FaultKind::NoReply},
    {"late", FaultKind::Late},
    {"err", FaultKind::Error},
    {"badecho", FaultKind::BadEcho},
    {"garbage", FaultKind::Garbage},
    {"garbage-only", FaultKind::GarbageOnly},
    {"unplug-after", FaultKind::UnplugAfter},
};

// Only uppercase hex digits count, so "1A" is a code and "1a" is not.
bool IsCode(const QString& text) {
    if (text.size() != 2) {
        return false;
    }
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

// Anything that does not parse as an int, and also 0 or a negative number, gives nullopt.
std::optional<int> PositiveNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1) {
        return std::nullopt;
    }
    return value;
}

// The reason is stored only when the caller asked for it. Returning nullopt lets each parse step
// end with a single return statement.
std::optional<FaultRule> Fail(QString* error, const QString& reason) {
    if (error != nullptr) {
        *error = reason;
    }
    return std::nullopt;
}

// A reply whose code is replaced by another one, so that the PC's echo check (code followed by
// a blank or CR anywhere in the reply) fails.
QByteArray WrongEcho(const QByteArray& reply, QByteArrayView code) {
    // Replies shorter than 3 bytes, or not starting with the code, pass through unchanged. The
    // second character becomes '1' if it was '0' and '0' otherwise, so "1A ..." becomes "10 ...".
    if (reply.size() < 3 || !reply.startsWith(code)) {
        return reply;
    }
    QByteArray wrong = reply;
    wrong[1] = wrong[1] == '0' ? '1' : '0';
    const QByteArray echo = code.toByteArray();
    // With code "02" and reply "02 5 02\r", the changed reply "01 5 02\r" still holds "02\r", so
    // only "01\r" is sent.
    if (wrong.contains(echo + ' ') || wrong.contains(echo + '\r')) {
        // The data happens to end in the code: leave the data out.
        return wrong.left(2) + '\r';
    }
    return wrong;
}

}  // namespace

std::optional<FaultRule> ParseFaultRule(const QString& text, QString* error) {
    // split always yields at least one part, so parts[0] exists even for empty text. Empty text
    // ends as an unknown kind "".
    const QStringList parts = text.trimmed().split(u':');
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindName& k) {
        return parts[0] == QLatin1String(k.name);
    });
    if (kind == std::end(kKinds)) {
        return Fail(error, QStringLiteral("unknown fault kind \"%1\"").arg(parts[0]));
    }
    FaultRule rule;
    rule.kind = kind->kind;
    QStringList args = parts.mid(1);

    // The code comes first; unplug-after may leave it out, and then its one field is the count.
    const bool code_optional = rule.kind == FaultKind::UnplugAfter;
    // For unplug-after, the first field is a code only when two or more fields follow the kind.
    // "unplug-after:40" makes 40 the count, while "unplug-after:21:2" gives code 21 and count 2.
    // "all" leaves the code empty, and an empty code matches every frame in Serve.
    const bool has_code = !code_optional || args.size() > 1;
    if (has_code && !args.isEmpty() && (args[0] == u"all" || IsCode(args[0]))) {
        if (args[0] != u"all") {
            rule.code = args[0].toLatin1();
        }
        args.removeFirst();
    } else if (!code_optional) {
        return Fail(error, QStringLiteral("expected a command code (two hex digits) or \"all\""));
    }

    // "late:02:900" yields code 02 and a 900 ms delay, with no count left to read.
    if (rule.kind == FaultKind::Late) {
        if (args.isEmpty() || !PositiveNumber(args[0])) {
            return Fail(error, QStringLiteral("late needs a delay in milliseconds"));
        }
        rule.delay_ms = *PositiveNumber(args[0]);
        args.removeFirst();
    }
    if (rule.kind == FaultKind::UnplugAfter && args.isEmpty()) {
        return Fail(error, QStringLiteral("unplug-after needs a frame count"));
    }
    // When no count is given, remaining keeps its default.
    if (!args.isEmpty()) {
        const std::optional<int> count = PositiveNumber(args[0]);
        if (!count) {
            return Fail(error, QStringLiteral("\"%1\" is not a count of 1 or more").arg(args[0]));
        }
        rule.remaining = *count;
        args.removeFirst();
    }
    // For example, "err:21:19:5" has one field too many.
    if (!args.isEmpty()) {
        return Fail(error, QStringLiteral("too many fields"));
    }
    return rule;
}

QString FaultSyntaxHelp() {
    return QStringLiteral(
        "Faults (--fault RULE, repeatable; or \"fault RULE\" on standard input).\n"
        "CODE is a two-character command code such as 02 or 1A, or \"all\".\n"
        "COUNT is how many matching frames the fault affects; without it, every one.\n"
        "  noreply:CODE[:COUNT]       the frame is lost: no action, no reply\n"
        "  late:CODE:MS[:COUNT]       the reply is sent MS milliseconds late\n"
        "  err:CODE[:COUNT]           the logger answers ERR and does not act\n"
        "  badecho:CODE[:COUNT]       the reply carries a wrong command code\n"
        "  garbage:CODE[:COUNT]       junk bytes without CR come before the reply\n"
        "  garbage-only:CODE[:COUNT]  junk bytes without CR come instead of the reply\n"
        "  unplug-after:[CODE:]N      unplug once the N-th (matching) frame is answered\n"
        "Examples: noreply:02  late:02:900  err:21:19  badecho:00:3  garbage:all\n"
        "          unplug-after:40  unplug-after:21:2\n");
}

QByteArray FaultPlan::Junk() {
    // Each junk piece is 1 to 24 bytes long and never contains a zero byte or a CR, so it can
    // never complete a frame on the reading side.
    std::uniform_int_distribution<int> length(1, 24);
    std::uniform_int_distribution<int> byte(1, 255);
    QByteArray junk;
    for (int n = length(random_); junk.size() < n;) {
        const int value = byte(random_);
        // A drawn CR is skipped and the loop draws again until the chosen length is reached.
        if (value != '\r') {
            junk += static_cast<char>(value);
        }
    }
    return junk;
}

ServedFrame FaultPlan::Serve(LoggerFirmware& firmware, QByteArrayView frame) {
    // Frames shorter than two bytes get an empty code, which matches only rules whose code is
    // empty.
    const QByteArrayView code = frame.size() >= 2 ? frame.first(2) : QByteArrayView();
    bool lost = false, reject = false, bad_echo = false, junk_before = false, junk_only = false;
    ServedFrame served;
    // Every matching rule applies, not just the first, and each one is counted down. With
    // late:02:900 and late:all:300 both in force, an 02 frame waits max(900, 300) = 900 ms.
    for (FaultRule& rule : rules_) {
        if (!rule.code.isEmpty() && rule.code != code) {
            continue;
        }
        // Only positive counts are counted down.
        if (rule.remaining > 0) {
            --rule.remaining;
        }
        switch (rule.kind) {
            case FaultKind::NoReply:
                lost = true;
                break;
            case FaultKind::Late:
                served.delay_ms = std::max(served.delay_ms, rule.delay_ms);
                break;
            case FaultKind::Error:
                reject = true;
                break;
            case FaultKind::BadEcho:
                bad_echo = true;
                break;
            case FaultKind::Garbage:
                junk_before = true;
                break;
            case FaultKind::GarbageOnly:
                junk_only = true;
                break;
            // With unplug-after:21:2, the first 21 frame takes the count to 1 and the second takes
            // it to 0. That second frame is still answered, with unplug set.
            case FaultKind::UnplugAfter:
                // Counts frames down; the plug goes when the count is used up.
                if (rule.remaining == 0) {
                    served.unplug = true;
                }
                break;
        }
    }
    // Spent rules are removed only after the loop, so a rule whose count ran out on this frame
    // still applied to it.
    std::erase_if(rules_, [](const FaultRule& rule) { return rule.remaining == 0; });

    // A lost frame never reaches the firmware, so the logger does not act. Only the delay and the
    // unplug flag are returned, with no bytes.
    if (lost) {
        return served;
    }
    // A rejected frame also skips the firmware. A frame whose reply is only replaced by junk is
    // still handled by it, so the logger acts.
    QByteArray reply = reject ? QByteArrayLiteral("ERR\r") : firmware.HandleFrame(frame);
    if (bad_echo) {
        reply = WrongEcho(reply, code);
    }
    if (junk_only) {
        served.bytes = Junk();
    } else {
        served.bytes = (junk_before ? Junk() : QByteArray()) + reply;
    }
    return served;
}
