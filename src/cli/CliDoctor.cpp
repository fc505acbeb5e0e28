// varnel-cli doctor: the connection checks, then whether a logger answers.
#include <cstdio>

#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliLanguage.h"
#include "cli/CliOutput.h"
#include "platform/ConnectionDoctor.h"
#include "platform/SimulatedBus.h"

namespace CliCommands {

namespace {

using CliLanguage::Say;

// Only Japanese picks the japanese text; any other current language gets the english one.
QString TextOf(const DoctorFinding& finding) {
    return CliLanguage::Current() == Language::Japanese ? finding.japanese : finding.english;
}

// Ok, and any severity other than Problem and Note, is marked with the ok word.
QString Marker(DoctorSeverity severity) {
    switch (severity) {
        case DoctorSeverity::Problem:
            return Say("problem", "問題");
        case DoctorSeverity::Note:
            return Say("note", "注意");
        default:
            return Say("ok", "OK");
    }
}

// One finding takes one line, "  [marker] text", and a second, further indented line with the fix
// only when the finding has a fix text.
void Print(const DoctorFinding& finding) {
    PrintOut(QStringLiteral("  [%1] %2").arg(Marker(finding.severity), TextOf(finding)));
    if (!finding.fix.isEmpty()) {
        PrintOut(QStringLiteral("      %1 %2").arg(Say("fix:", "対処:"), finding.fix));
    }
}

// Every finding built here has no fix text and -1 in the field after its topic.
DoctorFinding Found(DoctorSeverity severity, DoctorTopic topic, const QString& english,
                    const QString& japanese) {
    return DoctorFinding{severity, topic, -1, english, japanese, QString()};
}

// A simulated bus stands in for the USB bus: its bridges are checked, the system's USB set-up
// is not.
DoctorFindings CheckSimulatedBus(const QString& bus) {
    // The first item is always the note that the USB checks are skipped; each simulated device
    // then adds one bridge and two findings, so a bus without devices yields the note alone.
    DoctorFindings found;
    const DoctorProbe& probe = SystemDoctorProbe();
    found.items.push_back(
        Found(DoctorSeverity::Note, DoctorTopic::Bridges,
              QStringLiteral("Simulated bus %1: the USB checks are skipped").arg(bus),
              QStringLiteral("模擬バス %1: USB の確認は省きます").arg(bus)));
    for (const SimulatedDevice& device : SimulatedBus::ReadDevices(bus)) {
        found.bridges.push_back(
            DoctorBridge{device.serial_number, device.description, device.tty_path, QString()});
        found.items.push_back(
            Found(DoctorSeverity::Ok, DoctorTopic::Bridges,
                  QStringLiteral("Bridge %1 (%2), serial device %3")
                      .arg(device.serial_number, device.description, device.tty_path),
                  QStringLiteral("ブリッジ %1（%2）、シリアルデバイス %3")
                      .arg(device.serial_number, device.description, device.tty_path)));
        // The serial check is the only one in this function that can give a Problem: the device's
        // tty path must be readable and writable through the system probe.
        const bool open = probe.CanReadWrite(device.tty_path);
        found.items.push_back(Found(
            open ? DoctorSeverity::Ok : DoctorSeverity::Problem, DoctorTopic::SerialDevice,
            open ? QStringLiteral("Serial device %1: you can open it").arg(device.tty_path)
                 : QStringLiteral("Serial device %1: you cannot open it").arg(device.tty_path),
            open ? QStringLiteral("シリアルデバイス %1: 開けます").arg(device.tty_path)
                 : QStringLiteral("シリアルデバイス %1 を開けません").arg(device.tty_path)));
    }
    return found;
}

// Whether a logger answers, through the same connection as every other command.
DoctorFinding LoggerAnswer(const CliDeviceOptions& options, const DoctorFindings& found) {
    // With no simulated bus, no port named and no bridge found there is nothing to connect to, so
    // no session is opened.
    if (options.sim_bus.isEmpty() && options.port_path.isEmpty() && found.bridges.empty()) {
        return Found(DoctorSeverity::Problem, DoctorTopic::Bridges,
                     QStringLiteral("No logger answers: there is no FTDI bridge to try"),
                     QStringLiteral("応答するロガーはありません。試す FTDI ブリッジがありません"));
    }
    CliSession session(options);
    if (!session.Connect()) {
        // The reason is translated once and appended to both texts, so the English text also
        // carries it in the current language.
        const QString why = CliLanguage::Translate(session.FailureText());
        return Found(DoctorSeverity::Problem, DoctorTopic::Bridges,
                     QStringLiteral("No logger answers: ") + why,
                     QStringLiteral("応答するロガーはありません: ") + why);
    }
    const ConnectedDevice& device = session.App().Presence().GetConnectedDevice();
    const QString model = session.Published()[HardStatusField::ModelName].text();
    // A port named on the command line is shown as given; otherwise the connected device's COM
    // number is shown, "COM0" when it reports none.
    const QString where = options.port_path.isEmpty()
                              ? QStringLiteral("COM%1").arg(device.com_port.value_or(0))
                              : options.port_path;
    return Found(
        DoctorSeverity::Ok, DoctorTopic::Bridges,
        QStringLiteral("A logger answers: %1 (%2) on %3").arg(model, device.serial_number, where),
        QStringLiteral("ロガーが応答しました: %1（%2）、%3")
            .arg(model, device.serial_number, where));
}

}  // namespace

// Argument problems end the command with a usage error before any check runs. The connection
// findings are printed before the logger is tried, standard output is finished before connecting,
// and the progress line is ended before the logger's answer is printed. The answer joins the
// findings before HasProblem is asked, so a logger that does not answer also makes the exit status
// kFailure.
int Doctor(const CliDeviceOptions& options, const QStringList& list) {
    CliArgs args(list);
    if (const auto problem = args.Problem()) {
        return UsageError(QStringLiteral("doctor"), *problem);
    }
    DoctorFindings found = options.sim_bus.isEmpty() ? ConnectionDoctor::Check(DoctorRoots())
                                                     : CheckSimulatedBus(options.sim_bus);
    PrintOut(Say("Connection checks:", "接続の確認:"));
    for (const DoctorFinding& finding : found.items) {
        Print(finding);
    }
    PrintOut(Say("Logger:", "ロガー:"));
    FinishStandardOutput();
    found.items.push_back(LoggerAnswer(options, found));
    EndProgressLine();
    Print(found.items.back());
    return found.HasProblem() ? kFailure : kSuccess;
}

}  // namespace CliCommands
