// The desktop program and a logger's bridge that it sees on the USB bus but may not open: the
// device watch shows one message that names the bridge and the fix, connects nothing, and does
// not repeat the message while the same bridge stays plugged in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "app/ApplicationStatus.h"
#include "app/GuiFrontend.h"
#include "app/MainForm.h"
#include "platform/Clock.h"
#include "platform/ConnectionDoctor.h"
#include "platform/Ftd2xxLinux.h"
#include "platform/SettingsStore.h"
#include "support/FakeSerialPort.h"
#include "support/FakeSysfs.h"
#include "support/Screenshot.h"

namespace {

TEST(BlockedBridge, OneMessageNamesTheBridgeAndTheFixAndNothingConnects) {
    // The bridge's serial device is looked for in this machine's /dev, where a test machine has
    // none: the user cannot open it.
    if (QFileInfo::exists(QStringLiteral("/dev/ttyUSB0"))) {
        GTEST_SKIP() << "a real /dev/ttyUSB0 is present";
    }
    QTemporaryDir dir;
    AddUsbDevice(dir.filePath("sys"), "1-1.2", "0403", "ZRK02001", "VRN10-TH USB", 0);

    SettingsStore settings(dir.filePath("config"));
    ManualClock clock(0, 25);
    FakeSerialPort port;
    Ftd2xxLinux usb(dir.filePath("sys"));
    GuiFrontend frontend;
    ApplicationStatus status(settings, clock, frontend, port, usb);
    frontend.Listen(status);
    MainForm main_form(settings);
    main_form.SetApplicationStatus(&status, &frontend);
    frontend.SetMainForm(&main_form);
    main_form.show();

    QStringList shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->text();
            SaveScreenshot(*box, QStringLiteral("BlockedBridgeMessage"));
            box->done(0);
        }
    });
    answer.start(50);
    for (int tick = 0; tick < 3; ++tick) {
        status.CheckDevicePresence();
    }
    answer.stop();

    ASSERT_EQ(shown.size(), 1) << shown.join(" / ").toStdString();
    const QString& text = shown.front();
    EXPECT_TRUE(text.contains("ZRK02001")) << text.toStdString();
    EXPECT_TRUE(text.contains("/dev/ttyUSB0")) << text.toStdString();
    EXPECT_TRUE(text.contains(ConnectionDoctor::kInstallRule)) << text.toStdString();
    EXPECT_EQ(status.Presence().GetConnectionState(), 0);
    EXPECT_TRUE(status.Presence().GetConnectedDevice().serial_number.isEmpty());
}

}  // namespace
