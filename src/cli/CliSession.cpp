// Core wiring and waits of the command line.
#include "cli/CliSession.h"

#include <QElapsedTimer>
#include <algorithm>

#include "app/SignalWait.h"
#include "cli/CliLanguage.h"
#include "cli/CliOutput.h"
#include "protocol/CommandZRK02001.h"
#include "text/LangageSet.h"

namespace {

// The logger silent this long while a chain waits on it: the terminal is told what the command
// waits for, and again at each further stretch, so that a run that rides out a silent logger
// (with --yes every "再試行しますか？" is answered yes) never looks hung.
constexpr int kSilenceNoticeMs = 3000;
constexpr int kSilenceRepeatMs = 15000;
constexpr int kSilenceLookMs = 500;

constexpr int kPortHeldText = 281;  // "%1 は他のプログラムが使用中です（%2）。"

// Replies that came from the logger, not a failure marker standing in for one.
int LoggerReplies(const ReplyList& replies) {
    int count = 0;
    for (const QString& reply : replies) {
        if (!reply.isNull() && !CommandZRK02001::IsTransportFailure(reply)) {
            ++count;
        }
    }
    return count;
}

// Says on standard error, while a chain waits, that the logger has not answered for a while.
class SilenceNotice {
  public:
    SilenceNotice(ApplicationStatus& app, const CliFrontend& frontend, int bound_ms)
        : app_(app), frontend_(frontend), bound_ms_(bound_ms) {
        silent_.start();
        waited_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(kSilenceLookMs);
    }

  private:
    void Look() {
        const CommandControl& engine = app_.Engine();
        const int replies = LoggerReplies(engine.Replies());
        const qsizetype bytes = engine.ReceivedBytes();
        if (replies > replies_ || bytes > bytes_) {
            silent_.restart();
            next_notice_ms_ = kSilenceNoticeMs;
        }
        replies_ = replies;
        bytes_ = bytes;
        // Each time --yes has answered the retry question again is news too, once silent.
        const qsizetype retries =
            frontend_.Messages().filter(MessageText(MessageId::RetryQuestion)).size();
        const qint64 silent = silent_.elapsed();
        const bool retried = retries > retries_told_ && silent >= kSilenceNoticeMs;
        if (!app_.Chain().ChainRunning() || (silent < next_notice_ms_ && !retried)) {
            return;
        }
        retries_told_ = retries;
        next_notice_ms_ = silent + kSilenceRepeatMs;
        using CliLanguage::Say;
        QString text =
            Say("waiting for the logger's reply: none for %1 s (gives up after %2 s)",
                "ロガーの応答を待っています: %1 秒応答がありません（%2 秒で打ち切ります）")
                .arg(silent / 1000)
                .arg(std::max<qint64>(0, (bound_ms_ - waited_.elapsed()) / 1000));
        if (retries > 0) {
            text += Say("; --yes answered \"%1\" %2 times, so it keeps trying",
                        "。--yes により「%1」に %2 回はいと答え、再試行しています")
                        .arg(MessageText(MessageId::RetryQuestion))
                        .arg(retries);
        }
        PrintErr(text);
    }

    ApplicationStatus& app_;
    const CliFrontend& frontend_;
    int bound_ms_;
    QTimer timer_;
    QElapsedTimer silent_;
    QElapsedTimer waited_;
    qint64 next_notice_ms_ = kSilenceNoticeMs;
    int replies_ = 0;
    qsizetype bytes_ = 0;
    qsizetype retries_told_ = 0;
};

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
    const SilenceNotice notice(app_, frontend_, options_.chain_bound_ms);
    if (!WaitForChainEnd(app_, options_.chain_bound_ms)) {
        frontend_.Fail(CommandControl::kTimeOut);
        return false;
    }
    if (app_.Presence().GetConnectionState() == LoggerPresence::kNoLogger) {
        frontend_.Fail(MessageText(MessageId::NotConnected));
    }
    SayPortHolderInTerminalLanguage();
    return !frontend_.Failure();
}

void CliSession::SayPortHolderInTerminalLanguage() {
    // The core names the program holding the port in the language in force; the terminal's
    // own words for it cannot be looked up from that text, so the line is put in them here.
    const SerialPort::Holder holder = port_.HeldBy();
    if (holder.path.isEmpty() || !frontend_.Failure()) {
        return;
    }
    const QString core = MessageText(kPortHeldText).arg(holder.path, holder.who);
    const QString said = MessageText(static_cast<int>(CliLanguage::Current()), kPortHeldText)
                             .arg(holder.path, holder.who);
    QString text = *frontend_.Failure();
    if (core != said && text.contains(core)) {
        frontend_.ClearFailure();
        frontend_.Fail(text.replace(core, said));
    }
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
