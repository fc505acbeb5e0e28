// The application's core: its parts made and tied together, and what the protocol and a
// real-time recorder ask of it.
#include "app/ApplicationStatus.h"

#include "app/EventWait.h"
#include "app/Frontend.h"
#include "common/Identity.h"
#include "protocol/CommandZRK02001.h"
#include "text/LangageSet.h"

const QString ApplicationStatus::kModelCode = QStringLiteral("ZRK02001");

ApplicationStatus::ApplicationStatus(SettingsStore& settings, Clock& clock, Frontend& frontend,
                                     SerialPort& port, Ftd2xx& ftdi)
    : clock_(clock),
      frontend_(frontend),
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

void ApplicationStatus::ShowMessage(MessageId id) {
    const QString text = MessageText(id);
    chain_.NoteOutcome(IsNews(id) ? ChainResult::Outcome::News : ChainResult::Outcome::Failed, id,
                       text);
    frontend_.ShowMessage(text);
}

void ApplicationStatus::ShowReplyFailure(const QString& reply) {
    chain_.NoteOutcome(ChainResult::Outcome::Failed, std::nullopt, reply);
    frontend_.ShowMessage(reply);
}

bool ApplicationStatus::AskYesNo(const QString& text) {
    return frontend_.AskYesNo(text);
}

void ApplicationStatus::NoteFailure(MessageId id) {
    chain_.NoteOutcome(ChainResult::Outcome::Failed, id, MessageText(id));
}

void ApplicationStatus::RequestMeasurement(bool first) {
    RequestOperation(first ? kRealTimeFirst : kRealTimeNext);
}

void ApplicationStatus::EndMeasurements() {
    engine_.Port_Close();
}

void ApplicationStatus::ShowLimitReached() {
    ShowMessage(MessageId::RealTimeLimitReached);
}
