// The commands of varnel-cli. Each returns the exit status: 0 success, 1 a failure the system
// reported (its message already on standard error), 2 a usage error.
#pragma once

#include <QStringList>

#include "cli/CliSession.h"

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
// Needs no logger.
int Inspect(const QStringList& args);

// Usage texts: the whole program, or one command.
QString Usage();
QString CommandUsage(const QString& command);
// True for the commands that talk to a logger.
bool NeedsLogger(const QString& command);
bool IsCommand(const QString& command);

}  // namespace CliCommands
