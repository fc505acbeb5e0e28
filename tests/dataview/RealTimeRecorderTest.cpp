// The real-time recorder: pacing requests, the moving window, the information copy, the end, the
// limit of 500,000 samples, and a journal that cannot be written.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <utility>

#include "app/ApplicationStatus.h"
#include "common/DayNumber.h"
#include "dataview/RealTimeRecorder.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "support/CoreRig.h"
#include "support/EventLoop.h"
#include "support/FakeSerialPort.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingFrontend.h"
#include "text/LangageSet.h"

namespace {

class RealTimeRecorderTest : public testing::Test, public CoreRig<> {
  protected:
    RealTimeRecorderTest() : CoreRig(1) {
        clock.SetNow(start_);
        // No logger is recorded, so requests go nowhere; the samples are handed in by hand.
    }

    static std::vector<DataChannel> Sample(double t) { return {{11, {t}}, {13, {50}}, {14, {10}}}; }

    DataSet First(double date) {
        DataSet d;
        d.channels = Sample(20);
        d.dates = {date};
        d.marks = {1};
        d.data_form_type = kRealTimeData;
        return d;
    }

    const double start_ = DayNumberFromParts(2019, 1, 11, 10, 0, 0);
};

TEST_F(RealTimeRecorderTest, IntervalWindowAndInformation) {
    RealTimeRecorder recorder(status);
    recorder.RealStart(QStringLiteral("10") + StatusWord(0));
    EXPECT_EQ(status.RealDataForm(), &recorder);
    EXPECT_DOUBLE_EQ(recorder.IntervalDays(), 10.0 / 86400);
    EXPECT_DOUBLE_EQ(recorder.WindowSpan(), 1.0 / 144);  // 100 s would be below 10 minutes
    recorder.AllDataSet(First(start_));
    EXPECT_EQ(recorder.RealState(), 1);
    EXPECT_DOUBLE_EQ(recorder.WindowStart(), start_ - 60.0 / 86400);  // a tenth of the span
    const HardStatus& info = recorder.Data().hard_stat;
    EXPECT_EQ(info[HardStatusField::IntervalValue].ToInteger(), 10);
    EXPECT_EQ(info[HardStatusField::IntervalUnit].ToInteger(), 0);

    RealTimeRecorder minutes(status);
    minutes.RealStart(QStringLiteral("5") + StatusWord(1));
    EXPECT_DOUBLE_EQ(minutes.WindowSpan(), 50.0 / 1440);
}

// Regression: the information copy took the raw date, not the date the window keeps.
TEST_F(RealTimeRecorderTest, LaterSamplesKeepTheirDatesInOrder) {
    RealTimeRecorder recorder(status);
    recorder.RealStart(QStringLiteral("2") + StatusWord(0));
    recorder.AllDataSet(First(start_));
    recorder.OneDataSet(Sample(21), start_ - 1.0);  // a clock set back by a day
    const DataSet& data = recorder.Data();
    ASSERT_EQ(data.SampleCount(), 2u);
    EXPECT_EQ(data.dates[1], start_);
    EXPECT_EQ(data.hard_stat[HardStatusField::LastRecordTime].ToReal(), start_);
    EXPECT_EQ(data.hard_stat[HardStatusField::RecordCount].ToInteger(), 2);
    EXPECT_EQ(data.marks, (std::vector<int>{1, 0}));
    EXPECT_EQ(data.channels[0].values, (std::vector<double>{20, 21}));
}

// Regression: the pacing timer fired during the limit's message and sample 500,001 was written.
// Regression: the pacing timer fired while the limit's message box was up, and a sample that
// arrived then was written past the end of the arrays.
TEST_F(RealTimeRecorderTest, StopsAtHalfAMillionSamples) {
    RealTimeRecorder recorder(status);
    int ended = 0;
    recorder.on_ended = [&] { ++ended; };
    recorder.RealStart(QStringLiteral("2") + StatusWord(0));
    recorder.AllDataSet(First(start_));
    qsizetype requests_while_shown = -1;
    bool shown = false;
    frontend.while_message_shown = [&](const QString&) {
        if (std::exchange(shown, true)) {
            return;
        }
        // The box stays up long past the next due time, serving events; a late reply comes in.
        const qsizetype before = frontend.Calls("panel:0").size();
        clock.SetNow(start_ + 1);
        ServeEvents(300);
        recorder.OneDataSet(Sample(20), start_ + 1);
        requests_while_shown = frontend.Calls("panel:0").size() - before;
    };
    for (std::size_t i = 1; i < RealTimeRecorder::kMaxSamples; ++i) {
        recorder.OneDataSet(Sample(20), start_ + static_cast<double>(i) * 2 / 86400);
    }
    EXPECT_EQ(recorder.Data().SampleCount(), RealTimeRecorder::kMaxSamples);
    EXPECT_EQ(recorder.Data().channels[0].values.size(), RealTimeRecorder::kMaxSamples);
    EXPECT_EQ(requests_while_shown, 0);
    EXPECT_EQ(frontend.messages, QStringList{MessageText(124)});
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(recorder.IsRunning());
    EXPECT_EQ(status.RealDataForm(), nullptr);
    recorder.OneDataSet(Sample(20), start_ + 2);
    EXPECT_EQ(recorder.Data().SampleCount(), RealTimeRecorder::kMaxSamples);
}

TEST_F(RealTimeRecorderTest, EndingWithoutASample) {
    RealTimeRecorder recorder(status);
    recorder.RealStart(QStringLiteral("10") + StatusWord(0));
    recorder.RealEnd();
    EXPECT_EQ(recorder.Data().SampleCount(), 0u);
    EXPECT_EQ(status.RealDataForm(), nullptr);
    recorder.AllDataSet(First(start_));  // a late first sample is not taken
    EXPECT_EQ(recorder.Data().SampleCount(), 0u);
}

// The host as the recorder sees it, counting the measurements asked for.
class CountingRequester final : public MeasurementRequester {
  public:
    explicit CountingRequester(Clock& clock_in) : clock(clock_in) {}
    void SetRealDataForm(RealTimeWindow* window) override { window_ = window; }
    RealTimeWindow* RealDataForm() const override { return window_; }
    void RequestMeasurement(bool) override { ++requests; }
    void EndMeasurements() override {}
    void RealTimeStateChanged() override {}
    void ShowLimitReached() override {}
    Clock& GetClock() override { return clock; }
    int requests = 0;

  private:
    Clock& clock;
    RealTimeWindow* window_ = nullptr;
};

// Regression: after the program was busy past a due time, the late sample and the next one were
// both taken in the same second, giving two samples with the same date and the same values.
TEST_F(RealTimeRecorderTest, ALateSampleIsNotFollowedByOneOfTheSameSecond) {
    const double second = 1.0 / 86400;
    CountingRequester host(clock);
    RealTimeRecorder recorder(host);
    recorder.RealStart(QStringLiteral("2") + StatusWord(0));
    EXPECT_EQ(host.requests, 1);
    recorder.AllDataSet(First(start_));
    clock.SetNow(start_ + 2 * second);
    ServeEvents(250);
    EXPECT_EQ(host.requests, 2);  // on time
    // The event loop was held up for four seconds: the reply is taken in late.
    clock.SetNow(start_ + 6 * second);
    recorder.OneDataSet(Sample(21), start_ + 6 * second);
    ServeEvents(350);
    EXPECT_EQ(host.requests, 2) << "the next sample would share the late one's second";
    clock.SetNow(start_ + 7 * second);
    ServeEvents(250);
    EXPECT_EQ(host.requests, 3);  // taken once, in the next second
    recorder.OneDataSet(Sample(22), start_ + 7 * second);
    clock.SetNow(start_ + 8 * second);
    ServeEvents(250);
    EXPECT_EQ(host.requests, 3);  // and the interval runs from there
    clock.SetNow(start_ + 9 * second);
    ServeEvents(250);
    EXPECT_EQ(host.requests, 4);
    recorder.RealEnd();
}

struct JournalFaultCase {
    const char* name;
    bool folder_is_a_file;  // otherwise the disk fills up while sample 4 is written
    std::size_t told_at;    // the sample after which the user is told
    std::size_t kept;       // whole samples the journal gives back
};

// Regression: a journal that could not be made (read-only state folder) or written (full disk)
// failed without a word, and a crash later lost the samples the user thought were safe.
TEST_F(RealTimeRecorderTest, AJournalThatCannotBeWrittenIsToldOnceAndTheRunGoesOn) {
    const JournalFaultCase cases[] = {
        {"the state folder cannot be made", true, 1, 0},
        {"the disk fills up mid-run", false, 4, 3},
    };
    for (const JournalFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir state;
        // A folder under a regular file cannot be made, even by root.
        QFile file(state.filePath("file"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        const QString path = state.filePath(
            c.folder_is_a_file ? "file/varnel-controller/run.journal" : "run.journal");
        RealTimeRecorder recorder(status);
        recorder.JournalTo(path);
        QStringList told;
        std::vector<std::size_t> told_at;
        recorder.on_journal_failed = [&](const QString& why) {
            told << why;
            told_at.push_back(recorder.SampleCount());
        };
        recorder.RealStart(QStringLiteral("2") + StatusWord(0));
        recorder.AllDataSet(First(start_));
        std::optional<FileSizeLimit> full_disk;
        if (!c.folder_is_a_file) {
            // Room for two more samples and part of a third.
            full_disk.emplace(static_cast<rlim_t>(QFileInfo(path).size() + 2 * 36 + 10));
        }
        for (int i = 1; i < 8; ++i) {
            recorder.OneDataSet(Sample(20 + i), start_ + 2.0 * i / 86400);
            if (i == 5) {
                full_disk.reset();  // room again: the journal is not tried again
            }
        }
        recorder.RealEnd();
        EXPECT_EQ(told_at, std::vector<std::size_t>{c.told_at});
        ASSERT_EQ(told.size(), 1);
        EXPECT_FALSE(told.first().isEmpty());
        EXPECT_TRUE(recorder.JournalFailed());
        ASSERT_EQ(recorder.Data().SampleCount(), 8u);
        EXPECT_EQ(recorder.Data().channels[0].values.back(), 27);
        const RealTimeJournal::ReadResult r = RealTimeJournal::Read(path);
        if (c.kept == 0) {
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        ASSERT_EQ(r.outcome, RealTimeJournal::ReadResult::Outcome::Recovered);
        EXPECT_TRUE(r.torn_end);
        ASSERT_EQ(r.data.SampleCount(), c.kept);
        for (std::size_t i = 0; i < c.kept; ++i) {
            EXPECT_EQ(r.data.dates[i], recorder.Data().dates[i]);
            EXPECT_EQ(r.data.channels[0].values[i], recorder.Data().channels[0].values[i]);
        }
        recorder.ReleaseJournal();
        EXPECT_FALSE(QFile::exists(path));
    }
}

}  // namespace
