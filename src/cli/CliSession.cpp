// Core wiring and waits of the command line.
#include "cli/CliSession.h"

#include "app/SignalWait.h"
#include "cli/CliLanguage.h"
#include "cli/CliOutput.h"
#include "protocol/CommandZRK02001.h"
#include "text/LangageSet.h"

namespace {

PortPaths PathsFor(const CliDeviceOptions& options) {
    return options.port_path.isEmpty() ? PortPaths(options.sim_bus)
                                       : PortPaths::Fixed(options.port_path);
}

}  // namespace

QString NoLoggerText(const CliDeviceOptions& options) {
    using CliLanguage::Say;
    const QString bus = options.sim_bus.isEmpty()
                            ? Say("the USB bus", "USB バス")
                            : Say("the simulated bus %1", "模擬バス %1").arg(options.sim_bus);
    return MessageText(static_cast<int>(CliLanguage::Current()), ToKey(MessageId::NotConnected)) +
           QStringLiteral(": ") +
           Say("no logger found within %1 s on %2.\n"
               "Connect the logger, wait longer with --wait SECONDS, or see \"Real hardware\" "
               "in the README.",
               "%1 秒以内に %2 でロガーが見つかりませんでした。\n"
               "ロガーを接続するか、--wait 秒数 で待ち時間を延ばすか、README の「Real "
               "hardware」の節を見てください。")
               .arg(QString::number(options.wait_seconds), bus);
}

CliSession::CliSession(const CliDeviceOptions& options)
    : options_(options),
      frontend_(options.answer),
      ftdi_(MakeFtd2xx(options.sim_bus)),
      port_(PathsFor(options)),
      app_(settings_, clock_, frontend_, port_, *ftdi_) {
    watch_timer_.setInterval(ApplicationStatus::kWatchIntervalMs);
    QObject::connect(&watch_timer_, &QTimer::timeout, [this] { app_.CheckDevicePresence(); });
    // The front end shows the core's news before anything else reacts to it.
    QObject::connect(
        &app_.Progress(), &ProgressLogic::ProgressChanged,
        [this](double rate, const QString& message) { frontend_.ShowProgress(rate, message); });
    QObject::connect(&app_.Progress(), &ProgressLogic::ProgressClosed,
                     [this] { frontend_.CloseProgress(); });
    QObject::connect(&app_, &ApplicationStatus::DataSetReady,
                     [this](const DataSet& data) { frontend_.OpenDataWindow(data); });
    QObject::connect(&app_.Chain(), &OperationChain::OperationChainEnded,
                     [this](const ChainResult& result) { OnChainEnded(result); });
}

CliSession::~CliSession() {
    watch_timer_.stop();
    app_.Engine().Port_Close();
}

void CliSession::OnChainEnded(const ChainResult& result) {
    // A failure decides the exit status; news is said on standard error at once.
    switch (result.outcome) {
        case ChainResult::Outcome::Failed:
            frontend_.Fail(result.text);
            break;
        case ChainResult::Outcome::News:
            PrintErr(result.text);
            break;
        default:
            break;
    }
}

bool CliSession::WaitForChain() {
    if (!WaitForChainEnd(app_, options_.chain_bound_ms)) {
        frontend_.Fail(CommandControl::kTimeOut);
        return false;
    }
    if (app_.Presence().GetConnectionState() == LoggerPresence::kNoLogger) {
        frontend_.Fail(MessageText(MessageId::NotConnected));
    }
    return !frontend_.Failure();
}

bool CliSession::Connect() {
    if (!options_.port_path.isEmpty()) {
        // The device named is taken to be the logger: no watch, no line pulse, and no search of
        // other ports (the retry question is refused).
        app_.Presence().SetDirectlyConnectedDevice(
            ConnectedDevice{ApplicationStatus::kModelCode, options_.port_path, 0, 1});
        app_.Protocol().SetLoggerPort(1);
        frontend_.RefuseQuestions(true);
        const bool read = Run(kIdentify);
        frontend_.RefuseQuestions(false);
        return read;
    }
    watch_timer_.start();
    // Finding the logger is bounded by --wait; reading it, once found, like any chain.
    const bool found =
        SignalWait(options_.wait_seconds * 1000)
            .On(&app_.Presence(), &LoggerPresence::LoggerConnected)
            .On(&app_.Chain(), &OperationChain::OperationChainEnded)
            .Until([&] {
                return frontend_.Failure().has_value() ||
                       app_.Presence().GetConnectionState() == LoggerPresence::kLoggerConnected;
            });
    if (frontend_.Failure()) {
        return false;
    }
    if (!found) {
        frontend_.Fail(NoLoggerText(options_));
        return false;
    }
    if (!WaitForChain()) {
        return false;
    }
    if (app_.Record().GetHardStatus()[HardStatusField::ModelName].IsEmpty()) {
        frontend_.Fail(MessageText(MessageId::NotConnected));
        return false;
    }
    return true;
}

bool CliSession::Run(std::uint16_t op) {
    app_.RequestOperation(op);
    return WaitForChain();
}
