// varnel-cli commands that start a recording (now or reserved) and run a real-time measurement.
#include <unistd.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

#include "app/SignalWait.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliJson.h"
#include "cli/CliLanguage.h"
#include "cli/CliLiveOutput.h"
#include "cli/CliOutput.h"
#include "common/DayNumber.h"
#include "common/Format.h"
#include "common/LeadingNumber.h"
#include "common/TempMode.h"
#include "datafile/DataFile.h"
#include "dataview/DataSetInfo.h"
#include "dataview/RealTimeJournal.h"
#include "dataview/RealTimeRecorder.h"
#include "panel/PanelWorkflow.h"
#include "panel/RecordSetupRules.h"
#include "panel/StatusList.h"
#include "platform/Clock.h"
#include "platform/SafeOutput.h"
#include "text/LangageSet.h"
#include "text/OutputMessages.h"

namespace CliCommands {

namespace {

using F = HardStatusField;
using CliLanguage::Say;

// How long a measurement still under way at the end of a real-time run may take to end.
constexpr int kMeasurementEndBoundMs = 10000;

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t wake_fd = -1;

void OnInterrupt(int) {
    interrupted = 1;
    if (wake_fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(wake_fd, &byte, 1);
    }
}

// A temperature given on the command line: a plain decimal number.
std::optional<double> TemperatureOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

struct AlarmOption {
    bool given = false;
    bool on = false;
    double limit = 0.0;
};

std::optional<AlarmOption> AlarmOf(const std::optional<QString>& text) {
    AlarmOption alarm;
    if (!text) {
        return alarm;
    }
    alarm.given = true;
    if (text->compare(QStringLiteral("off"), Qt::CaseInsensitive) == 0) {
        return alarm;
    }
    const auto limit = TemperatureOf(*text);
    if (!limit) {
        return std::nullopt;
    }
    alarm.on = true;
    alarm.limit = *limit;
    return alarm;
}

// The start sequence of the panel before the setup dialog: data never downloaded is offered
// for download first (Yes downloads instead of starting, to -o FILE or to the proposed name),
// and a weak battery stops it.
enum class StartCheck { Go, Downloaded, Failed };

StartCheck RunStartSequence(CliSession& session, const std::optional<QString>& output) {
    const PanelWorkflow::StartDecision decision = session.Workflow().StartSequence();
    switch (decision.kind) {
        case PanelWorkflow::StartDecision::Kind::Downloading: {
            if (!session.WaitForChain() || session.Frontend().Windows().empty()) {
                return StartCheck::Failed;
            }
            const DataSet& window = session.Frontend().Windows().back();
            const QString path =
                output.value_or(DefaultFileName(WindowDataSet(window).hard_stat) + ".csv");
            if (!WriteWindow(session, window, path)) {
                return StartCheck::Failed;
            }
            PrintErr(path);
            return StartCheck::Downloaded;
        }
        case PanelWorkflow::StartDecision::Kind::Refused:
            session.Frontend().Fail(MessageText(*decision.message));
            return StartCheck::Failed;
        default:
            // A question left unanswered (no --yes or --no) is a failure too.
            return session.Frontend().Failure() ? StartCheck::Failed : StartCheck::Go;
    }
}

// Puts the alarms given into a setup record as typed (rounded to the tenth the logger keeps),
// without the push the dialog's arrows give the other limit, so that the dialog's own check
// (RecordSetupRules::CheckAlarms) sees what was asked. With only_reported, an alarm the logger
// did not report stays out (setting it fails on its own).
void PutGivenAlarms(HardStatus& s, const AlarmOption& upper, const AlarmOption& lower,
                    std::uint8_t temp_mode, bool only_reported) {
    const bool fahrenheit = temp_mode == kFahrenheit;
    for (const bool is_upper : {true, false}) {
        const AlarmOption& alarm = is_upper ? upper : lower;
        const F sw = is_upper ? F::UpperAlarmSwitch : F::LowerAlarmSwitch;
        if (!alarm.given || (only_reported && s[sw].IsEmpty())) {
            continue;
        }
        s[sw] = FieldValue::Integer(alarm.on ? kAlarmOn : kAlarmOff);
        if (alarm.on) {
            const F field = is_upper ? (fahrenheit ? F::UpperAlarmF : F::UpperAlarmC)
                                     : (fahrenheit ? F::LowerAlarmF : F::LowerAlarmC);
            s[field] = FieldValue::Real(RoundToTenths(alarm.limit));
        }
    }
}

bool ApplyAlarm(CliSession& session, HardStatus& s, bool upper, const AlarmOption& alarm) {
    if (!alarm.given) {
        return true;
    }
    const F sw = upper ? F::UpperAlarmSwitch : F::LowerAlarmSwitch;
    if (s[sw].IsEmpty()) {
        // The logger reported no such alarm: the dialog offers nothing to set.
        session.Frontend().Fail(InfoFieldLabel(upper ? 12 : 13) + QStringLiteral(": ") +
                                StatusWord(FieldValue()));
        return false;
    }
    s[sw] = FieldValue::Integer(alarm.on ? 2 : 3);
    if (alarm.on) {
        RecordSetupRules::SetAlarmLimit(s, upper, alarm.limit, session.App().GetTempMode());
    }
    return true;
}

}  // namespace

namespace {

// What start and reserve were asked for on the command line.
struct StartOptions {
    QString id;
    int mode = kOneTime;
    QString interval_text;
    AlarmOption upper;
    AlarmOption lower;
    std::optional<double> at;
    std::optional<QString> output;
};

// Reads the options of start or reserve; a usage error (its exit status) when they do not do.
std::variant<StartOptions, int> ParseStartOptions(const QString& command, const QStringList& list,
                                                  bool reserve) {
    CliArgs args(list);
    const auto id = args.Value(QStringLiteral("--id"));
    const auto mode_text = args.Value(QStringLiteral("--mode"));
    const auto interval_text = args.Value(QStringLiteral("--interval"));
    const auto upper = AlarmOf(args.Value(QStringLiteral("--upper-alarm")));
    const auto lower = AlarmOf(args.Value(QStringLiteral("--lower-alarm")));
    const auto at_text = reserve ? args.Value(QStringLiteral("--at")) : std::nullopt;
    StartOptions options;
    options.output = args.Value(QStringLiteral("--output"), QStringLiteral("-o"));
    if (const auto problem = args.Problem()) {
        return UsageError(command, *problem);
    }
    if (!id || !mode_text || !interval_text || (reserve && !at_text)) {
        return UsageError(command, reserve ? Say("--id, --mode, --interval and --at are required",
                                                 "--id、--mode、--interval と --at が必要です")
                                           : Say("--id, --mode and --interval are required",
                                                 "--id、--mode と --interval が必要です"));
    }
    const auto mode = ModeOf(*mode_text);
    if (!mode) {
        return UsageError(command, Say("--mode takes once or loop",
                                       "--mode には once か loop を指定してください"));
    }
    if (!upper || !lower) {
        return UsageError(command, Say("an alarm takes off or a temperature",
                                       "アラームには off か温度を指定してください"));
    }
    if (reserve) {
        options.at =
            ParseGeneralDateText(QStringView(*at_text).trimmed().toString().replace(u'T', u' '));
        if (!options.at) {
            return UsageError(command, Say("--at takes \"YYYY-MM-DD hh:mm\"",
                                           "--at には \"YYYY-MM-DD hh:mm\" を指定してください"));
        }
    }
    options.id = *id;
    options.mode = *mode;
    options.interval_text = *interval_text;
    options.upper = *upper;
    options.lower = *lower;
    return options;
}

// The setup dialog filled in from the options: its working record, or the exit status of a
// usage error or failure.
std::variant<HardStatus, int> FillSetupRecord(CliSession& session, const QString& command,
                                              const StartOptions& options,
                                              const QString& checked_id) {
    HardStatus s = PanelRules::SetupRecord(session.Published());
    s[F::RecognitionName] = FieldValue::Text(checked_id);
    s[F::RecordModeSetting] = FieldValue::Integer(options.mode);
    const auto interval = RecordSetupRules::ParseIntervalText(
        options.interval_text, RecordSetupRules::MinimumIntervalSeconds(s));
    if (!interval) {
        return UsageError(command, Say("--interval takes 2s..59s or 1m..240m",
                                       "--interval には 2s..59s か 1m..240m を指定してください"));
    }
    s[F::IntervalUnit] = FieldValue::Integer(interval->first);
    s[F::IntervalValue] = FieldValue::Integer(interval->second);
    // A limit given against the other one as the logger has it: refused, as the dialog's OK
    // refuses it, rather than moving the other limit out of the way.
    HardStatus asked = s;
    const std::uint8_t temp_mode = session.App().GetTempMode();
    PutGivenAlarms(asked, options.upper, options.lower, temp_mode, true);
    if (const auto problem = RecordSetupRules::CheckAlarms(
            asked, temp_mode, static_cast<int>(CliLanguage::Current()))) {
        return UsageError(command, problem->text);
    }
    if (!ApplyAlarm(session, s, true, options.upper) ||
        !ApplyAlarm(session, s, false, options.lower)) {
        return Failed(session);
    }
    return s;
}

}  // namespace

int Start(CliSession& session, const QStringList& list, bool reserve) {
    const QString command = reserve ? QStringLiteral("reserve") : QStringLiteral("start");
    auto parsed = ParseStartOptions(command, list, reserve);
    if (const int* usage = std::get_if<int>(&parsed)) {
        return *usage;
    }
    const StartOptions& options = std::get<StartOptions>(parsed);
    const auto checked_id = RecordSetupRules::CheckIdentificationNumber(options.id);
    if (!checked_id) {
        return UsageError(command,
                          Say("--id takes up to four characters, each one of %1, not \"%2\"",
                              "--id には %1 のうち 4 文字までを指定してください: \"%2\"")
                              .arg(MessageText(14), options.id));  // "0123456789"
    }
    // The limits given, each in the logger's range and the upper above the lower, before the
    // logger is reached at all.
    {
        HardStatus asked;
        const std::uint8_t temp_mode = session.App().GetTempMode();
        PutGivenAlarms(asked, options.upper, options.lower, temp_mode, false);
        if (const auto problem = RecordSetupRules::CheckAlarms(
                asked, temp_mode, static_cast<int>(CliLanguage::Current()))) {
            return UsageError(command, problem->text);
        }
    }
    if (!session.Connect() || !PanelAllows(session, PanelAction::StartOrReserve)) {
        return Failed(session);
    }
    switch (RunStartSequence(session, options.output)) {
        case StartCheck::Downloaded:
            return kSuccess;
        case StartCheck::Failed:
            return Failed(session);
        default:
            break;
    }
    auto filled = FillSetupRecord(session, command, options, *checked_id);
    if (const int* status = std::get_if<int>(&filled)) {
        return *status;
    }
    const auto outcome = session.Workflow().ConfirmSetup(
        reserve ? SetupMode::Reserve : SetupMode::Start, std::get<HardStatus>(filled), options.at);
    if (!outcome.requested) {
        using Field = PanelWorkflow::SetupOutcome::Field;
        if (outcome.field == Field::UpperAlarm || outcome.field == Field::LowerAlarm) {
            return UsageError(command, outcome.refusal);
        }
        session.Frontend().Fail(outcome.refusal);
        return Failed(session);
    }
    if (!session.WaitForChain()) {
        return Failed(session);
    }
    return kSuccess;
}

namespace {

// Where the samples of a real-time measurement go: a live stream on standard output (as each
// arrives), the data file at the end, or both.
struct RealTimeOutput {
    std::optional<CliLiveOutput::Format> stream;
    std::optional<QString> file;
};

std::variant<RealTimeOutput, int> RealTimeOutputOf(const std::optional<QString>& format_text,
                                                   const std::optional<QString>& output) {
    const QString command = QStringLiteral("realtime");
    RealTimeOutput out;
    if (!format_text && !output) {
        return UsageError(command, Say("-o FILE.csv, -o - or --format is required",
                                       "-o FILE.csv、-o - か --format が必要です"));
    }
    if (format_text) {
        out.stream = CliLiveOutput::FormatOf(*format_text);
        if (!out.stream) {
            return UsageError(command,
                              Say("--format takes csv, jsonl or influx",
                                  "--format には csv、jsonl か influx を指定してください"));
        }
    } else if (output == u"-") {
        out.stream = CliLiveOutput::Format::Csv;
    }
    if (output && *output != u"-") {
        out.file = *output;
    }
    return out;
}

}  // namespace

namespace {

// How long an unattended run rides out a logger that does not answer, unless told otherwise.
constexpr std::int64_t kDefaultGiveUpAfterMs = 10 * 60 * 1000;
// The longest --give-up-after: a day.
constexpr std::int64_t kLongestGiveUpAfterMs = kMillisecondsPerDay;

// What realtime was asked for on the command line.
struct RealTimeOptions {
    QString interval_text;
    std::size_t count = RealTimeRecorder::kMaxSamples;
    RealTimeOutput output;
    bool json = false;
    std::int64_t give_up_after_ms = kDefaultGiveUpAfterMs;
};

// A duration as --interval writes one ("30s", "10m"): its milliseconds, when it is one.
std::optional<std::int64_t> DurationOf(const QString& text) {
    const auto read = RecordSetupRules::ReadIntervalText(text);
    if (!read) {
        return std::nullopt;
    }
    const std::int64_t value = read->second;
    return read->first == RecordSetupRules::kMinutes ? value * 60 * 1000 : value * 1000;
}

// "90 s", "10 min", "1 min 30 s": a span of the monotonic clock as a person reads it.
QString SpanText(std::int64_t ms) {
    const std::int64_t seconds = (ms + 500) / 1000;
    if (seconds < 60) {
        return Say("%1 s", "%1 秒").arg(seconds);
    }
    const QString minutes = Say("%1 min", "%1 分").arg(seconds / 60);
    return seconds % 60 == 0 ? minutes : minutes + u' ' + Say("%1 s", "%1 秒").arg(seconds % 60);
}

// Reads the options of realtime; a usage error (its exit status) when they do not do.
std::variant<RealTimeOptions, int> ParseRealTimeOptions(const QStringList& list) {
    const QString command = QStringLiteral("realtime");
    CliArgs args(list);
    const auto interval_text = args.Value(QStringLiteral("--interval"));
    const auto count_text = args.Value(QStringLiteral("--count"));
    const auto output_text = args.Value(QStringLiteral("--output"), QStringLiteral("-o"));
    const auto format_text = args.Value(QStringLiteral("--format"));
    const auto give_up_text = args.Value(QStringLiteral("--give-up-after"));
    RealTimeOptions options;
    options.json = args.Flag(QStringLiteral("--json"));
    if (const auto problem = args.Problem()) {
        return UsageError(command, *problem);
    }
    if (!interval_text) {
        return UsageError(command, Say("--interval is required", "--interval が必要です"));
    }
    auto parsed_output = RealTimeOutputOf(format_text, output_text);
    if (const int* usage = std::get_if<int>(&parsed_output)) {
        return *usage;
    }
    options.interval_text = *interval_text;
    options.output = std::get<RealTimeOutput>(parsed_output);
    if (count_text) {
        bool ok = false;
        const qlonglong n = count_text->toLongLong(&ok);
        if (!ok || n < 1 || n > static_cast<qlonglong>(RealTimeRecorder::kMaxSamples)) {
            return UsageError(command, Say("--count takes 1 to 500000",
                                           "--count には 1～500000 を指定してください"));
        }
        options.count = static_cast<std::size_t>(n);
    }
    if (give_up_text) {
        const auto ms = DurationOf(*give_up_text);
        if (!ms || *ms < 1000 || *ms > kLongestGiveUpAfterMs) {
            return UsageError(command,
                              Say("--give-up-after takes 1s to 1440m, such as 30s or 10m",
                                  "--give-up-after には 30s や 10m のように 1s～1440m を指定して"
                                  "ください"));
        }
        options.give_up_after_ms = *ms;
    }
    return options;
}

// Ctrl-C and a terminate request, turned into an event: the handler writes a byte to a pipe that
// the event loop watches, so the wait for the run's end wakes at once without looking every few
// milliseconds.
class InterruptWatch {
  public:
    InterruptWatch() {
        interrupted = 0;
        if (::pipe(pipe_) == 0) {
            wake_fd = pipe_[1];
            notifier_.emplace(pipe_[0], QSocketNotifier::Read);
        }
        previous_ = std::signal(SIGINT, OnInterrupt);
        std::signal(SIGTERM, OnInterrupt);
    }
    ~InterruptWatch() {
        std::signal(SIGINT, previous_);
        std::signal(SIGTERM, SIG_DFL);
        wake_fd = -1;
        notifier_.reset();
        if (pipe_[0] >= 0) {
            ::close(pipe_[0]);
            ::close(pipe_[1]);
        }
    }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    bool Interrupted() const { return interrupted != 0; }
    // Wakes wait when an interrupt comes.
    void WakeOnInterrupt(SignalWait& wait) {
        if (notifier_) {
            QObject::connect(&*notifier_, &QSocketNotifier::activated, &*notifier_, [this, &wait] {
                char bytes[16];
                [[maybe_unused]] const auto read = ::read(pipe_[0], bytes, sizeof bytes);
                wait.Wake();
            });
        }
    }

  private:
    int pipe_[2] = {-1, -1};
    std::optional<QSocketNotifier> notifier_;
    void (*previous_)(int) = SIG_DFL;
};

// Runs the measurement until the count, Ctrl-C, the reader of the stream gone, or the end the
// system brings (unplugging, a gap longer than --give-up-after, the limit), then lets a
// measurement still under way end (the protocol drops it). The reader is watched between samples
// too: a closed pipe ends a run with hours between its samples at once.
void RunMeasurement(CliSession& session, RealTimeRecorder& recorder, const QString& interval,
                    std::size_t count, CliLiveOutput::LineWriter* stream) {
    InterruptWatch interrupt;
    SignalWait wait(-1);
    interrupt.WakeOnInterrupt(wait);
    std::optional<CliLiveOutput::ReaderWatch> reader_watch;
    if (stream != nullptr) {
        reader_watch.emplace(*stream, STDOUT_FILENO, [&wait] { wait.Wake(); });
    }
    const auto on_sample = recorder.on_sample;
    recorder.on_sample = [&] {
        if (on_sample) {
            on_sample();
        }
        wait.Wake();
    };
    recorder.on_ended = [&wait] { wait.Wake(); };
    recorder.RealStart(interval);
    wait.Until([&] {
        if (interrupt.Interrupted() || recorder.SampleCount() >= count ||
            (stream != nullptr && stream->Closed())) {
            recorder.RealEnd();
        }
        return !recorder.IsRunning();
    });
    recorder.on_sample = on_sample;
    recorder.on_ended = nullptr;
    SignalWait(kMeasurementEndBoundMs)
        .On(&session.App().Chain(), &OperationChain::CommandRunEnded)
        .Until([&] { return !session.App().Engine().IsRunning(); });
}

// Writes the samples of a run as a data file, their dates as they were taken (a change of the
// computer's clock may have sent some back; the reader puts them in order again).
bool WriteRealTimeFile(CliSession& session, const DataSet& data, const QString& path) {
    return WriteDataSet(session, data, path);
}

// Writes the samples taken where they were asked to go, and says how many; the exit status.
int ReportMeasurement(CliSession& session, RealTimeRecorder& recorder,
                      const RealTimeOptions& options, bool reader_gone) {
    const RealTimeOutput& output = options.output;
    const DataSet& data = recorder.Data();
    // The reader went away before the first sample: nothing was asked of the run any more.
    if (data.SampleCount() == 0 && reader_gone && !session.Frontend().Failure()) {
        return kSuccess;
    }
    if (data.SampleCount() == 0) {
        PrintErr(
            session.Frontend().Failure().value_or(Say("no sample taken", "測定値がありません")));
        return kFailure;
    }
    const bool failed_before = session.Frontend().Failure().has_value();
    if (output.file && !WriteRealTimeFile(session, data, *output.file)) {
        const int status = Failed(session);
        // Only a journal written to the end holds them all.
        if (!recorder.JournalFailed()) {
            PrintErr(Say("the samples are kept: varnel-cli recover -o FILE.csv writes them",
                         "測定値は保持しています: varnel-cli recover -o FILE.csv で書けます"));
        }
        return status;
    }
    recorder.ReleaseJournal();
    PrintErr(Say("samples taken: %1", "%1点").arg(data.SampleCount()));
    if (options.json) {
        const QString path = output.file ? QFileInfo(*output.file).absoluteFilePath() : QString();
        const QString summary = QString::fromUtf8(
            QJsonDocument(SummaryObject(WindowDataSet(data), path)).toJson(QJsonDocument::Compact));
        // Standard output carries the samples when they are streamed; the summary goes beside
        // them on standard error then.
        if (output.stream) {
            PrintErr(summary);
        } else {
            PrintOut(summary);
        }
    }
    return failed_before ? Failed(session) : kSuccess;
}

// What an unattended run says on standard error as it goes: a change of the computer's clock,
// and a logger that stops answering and answers again.
void TellRunEvents(RealTimeRecorder& recorder, const RealTimeOptions& options) {
    recorder.on_clock_changed = [](double expected, double found) {
        PrintErr(Say("the computer's clock was changed (%1 -> %2): the run goes on; the first "
                     "sample after the change starts a new segment",
                     "コンピューターの時計が変更されました（%1 → %2）。測定は続けます。変更後の"
                     "最初の測定値から新しい区間になります")
                     .arg(GeneralDateText(expected), GeneralDateText(found)));
    };
    recorder.on_gap_began = [&options](const QString& why) {
        PrintErr(Say("the logger does not answer (%1): asking again; the run ends if it does not "
                     "answer for %2 (--give-up-after)",
                     "ロガーが応答しません（%1）。測定を続けて問い合わせます。%2応答がなければ"
                     "終了します（--give-up-after）")
                     .arg(why, SpanText(options.give_up_after_ms)));
    };
    recorder.on_gap_ended = [](std::int64_t gap_ms) {
        PrintErr(Say("the logger answers again after %1; the first sample after the gap starts "
                     "a new segment",
                     "%1後にロガーが再び応答しました。途切れた後の最初の測定値から新しい区間に"
                     "なります")
                     .arg(SpanText(gap_ms)));
    };
}

}  // namespace

int RealTime(CliSession& session, const QStringList& list, const QString& port_path) {
    auto parsed = ParseRealTimeOptions(list);
    if (const int* usage = std::get_if<int>(&parsed)) {
        return *usage;
    }
    const RealTimeOptions& options = std::get<RealTimeOptions>(parsed);
    // Samples streamed to a standard output that is not there would be taken for nobody.
    if (options.output.stream && StandardOutputWasClosed()) {
        return Failed(Say("standard output is closed: the samples have nowhere to go",
                          "標準出力が閉じられています: 測定値の出力先がありません"));
    }
    if (options.output.file) {
        if (const auto refused =
                RefuseOutput(QStringLiteral("realtime"), *options.output.file, {port_path})) {
            return *refused;
        }
    }
    if (!session.Connect() || !PanelAllows(session, PanelAction::RealTime)) {
        return Failed(session);
    }
    const HardStatus r = session.Published();
    const auto interval = RecordSetupRules::ParseIntervalText(
        options.interval_text, RecordSetupRules::MinimumIntervalSeconds(r));
    if (!interval) {
        return UsageError(QStringLiteral("realtime"),
                          Say("--interval takes 2s..59s or 1m..240m",
                              "--interval には 2s～59s か 1m～240m を指定してください"));
    }

    // Every sample also goes to the journal, for recover after a crash or a kill; it goes once
    // the samples have been delivered. A journal that cannot be written costs that protection,
    // not the run: the user is told once and the samples are taken on.
    const QString journal = RealTimeJournal::NewPath(RealTimeJournal::DefaultFolder());
    RealTimeRecorder recorder(session.App());
    recorder.JournalTo(journal);
    // Nobody is there to start the run again: a logger that stops answering for a while is a
    // gap in the data, not the end of the run.
    recorder.RideOutGaps(options.give_up_after_ms);
    TellRunEvents(recorder, options);
    recorder.on_journal_failed = [&journal](const QString& why) {
        PrintErr(Say("warning: ", "警告: ") +
                 RealTimeJournal::WriteFailedText(journal, why,
                                                  CliLanguage::Current() == Language::Japanese));
    };
    // Each sample goes out the moment it is taken; a reader that has gone ends the run as
    // Ctrl-C does.
    std::optional<CliLiveOutput::LineWriter> stream;
    std::size_t streamed = 0;
    if (options.output.stream) {
        stream.emplace(STDOUT_FILENO);
        const QString logger_id = r[F::RecognitionName].ToText();
        // The identity is held by the handler itself: it runs long after this block.
        recorder.on_sample = [&recorder, &stream, &streamed, &options, logger_id] {
            if (streamed < recorder.SampleCount() && !stream->Closed()) {
                streamed = recorder.SampleCount();
                stream->Write(CliLiveOutput::Line(
                    *options.output.stream,
                    CliLiveOutput::NewestSample(recorder.Data(), streamed, logger_id)));
            }
        };
    }
    RunMeasurement(session, recorder,
                   RecordSetupRules::IntervalText(interval->first, interval->second), options.count,
                   stream ? &*stream : nullptr);
    // Pulled out: the watch ended the run quietly, but the samples asked for were not taken.
    if (session.App().Presence().GetConnectionState() == LoggerPresence::kNoLogger) {
        session.Frontend().Fail(MessageText(MessageId::NotConnected));
    } else if (recorder.GaveUp()) {
        session.Frontend().Fail(Say("the logger did not answer for %1 (--give-up-after): the run "
                                    "ends",
                                    "ロガーが%1応答しなかったため測定を終了します"
                                    "（--give-up-after）")
                                    .arg(SpanText(options.give_up_after_ms)));
    }
    if (stream && stream->Error() != 0 && !session.Frontend().Failure()) {
        const int language = static_cast<int>(CliLanguage::Current());
        session.Frontend().Fail(
            Say("standard output could not be written: %1", "標準出力に書けませんでした: %1")
                .arg(
                    OutputProblemText(language, ProblemOfError(stream->Error()), stream->Error())));
    }
    return ReportMeasurement(session, recorder, options, stream && stream->Closed());
}

}  // namespace CliCommands
