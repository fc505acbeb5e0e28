// varnel-logger-sim: the simulated VRN10-TH logger on a pseudo-terminal, registered on a
// simulated USB bus folder. Options, signal handling and start-up.
#include <sys/socket.h>
#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QSocketNotifier>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "FaultPlan.h"
#include "LoggerFirmware.h"
#include "OptionText.h"
#include "SimulatorServer.h"
#include "common/DayNumber.h"

namespace {

int g_signal_pipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signal_pipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop through a socket pair, so that clean-up (removing the
// bus entry) runs outside the signal handler.
void QuitOnSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signal_pipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

QString HelpText() {
    return QStringLiteral(
               "Simulated VRN10-TH temperature/humidity logger (model code ZRK02001).\n"
               "\n"
               "Opens a pseudo-terminal, prints one line \"pty: /dev/pts/N\" when it serves, and\n"
               "registers itself in the simulated bus folder (--bus) as the file\n"
               "\"<entry>.device\" of text lines \"key=value\":\n"
               "  serial=ZRK02001           serial-number text of the bridge\n"
               "  description=VRN10-TH USB  description text of the bridge\n"
               "  com=3                     COM port number the bridge's serial port answers as\n"
               "  tty=/dev/pts/5            the serial device that COM port stands for\n"
               "The entry is removed on exit (SIGINT, SIGTERM) and on unplug.\n"
               "\n"
               "Control commands on standard input, one per line:\n"
               "  unplug                 remove the bus entry and close the pseudo-terminal\n"
               "  plug                   serve again on a new pseudo-terminal (new \"pty:\" line)\n"
               "  fault RULE             add a fault (syntax below)\n"
               "  clear-faults           remove every fault\n"
               "  advance SECONDS        move the logger's clock forward (samples fall due)\n"
               "  pause | resume         pause or resume a running recording\n"
               "  battery COUNT [low] [fault]  battery measurement count and state bits\n"
               "  state                  print one line \"key=value ...\" with the state\n"
               "\n") +
           FaultSyntaxHelp();
}

[[noreturn]] void Fail(const QString& message) {
    std::fprintf(stderr, "varnel-logger-sim: %s\n", qPrintable(message));
    std::exit(2);
}

// Every option, kept as objects so that reading one cannot misspell its name.
struct Options {
    QCommandLineOption bus, entry, serial, description, com, firmware, battery, correction, preload,
        preload_interval, preload_start, preload_loops, preload_running, clock, speed, no_pacing,
        fault;
};

// One option on the parser; a fallback value is both its default and part of its help line.
QCommandLineOption AddOption(QCommandLineParser& parser, const char* name, const char* description,
                             const char* value = nullptr, const char* fallback = nullptr) {
    QString text = QString::fromLatin1(description);
    if (fallback != nullptr) {
        text += QStringLiteral(" Default: %1.").arg(QLatin1String(fallback));
    }
    QCommandLineOption o{QString::fromLatin1(name), text};
    if (value != nullptr) {
        o.setValueName(QLatin1String(value));
    }
    if (fallback != nullptr) {
        o.setDefaultValue(QLatin1String(fallback));
    }
    parser.addOption(o);
    return o;
}

// --help lists the options in the order they are added here; a braced list is evaluated left to
// right, so the order below is the order on screen.
Options DeclareOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(HelpText());
    parser.addHelpOption();
    auto add = [&parser](const char* name, const char* description, const char* value = nullptr,
                         const char* fallback = nullptr) {
        return AddOption(parser, name, description, value, fallback);
    };
    return Options{
        add("bus", "Simulated bus folder (required).", "DIR"),
        add("entry",
            "Name of the bus entry file, without \".device\" (default: the serial number).",
            "NAME"),
        add("serial", "Serial number of the bridge.", "TEXT", "ZRK02001"),
        add("description", "Description of the bridge.", "TEXT", "VRN10-TH USB"),
        add("com", "COM port number.", "N", "3"),
        add("firmware",
            "Firmware version X.YY (0.01 knows no correction values nor active interval).", "X.YY",
            "2.0"),
        add("battery", "Battery measurement count (928 reads 2.9 V).", "COUNT", "928"),
        add("correction",
            "Correction values: references and measured values of the 5 and 45 degree points.",
            "R5,R45,M5,M45", "5.00,45.00,5.12,44.87"),
        add("preload",
            "Preload a recording: samples written since the memory last wrapped (0..15000).",
            "COUNT"),
        add("preload-interval", "Interval of the preloaded recording: 1..255 s or m.", "10s|5m",
            "10s"),
        add("preload-start", "Start of the preloaded recording (default: so that it ends now).",
            "YYYY-MM-DD hh:mm:ss"),
        add("preload-loops", "Make the preloaded recording a loop recording with N wraps.", "N"),
        add("preload-running", "Keep the preloaded recording running."),
        add("clock", "Logger clock at start (default: local time).", "YYYY-MM-DD hh:mm:ss"),
        add("speed", "Virtual clock speed-up.", "FACTOR", "1"),
        add("no-pacing", "Write replies at once instead of at 115200 baud."),
        add("fault", "Add a fault (repeatable; syntax above).", "RULE"),
    };
}

// A numeric option; a value out of range ends the program, naming the option and its range.
double Number(const QCommandLineParser& parser, const QCommandLineOption& o, double low,
              double high) {
    bool ok = false;
    const double value = parser.value(o).toDouble(&ok);
    if (!ok || !(value >= low && value <= high)) {
        Fail(QStringLiteral("--%1: \"%2\" is not a number from %3 to %4")
                 .arg(o.names().first(), parser.value(o))
                 .arg(low)
                 .arg(high));
    }
    return value;
}

// The logger's clock at start: local time, as the PC would have set it, unless --clock says
// otherwise.
double StartClock(const QCommandLineParser& parser, const Options& options) {
    if (!parser.isSet(options.clock)) {
        return DayNumberFromQDateTime(QDateTime::currentDateTime());
    }
    const auto parsed = ParseDateTimeText(parser.value(options.clock));
    if (!parsed) {
        Fail(QStringLiteral("--clock: expected YYYY-MM-DD hh:mm:ss"));
    }
    return *parsed;
}

// What only the maker sets: firmware version, battery count and correction values.
void SetUpLogger(LoggerFirmware& logger, const QCommandLineParser& parser, const Options& options) {
    const auto version = ParseFirmwareText(parser.value(options.firmware));
    if (!version) {
        Fail(QStringLiteral("--firmware: expected X.YY with both parts 0..15, e.g. 2.0 or 0.01"));
    }
    logger.SetFirmwareVersion(*version);
    logger.SetBatteryCount(static_cast<int>(Number(parser, options.battery, 0, 65535)));
    const auto values = ParseCorrectionText(parser.value(options.correction));
    if (!values) {
        Fail(QStringLiteral("--correction: expected four values 0.00..99.99 separated by commas"));
    }
    logger.SetCorrectionValues(*values);
}

// The --preload recording. Without --preload-start it ends at the start clock, so that a
// demonstration shows data right up to now.
PreloadedRecording ReadPreload(const QCommandLineParser& parser, const Options& options,
                               double start_clock) {
    PreloadedRecording recording;
    recording.write_position = static_cast<int>(Number(parser, options.preload, 0, 15000));
    const auto interval = ParseIntervalText(parser.value(options.preload_interval));
    if (!interval) {
        Fail(QStringLiteral("--preload-interval: expected 1..255 followed by s or m"));
    }
    recording.interval = *interval;
    const bool loops = parser.isSet(options.preload_loops);
    recording.loop_mode = loops;
    recording.loops =
        loops ? static_cast<int>(Number(parser, options.preload_loops, 0, 1000000)) : 0;
    recording.running = parser.isSet(options.preload_running);
    const double samples = static_cast<double>(recording.loops) * LoggerFirmware::kMemorySamples +
                           recording.write_position;
    recording.start =
        std::floor(start_clock * kSecondsPerDay - samples * interval->Seconds()) / kSecondsPerDay;
    if (parser.isSet(options.preload_start)) {
        const auto parsed = ParseDateTimeText(parser.value(options.preload_start));
        if (!parsed) {
            Fail(QStringLiteral("--preload-start: expected YYYY-MM-DD hh:mm:ss"));
        }
        recording.start = *parsed;
    }
    return recording;
}

FaultPlan ReadFaults(const QCommandLineParser& parser, const Options& options) {
    FaultPlan faults;
    for (const QString& text : parser.values(options.fault)) {
        QString error;
        const auto rule = ParseFaultRule(text, &error);
        if (!rule) {
            Fail(QStringLiteral("--fault %1: %2").arg(text, error));
        }
        faults.Add(*rule);
    }
    return faults;
}

// The bridge as the bus shows it, and how replies go out.
SimulatorSettings ReadServing(const QCommandLineParser& parser, const Options& options) {
    SimulatorSettings settings;
    settings.bus_folder = parser.value(options.bus);
    settings.device.serial_number = parser.value(options.serial);
    settings.device.description = parser.value(options.description);
    settings.device.com_port = static_cast<int>(Number(parser, options.com, 0, 255));
    settings.entry_name =
        parser.isSet(options.entry) ? parser.value(options.entry) : parser.value(options.serial);
    settings.pacing = !parser.isSet(options.no_pacing);
    settings.speed = Number(parser, options.speed, 0, 1e9);
    return settings;
}

// Serves until SIGINT or SIGTERM: the pseudo-terminal with its bus entry, then the control
// channel. The bus entry is removed on the way out so that no client sees a logger that is gone.
int Serve(QCoreApplication& app, LoggerFirmware& logger, FaultPlan& faults,
          SimulatorSettings settings) {
    QuitOnSignals(app);
    SimulatorServer server(logger, faults, std::move(settings));
    QString error;
    if (!server.Plug(&error)) {
        Fail(error);
    }
    server.WatchStandardInput();
    const int result = QCoreApplication::exec();
    server.Unplug();
    return result;
}

}  // namespace

// Options are read in the order below, so that a bad one is reported before anything is served.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnel-logger-sim"));
    QCommandLineParser parser;
    const Options options = DeclareOptions(parser);
    parser.process(app);
    if (!parser.isSet(options.bus)) {
        Fail(QStringLiteral("--bus DIR is required (see --help)"));
    }

    const double start_clock = StartClock(parser, options);
    LoggerFirmware logger(start_clock);
    SetUpLogger(logger, parser, options);
    if (parser.isSet(options.preload)) {
        logger.Preload(ReadPreload(parser, options, start_clock));
    }
    FaultPlan faults = ReadFaults(parser, options);
    return Serve(app, logger, faults, ReadServing(parser, options));
}
