// varnel-cli commands that read, download, stop, change single settings and inspect files.
#include "cli/CliCommands.h"
#include "text/InfoTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/CliArgs.h"
#include "cli/CliJson.h"
#include "cli/CliLanguage.h"
#include "cli/CliOutput.h"
#include "common/Format.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileReader.h"
#include "datafile/DataFileWriter.h"
#include "dataview/DataSetInfo.h"
#include "panel/RecordSetupRules.h"
#include "panel/StatusList.h"
#include "platform/SafeOutput.h"
#include "print/RangeStatistics.h"
#include "protocol/CommandZRK02001.h"
#include "protocol/LoggerOperation.h"
#include "text/LangageSet.h"
#include "text/OutputMessages.h"

namespace CliCommands {

namespace {

using F = HardStatusField;

// Reads the remaining options of a command; a usage error when anything is left.
std::optional<int> CheckArgs(const QString& command, const CliArgs& args) {
    // CheckArgs must come after every Flag, Value and Positional call, because whatever is still
    // on args at this point counts as a usage error, so an option taken afterwards would be
    // refused.
    if (const auto problem = args.Problem()) {
        return UsageError(command, *problem);
    }
    return std::nullopt;
}

void PrintJson(const QJsonObject& object) {
    PrintJsonObject(object);
}

}  // namespace

void PrintJsonObject(const QJsonObject& object) {
    // The object is printed as indented JSON, decoded from UTF-8, through PrintOut on standard
    // output.
    PrintOut(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
}

int UsageError(const QString& command, const QString& problem) {
    // For example, a missing file for inspect prints "varnel-cli: " and the problem, then the
    // command's own usage text, both on standard error, and the exit status is 2.
    PrintErr(QStringLiteral("varnel-cli: ") + problem);
    PrintErr(CommandUsage(command));
    return kUsage;
}

int Failed(CliSession& session) {
    // The text comes from the session, which has already recorded the failure, for example through
    // Frontend().Fail.
    PrintErr(session.FailureText());
    return kFailure;
}

int Failed(const QString& text) {
    PrintErr(text);
    return kFailure;
}

bool PanelAllows(CliSession& session, PanelAction action) {
    // If the workflow refuses, the refusal is recorded on the frontend as info field 7 of the
    // published status, with its label, so a caller's Failed(session) prints that state as the
    // reason.
    if (session.Workflow().Allows(action)) {
        return true;
    }
    session.Frontend().Fail(InfoFieldLabel(7) + QStringLiteral(": ") +
                            InfoTexts(session.Published(), 0)[7]);
    return false;
}

QString SaveFailureText(const OutputFailure& failure) {
    // The current CLI language is passed as an int, both for the headline message 58 and for the
    // problem text with its error number.
    const int language = static_cast<int>(CliLanguage::Current());
    return FailureWithReason(language, MessageText(language, 58),
                             OutputProblemText(language, failure.problem, failure.error_number));
}

bool WriteDataSet(CliSession& session, const DataSet& data, const QString& path) {
    OutputFailure failure;
    // WriteDataFile fills in failure only when it returns false. That failure becomes the
    // frontend's failure text, which callers later print through session.FailureText().
    if (!WriteDataFile(path, data, &failure)) {
        session.Frontend().Fail(SaveFailureText(failure));
        return false;
    }
    return true;
}

bool WriteWindow(CliSession& session, const DataSet& window, const QString& path) {
    // The data set is converted as a data window would save it before it is written, so the file
    // matches what the GUI would save.
    return WriteDataSet(session, WindowDataSet(window), path);
}

std::optional<int> RefuseOutput(const QString& command, const QString& output,
                                const QStringList& inputs) {
    // This check runs before any connection or read. An output that matches an input, even through
    // a link, or is a folder, becomes a usage error naming the output in native separators.
    const OutputProblem problem = CheckOutputAgainstInputs(output, inputs);
    if (problem == OutputProblem::None) {
        return std::nullopt;
    }
    return UsageError(command,
                      QDir::toNativeSeparators(output) + QStringLiteral(": ") +
                          OutputProblemText(static_cast<int>(CliLanguage::Current()), problem));
}

namespace {

// The data file as written reads back with the program's own reader, every sample as it was
// downloaded: the same columns, and every row the same text.
bool ReadsBackAs(const QString& path, const DataSet& written) {
    const DataFileResult read = ReadDataFile(path);
    // Sample and channel counts are compared first, so a short or wider file fails before any row
    // is built.
    if (!read || read->SampleCount() != written.SampleCount() ||
        read->channels.size() != written.channels.size()) {
        return false;
    }
    const ColumnTable expected = BuildColumnTable(written.channels, written.dates);
    const ColumnTable found = BuildColumnTable(read->channels, read->dates);
    for (std::size_t row = 0; row < expected.RowCount(); ++row) {
        // Rows are compared by their joined text, so a value that reads back with different
        // formatting counts as a mismatch, not only a missing value.
        if (JoinRow(expected, row) != JoinRow(found, row)) {
            return false;
        }
    }
    return true;
}

bool IsRegularFile(const QString& path) {
    const QFileInfo info(path);
    // The canonical path resolves links, so a link to a regular file passes. A device, FIFO or
    // folder has isFile false and is not treated as readable back.
    return info.exists() && info.isFile() && !QFileInfo(info.canonicalFilePath()).isSymLink() &&
           QFileInfo(info.canonicalFilePath()).isFile();
}

}  // namespace

int Info(CliSession& session, const QStringList& list) {
    CliArgs args(list);
    const bool json = args.Flag(QStringLiteral("--json"));
    if (const auto usage = CheckArgs(QStringLiteral("info"), args)) {
        return *usage;
    }
    if (!session.Connect()) {
        return Failed(session);
    }
    // One snapshot of the published status serves both output forms, so JSON and text show the
    // same state.
    const HardStatus r = session.Published();
    if (json) {
        PrintJson(InfoObject(r, static_cast<TempMode>(session.App().GetTempMode())));
        return kSuccess;
    }
    for (const StatusLine& line : BuildStatusList(r, session.App().GetTempMode())) {
        // A line without a label is printed as a two-space indented continuation of the line
        // before it.
        PrintOut(line.label.isEmpty() ? QStringLiteral("  ") + line.value
                                      : line.label + QStringLiteral(": ") + line.value);
    }
    return kSuccess;
}

int Download(CliSession& session, const QStringList& list, const QString& port_path) {
    CliArgs args(list);
    const auto output = args.Value(QStringLiteral("--output"), QStringLiteral("-o"));
    const bool json = args.Flag(QStringLiteral("--json"));
    if (const auto usage = CheckArgs(QStringLiteral("download"), args)) {
        return *usage;
    }
    if (!output) {
        return UsageError(QStringLiteral("download"),
                          CliLanguage::Say("-o FILE.csv is required", "-o FILE.csv が必要です"));
    }
    // The port device is refused as the output before connecting, so the download can never
    // overwrite it.
    if (const auto refused = RefuseOutput(QStringLiteral("download"), *output, {port_path})) {
        return *refused;
    }
    // The logger is marked downloaded here, once the file has been written and read back: a
    // failed write leaves its samples marked as never downloaded, so that a new recording still
    // asks before it erases them.
    session.App().Protocol().LeaveDownloadMarkToCaller(true);
    if (!session.Connect() || !session.Run(kStopAndDownload)) {
        return Failed(session);
    }
    auto& windows = session.Frontend().Windows();
    if (windows.empty()) {
        // The download produced no data window, so there is nothing to write.
        return Failed(MessageText(MessageId::DownloadFailed));
    }
    // data is converted the same way WriteWindow converts before writing, which lets ReadsBackAs
    // compare the file against exactly what was written.
    const DataSet data = WindowDataSet(windows.back());
    const QString not_marked = CliLanguage::Say(
        "The logger is left marked as not downloaded; its samples are still in it.",
        "ロガーはダウンロード済みにしていません。データはロガーに残っています。");
    if (!WriteWindow(session, windows.back(), *output)) {
        // WriteDataSet has already put the reason into the session's failure text; it is printed
        // first, then the not-marked notice.
        PrintErr(session.FailureText());
        return Failed(not_marked);
    }
    // For such an output the notice is printed, but the exit status stays 0 and kMarkDownloaded is
    // not run.
    if (!IsRegularFile(*output)) {
        // A device or a FIFO took the samples but cannot give them back to be checked.
        PrintErr(not_marked);
    } else if (!ReadsBackAs(*output, data)) {
        const int language = static_cast<int>(CliLanguage::Current());
        PrintErr(FailureWithReason(language, MessageText(language, 58),
                                   OutputProblemText(language, OutputProblem::NotComplete)));
        return Failed(not_marked);
    } else if (!session.Run(kMarkDownloaded) ||
               session.Published()[HardStatusField::DownloadState].ToInteger() != 16) {
        return Failed(CliLanguage::Say(
            "The file was written, but the logger could not be marked downloaded.",
            "ファイルは保存しましたが、ロガーをダウンロード済みにできませんでした。"));
    }
    if (json) {
        // The JSON summary is printed only once every check has passed, so scripts see it only for
        // a complete download.
        PrintJson(SummaryObject(data, *output));
    }
    return kSuccess;
}

int Stop(CliSession& session, const QStringList& list) {
    CliArgs args(list);
    if (const auto usage = CheckArgs(QStringLiteral("stop"), args)) {
        return *usage;
    }
    // Stops a recording, or cancels a pending reservation; no download.
    if (!session.Connect() || !session.Run(kStopRecording)) {
        return Failed(session);
    }
    return kSuccess;
}

namespace {

// Applies one single setting to the setup dialog's copy of the published record and confirms it
// as the dialog's single-setting form does.
template <typename Change>
int SingleSetting(CliSession& session, SetupMode mode, Change change) {
    // The steps run in a fixed order: connect, check that the panel offers single settings, change
    // a copy of the setup record, confirm it, then wait for the resulting command chain.
    if (!session.Connect()) {
        return Failed(session);
    }
    if (!PanelAllows(session, PanelAction::SingleSettings)) {
        return Failed(session);
    }
    HardStatus settings = PanelRules::SetupRecord(session.Published());
    // A change that returns false has already recorded its reason on the frontend, so
    // Failed(session) prints that reason.
    if (!change(settings)) {
        return Failed(session);
    }
    session.Workflow().ConfirmSetup(mode, settings);
    if (!session.WaitForChain()) {
        return Failed(session);
    }
    return kSuccess;
}

}  // namespace

int SetClock(CliSession& session, const QStringList& list) {
    CliArgs args(list);
    if (const auto usage = CheckArgs(QStringLiteral("set-clock"), args)) {
        return *usage;
    }
    // The record is confirmed unchanged; SetupMode::Clock alone selects what the confirmation
    // sends.
    return SingleSetting(session, SetupMode::Clock, [](HardStatus&) { return true; });
}

int SetId(CliSession& session, const QStringList& list) {
    CliArgs args(list);
    const auto id = args.Positional();
    if (const auto usage = CheckArgs(QStringLiteral("set-id"), args)) {
        return *usage;
    }
    if (!id) {
        return UsageError(QStringLiteral("set-id"),
                          CliLanguage::Say("the number is missing", "番号がありません"));
    }
    // The result is what gets stored, not the raw argument. An invalid number becomes a usage
    // error before any connection is made.
    const auto checked = RecordSetupRules::CheckIdentificationNumber(*id);
    if (!checked) {
        return UsageError(
            QStringLiteral("set-id"),
            CliLanguage::Say("the number takes up to four characters, each one of "
                             "%1, not \"%2\"",
                             "番号には %1 のうち 4 文字までを指定してください: \"%2\"")
                .arg(MessageText(14), *id));  // "0123456789"
    }
    return SingleSetting(session, SetupMode::RecognitionName, [&](HardStatus& s) {
        s[F::RecognitionName] = FieldValue::Text(*checked);
        return true;
    });
}

std::optional<int> ModeOf(const QString& text) {
    // The comparison is case-sensitive, so "Once" is refused. Either the English word or the
    // status word for the mode is accepted.
    if (text == u"once" || text == StatusWord(kOneTime)) {
        return kOneTime;
    }
    if (text == u"loop" || text == StatusWord(kLoop)) {
        return kLoop;
    }
    return std::nullopt;
}

int SetMode(CliSession& session, const QStringList& list) {
    CliArgs args(list);
    const auto text = args.Positional();
    if (const auto usage = CheckArgs(QStringLiteral("set-mode"), args)) {
        return *usage;
    }
    // A missing argument and an unknown word lead to the same usage error.
    const auto mode = text ? ModeOf(*text) : std::nullopt;
    if (!mode) {
        return UsageError(QStringLiteral("set-mode"),
                          CliLanguage::Say("give once or loop", "once か loop を指定してください"));
    }
    return SingleSetting(session, SetupMode::RecordMode, [&](HardStatus& s) {
        s[F::RecordModeSetting] = FieldValue::Integer(*mode);
        return true;
    });
}

int SetInterval(CliSession& session, const QStringList& list) {
    CliArgs args(list);
    const auto text = args.Positional();
    if (const auto usage = CheckArgs(QStringLiteral("set-interval"), args)) {
        return *usage;
    }
    if (!text) {
        return UsageError(QStringLiteral("set-interval"),
                          CliLanguage::Say("the interval is missing", "間隔がありません"));
    }
    return SingleSetting(session, SetupMode::IntervalOnly, [&](HardStatus& s) {
        // The panel offers this setting only to firmware above 0.01.
        if (!session.Workflow().View().interval_enabled) {
            session.Frontend().Fail(InfoFieldLabel(6) + QStringLiteral(": ") +
                                    s[F::FirmwareVersion].ToText());
            return false;
        }
        // The minimum depends on the current setup record. On success the result is a pair of unit
        // and value, stored in that order.
        const auto interval =
            RecordSetupRules::ParseIntervalText(*text, RecordSetupRules::MinimumIntervalSeconds(s));
        if (!interval) {
            session.Frontend().Fail(InfoFieldLabel(3) + QStringLiteral(": ") + *text);
            return false;
        }
        s[F::IntervalUnit] = FieldValue::Integer(interval->first);
        s[F::IntervalValue] = FieldValue::Integer(interval->second);
        return true;
    });
}

QString ReadFailureText(const DataFileError& error, Language language) {
    // The language is passed on as its integer value.
    return DataFileFailureText(error, static_cast<int>(language));
}

int Inspect(const QStringList& list) {
    CliArgs args(list);
    const bool json = args.Flag(QStringLiteral("--json"));
    LimitOptions options;
    // The limit options are taken off args before the path and before CheckArgs, so their values
    // do not remain as leftovers.
    const auto bad_number = TakeLimitOptions(args, options);
    const auto path = args.Positional();
    if (const auto usage = CheckArgs(QStringLiteral("inspect"), args)) {
        return *usage;
    }
    // A bad number is reported only after CheckArgs, so a stray option is reported in preference
    // to it.
    if (bad_number) {
        return UsageError(QStringLiteral("inspect"), *bad_number);
    }
    if (!path) {
        return UsageError(QStringLiteral("inspect"),
                          CliLanguage::Say("the file is missing", "ファイルがありません"));
    }
    auto read = ReadForCommand(*path, json);
    // An int means ReadForCommand has already reported the failure, including the JSON object when
    // --json is given; its status is returned as is.
    if (const int* status = std::get_if<int>(&read)) {
        return *status;
    }
    const DataSet& window = std::get<DataSet>(read);
    // The limits can only be judged once the file is read, because the allowed ranges and unit
    // come from the data set.
    if (const auto problem = LimitOptionsProblem(window, options)) {
        return UsageError(QStringLiteral("inspect"), *problem);
    }
    if (json) {
        QJsonObject summary = SummaryObject(window, *path);
        const std::vector<ChannelLimits> limits = LimitsFor(window, options);
        // The analysis runs against the merged limits, the data set's own limits overridden by the
        // options.
        AddAnalysis(summary, window, limits, AnalyseRecord(window, limits));
        PrintJson(summary);
        return kSuccess;
    }
    PrintOut(DataCaption(kFileData, window.hard_stat));
    const auto texts = InfoTexts(window.hard_stat, 0);
    // Info fields 0 through 6 are printed, seven lines in all.
    for (int k = 0; k <= 6; ++k) {
        PrintOut(InfoFieldLabel(k) + QStringLiteral(": ") + texts[static_cast<std::size_t>(k)]);
    }
    // Two fixed titles come first, then one title per channel in channel order, matching the
    // column layout.
    QStringList titles = {ColumnTitle(0), ColumnTitle(1)};
    for (const DataChannel& channel : window.channels) {
        titles << ColumnTitle(channel.kind);
    }
    PrintOut(titles.join(u','));
    if (!window.forced_dates.empty()) {
        // The rows whose dates were forced into order, and where they are in the file.
        const int language = static_cast<int>(CliLanguage::Current());
        constexpr int kForcedLabel = 222;
        // This is passed to ForcedDatesText as the limit on how many runs are listed.
        constexpr std::size_t kListedRuns = 20;
        PrintOut(MessageText(language, kForcedLabel) + QStringLiteral(": ") +
                 ForcedDatesText(window.forced_dates, language, kListedRuns));
    }
    // The statistics cover every sample, from index 0 to the last, and the first four characters
    // of the text are dropped.
    PrintOut(RangeStatisticsText(window, 0, window.SampleCount() - 1).mid(4));
    return kSuccess;
}

}  // namespace CliCommands
