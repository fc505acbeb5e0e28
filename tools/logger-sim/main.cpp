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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnel-logger-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(HelpText());
    parser.addHelpOption();
    auto option = [&](const char* name, const char* description, const char* value = nullptr,
                      const char* fallback = nullptr) {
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
    };
    const auto bus = option("bus", "Simulated bus folder (required).", "DIR");
    const auto entry = option("entry",
                              "Name of the bus entry file, without \".device\" "
                              "(default: the serial number).",
                              "NAME");
    const auto serial = option("serial", "Serial number of the bridge.", "TEXT", "ZRK02001");
    const auto description =
        option("description", "Description of the bridge.", "TEXT", "VRN10-TH USB");
    const auto com = option("com", "COM port number.", "N", "3");
    const auto firmware = option("firmware",
                                 "Firmware version X.YY (0.01 knows no correction "
                                 "values nor active interval).",
                                 "X.YY", "2.0");
    const auto battery =
        option("battery", "Battery measurement count (928 reads 2.9 V).", "COUNT", "928");
    const auto correction = option("correction",
                                   "Correction values: references and measured "
                                   "values of the 5 and 45 degree points.",
                                   "R5,R45,M5,M45", "5.00,45.00,5.12,44.87");
    const auto preload = option("preload",
                                "Preload a recording: samples written since the "
                                "memory last wrapped (0..15000).",
                                "COUNT");
    const auto preload_interval = option(
        "preload-interval", "Interval of the preloaded recording: 1..255 s or m.", "10s|5m", "10s");
    const auto preload_start = option("preload-start",
                                      "Start of the preloaded recording "
                                      "(default: so that it ends now).",
                                      "YYYY-MM-DD hh:mm:ss");
    const auto preload_loops = option("preload-loops",
                                      "Make the preloaded recording a loop "
                                      "recording with N wraps.",
                                      "N");
    const auto preload_running = option("preload-running", "Keep the preloaded recording running.");
    const auto clock =
        option("clock", "Logger clock at start (default: local time).", "YYYY-MM-DD hh:mm:ss");
    const auto speed = option("speed", "Virtual clock speed-up.", "FACTOR", "1");
    const auto no_pacing = option("no-pacing", "Write replies at once instead of at 115200 baud.");
    const auto fault = option("fault", "Add a fault (repeatable; syntax above).", "RULE");
    parser.process(app);

    if (!parser.isSet(bus)) {
        Fail(QStringLiteral("--bus DIR is required (see --help)"));
    }
    auto number = [&](const QCommandLineOption& o, double low, double high) {
        bool ok = false;
        const double value = parser.value(o).toDouble(&ok);
        if (!ok || !(value >= low && value <= high)) {
            Fail(QStringLiteral("--%1: \"%2\" is not a number from %3 to %4")
                     .arg(o.names().first(), parser.value(o))
                     .arg(low)
                     .arg(high));
        }
        return value;
    };

    // The logger.
    double start_clock = DayNumberFromQDateTime(QDateTime::currentDateTime());
    if (parser.isSet(clock)) {
        const auto parsed = ParseDateTimeText(parser.value(clock));
        if (!parsed) {
            Fail(QStringLiteral("--clock: expected YYYY-MM-DD hh:mm:ss"));
        }
        start_clock = *parsed;
    }
    LoggerFirmware logger(start_clock);
    const auto version = ParseFirmwareText(parser.value(firmware));
    if (!version) {
        Fail(QStringLiteral("--firmware: expected X.YY with both parts 0..15, e.g. 2.0 or 0.01"));
    }
    logger.SetFirmwareVersion(*version);
    logger.SetBatteryCount(static_cast<int>(number(battery, 0, 65535)));
    const auto values = ParseCorrectionText(parser.value(correction));
    if (!values) {
        Fail(QStringLiteral("--correction: expected four values 0.00..99.99 separated by commas"));
    }
    logger.SetCorrectionValues(*values);

    if (parser.isSet(preload)) {
        PreloadedRecording recording;
        recording.write_position = static_cast<int>(number(preload, 0, 15000));
        const auto interval = ParseIntervalText(parser.value(preload_interval));
        if (!interval) {
            Fail(QStringLiteral("--preload-interval: expected 1..255 followed by s or m"));
        }
        recording.interval = *interval;
        recording.loop_mode = parser.isSet(preload_loops);
        recording.loops =
            parser.isSet(preload_loops) ? static_cast<int>(number(preload_loops, 0, 1000000)) : 0;
        recording.running = parser.isSet(preload_running);
        const double samples =
            static_cast<double>(recording.loops) * LoggerFirmware::kMemorySamples +
            recording.write_position;
        recording.start =
            std::floor(start_clock * 86400.0 - samples * interval->Seconds()) / 86400.0;
        if (parser.isSet(preload_start)) {
            const auto parsed = ParseDateTimeText(parser.value(preload_start));
            if (!parsed) {
                Fail(QStringLiteral("--preload-start: expected YYYY-MM-DD hh:mm:ss"));
            }
            recording.start = *parsed;
        }
        logger.Preload(recording);
    }

    FaultPlan faults;
    for (const QString& text : parser.values(fault)) {
        QString error;
        const auto rule = ParseFaultRule(text, &error);
        if (!rule) {
            Fail(QStringLiteral("--fault %1: %2").arg(text, error));
        }
        faults.Add(*rule);
    }

    // The serving.
    SimulatorSettings settings;
    settings.bus_folder = parser.value(bus);
    settings.device.serial_number = parser.value(serial);
    settings.device.description = parser.value(description);
    settings.device.com_port = static_cast<int>(number(com, 0, 255));
    settings.entry_name = parser.isSet(entry) ? parser.value(entry) : parser.value(serial);
    settings.pacing = !parser.isSet(no_pacing);
    settings.speed = number(speed, 0, 1e9);

    QuitOnSignals(app);
    SimulatorServer server(logger, faults, settings);
    QString error;
    if (!server.Plug(&error)) {
        Fail(error);
    }
    server.WatchStandardInput();
    const int result = QCoreApplication::exec();
    server.Unplug();
    return result;
}
