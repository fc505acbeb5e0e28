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
        // A logger as far as the runs can tell, but no device answers: requests go nowhere and
        // the samples are handed in by hand.
        status.Presence().MarkConnected();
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

// A sample keeps the date the protocol read, also one before the sample before it (a clock set
// back); the information copy takes the dates as kept.
TEST_F(RealTimeRecorderTest, LaterSamplesKeepTheirDates) {
    RealTimeRecorder recorder(status);
    recorder.RealStart(QStringLiteral("2") + StatusWord(0));
    recorder.AllDataSet(First(start_));
    recorder.OneDataSet(Sample(21), start_ - 1.0);
    const DataSet& data = recorder.Data();
    ASSERT_EQ(data.SampleCount(), 2u);
    EXPECT_EQ(data.dates[1], start_ - 1.0);
    EXPECT_EQ(data.hard_stat[HardStatusField::FirstRecordTime].ToReal(), start_);
    EXPECT_EQ(data.hard_stat[HardStatusField::LastRecordTime].ToReal(), start_ - 1.0);
    EXPECT_EQ(data.hard_stat[HardStatusField::RecordCount].ToInteger(), 2);
    EXPECT_EQ(data.channels[0].values, (std::vector<double>{20, 21}));
    recorder.RealEnd();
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
    CountingRequester host(clock);
    RealTimeRecorder recorder(host);
    recorder.RealStart(QStringLiteral("2") + StatusWord(0));
    EXPECT_EQ(host.requests, 1);
    recorder.AllDataSet(First(start_));
    clock.Pass(2);
    ServeEvents(250);
    EXPECT_EQ(host.requests, 2);  // on time
    // The event loop was held up for four seconds: the reply is taken in late.
    clock.Pass(4);
    recorder.OneDataSet(Sample(21), clock.NowDayNumber());
    ServeEvents(350);
    EXPECT_EQ(host.requests, 2) << "the next sample would share the late one's second";
    clock.Pass(1);
    ServeEvents(250);
    EXPECT_EQ(host.requests, 3);  // taken once, in the next second
    recorder.OneDataSet(Sample(22), clock.NowDayNumber());
    clock.Pass(1);
    ServeEvents(250);
    EXPECT_EQ(host.requests, 3);  // and the interval runs from there
    clock.Pass(1);
    ServeEvents(250);
    EXPECT_EQ(host.requests, 4);
    recorder.RealEnd();
}

struct ClockChangeCase {
    const char* name;
    double step_seconds;  // how far the computer's clock is set between samples 2 and 3
    bool told;            // a change: sample 3 starts a segment and the change is told
};

// Regression: setting the computer's clock back stopped the requests until the local time
// caught up with the due time (a 60 s step back: no sample for 60 s; daylight saving time's end:
// an hour), and a change was neither marked in the data nor said.
TEST_F(RealTimeRecorderTest, AChangeOfTheClockIsMarkedAndToldAndThePacingGoesOn) {
    const ClockChangeCase cases[] = {
        {"set back a minute", -60, true},
        {"daylight saving time ends", -3600, true},
        {"daylight saving time begins", 3600, true},
        {"set back a second", -1, true},
        {"set forward a second (a time service's nudge)", 1, false},
    };
    const double second = 1.0 / 86400;
    for (const ClockChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        clock.SetNow(start_);
        CountingRequester host(clock);
        RealTimeRecorder recorder(host);
        std::vector<std::pair<double, double>> told;
        recorder.on_clock_changed = [&](double expected, double found) {
            told.emplace_back(expected, found);
        };
        recorder.RealStart(QStringLiteral("2") + StatusWord(0));
        recorder.AllDataSet(First(clock.NowDayNumber()));
        clock.Pass(2);
        ServeEvents(250);
        recorder.OneDataSet(Sample(21), clock.NowDayNumber());
        // The clock is set while the program waits for the next sample, looking at the clocks
        // every 100 ms.
        clock.SetNow(clock.NowDayNumber() + c.step_seconds * second);
        const double changed_at = clock.NowDayNumber();
        ServeEvents(150);
        for (int i = 0; i < 3; ++i) {
            clock.Pass(2);
            ServeEvents(250);
            recorder.OneDataSet(Sample(22 + i), clock.NowDayNumber());
        }
        // One request per interval all along.
        EXPECT_EQ(host.requests, 5);
        const DataSet& data = recorder.Data();
        ASSERT_EQ(data.SampleCount(), 5u);
        EXPECT_EQ(data.marks, (std::vector<int>{1, 0, c.told ? 1 : 0, 0, 0}));
        // Each sample is dated with the local time it was taken at.
        EXPECT_DOUBLE_EQ(data.dates[2], changed_at + 2 * second);
        EXPECT_DOUBLE_EQ(data.dates[4], changed_at + 6 * second);
        if (c.told) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NEAR(told[0].first, start_ + 2 * second, 0.01 * second);
            EXPECT_NEAR(told[0].second, changed_at, 0.01 * second);
            // The moving window follows the samples to their new dates.
            EXPECT_LE(recorder.WindowStart(), data.dates.back());
            EXPECT_GT(recorder.WindowEnd(), data.dates.back());
        } else {
            EXPECT_TRUE(told.empty());
        }
        recorder.RealEnd();
    }
}

// A run that rides out gaps (the command line's) asks again after a failed measurement, marks
// the first sample after the gap, and ends once a gap has lasted as long as it was given; a run
// that does not (the data window's) leaves the failure to end it.
TEST_F(RealTimeRecorderTest, AGapIsRiddenOutMarkedAndGivenUpOn) {
    CountingRequester host(clock);
    RealTimeRecorder window_run(host);
    window_run.RealStart(QStringLiteral("2") + StatusWord(0));
    EXPECT_FALSE(window_run.RideOutFailedMeasurement(QStringLiteral("TimeOut")));
    window_run.RealEnd();

    host.requests = 0;
    RealTimeRecorder recorder(host);
    recorder.RideOutGaps(20000);
    QStringList began;
    std::vector<std::int64_t> ended;
    recorder.on_gap_began = [&](const QString& why) { began << why; };
    recorder.on_gap_ended = [&](std::int64_t ms) { ended.push_back(ms); };
    recorder.RealStart(QStringLiteral("2") + StatusWord(0));
    recorder.AllDataSet(First(clock.NowDayNumber()));
    clock.Pass(2);
    ServeEvents(250);
    EXPECT_EQ(host.requests, 2);
    // The logger does not answer: the engine gives up after about four seconds, twice.
    for (int i = 0; i < 2; ++i) {
        clock.Pass(4);
        EXPECT_TRUE(recorder.RideOutFailedMeasurement(QStringLiteral("TimeOut")));
        ServeEvents(250);
        EXPECT_EQ(host.requests, 3 + i);  // asked again at once: the due time has passed
    }
    EXPECT_EQ(began, QStringList{QStringLiteral("TimeOut")});
    clock.Pass(0.5);
    recorder.OneDataSet(Sample(21), clock.NowDayNumber());
    EXPECT_EQ(ended, std::vector<std::int64_t>{8500});
    clock.Pass(2);
    ServeEvents(250);
    recorder.OneDataSet(Sample(22), clock.NowDayNumber());
    EXPECT_EQ(recorder.Data().marks, (std::vector<int>{1, 1, 0}));
    EXPECT_TRUE(recorder.IsRunning());

    // A gap that outlasts the time given ends the run.
    int ends = 0;
    recorder.on_ended = [&] { ++ends; };
    for (int i = 0; i < 10 && recorder.IsRunning(); ++i) {
        clock.Pass(2);
        ServeEvents(250);
        clock.Pass(4);
        EXPECT_TRUE(recorder.RideOutFailedMeasurement(QStringLiteral("ComPortError")));
    }
    EXPECT_FALSE(recorder.IsRunning());
    EXPECT_TRUE(recorder.GaveUp());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(began.size(), 2);
    EXPECT_EQ(recorder.Data().SampleCount(), 3u);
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
