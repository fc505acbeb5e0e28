// varnel-cli commands that start a recording (now or reserved) and run a real-time measurement.
#include <cmath>
#include <csignal>
#include <limits>

#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "common/Format.h"
#include "common/LeadingNumber.h"
#include "datafile/DataFile.h"
#include "dataview/DataSetInfo.h"
#include "dataview/RealTimeRecorder.h"
#include "panel/RecordSetupRules.h"
#include "panel/StatusList.h"
#include "platform/Clock.h"
#include "protocol/CommandZRK02001.h"
#include "text/LangageSet.h"

namespace CliCommands {

namespace {

using F = HardStatusField;

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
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
// for download first (Yes downloads instead of starting), and a weak battery stops it.
enum class StartCheck { Go, Downloaded, Failed };

StartCheck RunStartSequence(CliSession& session, const std::optional<QString>& output) {
    const HardStatus r = session.Published();
    if (r[F::RecordCount].ToInteger() > 0 && r[F::DownloadState].IsNumber() &&
        r[F::DownloadState].ToReal() == 15) {
        const QString question = MessageText(69) + QStringLiteral("\r\n") + MessageText(79) +
                                 QStringLiteral("\r\n") + MessageText(43);
        if (session.Frontend().AskYesNo(question)) {
            if (!session.Run(kStopAndDownload) || session.Frontend().Windows().empty()) {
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
        if (session.Frontend().Failure()) {
            return StartCheck::Failed;
        }
    }
    if (BatteryNeedsReplacing(r)) {
        session.Frontend().Fail(MessageText(108));
        return StartCheck::Failed;
    }
    return StartCheck::Go;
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

int Start(CliSession& session, const QStringList& list, bool reserve) {
    const QString command = reserve ? QStringLiteral("reserve") : QStringLiteral("start");
    CliArgs args(list);
    const auto id = args.Value(QStringLiteral("--id"));
    const auto mode_text = args.Value(QStringLiteral("--mode"));
    const auto interval_text = args.Value(QStringLiteral("--interval"));
    const auto upper = AlarmOf(args.Value(QStringLiteral("--upper-alarm")));
    const auto lower = AlarmOf(args.Value(QStringLiteral("--lower-alarm")));
    const auto at_text = reserve ? args.Value(QStringLiteral("--at")) : std::nullopt;
    const auto output = args.Value(QStringLiteral("--output"), QStringLiteral("-o"));
    if (const auto problem = args.Problem()) {
        return UsageError(command, *problem);
    }
    if (!id || !mode_text || !interval_text || (reserve && !at_text)) {
        return UsageError(command,
                          reserve ? QStringLiteral("--id, --mode, --interval and --at are required")
                                  : QStringLiteral("--id, --mode and --interval are required"));
    }
    const auto mode = ModeOf(*mode_text);
    if (!mode) {
        return UsageError(command, QStringLiteral("--mode takes once or loop"));
    }
    if (!upper || !lower) {
        return UsageError(command, QStringLiteral("an alarm takes off or a temperature"));
    }
    std::optional<double> at;
    if (reserve) {
        at = ParseGeneralDateText(QStringView(*at_text).trimmed().toString().replace(u'T', u' '));
        if (!at) {
            return UsageError(command, QStringLiteral("--at takes \"YYYY-MM-DD hh:mm\""));
        }
    }
    const auto checked_id = RecordSetupRules::CheckIdentificationNumber(*id);
    if (!checked_id) {
        PrintErr(MessageText(110));
        return kFailure;
    }

    if (!session.Connect() || !LoggerIsStopped(session)) {
        return Failed(session);
    }
    switch (RunStartSequence(session, output)) {
        case StartCheck::Downloaded:
            return kSuccess;
        case StartCheck::Failed:
            return Failed(session);
        default:
            break;
    }

    // The setup dialog: a copy of the published record with the dialog's opening rules.
    HardStatus s = session.Published();
    RecordSetupRules::ApplyAlarmDefaults(s);
    RecordSetupRules::RoundAlarmFields(s);
    s[F::RecognitionName] = FieldValue::Text(*checked_id);
    s[F::RecordModeSetting] = FieldValue::Integer(*mode);
    const auto interval = RecordSetupRules::ParseIntervalText(
        *interval_text, RecordSetupRules::MinimumIntervalSeconds(s));
    if (!interval) {
        return UsageError(command, QStringLiteral("--interval takes 2s..59s or 1m..240m"));
    }
    s[F::IntervalUnit] = FieldValue::Integer(interval->first);
    s[F::IntervalValue] = FieldValue::Integer(interval->second);
    if (!ApplyAlarm(session, s, true, *upper) || !ApplyAlarm(session, s, false, *lower)) {
        return Failed(session);
    }
    if (reserve) {
        const double now = session.App().GetClock().NowDayNumber();
        if (!RecordSetupRules::ReservationValid(*at, now)) {
            session.Frontend().Fail(RecordSetupRules::ReservationWindowMessage(now));
            return Failed(session);
        }
        RecordSetupRules::ApplyReservation(s, *at);
    }
    session.App().SetRecordSettings(s);
    if (!session.Run(reserve ? kReserveRecording : kStartRecording)) {
        return Failed(session);
    }
    return kSuccess;
}

int RealTime(CliSession& session, const QStringList& list) {
    CliArgs args(list);
    const auto interval_text = args.Value(QStringLiteral("--interval"));
    const auto count_text = args.Value(QStringLiteral("--count"));
    const auto output = args.Value(QStringLiteral("--output"), QStringLiteral("-o"));
    if (const auto problem = args.Problem()) {
        return UsageError(QStringLiteral("realtime"), *problem);
    }
    if (!interval_text || !output) {
        return UsageError(QStringLiteral("realtime"),
                          QStringLiteral("--interval and -o FILE.csv are required"));
    }
    std::size_t count = RealTimeRecorder::kMaxSamples;
    if (count_text) {
        bool ok = false;
        const qlonglong n = count_text->toLongLong(&ok);
        if (!ok || n < 1 || n > static_cast<qlonglong>(RealTimeRecorder::kMaxSamples)) {
            return UsageError(QStringLiteral("realtime"),
                              QStringLiteral("--count takes 1 to 500000"));
        }
        count = static_cast<std::size_t>(n);
    }
    if (!session.Connect() || !LoggerIsStopped(session)) {
        return Failed(session);
    }
    const HardStatus r = session.Published();
    const auto interval = RecordSetupRules::ParseIntervalText(
        *interval_text, RecordSetupRules::MinimumIntervalSeconds(r));
    if (!interval) {
        return UsageError(QStringLiteral("realtime"),
                          QStringLiteral("--interval takes 2s..59s or 1m..240m"));
    }

    RealTimeRecorder recorder(session.App());
    interrupted = 0;
    const auto previous = std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    recorder.RealStart(RecordSetupRules::IntervalText(interval->first, interval->second));
    // Runs until the count, Ctrl-C, or the end the system brings (a failure, the limit).
    session.ServeUntil(
        [&] {
            if (interrupted != 0 || recorder.Data().SampleCount() >= count) {
                recorder.RealEnd();
            }
            return !recorder.IsRunning();
        },
        std::numeric_limits<int>::max());
    std::signal(SIGINT, previous);
    std::signal(SIGTERM, SIG_DFL);
    // A measurement still under way when the run ended is dropped by the protocol.
    session.ServeUntil([&] { return !session.App().Engine().IsRunning(); }, 10000);
    // Pulled out: the watch ended the run quietly, but the samples asked for were not taken.
    if (session.App().GetConnectionState() == 0) {
        session.Frontend().Fail(MessageText(116));
    }

    const DataSet& data = recorder.Data();
    if (data.SampleCount() == 0) {
        PrintErr(session.Frontend().Failure().value_or(QStringLiteral("no sample taken")));
        return kFailure;
    }
    const bool failed_before = session.Frontend().Failure().has_value();
    if (!WriteWindow(session, data, *output)) {
        return Failed(session);
    }
    PrintErr(QString::number(data.SampleCount()) + StatusWord(17));
    return failed_before ? Failed(session) : kSuccess;
}

}  // namespace CliCommands
