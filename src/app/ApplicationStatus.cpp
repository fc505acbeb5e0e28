// Shared application state and its small services.
#include "app/ApplicationStatus.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "app/Frontend.h"
#include "common/Identity.h"
#include "common/LeadingNumber.h"
#include "common/TempMode.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxLinux.h"
#include "platform/SettingsStore.h"
#include "protocol/CommandZRK02001.h"

namespace {

const QString kTempModeKey = QStringLiteral("TempMode");

}  // namespace

const QString ApplicationStatus::kModelCode = QStringLiteral("ZRK02001");

ApplicationStatus::ApplicationStatus(SettingsStore& settings, Clock& clock, Frontend& frontend,
                                     SerialPort& port, Ftd2xx& ftdi)
    : settings_(settings),
      clock_(clock),
      frontend_(frontend),
      ft232r_(ftdi),
      engine_(port, clock, [this](std::int32_t ms) { WaitMilliseconds(ms); }) {
    usb_bus_ = dynamic_cast<Ftd2xxLinux*>(&ftdi);
    zrk02001_ = std::make_unique<CommandZRK02001>(*this, correction_);
    protocol_ = zrk02001_.get();
    engine_.SetRunFinishedHandler(
        [this](const ReplyList& replies) { CommandRunFinished(replies); });
    connect(&engine_, &CommandControl::BusyPointerChanged, this,
            [this](bool busy) { frontend_.SetBusyPointer(busy); });
    progress_timer_.stop();
    connect(&progress_timer_, &QTimer::timeout, this, [this] { ProgressTick(); });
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

std::uint8_t ApplicationStatus::GetTempMode() const {
    const QString stored =
        settings_.Read(AppTitle(), AppTitle(), kTempModeKey, QStringLiteral("0"));
    const double rounded = RoundHalfEven(LeadingNumber(stored));
    return rounded == 1.0 ? kFahrenheit : kCelsius;
}

bool ApplicationStatus::SaveTempMode(std::uint8_t value) {
    return settings_.Write(AppTitle(), AppTitle(), kTempModeKey, QString::number(value));
}

void ApplicationStatus::WaitMilliseconds(std::int32_t ms) {
    const std::uint32_t start = clock_.TickMilliseconds();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Sleep in the event loop rather than spin: a short single-shot timer guarantees a wake-up
    // at least every 2 ms (the tick is read again each time), and any other event (a timer
    // tick, a click) is served on the way.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (true) {
        // The signed difference keeps the wait right when the tick counter wraps.
        const auto elapsed = static_cast<std::int32_t>(clock_.TickMilliseconds() - start);
        if (elapsed >= ms) {
            return;
        }
        wake.start(std::chrono::milliseconds(std::min(ms - elapsed, 2)));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void ApplicationStatus::SetHardStatus(const HardStatus& record) {
    published_ = record;
    frontend_.UpdatePindleInfomation();
    Q_EMIT HardStatusPublished(published_);
}

void ApplicationStatus::RequestMeasurement(bool first) {
    RequestOperation(first ? kRealTimeFirst : kRealTimeNext);
}

void ApplicationStatus::EndMeasurements() {
    engine_.Port_Close();
}

void ApplicationStatus::RealTimeStateChanged() {
    frontend_.UpdatePindleInfomation();
}

void ApplicationStatus::ShowLimitReached() {
    ShowMessage(MessageId::RealTimeLimitReached);
}
