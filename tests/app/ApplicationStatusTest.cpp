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
#include "support/FakeSerialPort.h"
#include "support/RecordingFrontend.h"

namespace {

class ApplicationStatusTest : public testing::Test {
  protected:
    QTemporaryDir dir_;
    SettingsStore settings_{dir_.path()};
    ManualClock clock_{0, 25};
    RecordingFrontend frontend_;
    FakeSerialPort port_;
    Ftd2xxSimulated ftdi_{dir_.filePath("bus")};
    ApplicationStatus status_{settings_, clock_, frontend_, port_, ftdi_};
};

TEST_F(ApplicationStatusTest, Identity) {
    EXPECT_EQ(ApplicationStatus::ProductName(), "Varnel");
    EXPECT_EQ(ApplicationStatus::AppTitle(), "Varnel Controller");
    EXPECT_EQ(ApplicationStatus::VersionText(), "v2.00");
    EXPECT_EQ(FormatVersionText(2, 1, 5), "v2.15");
    EXPECT_EQ(FormatVersionText(10, 12, 0), "v10.120");
}

TEST_F(ApplicationStatusTest, TempModeReadingRule) {
    EXPECT_EQ(status_.GetTempMode(), 0);  // nothing stored
    const std::pair<const char*, int> cases[] = {
        {"1", 1},   {"0", 0},     {"2", 0},    {"abc", 0},
        {"-5", 0},  {"1.4", 1},   {"1.5", 0},  // rounds to 2
        {"0.5", 0},                            // rounds to the even 0
        {"0.6", 1}, {" 1", 1},    {"1abc", 1}, {"256", 0},
        {"257", 0}, {"1E999", 0}, {"", 0},
    };
    for (const auto& [stored, expected] : cases) {
        settings_.Write("Varnel Controller", "Varnel Controller", "TempMode", stored);
        EXPECT_EQ(status_.GetTempMode(), expected) << stored;
    }
    // A value that is not 0 or 1 is not rewritten.
    settings_.Write("Varnel Controller", "Varnel Controller", "TempMode", "abc");
    status_.GetTempMode();
    EXPECT_EQ(settings_.Read("Varnel Controller", "Varnel Controller", "TempMode"), "abc");

    ASSERT_TRUE(status_.SaveTempMode(1));
    EXPECT_EQ(settings_.Read("Varnel Controller", "Varnel Controller", "TempMode"), "1");
    EXPECT_EQ(status_.GetTempMode(), 1);
    ASSERT_TRUE(status_.SaveTempMode(0));
    EXPECT_EQ(status_.GetTempMode(), 0);
}

TEST_F(ApplicationStatusTest, WaitZeroProcessesEventsOnce) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    status_.WaitMilliseconds(0);
    EXPECT_TRUE(fired);
}

TEST_F(ApplicationStatusTest, WaitLastsAsLongAcrossTheTickWrap) {
    // The manual clock moves 25 ms per read; the wait must end at the first read that is
    // 100 ms past its start, wherever the counter stands.
    for (std::uint32_t start : {1000u, 0xFFFFFFF0u, 0x7FFFFFF0u, 0xFFFFFFFFu}) {
        clock_.SetTick(start);
        status_.WaitMilliseconds(100);
        EXPECT_EQ(clock_.TickMilliseconds() - start, 125u) << start;
    }
}

TEST_F(ApplicationStatusTest, EventsAreServedDuringAWait) {
    SystemClock real_clock;
    ApplicationStatus status(settings_, real_clock, frontend_, port_, ftdi_);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    const std::uint32_t start = real_clock.TickMilliseconds();
    status.WaitMilliseconds(60);
    EXPECT_GE(real_clock.TickMilliseconds() - start, 60u);
    EXPECT_GE(ticks, 3);
}

TEST_F(ApplicationStatusTest, RecordsAreHeldByValue) {
    HardStatus record;
    record[HardStatusField::RecognitionName] = FieldValue::Text("0012");
    status_.SetHardStatus(record);
    EXPECT_EQ(frontend_.Calls("update").size(), 1);
    record[HardStatusField::RecognitionName] = FieldValue::Text("9999");
    HardStatus copy = status_.GetHardStatus();
    EXPECT_EQ(copy[HardStatusField::RecognitionName].text(), "0012");
    copy[HardStatusField::ModelName] = FieldValue::Text("changed");
    EXPECT_TRUE(status_.GetHardStatus()[HardStatusField::ModelName].IsEmpty());

    HardStatus settings;
    settings[HardStatusField::IntervalValue] = FieldValue::Integer(10);
    status_.SetRecordSettings(settings);
    settings[HardStatusField::IntervalValue] = FieldValue::Integer(20);
    EXPECT_EQ(status_.GetRecordSettings()[HardStatusField::IntervalValue].ToInteger(), 10);
    EXPECT_EQ(frontend_.Calls("update").size(), 1);
}

}  // namespace
