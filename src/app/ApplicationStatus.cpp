// The application's core: its parts made and tied together, and what the protocol and a
// real-time recorder ask of it.
#include "app/ApplicationStatus.h"

#include "app/EventWait.h"
#include "app/Frontend.h"
#include "common/Identity.h"
#include "platform/SerialPort.h"
#include "protocol/CommandZRK02001.h"
#include "text/LangageSet.h"

const QString ApplicationStatus::kModelCode = QStringLiteral("ZRK02001");

namespace {

constexpr int kPortHeldText = 281;  // "%1 は他のプログラムが使用中です（%2）。"

}  // namespace

ApplicationStatus::ApplicationStatus(SettingsStore& settings, Clock& clock, Frontend& frontend,
                                     SerialPort& port, Ftd2xx& ftdi)
    : clock_(clock),
      frontend_(frontend),
      port_(port),
      engine_(port, clock, [this](std::int32_t ms) { WaitMilliseconds(ms); }),
      temp_unit_(settings),
      presence_(ftdi, clock, frontend),
      progress_(engine_, frontend) {
    zrk02001_ = std::make_unique<CommandZRK02001>(*this, correction_);
    protocol_ = zrk02001_.get();
    engine_.SetRunFinishedHandler(
        [this](const ReplyList& replies) { CommandRunFinished(replies); });
    connect(&engine_, &CommandControl::BusyPointerChanged, this,
            [this](bool busy) { frontend_.SetBusyPointer(busy); });
}

ApplicationStatus::~ApplicationStatus() = default;

QString ApplicationStatus::ProductName() {
    return ::ProductName();
}

QString ApplicationStatus::AppTitle() {
    return ::AppTitle();
}

QString ApplicationStatus::VersionText() {
    return ::VersionText();
}

void ApplicationStatus::WaitMilliseconds(std::int32_t ms) {
    WaitServingEvents(clock_, ms);
}

QString ApplicationStatus::WithPortHolder(const QString& text) const {
    // Only a failure to reach the logger can be the holder's doing.
    const QString first = text.section(QStringLiteral("\r\n"), 0, 0);
    if (first != MessageText(MessageId::CannotCommunicate) &&
        !first.contains(CommandControl::kComPortError)) {
        return text;
    }
    const SerialPort::Holder holder = port_.HeldBy();
    if (holder.path.isEmpty()) {
        return text;
    }
    const QString held = MessageText(kPortHeldText).arg(holder.path, holder.who);
    const QString rest = text.section(QStringLiteral("\r\n"), 1);
    return rest.isEmpty() ? first + QStringLiteral("\r\n") + held
                          : first + QStringLiteral("\r\n") + held + QStringLiteral("\r\n") + rest;
}

void ApplicationStatus::ShowMessage(MessageId id) {
    const QString text = MessageText(id);
    chain_.NoteOutcome(IsNews(id) ? ChainResult::Outcome::News : ChainResult::Outcome::Failed, id,
                       text);
    frontend_.ShowMessage(text);
}

void ApplicationStatus::ShowReplyFailure(const QString& reply) {
    const QString text = WithPortHolder(reply);
    chain_.NoteOutcome(ChainResult::Outcome::Failed, std::nullopt, text);
    frontend_.ShowMessage(text);
}

bool ApplicationStatus::AskYesNo(const QString& text) {
    return frontend_.AskYesNo(WithPortHolder(text));
}

void ApplicationStatus::NoteFailure(MessageId id) {
    chain_.NoteOutcome(ChainResult::Outcome::Failed, id, WithPortHolder(MessageText(id)));
}

void ApplicationStatus::RequestMeasurement(bool first) {
    // With no logger there is no reply to wait for. A run started as the logger went (its
    // interval dialog was up) ends at once and says why, rather than wait for good in a window
    // that is never shown while the panel, once the logger is back, tells of a run going on.
    if (presence_.GetConnectionState() != LoggerPresence::kLoggerConnected) {
        if (real_data_form_ != nullptr) {
            real_data_form_->RealEnd();
        }
        ShowMessage(MessageId::NotConnected);
        return;
    }
    RequestOperation(first ? kRealTimeFirst : kRealTimeNext);
}

void ApplicationStatus::EndMeasurements() {
    engine_.Port_Close();
}

void ApplicationStatus::ShowLimitReached() {
    ShowMessage(MessageId::RealTimeLimitReached);
}
