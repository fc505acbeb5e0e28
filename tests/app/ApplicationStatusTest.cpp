// ApplicationStatus: identity, the stored temperature unit, the responsive wait and the shared
// records held by value.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

#include "app/ApplicationStatus.h"
#include "app/Frontend.h"
#include "common/Identity.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "support/CoreRig.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingFrontend.h"

namespace {

class ApplicationStatusTest : public testing::Test, public CoreRig<> {
  protected:
    // The 25 is the clock's step per read that the tick-wrap test counts on, and the same rig
    // supplies settings, clock, frontend, port, ftdi and status to every test below.
    ApplicationStatusTest() : CoreRig(25) {}
};

TEST_F(ApplicationStatusTest, Identity) {
    EXPECT_EQ(ApplicationStatus::ProductName(), "Varnel");
    EXPECT_EQ(ApplicationStatus::AppTitle(), "Varnel Controller");
    EXPECT_EQ(ApplicationStatus::VersionText(), "v2.00");
    EXPECT_EQ(FormatVersionText(2, 1, 5), "v2.15");
    EXPECT_EQ(FormatVersionText(10, 12, 0), "v10.120");
}

TEST_F(ApplicationStatusTest, TempModeReadingRule) {
    // With no TempMode key in the settings the reading falls back to 0.
    EXPECT_EQ(status.GetTempMode(), 0);  // nothing stored
    // Text is read as a number, rounded half to even, and kept only when the result is 0 or 1. So
    // "1.4" gives 1, "1.5" rounds to 2 and gives 0, and "256" is out of range and gives 0. A
    // leading space or trailing letters still yield 1 for " 1" and "1abc".
    const std::pair<const char*, int> cases[] = {
        {"1", 1},   {"0", 0},     {"2", 0},    {"abc", 0},
        {"-5", 0},  {"1.4", 1},   {"1.5", 0},  // rounds to 2
        {"0.5", 0},                            // rounds to the even 0
        {"0.6", 1}, {" 1", 1},    {"1abc", 1}, {"256", 0},
        {"257", 0}, {"1E999", 0}, {"", 0},
    };
    for (const auto& [stored, expected] : cases) {
        // Each case overwrites the same key, so each reading sees only that case's text; the
        // streamed value names the failing case.
        settings.Write("Varnel Controller", "Varnel Controller", "TempMode", stored);
        EXPECT_EQ(status.GetTempMode(), expected) << stored;
    }
    // A value that is not 0 or 1 is not rewritten.
    settings.Write("Varnel Controller", "Varnel Controller", "TempMode", "abc");
    // The value is read only to show that reading leaves an unusable stored value as it was.
    status.GetTempMode();
    EXPECT_EQ(settings.Read("Varnel Controller", "Varnel Controller", "TempMode"), "abc");

    // SaveTempMode stores the digit as text, and the next GetTempMode reads it back, going through
    // the same settings store.
    ASSERT_TRUE(status.TempUnit().SaveTempMode(1));
    EXPECT_EQ(settings.Read("Varnel Controller", "Varnel Controller", "TempMode"), "1");
    EXPECT_EQ(status.GetTempMode(), 1);
    ASSERT_TRUE(status.TempUnit().SaveTempMode(0));
    EXPECT_EQ(status.GetTempMode(), 0);
}

TEST_F(ApplicationStatusTest, WaitZeroProcessesEventsOnce) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    // The singleShot(0) callback is only queued, so fired being true shows that even a zero wait
    // serves pending events once.
    status.WaitMilliseconds(0);
    EXPECT_TRUE(fired);
}

TEST_F(ApplicationStatusTest, WaitLastsAsLongAcrossTheTickWrap) {
    // The manual clock moves 25 ms per read; the wait must end at the first read that is
    // 100 ms past its start, wherever the counter stands.
    for (std::uint32_t start : {1000u, 0xFFFFFFF0u, 0x7FFFFFF0u, 0xFFFFFFFFu}) {
        // Start values just below both the signed and unsigned wrap points show the elapsed time
        // is taken by unsigned 32-bit subtraction. For 0xFFFFFFF0 the counter passes zero mid-wait
        // yet the difference is still 125.
        clock.SetTick(start);
        status.WaitMilliseconds(100);
        // The wait's reads return start, +25, +50, +75 and +100, where it ends. The test's own
        // read then returns +125.
        EXPECT_EQ(clock.TickMilliseconds() - start, 125u) << start;
    }
}

TEST_F(ApplicationStatusTest, EventsAreServedDuringAWait) {
    // A real clock here, since the manual clock would end the wait without any time passing for
    // the QTimer.
    SystemClock real_clock;
    ApplicationStatus real_time_status(settings, real_clock, frontend, port, ftdi);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    const std::uint32_t start = real_clock.TickMilliseconds();
    real_time_status.WaitMilliseconds(60);
    EXPECT_GE(real_clock.TickMilliseconds() - start, 60u);
    // A 5 ms timer could fire about twelve times in 60 ms; asking for only three keeps the check
    // loose against a busy machine.
    EXPECT_GE(ticks, 3);
}

TEST_F(ApplicationStatusTest, RecordsAreHeldByValue) {
    HardStatus record;
    record[HardStatusField::RecognitionName] = FieldValue::Text("0012");
    status.SetHardStatus(record);
    // Storing the hardware status tells the frontend once through "update".
    EXPECT_EQ(frontend.Calls("update").size(), 1);
    // Changing the caller's record after the call must not reach the stored one.
    record[HardStatusField::RecognitionName] = FieldValue::Text("9999");
    HardStatus copy = status.Record().GetHardStatus();
    EXPECT_EQ(copy[HardStatusField::RecognitionName].text(), "0012");
    // GetHardStatus hands back a copy, so editing it leaves the stored ModelName empty.
    copy[HardStatusField::ModelName] = FieldValue::Text("changed");
    EXPECT_TRUE(status.Record().GetHardStatus()[HardStatusField::ModelName].IsEmpty());

    HardStatus record_settings;
    record_settings[HardStatusField::IntervalValue] = FieldValue::Integer(10);
    status.Record().SetRecordSettings(record_settings);
    record_settings[HardStatusField::IntervalValue] = FieldValue::Integer(20);
    EXPECT_EQ(status.GetRecordSettings()[HardStatusField::IntervalValue].ToInteger(), 10);
    // SetRecordSettings adds no "update" call: the count stays at the one from SetHardStatus.
    EXPECT_EQ(frontend.Calls("update").size(), 1);
}

}  // namespace
