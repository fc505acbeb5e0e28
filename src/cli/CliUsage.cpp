// Help texts of varnel-cli.
#include <QMap>

#include "cli/CliCommands.h"

namespace CliCommands {

namespace {

// The single table of command names behind CommandUsage, IsCommand and NeedsLogger, so adding a
// command means adding an entry here. A name missing from the map is refused by IsCommand and gets
// the general usage as its help. The map is a function-local static, built on the first call; QMap
// keeps its keys sorted, so the order written here does not matter.
const QMap<QString, QString>& CommandHelp() {
    static const QMap<QString, QString> help = {
        {"info",
         "varnel-cli [device options] info [--json]\n"
         "  Reads the logger and prints its state as the operation panel lists it.\n"
         "  --json   every field of the logger information record, by name"},
        {"download",
         "varnel-cli [device options] download -o FILE.csv\n"
         "  Stops the recording, downloads the recorded samples, marks them downloaded in the\n"
         "  logger and writes them as a data file (Shift_JIS, CR LF)."},
        {"start",
         "varnel-cli [device options] start --id NNNN --mode once|loop --interval 10s|5m\n"
         "                                  [--upper-alarm off|T] [--lower-alarm off|T] [-o "
         "FILE.csv]\n"
         "  Sets the clock, identification number (digits, at most 4), record mode, alarms and\n"
         "  interval (2s..59s or 1m..240m) and starts recording now. T is a limit in the\n"
         "  temperature unit of the desktop program's setting. When the logger holds data never\n"
         "  downloaded, the program asks first: --yes downloads it instead of starting (to -o\n"
         "  FILE.csv, or to the proposed file name), --no starts anyway."},
        {"reserve",
         "varnel-cli [device options] reserve --at \"YYYY-MM-DD hh:mm\" --id NNNN --mode "
         "once|loop\n"
         "                                    --interval 10s|5m [--upper-alarm off|T]\n"
         "                                    [--lower-alarm off|T] [-o FILE.csv]\n"
         "  As start, but the recording starts at the given time (from the next minute up to\n"
         "  about one month ahead)."},
        {"stop",
         "varnel-cli [device options] stop\n"
         "  Stops a recording, or cancels a pending reservation, and reads the logger."},
        {"set-clock",
         "varnel-cli [device options] set-clock\n  Sets the logger clock to this PC's time."},
        {"set-id",
         "varnel-cli [device options] set-id NNNN\n  Sets the identification number (digits, at "
         "most 4)."},
        {"set-mode",
         "varnel-cli [device options] set-mode once|loop\n  Sets the record mode of the next "
         "recording."},
        {"set-interval",
         "varnel-cli [device options] set-interval 10s|5m\n  Sets the recording interval alone "
         "(firmware above 0.01)."},
        {"realtime",
         "varnel-cli [device options] realtime --interval 10s|5m [--count N] -o FILE.csv\n"
         "  Measures every interval until N samples (at most 500000) or Ctrl-C, then writes the\n"
         "  samples taken as a data file."},
        {"inspect",
         "varnel-cli inspect FILE.csv\n"
         "  Reads a data file and prints its information, its columns and per column the\n"
         "  maximum, minimum and average."},
    };
    // A reference to the static is returned; it lives until the program exits, so callers may hold
    // it.
    return help;
}

}  // namespace

// The general help text. It is printed for --help before the command, after every usage error, and
// as CommandUsage's fallback. Unlike the messages built with Say, it is a fixed English literal
// whatever language is in force.
QString Usage() {
    return QStringLiteral(
        "Usage: varnel-cli [--sim-bus DIR | --port PATH] [--wait SECONDS] [--yes | --no] COMMAND "
        "[ARGS]\n"
        "\n"
        "Drives a VRN10-TH temperature and humidity logger from a terminal.\n"
        "\n"
        "Device options:\n"
        "  (default)        watch the USB bus until a logger is connected and read\n"
        "  --sim-bus DIR    watch a simulated bus (see varnel-logger-sim --help) instead\n"
        "  --port PATH      talk to the logger on this serial device directly\n"
        "  --wait SECONDS   how long to wait for the logger (default 10)\n"
        "  --yes, --no      answer the program's questions (without either, a question fails)\n"
        "\n"
        "Commands:\n"
        "  info [--json]                 the logger's state\n"
        "  download -o FILE.csv          download the recorded samples\n"
        "  start ...                     start recording now\n"
        "  reserve --at ... ...          start recording at a set time\n"
        "  stop                          stop recording or cancel a reservation\n"
        "  set-clock | set-id NNNN | set-mode once|loop | set-interval 10s|5m\n"
        "  realtime --interval 10s [--count N] -o FILE.csv\n"
        "  inspect FILE.csv              information and statistics of a data file\n"
        "\n"
        "'varnel-cli COMMAND --help' describes one command.\n"
        "Exit status: 0 success, 1 failure (the program's message on standard error),\n"
        "2 usage error.");
}

// Returns the full usage for a name not in the table: "foo" gets Usage(). main passes the name of
// a command FindCommand returned, so a command that FindCommand knows but this map lacks would
// show the general usage for "COMMAND --help".
QString CommandUsage(const QString& command) {
    return CommandHelp().value(command, Usage());
}

// The match is exact and case-sensitive: "Info" or "info " is not a command.
bool IsCommand(const QString& command) {
    return CommandHelp().contains(command);
}

// Every listed command except inspect works on a logger and needs a session; inspect reads only a
// data file. A name not in the table is false, not a command needing a logger.
bool NeedsLogger(const QString& command) {
    return IsCommand(command) && command != u"inspect";
}

}  // namespace CliCommands
