// The commands of varnel-cli. Each returns the exit status: 0 success, 1 a failure the system
// reported (its message already on standard error), 2 a usage error.
#pragma once

#include <QStringList>
#include <optional>

#include "cli/CliSession.h"
#include "datafile/DataFileError.h"
#include "text/LangageSet.h"

namespace CliCommands {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kUsage = 2;

int Info(CliSession& session, const QStringList& args);
int Download(CliSession& session, const QStringList& args);
int Start(CliSession& session, const QStringList& args, bool reserve);
int Stop(CliSession& session, const QStringList& args);
int SetClock(CliSession& session, const QStringList& args);
int SetId(CliSession& session, const QStringList& args);
int SetMode(CliSession& session, const QStringList& args);
int SetInterval(CliSession& session, const QStringList& args);
int RealTime(CliSession& session, const QStringList& args);
// Needs no logger. A file that does not read fails with the cause and its line on standard
// error (and, with --json, the failure object on standard output).
int Inspect(const QStringList& args);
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
// Writes a data set as a data window would save it; a failure is reported to the session.
bool WriteWindow(CliSession& session, const DataSet& window, const QString& path);
// "once" or "loop" (or the mode words themselves) as record mode 13 or 14.
std::optional<int> ModeOf(const QString& text);

// Why a data file did not read, in `language`: "line 12: the date is not a date", or the cause
// alone when it belongs to no line.
QString ReadFailureText(const DataFileError& error, Language language);

// Usage texts: the whole program, or one command.
QString Usage();
QString CommandUsage(const QString& command);
// True for the commands that talk to a logger.
bool NeedsLogger(const QString& command);
bool IsCommand(const QString& command);

}  // namespace CliCommands
