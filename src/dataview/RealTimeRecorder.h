// RealTimeRecorder: a real-time measurement without a window. It paces the measurement requests
// (one outstanding at a time, the next at the first 100 ms tick at or after the due time, on the
// monotonic clock), takes the samples the protocol hands back, keeps the moving date window over
// the newest samples, and stops at 500,000 samples. The real-time data window and the command
// line both run their measurement through it.
//
// A sample is dated with the computer's local time as it is when the sample is taken. Setting
// the computer's clock (by hand, a time service, daylight saving time) does not hold up or hurry
// the pacing; the first sample after such a change starts a new segment (its mark is 1) and the
// change is told through on_clock_changed. Dates may then go backwards within a run.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/DataSet.h"
#include "dataview/RealTimeJournal.h"
#include "protocol/RealTimeWindow.h"

class RealTimeRecorder final : public QObject, public RealTimeWindow {
    Q_OBJECT

  public:
    static constexpr std::size_t kMaxSamples = 500000;

    explicit RealTimeRecorder(MeasurementRequester& host);
    ~RealTimeRecorder() override;

    // Starts with an interval text: a number followed by "秒" (seconds) or "分" (minutes).
    void RealStart(const QString& interval_text);

    void AllDataSet(const DataSet& data) override;
    void OneDataSet(const std::vector<DataChannel>& sample, double date) override;
    void RealEnd() override;
    bool RideOutFailedMeasurement(const QString& why) override;

    // The local time moved against the monotonic clock by more than this between two readings
    // (or went back at all): the computer's clock was changed.
    static constexpr std::int64_t kClockChangeMs = 2000;

    // An unattended run (the command line) rides out failed measurements: a measurement that
    // fails (no reply, a port failure, bad replies) is a gap, not the end of the run. The
    // recorder asks again at the next due time, marks the first sample after the gap as the start
    // of a segment, and ends the run once a gap has lasted give_up_after_ms. Without this a
    // failed measurement ends the run, as the data window's run ends.
    void RideOutGaps(std::int64_t give_up_after_ms) { give_up_after_ms_ = give_up_after_ms; }
    // The run ended because a gap lasted too long.
    bool GaveUp() const { return gave_up_; }

    // By default the recorder keeps every sample (the command line writes them at the end). A
    // data window keeps its own columns; it asks the recorder to keep only the newest sample
    // once on_sample has returned, so that a long run is not held twice in memory.
    void KeepOnlyNewestSample() { keep_all_ = false; }

    // Writes every sample taken to a journal at path, so that the run survives a crash of the
    // program. The file is made at the first sample and stays after the end of the run until
    // ReleaseJournal: its owner releases it once the samples are saved or discarded.
    void JournalTo(const QString& path) { journal_path_ = path; }
    void ReleaseJournal();
    // The journal could not be made or written during this run: the run went on without it.
    bool JournalFailed() const { return journal_.Failed(); }

    // The samples kept (all of them, or the newest only), with the information copy as a data
    // window keeps it: first and last date as kept, and the count of samples taken.
    const DataSet& Data() const { return data_; }
    // Samples taken since the start, whichever of them are kept.
    std::size_t SampleCount() const { return count_; }
    bool IsRunning() const { return running_; }
    // 0 before the first sample, 1 after it.
    int RealState() const { return real_state_; }
    double IntervalDays() const { return interval_; }

    // The moving date window and the extremes of the samples since it last moved.
    double WindowStart() const { return window_start_; }
    double WindowEnd() const { return window_end_; }
    double WindowSpan() const { return window_span_; }
    const std::vector<double>& RunningMaximum() const { return running_max_; }
    const std::vector<double>& RunningMinimum() const { return running_min_; }

    // Called after every sample taken in, and once when the measurement has ended.
    std::function<void()> on_sample;
    std::function<void()> on_ended;
    // Called once in a run, after the sample that found it, when the journal cannot be made or
    // written (why: the system's words). The run goes on without crash protection.
    std::function<void(const QString& why)> on_journal_failed;
    // The computer's clock was changed during the run: the local time that was expected and the
    // one found (day numbers). Called once per change, when it is noticed.
    std::function<void(double expected, double found)> on_clock_changed;
    // A run that rides out gaps: a gap began (why: the failure as the protocol reports it), and a
    // gap ended with a sample taken (how long it lasted, on the monotonic clock).
    std::function<void(const QString& why)> on_gap_began;
    std::function<void(std::int64_t gap_ms)> on_gap_ended;

  private:
    void Tick();
    // Compares the local time with the monotonic clock since the last look; a change of the
    // computer's clock marks the next sample and is told.
    void WatchClock();
    // What every sample taken does to the pacing and the gap state; the mark of the sample.
    int TakeSample();
    void WindowUpdate();
    void DropAllButNewest();
    void JournalNewest();
    void TellJournalFailure();

    MeasurementRequester& host_;
    QTimer timer_;
    DataSet data_;
    bool keep_all_ = true;
    std::size_t count_ = 0;
    double first_date_ = 0.0;
    bool running_ = false;
    int real_state_ = 0;
    double interval_ = 0.0;
    int interval_number_ = 0;
    int interval_minutes_ = 0;
    std::int64_t interval_ms_ = 0;
    // When the next measurement is due, and when the last sample was taken (monotonic clock).
    std::int64_t next_due_ms_ = 0;
    std::optional<std::int64_t> last_taken_ms_;
    // The last look at the two clocks.
    std::optional<std::int64_t> seen_monotonic_ms_;
    double seen_local_ = 0.0;
    // The next sample starts a segment: the clock was changed, or a gap came before it.
    bool mark_next_ = false;
    std::optional<std::int64_t> give_up_after_ms_;
    std::optional<std::int64_t> gap_since_ms_;
    bool gave_up_ = false;
    double window_span_ = 0.0;
    double window_start_ = 0.0;
    double window_end_ = 0.0;
    std::vector<double> running_max_;
    std::vector<double> running_min_;
    QString interval_text_;
    QString journal_path_;
    RealTimeJournal::Writer journal_;
    bool journal_failure_told_ = false;
};
