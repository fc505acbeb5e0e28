// A start or a reservation that failed part way. The logger takes the settings frame by frame and
// begins with the frame that starts the recording ("11") or arms the reservation ("16"); when a
// frame before it was rejected (the engine goes on after the last "ERR"), or a reply after it was
// lost, the logger may be recording with part of the settings: the upper alarm off, the mode
// once, the identification number 0000. It is stopped again before the failure is told, so that
// a failure never leaves the logger running with settings nobody asked for.
#include "protocol/CommandZRK02001.h"
#include "protocol/ProtocolHost.h"
#include "text/LangageSet.h"

namespace {

constexpr int kStartUndoneText = 275;
constexpr int kStartNotUndoneText = 276;

// The frame with which the logger begins what the operation sets up; empty for an operation
// that begins nothing.
QString BeginningCode(std::uint16_t op) {
    switch (op) {
        case kStartRecording:
            return QStringLiteral("11");
        case kReserveRecording:
            return QStringLiteral("16");
        default:
            return QString();
    }
}

QString Lines(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

bool CommandZRK02001::UndoFailedStart(const ReplyList& replies, qsizetype failed_at,
                                      const QString& why) {
    if (current_operation_ == kUndoStart) {
        // The read after the stop failed: what counts is whether the stop went through. When it
        // did not either, whatever the logger does now, nobody knows.
        const QString stop = replies.empty() ? QString() : replies.front();
        const bool stopped =
            stop.contains(QStringLiteral("17 ")) || stop.contains(QStringLiteral("17\r"));
        host_.ShowReplyFailure(stopped
                                   ? Lines({undo_reason_, MessageText(kStartUndoneText)})
                                   : Lines({undo_reason_, why, MessageText(kStartNotUndoneText)}));
        RecoverFromError();
        return true;
    }
    const QString beginning = BeginningCode(current_operation_);
    if (beginning.isEmpty()) {
        return false;
    }
    const qsizetype begins_at = command_codes_.indexOf(beginning);
    // The run ended before the beginning frame went out: the logger has begun nothing.
    if (begins_at < 0 || failed_at < begins_at) {
        return false;
    }
    undo_reason_ = why;
    RecoverFromError();
    host_.RequestOperation(kUndoStart);
    return true;
}

void CommandZRK02001::UndoStartResult(const ReplyList& replies) {
    ParseInformationRead(replies);
    const HardStatus& r = hard_status_;
    const bool stopped = Holds(r[HardStatusField::OperationState], kStopped) &&
                         !Holds(r[HardStatusField::ReservationState], kReserved);
    host_.ShowReplyFailure(
        Lines({undo_reason_, MessageText(stopped ? kStartUndoneText : kStartNotUndoneText)}));
}
