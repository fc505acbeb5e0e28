// ConnectionDoctor: why a logger behind an FTDI FT232R bridge cannot be reached. It lists the
// bridges the system sees, whether the current user may open each bridge's serial device and its
// USB node (and which group or udev rule would grant it), whether our udev rule is installed, and
// whether a braille-display daemon or a modem manager would take the port. Each finding comes
// with the shell command that fixes it. The checks only look; they never change the system.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What cannot be laid out as files in a test: the answers of the system about the current user.
class DoctorProbe {
  public:
    virtual ~DoctorProbe() = default;
    // access(2) with R_OK | W_OK for the current user.
    virtual bool CanReadWrite(const QString& path) const = 0;
    // The names of the groups the current process runs with.
    virtual QStringList UserGroups() const = 0;
    // The name of the group owning path, or empty when it does not exist.
    virtual QString GroupOf(const QString& path) const = 0;
    // True when the absolute path exists (a program, a systemd unit or a D-Bus service file).
    virtual bool Installed(const QString& path) const = 0;
    // True when a process of this name runs.
    virtual bool Running(const QString& process_name) const = 0;
};

// The probe that asks the running system.
const DoctorProbe& SystemDoctorProbe();

struct DoctorRoots {
    QString sysfs = QStringLiteral("/sys/bus/usb/devices");
    QString dev = QStringLiteral("/dev");
    // In udev's order of precedence: a file in an earlier folder hides one of the same name in a
    // later folder.
    QStringList rule_folders = {
        QStringLiteral("/etc/udev/rules.d"), QStringLiteral("/run/udev/rules.d"),
        QStringLiteral("/usr/lib/udev/rules.d"), QStringLiteral("/lib/udev/rules.d")};
    const DoctorProbe* probe = nullptr;  // the system's when null
};

// One FTDI bridge as sysfs shows it.
struct DoctorBridge {
    QString serial_number;
    QString description;
    QString serial_device;  // /dev/ttyUSBk, or empty when no serial driver is bound
    QString usb_node;       // /dev/bus/usb/BBB/DDD
};

enum class DoctorSeverity { Ok, Note, Problem };

enum class DoctorTopic { Bridges, SerialDevice, UsbNode, UdevRule, BrailleDaemon, ModemManager };

struct DoctorFinding {
    DoctorSeverity severity = DoctorSeverity::Ok;
    DoctorTopic topic = DoctorTopic::Bridges;
    int bridge = -1;  // index into DoctorFindings::bridges, or -1 for the whole system
    QString english;
    QString japanese;
    QString fix;  // a shell command, or empty when nothing needs doing
};

struct DoctorFindings {
    std::vector<DoctorBridge> bridges;
    std::vector<DoctorFinding> items;

    bool HasProblem() const;
};

namespace ConnectionDoctor {

inline const QString kRuleFile = QStringLiteral("70-varnel-logger.rules");
inline const QString kInstallRule = QStringLiteral(
    "sudo cp packaging/70-varnel-logger.rules /etc/udev/rules.d/ && sudo udevadm control "
    "--reload && sudo udevadm trigger");
inline const QString kReapplyRules =
    QStringLiteral("sudo udevadm control --reload && sudo udevadm trigger");

// The FTDI bridges (vendor 0403) now on the bus, in bus-path order (the order of the device
// watch's indexes).
std::vector<DoctorBridge> Bridges(const DoctorRoots& roots);
// True when the current user may open both the serial device and the USB node of the bridge.
bool CanOpen(const DoctorBridge& bridge, const DoctorRoots& roots);

// Every check.
DoctorFindings Check(const DoctorRoots& roots);

// The desktop program's message for a bridge that cannot be opened: the problems of that bridge
// and of the system, in Japanese, and the commands that fix them.
QString BlockedBridgeMessage(const DoctorFindings& findings, int bridge);

}  // namespace ConnectionDoctor
