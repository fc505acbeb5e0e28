// varnel-cli: the logger from a terminal, on the same core as the desktop program.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <variant>

#include "cli/CliCommands.h"
#include "cli/CliLanguage.h"
#include "cli/CliOutput.h"
#include "cli/CliSession.h"
#include "platform/SafeOutput.h"
#include "text/OutputMessages.h"

namespace {

using CliLanguage::Say;

// --lang among the options before the command, removed once read: the language asked for, or
// nothing when it is not given. An unknown language clears `ok`.
std::optional<Language> TakeLanguageOption(QStringList& args, bool& ok) {
    ok = true;
    for (qsizetype i = 0; i < args.size() && args[i].startsWith(u'-'); ++i) {
        QString value;
        if (args[i] == u"--lang" && i + 1 < args.size()) {
            value = args.takeAt(i + 1);
        } else if (args[i].startsWith(QStringLiteral("--lang="))) {
            value = args[i].mid(7);
        } else {
            if (args[i] == u"--wait" || args[i] == u"--sim-bus" || args[i] == u"--port") {
                ++i;  // skips the option's value
            }
            continue;
        }
        args.removeAt(i);
        const auto language = CliLanguage::FromOption(value);
        ok = language.has_value();
        return language;
    }
    return std::nullopt;
}

int UsageError(const QString& problem) {
    PrintErr(QStringLiteral("varnel-cli: ") + problem);
    PrintErr(CliCommands::Usage());
    return CliCommands::kUsage;
}

// The options before the command, taken off the front of args: the device to use and how to
// answer questions; or the exit status when they end the program (--help, a usage error).
std::variant<CliDeviceOptions, int> TakeDeviceOptions(QStringList& args) {
    CliDeviceOptions device;
    bool answered = false;
    while (!args.isEmpty() && args.first().startsWith(u'-')) {
        const QString option = args.takeFirst();
        if (option == u"--help" || option == u"-h") {
            PrintOut(CliCommands::Usage());
            return CliCommands::kSuccess;
        }
        if (option == u"--yes" || option == u"--no") {
            if (answered) {
                return UsageError(Say("give --yes or --no, not both",
                                      "--yes と --no は一方だけ指定してください"));
            }
            answered = true;
            device.answer = option == u"--yes" ? CliFrontend::Answer::Yes : CliFrontend::Answer::No;
        } else if (option == u"--sim-bus" || option == u"--port" || option == u"--wait") {
            if (args.isEmpty()) {
                return UsageError(
                    Say("option %1 needs a value", "オプション %1 には値が必要です").arg(option));
            }
            const QString value = args.takeFirst();
            if (option == u"--sim-bus") {
                device.sim_bus = value;
            } else if (option == u"--port") {
                device.port_path = value;
            } else {
                bool ok = false;
                device.wait_seconds = value.toInt(&ok);
                if (!ok || device.wait_seconds < 0) {
                    return UsageError(Say("--wait takes a number of seconds",
                                          "--wait には秒数を指定してください"));
                }
            }
        } else if (option == u"--lang") {
            // Left here only when its value was missing.
            return UsageError(
                Say("option %1 needs a value", "オプション %1 には値が必要です").arg(option));
        } else {
            return UsageError(Say("unknown option %1", "不明なオプション %1").arg(option));
        }
    }
    if (!device.sim_bus.isEmpty() && !device.port_path.isEmpty()) {
        return UsageError(Say("give --sim-bus or --port, not both",
                              "--sim-bus と --port は一方だけ指定してください"));
    }
    return device;
}

// A command: its own help, a command that runs on its own, or a session on the logger.
int RunCommandLine(const CliDeviceOptions& device, const CliCommands::Command& command,
                   const QStringList& args) {
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        PrintOut(CliCommands::CommandUsage(QString::fromLatin1(command.name)));
        return CliCommands::kSuccess;
    }
    if (command.alone != nullptr) {
        return command.alone(device, args);
    }
    CliSession session(device);
    const int status = command.on_logger(session, device, args);
    EndProgressLine();
    FinishStandardOutput();
    return status;
}

// The command word of the command line as given, before any application exists: the first
// argument that is neither an option nor the value of one of the options before the command.
const char* CommandWord(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] != '-') {
            return a;
        }
        for (const char* with_value : {"--sim-bus", "--port", "--wait", "--lang"}) {
            if (std::strcmp(a, with_value) == 0) {
                ++i;
            }
        }
    }
    return "";
}

// The application the command runs under: a report lays out text, which needs fonts and so a
// GUI application, on the offscreen platform unless another is asked for (a terminal without a
// display has none); every other command runs without one.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char* argv[]) {
    if (CliCommands::NeedsGuiApplication(CommandWord(argc, argv))) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

// Every command's end: what it printed must have reached standard output (a full disk, a closed
// descriptor), or the command fails, whatever it did.
int Finish(int status) {
    const int error = FinishStandardOutput();
    if (error == 0) {
        return status;
    }
    PrintErr(Say("varnel-cli: standard output could not be written: %1",
                 "varnel-cli: 標準出力に書けませんでした: %1")
                 .arg(OutputProblemText(static_cast<int>(CliLanguage::Current()),
                                        ProblemOfError(error), error)));
    return status == CliCommands::kSuccess ? CliCommands::kFailure : status;
}

int Run(int argc, char* argv[]) {
    const std::unique_ptr<QCoreApplication> app = MakeApplication(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    bool language_ok = true;
    const auto language = TakeLanguageOption(args, language_ok);
    CliLanguage::SetCurrent(CliLanguage::Choose(language, CliLanguage::ProcessEnvironment()));
    if (!language_ok) {
        return UsageError(Say("--lang takes ja or en", "--lang には ja か en を指定してください"));
    }
    const auto device = TakeDeviceOptions(args);
    if (const int* status = std::get_if<int>(&device)) {
        return *status;
    }
    if (args.isEmpty()) {
        return UsageError(Say("no command given", "コマンドがありません"));
    }
    const QString name = args.takeFirst();
    const CliCommands::Command* command = CliCommands::FindCommand(name);
    if (command == nullptr) {
        return UsageError(Say("unknown command %1", "不明なコマンド %1").arg(name));
    }
    return RunCommandLine(std::get<CliDeviceOptions>(device), *command, args);
}

}  // namespace

int main(int argc, char* argv[]) {
    GuardStandardDescriptors();
    // A write beyond a file-size limit fails like a full disk instead of killing the program.
    IgnoreFileSizeSignal();
    return Finish(Run(argc, argv));
}
