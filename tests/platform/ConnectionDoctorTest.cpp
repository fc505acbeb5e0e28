// The connection checks on made-up sysfs, /dev and udev rule trees, with a probe that answers
// for the current user.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include "platform/ConnectionDoctor.h"
#include "support/FakeSysfs.h"

namespace {

// Our rule as packaging/70-varnel-logger.rules has it.
const QByteArray kOurRule =
    "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", MODE=\"0660\", "
    "GROUP=\"dialout\", TAG+=\"uaccess\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n"
    "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", ATTR{idVendor}==\"0403\", "
    "ATTR{idProduct}==\"6001\", MODE=\"0660\", GROUP=\"plugdev\", TAG+=\"uaccess\", "
    "ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n";
// A rule of an earlier release: groups only.
const QByteArray kOldRule =
    "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", "
    "GROUP=\"dialout\"\n";
// As brltty's packages ship it.
const QByteArray kBrlttyClaims =
    "# Device: 0403:6001\n"
    "ENV{PRODUCT}==\"403/6001/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"at,ce,hm,ht,md\", "
    "GOTO=\"brltty_usb_run\"\n";
// The header line names our ids, but the PRODUCT match names other ones; BrlttyRunsWithoutClaim
// expects only a Note with it, so the match counts and the comment does not.
const QByteArray kBrlttyOtherIds =
    "# Device: 0403:6001 (handled elsewhere)\n"
    "ENV{PRODUCT}==\"1c71/c005/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"hw\", GOTO=\"brltty_usb_run\"\n";

// Both paths are relative to the fake /dev root and begin with "/", because Dev() joins them by
// plain concatenation.
const QString kTty = QStringLiteral("/ttyUSB0");
const QString kUsbNode = QStringLiteral("/bus/usb/001/007");
// The exact fix the doctor must give for a closed tty owned by dialout; the desktop message test
// looks for it too.
const QString kAddToDialout = QStringLiteral("sudo usermod -aG dialout \"$USER\"");

// Answers come only from the public fields each test fills in; the default group list holds just
// "alice", so the user is in neither dialout nor plugdev.
class FakeProbe final : public DoctorProbe {
  public:
    // Only paths added to openable count as readable and writable; every other node is closed.
    bool CanReadWrite(const QString& path) const override { return openable.contains(path); }
    QStringList UserGroups() const override { return groups; }
    // A missing path has no group (empty string); an existing path not listed in owners belongs to
    // "root".
    QString GroupOf(const QString& path) const override {
        return QFileInfo::exists(path) ? owners.value(path, QStringLiteral("root")) : QString();
    }
    bool Installed(const QString& path) const override { return installed.contains(path); }
    bool Running(const QString& name) const override { return running.contains(name); }

    QSet<QString> openable;
    QStringList groups = {QStringLiteral("alice")};
    QMap<QString, QString> owners;
    QStringList installed;
    QStringList running;
};

// A temporary system: sysfs, /dev and the four rule folders (etc, run, usrlib, lib).
class FakeSystem {
  public:
    // Every root lies under one temporary folder, so each test starts from an empty system; only
    // the sysfs folder is made up front.
    FakeSystem() {
        roots_.sysfs = Path("sys");
        roots_.dev = Path("dev");
        roots_.rule_folders = {Path("etc"), Path("run"), Path("usrlib"), Path("lib")};
        // roots_ points at this object's own probe, so a copy of FakeSystem would still point at
        // the original's probe.
        roots_.probe = &probe;
        QDir().mkpath(roots_.sysfs);
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Dev(const QString& name) const { return roots_.dev + name; }

    // The logger's bridge on bus 1 as device 7, with or without ttyUSB0 bound.
    void PlugBridge(bool tty_bound) {
        // A tty index of -1 leaves no tty bound; 0 binds ttyUSB0 to the bridge.
        AddUsbDevice(roots_.sysfs, "1-1.2", "0403", "ZRK02001", "VRN10-TH USB", tty_bound ? 0 : -1);
        // The USB node file always exists; the tty node exists only when bound, so the probe
        // reports no group for it otherwise.
        WriteTestFile(Dev(kUsbNode), "");
        if (tty_bound) {
            WriteTestFile(Dev(kTty), "");
        }
    }

    void AddRule(const QString& folder, const QString& name, const QByteArray& text) {
        // The folder is one of the names given in the constructor: "etc", "run", "usrlib" or
        // "lib".
        WriteTestFile(Path(folder) + "/" + name, text);
    }

    // Each call checks the system afresh, so probe and file changes made before it are seen.
    DoctorFindings Check() const { return ConnectionDoctor::Check(roots_); }
    const DoctorRoots& Roots() const { return roots_; }

    FakeProbe probe;

  private:
    QTemporaryDir dir_;
    DoctorRoots roots_;
};

// Returns the first finding of the topic, or nullptr; the pointer points into found and is valid
// only while found lives.
const DoctorFinding* Find(const DoctorFindings& found, DoctorTopic topic) {
    for (const DoctorFinding& finding : found.items) {
        if (finding.topic == topic) {
            return &finding;
        }
    }
    return nullptr;
}

struct Node {
    QString group;  // owner of the device node ("root" by default)
    // True adds the node's /dev path to the probe's openable set.
    bool open = false;
};

struct RuleFile {
    QString folder;
    QString name;
    QByteArray text;
};

struct Expect {
    DoctorTopic topic;
    DoctorSeverity severity;
    QString fix;       // "{etc}" stands for the first rule folder
    QString mentions;  // a word the English text must hold, or empty
};

// One fake system and what the doctor must say about it; expect names only the topics to check,
// and problem is the expected HasProblem().
struct Case {
    const char* name;
    bool bridge = false;
    bool tty_bound = true;
    Node tty;
    Node usb;
    std::vector<RuleFile> rules;
    QStringList installed;
    QStringList running;
    std::vector<Expect> expect;
    bool problem = false;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Our current rule in the first rule folder under its packaged name, where the rule check passes.
const RuleFile kRuleInstalled{"etc", "70-varnel-logger.rules", kOurRule};

using S = DoctorSeverity;
using T = DoctorTopic;

const std::vector<Case>& Cases() {
    // The fix for no rule of ours is install; when our rule is in place but the USB node still
    // stays closed, it is reapply.
    static const QString install = ConnectionDoctor::kInstallRule;
    static const QString reapply = ConnectionDoctor::kReapplyRules;
    // Fields follow Case's order: name, bridge, tty_bound, tty node, USB node, rule files,
    // installed paths, running names, expected findings, HasProblem. An empty file in etc hides a
    // file of the same name in usrlib, for our rule and for brltty's alike.
    static const std::vector<Case> cases = {
        {"NoBridge",
         false,
         true,
         {},
         {},
         {kRuleInstalled},
         {},
         {},
         {{T::Bridges, S::Note, "", "No FTDI bridge"}, {T::UdevRule, S::Ok, "", ""}},
         false},
        {"BridgeThatOpens",
         true,
         true,
         {"dialout", true},
         {"plugdev", true},
         {kRuleInstalled},
         {},
         {},
         {{T::Bridges, S::Ok, "", "ZRK02001"},
          {T::SerialDevice, S::Ok, "", "/ttyUSB0"},
          {T::UsbNode, S::Ok, "", "/bus/usb/001/007"},
          {T::BrailleDaemon, S::Ok, "", ""},
          {T::ModemManager, S::Ok, "", ""}},
         false},
        {"TtyClosedNamesTheGroup",
         true,
         true,
         {"dialout", false},
         {"plugdev", true},
         {kRuleInstalled},
         {},
         {},
         {{T::SerialDevice, S::Problem, kAddToDialout, "dialout"}},
         true},
        {"UsbNodeClosedWithoutRule",
         true,
         true,
         {"dialout", true},
         {"root", false},
         {},
         {},
         {},
         {{T::UsbNode, S::Problem, install, "plugdev"}, {T::UdevRule, S::Problem, install, ""}},
         true},
        {"UsbNodeClosedRuleNotYetApplied",
         true,
         true,
         {"dialout", true},
         {"root", false},
         {kRuleInstalled},
         {},
         {},
         {{T::UsbNode, S::Problem, reapply, "plugdev"}, {T::UdevRule, S::Ok, "", ""}},
         true},
        {"OldRuleUnderAnotherName",
         false,
         true,
         {},
         {},
         {{"etc", "99-varnel.rules", kOldRule}},
         {},
         {},
         {{T::UdevRule, S::Problem, "sudo rm {etc}/99-varnel.rules && " + install, "uaccess"}},
         true},
        {"RuleMaskedByAnEmptyFile",
         false,
         true,
         {},
         {},
         {{"usrlib", "70-varnel-logger.rules", kOurRule}, {"etc", "70-varnel-logger.rules", ""}},
         {},
         {},
         {{T::UdevRule, S::Problem, install, "not installed"}},
         true},
        {"PackagedRule",
         false,
         true,
         {},
         {},
         {{"usrlib", "70-varnel-logger.rules", kOurRule}},
         {},
         {},
         {{T::UdevRule, S::Ok, "", "usrlib"}},
         false},
        {"BrlttyClaimsTheBridge",
         true,
         false,
         {},
         {"plugdev", true},
         {kRuleInstalled, {"usrlib", "85-brltty.rules", kBrlttyClaims}},
         {"/usr/bin/brltty"},
         {},
         {{T::BrailleDaemon, S::Problem, "sudo apt remove brltty", "85-brltty.rules"},
          {T::SerialDevice, S::Problem, "sudo apt remove brltty", "brltty"}},
         true},
        {"BrlttyClaimMaskedInEtc",
         false,
         true,
         {},
         {},
         {kRuleInstalled,
          {"usrlib", "85-brltty.rules", kBrlttyClaims},
          {"etc", "85-brltty.rules", ""}},
         {},
         {},
         {{T::BrailleDaemon, S::Ok, "", ""}},
         false},
        {"BrlttyRunsWithoutClaim",
         false,
         true,
         {},
         {},
         {kRuleInstalled, {"lib", "85-brltty.rules", kBrlttyOtherIds}},
         {},
         {"brltty"},
         {{T::BrailleDaemon, S::Note, "sudo systemctl disable --now brltty-udev.service", "runs"}},
         false},
        {"ModemManagerWithoutRule",
         false,
         true,
         {},
         {},
         {},
         {"/usr/sbin/ModemManager"},
         {},
         {{T::ModemManager, S::Problem, install, "ModemManager"}},
         true},
        {"ModemManagerToldToKeepAway",
         false,
         true,
         {},
         {},
         {kRuleInstalled},
         {"/usr/share/dbus-1/system-services/org.freedesktop.ModemManager1.service"},
         {},
         {{T::ModemManager, S::Note, "", "leave the logger alone"}},
         false},
    };
    return cases;
}

class ConnectionDoctorCases : public testing::TestWithParam<Case> {};

TEST_P(ConnectionDoctorCases, FindingsAndFixes) {
    const Case& c = GetParam();
    // A fresh temporary system for each case, so no files carry over from one case to the next.
    FakeSystem system;
    if (c.bridge) {
        system.PlugBridge(c.tty_bound);
        // Both nodes are set up alike: an empty group keeps the probe's "root" default, and open
        // makes the node openable.
        for (const auto& [path, node] : {std::pair{kTty, c.tty}, std::pair{kUsbNode, c.usb}}) {
            if (!node.group.isEmpty()) {
                system.probe.owners[system.Dev(path)] = node.group;
            }
            if (node.open) {
                system.probe.openable << system.Dev(path);
            }
        }
    }
    // Rule files are written after the bridge, into the folders named by each case.
    for (const RuleFile& rule : c.rules) {
        system.AddRule(rule.folder, rule.name, rule.text);
    }
    system.probe.installed = c.installed;
    system.probe.running = c.running;

    const DoctorFindings found = system.Check();
    for (const Expect& e : c.expect) {
        // The topic number names the expectation that failed, since one case checks several.
        SCOPED_TRACE(static_cast<int>(e.topic));
        const DoctorFinding* finding = Find(found, e.topic);
        // A missing topic ends the case here, because the lines below dereference finding.
        ASSERT_NE(finding, nullptr);
        EXPECT_EQ(finding->severity, e.severity) << finding->english.toStdString();
        QString fix = e.fix;
        // e is const and QString::replace edits in place, so the fix is copied first; "{etc}"
        // becomes the temporary etc folder, e.g. in the "sudo rm" fix for an old rule.
        EXPECT_EQ(finding->fix, fix.replace("{etc}", system.Path("etc")));
        // An empty mentions is found in any text, so it requires no word.
        EXPECT_TRUE(finding->english.contains(e.mentions)) << finding->english.toStdString();
        // Every finding checked must carry a Japanese text as well.
        EXPECT_FALSE(finding->japanese.isEmpty());
    }
    // The overall flag is checked apart from the listed topics, so a Problem on an unlisted topic
    // also fails the case.
    EXPECT_EQ(found.HasProblem(), c.problem);
    if (c.bridge) {
        ASSERT_EQ(found.bridges.size(), 1u);
        // Opening needs a bound tty and both nodes open; in TtyClosedNamesTheGroup the closed tty
        // alone makes this false.
        EXPECT_EQ(ConnectionDoctor::CanOpen(found.bridges[0], system.Roots()),
                  c.tty_bound && c.tty.open && c.usb.open);
    }
}

// Each run is named after its case, so case names must be unique and valid test names.
INSTANTIATE_TEST_SUITE_P(Systems, ConnectionDoctorCases, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& param_info) {
                             return std::string(param_info.param.name);
                         });

// The bridge's tty is owned by dialout, but nothing opens, no rule is installed and ModemManager
// is installed: several findings at once.
TEST(ConnectionDoctor, DesktopMessageNamesTheBridgeAndEveryFixOnce) {
    FakeSystem system;
    system.PlugBridge(true);
    // Only the tty's group is set; the USB node stays owned by root, and neither node is openable.
    system.probe.owners[system.Dev(kTty)] = "dialout";
    system.probe.installed = {"/usr/sbin/ModemManager"};
    const DoctorFindings found = system.Check();
    ASSERT_EQ(found.bridges.size(), 1u);
    EXPECT_EQ(found.bridges[0].serial_device, system.Dev(kTty));
    EXPECT_EQ(found.bridges[0].usb_node, system.Dev(kUsbNode));
    EXPECT_FALSE(ConnectionDoctor::CanOpen(found.bridges[0], system.Roots()));

    // Index 0 picks the only bridge found.
    const QString message = ConnectionDoctor::BlockedBridgeMessage(found, 0);
    EXPECT_TRUE(message.contains("ZRK02001"));
    EXPECT_TRUE(message.contains(system.Dev(kTty)));
    EXPECT_TRUE(message.contains(kAddToDialout));
    // The USB node, the missing rule and the modem manager share one fix: named once.
    EXPECT_EQ(message.count(ConnectionDoctor::kInstallRule), 1);
    // Sections are joined without more than one blank line between them.
    EXPECT_FALSE(message.contains("\n\n\n"));
}

}  // namespace
