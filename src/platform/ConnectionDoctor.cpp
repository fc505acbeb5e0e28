// The connection checks: sysfs for the bridges, the udev rule folders for our rule and for
// brltty's, and the probe for access rights, groups and installed or running programs.
#include "platform/ConnectionDoctor.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>

#include "platform/Ftd2xxLinux.h"

namespace {

// Answers each DoctorProbe question from the running system through POSIX calls, /proc and file
// existence. ProbeOf falls back to it when the roots give no probe.
class SystemProbe final : public DoctorProbe {
  public:
    // access(2) checks with the process's real user and group ids, not the effective ones.
    bool CanReadWrite(const QString& path) const override {
        return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
    }

    QStringList UserGroups() const override {
        // With a zero size, getgroups only reports how many supplementary groups there are. A
        // negative result (failure) leaves the list empty.
        const int count = ::getgroups(0, nullptr);
        std::vector<gid_t> ids(static_cast<std::size_t>(count > 0 ? count : 0));
        // The second call may fill fewer entries than the first call reported, so the vector is
        // cut to what was filled. The effective group is added because getgroups need not include
        // it.
        const int got = ids.empty() ? 0 : ::getgroups(count, ids.data());
        ids.resize(static_cast<std::size_t>(got > 0 ? got : 0));
        ids.push_back(::getegid());
        QStringList names;
        // Each name is kept once, in first-seen order, so an effective group that is also a
        // supplementary one is not listed twice.
        for (const gid_t id : ids) {
            const QString name = GroupName(id);
            if (!names.contains(name)) {
                names << name;
            }
        }
        return names;
    }

    // stat follows symlinks, so the group is that of the node a link points to. A failed stat
    // gives an empty name, which NodeFinding reads as the node being missing.
    QString GroupOf(const QString& path) const override {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
            return QString();
        }
        return GroupName(info.st_gid);
    }

    bool Installed(const QString& path) const override { return QFileInfo::exists(path); }

    // Compares the trimmed comm file of each numeric /proc entry with the name. comm holds the
    // kernel's short command name (at most 15 characters), so a longer name only matches in that
    // cut form. A process whose comm cannot be opened is skipped.
    bool Running(const QString& process_name) const override {
        const QDir proc(QStringLiteral("/proc"));
        for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // Skips entries such as self that are not process ids.
            if (!pid.front().isDigit()) {
                continue;
            }
            QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly) &&
                QString::fromUtf8(comm.readAll()).trimmed() == process_name) {
                return true;
            }
        }
        return false;
    }

  private:
    // Falls back to the numeric id when the group database has no entry for it, so an unnamed
    // group still shows as something.
    static QString GroupName(gid_t id) {
        const group* entry = ::getgrgid(id);
        return entry != nullptr ? QString::fromLocal8Bit(entry->gr_name) : QString::number(id);
    }
};

// The groups NodeFinding names as granting access when a node of that kind is owned by root.
const QString kTtyGroup = QStringLiteral("dialout");
const QString kUsbGroup = QStringLiteral("plugdev");
// Fix commands: the first removes brltty, the second only stops and disables its udev service.
const QString kRemoveBrltty = QStringLiteral("sudo apt remove brltty");
const QString kStopBrltty = QStringLiteral("sudo systemctl disable --now brltty-udev.service");
// uaccess is applied by 73-seat-late.rules: a rule tagging later has no effect.
const QString kSeatLateRule = QStringLiteral("73-seat-late.rules");

// An unreadable file yields an empty string, which EffectiveRules then treats like an empty,
// masking file.
QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// The rule files udev reads: by file name, the one in the earliest folder. A file that is empty
// (or a link to /dev/null) masks the others of its name, so it is left out.
std::map<QString, QString> EffectiveRules(const QStringList& folders) {
    // try_emplace keeps the first path seen for a name, so walking the folders in precedence order
    // makes the earliest folder win. A masking file still takes its name's slot and is dropped
    // below, which hides the later files of that name too.
    std::map<QString, QString> seen;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.rules")}, QDir::Files)) {
            seen.try_emplace(name, dir.filePath(name));
        }
    }
    // Being a std::map, the result is in file-name order, the order the callers walk it in.
    std::map<QString, QString> rules;
    for (const auto& [name, path] : seen) {
        QString text = ReadText(path);
        if (!text.trimmed().isEmpty()) {
            rules.emplace(name, std::move(text));
        }
    }
    return rules;
}

// A rule line (not a comment) that matches the FT232R's vendor and product ids.
bool ClaimsFt232r(const QString& rules) {
    // Each line is checked on its own. The short form matches text such as 403/6001/600. The
    // quoted pair matches a line holding both "0403" and "6001", as in idVendor and idProduct
    // matches.
    for (const QString& raw : rules.split(u'\n')) {
        const QString line = raw.trimmed();
        // Only lines that begin with # are skipped.
        if (line.startsWith(u'#')) {
            continue;
        }
        if (line.contains(QStringLiteral("403/6001")) ||
            (line.contains(QStringLiteral("\"0403\"")) &&
             line.contains(QStringLiteral("\"6001\"")))) {
            return true;
        }
    }
    return false;
}

// Our rule as ReadSystem found it: its file name, the path of the file in force, and its text.
struct RuleState {
    QString name;  // empty when our rule is not installed
    QString path;
    QString text;
};

struct SystemState {
    RuleState rule;
    bool rule_grants = false;  // our rule is installed and gives the seat's user access
    QString brltty_claim;      // the brltty rule file that claims FT232R bridges, or empty
};

// Reads the effective rules once. Check hands the result to each finding that depends on them.
SystemState ReadSystem(const DoctorRoots& roots) {
    SystemState state;
    const auto rules = EffectiveRules(roots.rule_folders);
    for (const auto& [name, text] : rules) {
        // Any rule whose name mentions varnel counts as ours. The first in name order is taken,
        // and kRuleFile replaces it when present. Example: with 60-varnel.rules and
        // 70-varnel-logger.rules, 60-varnel.rules is taken first and then replaced; a later
        // 80-varnel.rules would not replace kRuleFile.
        if (name.contains(QStringLiteral("varnel"), Qt::CaseInsensitive) &&
            (state.rule.name.isEmpty() || name == ConnectionDoctor::kRuleFile)) {
            state.rule.name = name;
            state.rule.text = text;
        }
        // Only the first brltty rule in name order that claims the bridge is recorded.
        if (name.contains(QStringLiteral("brltty"), Qt::CaseInsensitive) && ClaimsFt232r(text) &&
            state.brltty_claim.isEmpty()) {
            state.brltty_claim = name;
        }
    }
    // The path is found by walking the folders in precedence order, stopping at the first that
    // holds the name.
    if (!state.rule.name.isEmpty()) {
        for (const QString& folder : roots.rule_folders) {
            const QString path = QDir(folder).filePath(state.rule.name);
            if (QFileInfo::exists(path)) {
                state.rule.path = path;
                break;
            }
        }
        // The rule grants access only if it uses uaccess and its name sorts before
        // 73-seat-late.rules. The comparison is QString's code-unit order, so
        // 70-varnel-logger.rules qualifies and 80-varnel.rules does not.
        state.rule_grants =
            state.rule.text.contains(QStringLiteral("uaccess")) && state.rule.name < kSeatLateRule;
    }
    return state;
}

// Builds one finding. An empty fix means no command is offered.
DoctorFinding Finding(DoctorSeverity severity, DoctorTopic topic, int bridge, QString english,
                      QString japanese, QString fix = QString()) {
    return DoctorFinding{severity,      topic, bridge, std::move(english), std::move(japanese),
                         std::move(fix)};
}

// Whether the user may open a device node, and if not, who may and what would let the user.
DoctorFinding NodeFinding(const DoctorProbe& probe, const SystemState& system, DoctorTopic topic,
                          int bridge, const QString& path) {
    // The topic picks both the wording and the group named when root owns the node: kTtyGroup for
    // the serial device, kUsbGroup for the USB node.
    const bool tty = topic == DoctorTopic::SerialDevice;
    const QString what_en = tty ? QStringLiteral("Serial device") : QStringLiteral("USB node");
    const QString what_ja = tty ? QStringLiteral("シリアルデバイス") : QStringLiteral("USB ノード");
    if (probe.CanReadWrite(path)) {
        return Finding(DoctorSeverity::Ok, topic, bridge,
                       QStringLiteral("%1 %2: you can open it").arg(what_en, path),
                       QStringLiteral("%1 %2: 開けます").arg(what_ja, path));
    }
    const QString rule_group = tty ? kTtyGroup : kUsbGroup;
    // An empty group means stat failed: sysfs lists the device but its node is missing.
    const QString group = probe.GroupOf(path);
    if (group.isEmpty()) {
        return Finding(
            DoctorSeverity::Problem, topic, bridge,
            QStringLiteral("%1 %2 does not exist although sysfs lists it").arg(what_en, path),
            QStringLiteral("%1 %2 がありません（sysfs には現れています）").arg(what_ja, path),
            ConnectionDoctor::kReapplyRules);
    }
    // A root-owned node grants nothing through its group, so the usual group for its kind is named
    // instead. Example: /dev/ttyUSB0 owned by dialout, with the user outside it, gets a usermod
    // fix for dialout. Owned by root, it names dialout but offers the rule fixes below.
    const QString granting = group == u"root" ? rule_group : group;
    const bool member = probe.UserGroups().contains(granting);
    QString fix;
    // Fixes in order of choice: join the owning group when it is not root and the user lacks it;
    // otherwise install our rule if it grants nothing; otherwise re-trigger the rules.
    if (!member && group != u"root") {
        fix = QStringLiteral("sudo usermod -aG %1 \"$USER\"").arg(granting);
    } else if (!system.rule_grants) {
        fix = ConnectionDoctor::kInstallRule;
    } else {
        // The rule is there, but this device was added before it came.
        fix = ConnectionDoctor::kReapplyRules;
    }
    // When the user already belongs to the granting group, both messages leave out the membership
    // clause.
    const QString member_en =
        member ? QString() : QStringLiteral(", which you are not a member of");
    const QString member_ja = member ? QString() : QStringLiteral("、あなたは属していません");
    return Finding(
        DoctorSeverity::Problem, topic, bridge,
        QStringLiteral("%1 %2: you cannot open it for reading and writing (group %3%4). Group %5 "
                       "or our udev rule (uaccess, for the user at the seat) grants it; after "
                       "joining a group, log in again.")
            .arg(what_en, path, group, member_en, granting),
        QStringLiteral("%1 %2 を読み書きで開く権限がありません（グループ %3%4）。%5 "
                       "グループへの参加か、udev ルール（uaccess、席についているユーザー）で"
                       "開けるようになります。グループに参加したら、ログインし直してください。")
            .arg(what_ja, path, group, member_ja, granting),
        fix);
}

// Tags each finding with the bridge's index in found.bridges, so BlockedBridgeMessage can select
// them. An empty bus adds a single system-wide note and nothing more.
void AddBridgeFindings(const DoctorFindings& found, const DoctorProbe& probe,
                       const SystemState& system, std::vector<DoctorFinding>& items) {
    if (found.bridges.empty()) {
        items.push_back(Finding(DoctorSeverity::Note, DoctorTopic::Bridges, -1,
                                QStringLiteral("No FTDI bridge on the USB bus: connect the logger"),
                                QStringLiteral("USB バスに FTDI ブリッジがありません。ロガーを"
                                               "接続してください")));
        return;
    }
    for (std::size_t i = 0; i < found.bridges.size(); ++i) {
        const DoctorBridge& bridge = found.bridges[i];
        const int index = static_cast<int>(i);
        // The dash is only for the listing line; the findings below test the empty field itself.
        const QString device =
            bridge.serial_device.isEmpty() ? QStringLiteral("-") : bridge.serial_device;
        items.push_back(Finding(DoctorSeverity::Ok, DoctorTopic::Bridges, index,
                                QStringLiteral("FTDI bridge %1 (%2), serial device %3")
                                    .arg(bridge.serial_number, bridge.description, device),
                                QStringLiteral("FTDI ブリッジ %1（%2）、シリアルデバイス %3")
                                    .arg(bridge.serial_number, bridge.description, device)));
        // With no serial device there is no node to test. The cause is put on brltty when one of
        // its rules claims the bridge, and otherwise on the ftdi_sio driver.
        if (bridge.serial_device.isEmpty()) {
            const bool brltty = !system.brltty_claim.isEmpty();
            items.push_back(Finding(
                DoctorSeverity::Problem, DoctorTopic::SerialDevice, index,
                brltty ? QStringLiteral("Bridge %1 has no serial device: brltty has taken it "
                                        "(plug the logger in again after the fix)")
                             .arg(bridge.serial_number)
                       : QStringLiteral("Bridge %1 has no serial device: the ftdi_sio driver "
                                        "is not bound to it")
                             .arg(bridge.serial_number),
                brltty ? QStringLiteral("ブリッジ %1 にシリアルデバイスがありません。brltty "
                                        "が使っています（直したらロガーを接続し直してください）")
                             .arg(bridge.serial_number)
                       : QStringLiteral("ブリッジ %1 にシリアルデバイスがありません。ftdi_sio "
                                        "ドライバが割り当てられていません")
                             .arg(bridge.serial_number),
                brltty ? kRemoveBrltty : QStringLiteral("sudo modprobe ftdi_sio")));
        } else {
            items.push_back(
                NodeFinding(probe, system, DoctorTopic::SerialDevice, index, bridge.serial_device));
        }
        // The USB node is checked only when Bridges could build its path from the bus number and
        // address.
        if (!bridge.usb_node.isEmpty()) {
            items.push_back(
                NodeFinding(probe, system, DoctorTopic::UsbNode, index, bridge.usb_node));
        }
    }
}

// Three outcomes: not installed, installed but not granting access, or installed and granting it.
DoctorFinding RuleFinding(const SystemState& system) {
    const RuleState& rule = system.rule;
    if (rule.name.isEmpty()) {
        return Finding(
            DoctorSeverity::Problem, DoctorTopic::UdevRule, -1,
            QStringLiteral("The udev rule %1 is not installed").arg(ConnectionDoctor::kRuleFile),
            QStringLiteral("udev ルール %1 がインストールされていません")
                .arg(ConnectionDoctor::kRuleFile),
            ConnectionDoctor::kInstallRule);
    }
    // Example for the second case: an old /etc/udev/rules.d/60-varnel.rules gives the fix "sudo rm
    // /etc/udev/rules.d/60-varnel.rules && " followed by the install command.
    if (!system.rule_grants) {
        // Our file replaces one of the same name; one of another name must go.
        const QString fix =
            rule.name == ConnectionDoctor::kRuleFile
                ? ConnectionDoctor::kInstallRule
                : QStringLiteral("sudo rm %1 && %2").arg(rule.path, ConnectionDoctor::kInstallRule);
        return Finding(DoctorSeverity::Problem, DoctorTopic::UdevRule, -1,
                       QStringLiteral("The udev rule %1 is an old one: it does not give the "
                                      "user at the seat access (uaccess)")
                           .arg(rule.path),
                       QStringLiteral("udev ルール %1 は古いものです。席についているユーザーに"
                                      "権限を与えません（uaccess）")
                           .arg(rule.path),
                       fix);
    }
    return Finding(DoctorSeverity::Ok, DoctorTopic::UdevRule, -1,
                   QStringLiteral("The udev rule %1 is installed").arg(rule.path),
                   QStringLiteral("udev ルール %1 はインストールされています").arg(rule.path));
}

// A brltty rule that claims the bridge is a problem whether or not brltty runs. A running brltty
// without such a rule is only a note, offered with the command that stops its udev service.
DoctorFinding BrailleFinding(const DoctorProbe& probe, const SystemState& system) {
    if (!system.brltty_claim.isEmpty()) {
        return Finding(
            DoctorSeverity::Problem, DoctorTopic::BrailleDaemon, -1,
            QStringLiteral("brltty's udev rule %1 claims FT232R bridges (0403:6001): it takes the "
                           "logger's port. Remove brltty unless a braille display is used")
                .arg(system.brltty_claim),
            QStringLiteral("brltty の udev ルール %1 が FT232R ブリッジ（0403:6001）を対象に"
                           "しています。ロガーのポートを取ってしまいます。点字ディスプレイを使わ"
                           "ないなら brltty を削除してください")
                .arg(system.brltty_claim),
            kRemoveBrltty);
    }
    if (probe.Running(QStringLiteral("brltty"))) {
        return Finding(DoctorSeverity::Note, DoctorTopic::BrailleDaemon, -1,
                       QStringLiteral("brltty runs; its udev rules do not claim FT232R bridges"),
                       QStringLiteral("brltty が動いています。その udev ルールは FT232R "
                                      "ブリッジを対象にしていません"),
                       kStopBrltty);
    }
    return Finding(DoctorSeverity::Ok, DoctorTopic::BrailleDaemon, -1,
                   QStringLiteral("No braille-display daemon claims FT232R bridges"),
                   QStringLiteral("FT232R ブリッジを対象にする点字ディスプレイのデーモンはあり"
                                  "ません"));
}

// ModemManager counts as present if its program, a systemd unit in either of the two folders, or
// its D-Bus service file exists, or if a process of that name runs.
DoctorFinding ModemFinding(const DoctorProbe& probe, const SystemState& system) {
    const bool present =
        probe.Installed(QStringLiteral("/usr/sbin/ModemManager")) ||
        probe.Installed(QStringLiteral("/usr/lib/systemd/system/ModemManager.service")) ||
        probe.Installed(QStringLiteral("/lib/systemd/system/ModemManager.service")) ||
        probe.Installed(
            QStringLiteral("/usr/share/dbus-1/system-services/org.freedesktop.ModemManager1."
                           "service")) ||
        probe.Running(QStringLiteral("ModemManager"));
    if (!present) {
        return Finding(DoctorSeverity::Ok, DoctorTopic::ModemManager, -1,
                       QStringLiteral("No modem manager is installed"),
                       QStringLiteral("モデムマネージャはインストールされていません"));
    }
    // Only our rule's text is searched. When our rule is not installed that text is empty, so this
    // falls through to the problem with the install command as its fix.
    if (system.rule.text.contains(QStringLiteral("ID_MM_DEVICE_IGNORE"))) {
        return Finding(DoctorSeverity::Note, DoctorTopic::ModemManager, -1,
                       QStringLiteral("ModemManager is installed; our udev rule tells it to "
                                      "leave the logger alone"),
                       QStringLiteral("ModemManager がインストールされています。udev ルールが"
                                      "ロガーに触れないよう指示しています"));
    }
    return Finding(DoctorSeverity::Problem, DoctorTopic::ModemManager, -1,
                   QStringLiteral("ModemManager is installed and may probe the logger's port: "
                                  "no udev rule tells it to leave the logger alone"),
                   QStringLiteral("ModemManager がインストールされていて、ロガーのポートを探る"
                                  "ことがあります。ロガーに触れないよう指示する udev ルールが"
                                  "ありません"),
                   ConnectionDoctor::kInstallRule);
}

// The system probe is a function-local static, so the returned reference stays valid for the life
// of the program.
const DoctorProbe& ProbeOf(const DoctorRoots& roots) {
    return roots.probe != nullptr ? *roots.probe : SystemDoctorProbe();
}

}  // namespace

// Built once, on first use, and shared by every caller; SystemProbe keeps no state.
const DoctorProbe& SystemDoctorProbe() {
    static const SystemProbe probe;
    return probe;
}

// Only Problem findings count; notes do not.
bool DoctorFindings::HasProblem() const {
    return std::any_of(items.begin(), items.end(), [](const DoctorFinding& finding) {
        return finding.severity == DoctorSeverity::Problem;
    });
}

namespace ConnectionDoctor {

std::vector<DoctorBridge> Bridges(const DoctorRoots& roots) {
    std::vector<DoctorBridge> bridges;
    const QDir dev(roots.dev);
    // Bridges keep the order ListDevices gives them, and the findings' bridge indexes follow that
    // order.
    for (const auto& device : Ftd2xxLinux(roots.sysfs).ListDevices()) {
        DoctorBridge bridge;
        bridge.serial_number = device.serial_number;
        bridge.description = device.description;
        // The COM port number is one more than the ttyUSB index: com_port 1 gives ttyUSB0, and 0
        // means no serial device.
        if (device.com_port > 0) {
            bridge.serial_device =
                dev.filePath(QStringLiteral("ttyUSB%1").arg(device.com_port - 1));
        }
        // Bus and address are padded to three digits: bus 1, address 5 gives bus/usb/001/005 under
        // the dev root.
        if (device.bus_number > 0 && device.device_address > 0) {
            bridge.usb_node = dev.filePath(QStringLiteral("bus/usb/%1/%2")
                                               .arg(device.bus_number, 3, 10, QChar(u'0'))
                                               .arg(device.device_address, 3, 10, QChar(u'0')));
        }
        bridges.push_back(bridge);
    }
    return bridges;
}

// A bridge without a serial device can never be opened. A bridge without a USB node path is judged
// by its serial device alone.
bool CanOpen(const DoctorBridge& bridge, const DoctorRoots& roots) {
    const DoctorProbe& probe = ProbeOf(roots);
    return !bridge.serial_device.isEmpty() && probe.CanReadWrite(bridge.serial_device) &&
           (bridge.usb_node.isEmpty() || probe.CanReadWrite(bridge.usb_node));
}

// The findings come in a fixed order: the bridges' own, then the udev rule, the braille daemon and
// the modem manager.
DoctorFindings Check(const DoctorRoots& roots) {
    const DoctorProbe& probe = ProbeOf(roots);
    const SystemState system = ReadSystem(roots);
    DoctorFindings found;
    found.bridges = Bridges(roots);
    AddBridgeFindings(found, probe, system, found.items);
    found.items.push_back(RuleFinding(system));
    found.items.push_back(BrailleFinding(probe, system));
    found.items.push_back(ModemFinding(probe, system));
    return found;
}

// An index outside the bridges leaves the serial number blank in the heading, but the system-wide
// problems are still listed.
QString BlockedBridgeMessage(const DoctorFindings& findings, int bridge) {
    const QString serial = bridge >= 0 && static_cast<std::size_t>(bridge) < findings.bridges.size()
                               ? findings.bridges[static_cast<std::size_t>(bridge)].serial_number
                               : QString();
    QString text =
        QStringLiteral("ロガー（シリアル番号 %1）の USB 機器を開けません。\r\n").arg(serial);
    QStringList fixes;
    // Lists only problems, in the order of the findings: those of this bridge and those with
    // bridge -1.
    for (const DoctorFinding& finding : findings.items) {
        if (finding.severity != DoctorSeverity::Problem ||
            (finding.bridge != -1 && finding.bridge != bridge)) {
            continue;
        }
        text += QStringLiteral("・") + finding.japanese + QStringLiteral("\r\n");
        // A fix shared by several problems, such as the install command, is listed once, where it
        // first appears.
        if (!finding.fix.isEmpty() && !fixes.contains(finding.fix)) {
            fixes << finding.fix;
        }
    }
    if (!fixes.isEmpty()) {
        text +=
            QStringLiteral("\r\n端末で次のコマンドを実行し、ロガーを接続し直してください。\r\n") +
            fixes.join(QStringLiteral("\r\n"));
    }
    return text;
}

}  // namespace ConnectionDoctor
