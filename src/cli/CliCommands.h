// The commands of varnel-cli. Each returns the exit status: 0 success, 1 a failure the system
// reported (its message already on standard error), 2 a usage error.
#pragma once

#include <QJsonObject>
#include <QStringList>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "cli/CliSession.h"
#include "common/DataSet.h"
#include "common/OutputProblem.h"
#include "datafile/DataFileError.h"
#include "dataview/RecordAnalysis.h"
#include "text/LangageSet.h"

class CliArgs;

namespace CliCommands {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kUsage = 2;

int Info(CliSession& session, const QStringList& args);
// Writes the downloaded samples to -o, reads the file back and only then marks the logger
// downloaded. port_path: the device named with --port (refused as the output).
int Download(CliSession& session, const QStringList& args, const QString& port_path);
int Start(CliSession& session, const QStringList& args, bool reserve);
int Stop(CliSession& session, const QStringList& args);
int SetClock(CliSession& session, const QStringList& args);
int SetId(CliSession& session, const QStringList& args);
int SetMode(CliSession& session, const QStringList& args);
int SetInterval(CliSession& session, const QStringList& args);
// port_path: the device named with --port (refused as the -o file).
int RealTime(CliSession& session, const QStringList& args, const QString& port_path);
// Needs no logger. A file that does not read fails with the cause and its line on standard
// error (and, with --json, the failure object on standard output). With --json the summary
// carries the figures of the record analysis against the limit options.
int Inspect(const QStringList& args);
// Needs no logger: the temperature-record report of a data file as a PDF file.
int Report(const QStringList& args);
// Needs no logger: the journal of a real-time run that did not end normally.
int Recover(const QStringList& args);
// The connection checks, then whether a logger answers through the device options.
int Doctor(const CliDeviceOptions& options, const QStringList& args);

// Reports a usage error of a command (with its usage text), or the failure the system reported.
int UsageError(const QString& command, const QString& problem);
int Failed(CliSession& session);
int Failed(const QString& text);

// True when the operation panel offers the action for the logger's state (the single settings,
// the start and the real-time measurement only while it is stopped without a reservation);
// otherwise the state is reported as the failure.
bool PanelAllows(CliSession& session, PanelAction action);
// Writes a data set as a data window would save it; a failure is reported to the session, with
// why (disk full, no permission, …).
bool WriteWindow(CliSession& session, const DataSet& window, const QString& path);
// Writes a data set as it is; a failure is reported to the session, with why.
bool WriteDataSet(CliSession& session, const DataSet& data, const QString& path);
// "The file was not able to be saved: disk full", in the language in force.
QString SaveFailureText(const OutputFailure& failure);
// Checked before anything is read or written: an output that is one of the command's inputs
// (also through a link) or a folder is a usage error (its exit status); nothing when it may be
// written.
std::optional<int> RefuseOutput(const QString& command, const QString& output,
                                const QStringList& inputs);
// "once" or "loop" (or the mode words themselves) as record mode 13 or 14.
std::optional<int> ModeOf(const QString& text);

// Why a data file did not read, in `language`: "line 12: the date is not a date", or the cause
// alone when it belongs to no line.
QString ReadFailureText(const DataFileError& error, Language language);

// The limit options of report and inspect: --upper and --lower for the temperature channels
// (in the file's unit), --humidity-upper and --humidity-lower for the humidity channel, and
// --delta-h (kJ/mol) for the mean kinetic temperature.
struct LimitOptions {
    std::optional<double> upper;
    std::optional<double> lower;
    std::optional<double> humidity_upper;
    std::optional<double> humidity_lower;
    std::optional<double> delta_h;
};
// Takes the limit options off args; a problem when a value is not a finite number or --delta-h
// is not positive.
std::optional<QString> TakeLimitOptions(CliArgs& args, LimitOptions& options);
// A limit option that cannot be meant for `data`: outside what the logger measures for the
// channel (named with the range, in the file's unit), or an upper below its lower (equal passes).
std::optional<QString> LimitOptionsProblem(const DataSet& data, const LimitOptions& options);
// The limits of each channel of `data`: those the data set brings, replaced by the options given.
std::vector<ChannelLimits> LimitsFor(const DataSet& data, const LimitOptions& options);

// Reads a data file as a data window holds it, or the exit status of a file that does not read
// (its reason on standard error and, with `json`, the failure object on standard output).
std::variant<DataSet, int> ReadForCommand(const QString& path, bool json);

// One JSON object on standard output, as scripts read it.
void PrintJsonObject(const QJsonObject& object);

// A text of the command line in both its languages, said in the language in force
// (CliLanguage::Say).
struct SaidText {
    const char* english = nullptr;
    const char* japanese = nullptr;
};

// A command as the table of commands holds it (CliCommandTable.cpp).
struct Command {
    const char* name = nullptr;
    // How it runs: on a session with the logger, which the caller opens and ends (the progress
    // line ended and standard output flushed after it), or on its own.
    int (*on_logger)(CliSession& session, const CliDeviceOptions& device,
                     const QStringList& args) = nullptr;
    int (*alone)(const CliDeviceOptions& device, const QStringList& args) = nullptr;
    // True when it lays out text (the report), which needs fonts and so a GUI application.
    bool lays_out_text = false;
    // How the overview lists it: its synopsis, then its one-line summary (without one the
    // synopsis stands alone). With `shares_line` the next command follows on the same line after
    // " | ", and neither has a summary.
    const char* synopsis = nullptr;
    SaidText summary;
    bool shares_line = false;
    // Its own help (varnel-cli COMMAND --help): its usage lines and what it does.
    SaidText help;
};

// Every command, in the order the overview lists them.
std::span<const Command> AllCommands();
// The command of that name, or nullptr when there is none.
const Command* FindCommand(QStringView name);
// Whether the command named `name` needs a GUI application; asked before any application exists.
bool NeedsGuiApplication(const char* name);

// Usage texts: the whole program (the overview), or one command (the overview for a name that is
// no command).
QString Usage();
QString CommandUsage(const QString& command);

}  // namespace CliCommands
