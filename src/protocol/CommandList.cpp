// The command list of one operation, the serial settings, the reply checks and the recovery.
#include <QCoreApplication>

#include "platform/ShiftJisCodec.h"
#include "protocol/CommandZRK02001.h"
#include "protocol/ProtocolHost.h"
#include "protocol/RealTimeWindow.h"
#include "protocol/ReplyText.h"
#include "text/LangageSet.h"

CommandZRK02001::CommandZRK02001(ProtocolHost& host, SorelCorrectionModule& correction)
    : host_(host), correction_(correction) {}

void CommandZRK02001::ResetCommandList(std::uint16_t op) {
    current_operation_ = op;
    output_comm_.clear();
    command_codes_.clear();
}

QString CommandZRK02001::BuildFrame(const QString& code, const QString& parameter) {
    return code + u' ' + parameter + u'\r';
}

void CommandZRK02001::AddFrame(const QString& code, const QString& frame) {
    output_comm_.push_back(EncodeShiftJis(frame));
    command_codes_ << code;
}

void CommandZRK02001::AddCommand(const QString& code) {
    AddFrame(code, BuildFrame(code, {}));
}

void CommandZRK02001::ApplyPortSettings() {
    int port = logger_port_;
    host_.Engine().Port_Setting(port, PortSettings{});  // the logger's line and limits
    logger_port_ = port;
}

void CommandZRK02001::SendList() {
    ApplyPortSettings();
    host_.Engine().ComStart(output_comm_);
}

bool CommandZRK02001::IsTransportFailure(const QString& reply) {
    return reply.contains(CommandControl::kTimeOut) ||
           reply.contains(CommandControl::kComPortError);
}

void CommandZRK02001::ShowMessage(MessageId id) {
    host_.ShowMessage(id);
}

void CommandZRK02001::HandleReplies(const ReplyList& replies) {
    if (current_operation_ == kIdentify) {
        IdentifyResult(replies);
        return;
    }
    // A measurement still under way when the user ended the real-time run: its replies (often a
    // port error, since ending closes the port) are of no interest to anyone.
    if ((current_operation_ == kRealTimeFirst || current_operation_ == kRealTimeNext) &&
        host_.RealDataForm() == nullptr) {
        // What is left of the list goes too, so that the panel is enabled again.
        host_.Engine().ComEntryReset();
        return;
    }
    for (qsizetype i = 0; i < command_codes_.size(); ++i) {
        const QString reply = static_cast<std::size_t>(i) < replies.size()
                                  ? replies[static_cast<std::size_t>(i)]
                                  : QString();
        if (IsTransportFailure(reply)) {
            if (RealTimeGap(reply)) {
                return;
            }
            if (UndoFailedStart(replies, i, reply)) {
                return;
            }
            host_.ShowReplyFailure(reply);
            RecoverFromError();
            return;
        }
    }
    switch (CheckEchoes(replies)) {
        case EchoCheck::RunAgain:
            host_.RequestOperation(current_operation_);
            return;
        case EchoCheck::GiveUp:
            if (RealTimeGap(MessageText(MessageId::CommunicationError))) {
                return;
            }
            if (UndoFailedStart(replies, command_codes_.size(),
                                MessageText(MessageId::CommunicationError))) {
                return;
            }
            ShowMessage(MessageId::CommunicationError);
            RecoverFromError();
            return;
        default:
            RunResultHandler(replies);
    }
}

bool CommandZRK02001::EchoFailed() {
    ++echo_failure_count_;
    if (echo_failure_count_ < 3) {
        return false;
    }
    echo_failure_count_ = 0;
    return true;
}

CommandZRK02001::EchoCheck CommandZRK02001::CheckEchoes(const ReplyList& replies) {
    for (qsizetype i = 0; i < command_codes_.size(); ++i) {
        const QString& code = command_codes_[i];
        if (code == u"1D") {
            continue;
        }
        const QString reply = static_cast<std::size_t>(i) < replies.size()
                                  ? replies[static_cast<std::size_t>(i)]
                                  : QString();
        bool passed = reply.contains(code + u' ') || reply.contains(code + u'\r');
        // A measurement without a usable number (none, or more than the sensor's 16 bits) is no
        // measurement: it fails like a missing echo, so it is asked again.
        if (passed && (code == u"31" || code == u"32")) {
            const auto reading = MeasurementReading(reply);
            passed = reading.has_value() && *reading <= 0xFFFF;
        }
        if (!passed) {
            return EchoFailed() ? EchoCheck::GiveUp : EchoCheck::RunAgain;
        }
    }
    echo_failure_count_ = 0;
    return EchoCheck::Passed;
}

void CommandZRK02001::RecoverFromError() {
    // A file being read keeps its own progress display and its disabled main window.
    if (!host_.ProgressShown() || host_.ProgressKind() == ProtocolHost::kDownloadProgress) {
        host_.EndProgress();
    }
    host_.Engine().ComEntryReset();
    if (host_.RealDataForm() != nullptr) {
        host_.RealDataForm()->RealEnd();
    }
}

void CommandZRK02001::ClearHardStatus() {
    hard_status_.Clear();
}
