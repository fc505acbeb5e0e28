// varnel-cli: the logger from a terminal, on the same core as the desktop program.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/CliSession.h"

namespace {

int UsageError(const QString& problem) {
    PrintErr(QStringLiteral("varnel-cli: ") + problem);
    PrintErr(CliCommands::Usage());
    return CliCommands::kUsage;
}

int RunCommand(CliSession& session, const QString& command, const QStringList& args) {
    using namespace CliCommands;
    if (command == u"info") {
        return Info(session, args);
    }
    if (command == u"download") {
        return Download(session, args);
    }
    if (command == u"start" || command == u"reserve") {
        return Start(session, args, command == u"reserve");
    }
    if (command == u"stop") {
        return Stop(session, args);
    }
    if (command == u"set-clock") {
        return SetClock(session, args);
    }
    if (command == u"set-id") {
        return SetId(session, args);
    }
    if (command == u"set-mode") {
        return SetMode(session, args);
    }
    if (command == u"set-interval") {
        return SetInterval(session, args);
    }
    return RealTime(session, args);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);

    CliDeviceOptions device;
    bool answered = false;
    while (!args.isEmpty() && args.first().startsWith(u'-')) {
        const QString option = args.takeFirst();
        auto value = [&]() -> std::optional<QString> {
            if (args.isEmpty()) {
                return std::nullopt;
            }
            return args.takeFirst();
        };
        if (option == u"--help" || option == u"-h") {
            PrintOut(CliCommands::Usage());
            return CliCommands::kSuccess;
        }
        if (option == u"--yes" || option == u"--no") {
            if (answered) {
                return UsageError(QStringLiteral("give --yes or --no, not both"));
            }
            answered = true;
            device.answer = option == u"--yes" ? CliFrontend::Answer::Yes : CliFrontend::Answer::No;
        } else if (option == u"--sim-bus" || option == u"--port" || option == u"--wait") {
            const auto v = value();
            if (!v) {
                return UsageError(QStringLiteral("option %1 needs a value").arg(option));
            }
            if (option == u"--sim-bus") {
                device.sim_bus = *v;
            } else if (option == u"--port") {
                device.port_path = *v;
            } else {
                bool ok = false;
                device.wait_seconds = v->toInt(&ok);
                if (!ok || device.wait_seconds < 0) {
                    return UsageError(QStringLiteral("--wait takes a number of seconds"));
                }
            }
        } else {
            return UsageError(QStringLiteral("unknown option %1").arg(option));
        }
    }
    if (!device.sim_bus.isEmpty() && !device.port_path.isEmpty()) {
        return UsageError(QStringLiteral("give --sim-bus or --port, not both"));
    }
    if (args.isEmpty()) {
        return UsageError(QStringLiteral("no command given"));
    }
    const QString command = args.takeFirst();
    if (!CliCommands::IsCommand(command)) {
        return UsageError(QStringLiteral("unknown command %1").arg(command));
    }
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        PrintOut(CliCommands::CommandUsage(command));
        return CliCommands::kSuccess;
    }
    if (!CliCommands::NeedsLogger(command)) {
        return CliCommands::Inspect(args);
    }
    CliSession session(device);
    const int status = RunCommand(session, command, args);
    std::fflush(stdout);
    return status;
}
