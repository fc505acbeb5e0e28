// varnel-cli report: the temperature-record report of a data file as a PDF; and the limit
// options it shares with inspect --json.
#include <QDateTime>
#include <cmath>

#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliJson.h"
#include "cli/CliLanguage.h"
#include "cli/CliOutput.h"
#include "datafile/DataFile.h"
#include "dataview/DataSetInfo.h"
#include "print/RecordReport.h"
#include "print/ReportTexts.h"
#include "protocol/LoggerRanges.h"

namespace CliCommands {

namespace {

// A number option: nothing when not given; a problem when it is not a finite number.
std::optional<QString> TakeNumber(CliArgs& args, const QString& name,
                                  std::optional<double>& number) {
    const auto text = args.Value(name);
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    // Surrounding spaces are trimmed before parsing, and a value that parses but is infinite or
    // NaN is refused the same way as text that does not parse.
    const double value = text->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return CliLanguage::Say("%1 takes a number, not \"%2\"",
                                "%1 には数値を指定してください: \"%2\"")
            .arg(name, *text);
    }
    // The number is written only on success, so an option that is absent or refused leaves the
    // previous value in place.
    number = value;
    return std::nullopt;
}

// The caption of a data file's report: the data window's caption, its kind named in the
// command line's language.
QString CaptionOf(const DataSet& data) {
    // The caption's leading kind name is swapped for the kind name in the command line's language;
    // a caption that does not begin with that name, or a kind with no name, keeps the caption as
    // it is.
    QString caption = DataCaption(data.data_form_type, data.hard_stat);
    const QString kind = DataKindName(data.data_form_type);
    const int language = static_cast<int>(CliLanguage::Current());
    if (!kind.isEmpty() && caption.startsWith(kind)) {
        caption.replace(0, kind.size(), ReportTexts::KindName(language, data.data_form_type));
    }
    return caption;
}

}  // namespace

std::optional<QString> TakeLimitOptions(CliArgs& args, LimitOptions& options) {
    // The options are read in this fixed order, and the first refused number ends the loop, so
    // only that option's message is returned.
    for (const auto& [name, number] :
         {std::pair{QStringLiteral("--upper"), &options.upper},
          std::pair{QStringLiteral("--lower"), &options.lower},
          std::pair{QStringLiteral("--humidity-upper"), &options.humidity_upper},
          std::pair{QStringLiteral("--humidity-lower"), &options.humidity_lower},
          std::pair{QStringLiteral("--delta-h"), &options.delta_h}}) {
        if (auto problem = TakeNumber(args, name, *number)) {
            return problem;
        }
    }
    // Zero and negative values are refused here, so `--delta-h 0` is a usage error while an absent
    // `--delta-h` is not.
    if (options.delta_h && !(*options.delta_h > 0)) {
        return CliLanguage::Say("--delta-h takes a positive number of kJ/mol",
                                "--delta-h には正の数（kJ/mol）を指定してください");
    }
    return std::nullopt;
}

// Only temperature and humidity channels are checked, each against its own option pair, and the
// first fault found, in channel order, is the one reported.
std::optional<QString> LimitOptionsProblem(const DataSet& data, const LimitOptions& options) {
    const int language = static_cast<int>(CliLanguage::Current());
    for (const DataChannel& channel : data.channels) {
        const bool temperature = IsTemperature(channel.kind);
        if (!temperature && channel.kind != kKindHumidity) {
            continue;
        }
        const auto range = LoggerRanges::RangeOf(channel.kind);
        const QString upper =
            temperature ? QStringLiteral("--upper") : QStringLiteral("--humidity-upper");
        const QString lower =
            temperature ? QStringLiteral("--lower") : QStringLiteral("--humidity-lower");
        const auto& upper_value = temperature ? options.upper : options.humidity_upper;
        const auto& lower_value = temperature ? options.lower : options.humidity_lower;
        // Only Celsius and Fahrenheit channels get a unit in the message; humidity and any other
        // temperature kind get an empty one.
        const QString unit = channel.kind == kKindTemperatureC ? MessageText(language, 15)  // "℃"
                             : channel.kind == kKindTemperatureF
                                 ? MessageText(language, 10)  // "°Ｆ"
                                 : QString();
        switch (LoggerRanges::CheckPair(*range, upper_value, lower_value)) {
            case LoggerRanges::PairFault::UpperOutside:
                return LoggerRanges::OutsideText(upper, *range, unit, language);
            case LoggerRanges::PairFault::LowerOutside:
                return LoggerRanges::OutsideText(lower, *range, unit, language);
            case LoggerRanges::PairFault::UpperBelowLower:
                // This message quotes both options with their values, for example "--upper 5"
                // against "--lower 10".
                return LoggerRanges::BelowText(upper + u' ' + LoggerRanges::ValueText(*upper_value),
                                               lower + u' ' + LoggerRanges::ValueText(*lower_value),
                                               0, unit, language);
            case LoggerRanges::PairFault::None:
                break;
        }
    }
    return std::nullopt;
}

// Starts from the logger's own limits and overrides only the bounds that were given; for example,
// `--upper 8` on a file with two temperature channels and one humidity channel sets both
// temperature uppers to 8 and leaves the humidity channel's limits alone.
std::vector<ChannelLimits> LimitsFor(const DataSet& data, const LimitOptions& options) {
    std::vector<ChannelLimits> limits = LoggerLimits(data);
    for (std::size_t c = 0; c < data.channels.size(); ++c) {
        const int kind = data.channels[c].kind;
        // The logger limits are read at the same index as the channel they belong to.
        ChannelLimits& l = limits[c];
        if (IsTemperature(kind)) {
            l.upper = options.upper ? options.upper : l.upper;
            l.lower = options.lower ? options.lower : l.lower;
        } else if (kind == kKindHumidity) {
            l.upper = options.humidity_upper ? options.humidity_upper : l.upper;
            l.lower = options.humidity_lower ? options.humidity_lower : l.lower;
        }
        // `--delta-h` is applied to every channel, whatever its kind.
        if (options.delta_h) {
            l.activation_energy = *options.delta_h;
        }
    }
    return limits;
}

// Returns either the windowed data set or an exit status that the caller should return at once.
std::variant<DataSet, int> ReadForCommand(const QString& path, bool json) {
    DataFileResult data = ReadDataFile(path);
    if (!data) {
        if (json) {
            // JSON callers also get the failure as an object on standard output, in addition to
            // the messages on standard error.
            PrintJsonObject(ReadFailureObject(data.error(), path));
        }
        PrintErr(MessageText(57));
        return Failed(ReadFailureText(data.error(), CliLanguage::Current()));
    }
    // A file that reads correctly but holds no samples also fails, but without any JSON object.
    if (data->SampleCount() == 0) {
        return Failed(MessageText(57));
    }
    return WindowDataSet(std::move(*data));
}

int Report(const QStringList& list) {
    const QString command = QStringLiteral("report");
    CliArgs args(list);
    const auto output = args.Value(QStringLiteral("--output"), QStringLiteral("-o"));
    const auto title = args.Value(QStringLiteral("--title"));
    LimitOptions options;
    // Limit options are taken before the positional argument, and a bad number is reported only
    // after the general argument problems, so those problems take precedence.
    const auto bad_number = TakeLimitOptions(args, options);
    const auto path = args.Positional();
    if (const auto problem = args.Problem()) {
        return UsageError(command, *problem);
    }
    if (bad_number) {
        return UsageError(command, *bad_number);
    }
    if (!path) {
        return UsageError(command, CliLanguage::Say("the file is missing", "ファイルがありません"));
    }
    if (!output || output->isEmpty()) {
        return UsageError(
            command, CliLanguage::Say("-o REPORT.pdf is required", "-o REPORT.pdf が必要です"));
    }
    // A report over its own data file would replace the samples with the PDF.
    if (const auto refused = RefuseOutput(command, *output, {*path})) {
        return *refused;
    }
    auto read = ReadForCommand(*path, false);
    if (const int* status = std::get_if<int>(&read)) {
        return *status;
    }
    const DataSet& data = std::get<DataSet>(read);
    // Limits can be checked only after the file is read, because their valid ranges depend on the
    // kinds of the file's channels.
    if (const auto problem = LimitOptionsProblem(data, options)) {
        return UsageError(command, *problem);
    }
    RecordReport::Request request;
    // A missing `--title` becomes an empty title.
    request.title = title.value_or(QString());
    request.caption = CaptionOf(data);
    request.limits = LimitsFor(data, options);
    request.language = static_cast<int>(CliLanguage::Current());
    request.made_at = QDateTime::currentDateTime();
    // An empty returned text means the PDF was written; any other text is the problem that is
    // reported.
    const QString problem = RecordReport::WritePdf(data, request, *output);
    if (!problem.isEmpty()) {
        return Failed(problem);
    }
    return kSuccess;
}

}  // namespace CliCommands
