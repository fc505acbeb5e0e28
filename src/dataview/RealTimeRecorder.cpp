// Pacing and taking in real-time samples.
#include "dataview/RealTimeRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "common/DayNumber.h"
#include "common/LeadingNumber.h"
#include "dataview/DataSetInfo.h"
#include "platform/Clock.h"
#include "text/LangageSet.h"

RealTimeRecorder::RealTimeRecorder(MeasurementRequester& host) : host_(host) {
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &RealTimeRecorder::Tick);
}

RealTimeRecorder::~RealTimeRecorder() {
    if (host_.RealDataForm() == this) {
        host_.SetRealDataForm(nullptr);
    }
}

void RealTimeRecorder::RealStart(const QString& interval_text) {
    host_.SetRealDataForm(this);
    host_.RealTimeStateChanged();
    running_ = true;
    real_state_ = 0;
    next_due_ms_ = 0;
    last_taken_ms_.reset();
    seen_monotonic_ms_.reset();
    mark_next_ = false;
    gap_since_ms_.reset();
    gave_up_ = false;
    window_start_ = window_end_ = 0.0;
    data_ = DataSet();
    count_ = 0;
    journal_failure_told_ = false;
    interval_text_ = interval_text;
    const double v = LeadingNumber(QStringView(interval_text));
    interval_number_ = static_cast<int>(v);
    if (interval_text.contains(StatusWord(1))) {
        interval_ = v / kMinutesPerDay;
        interval_minutes_ = 1;
        interval_ms_ = std::llround(v * 60000);
    } else {
        interval_ = v / kSecondsPerDay;
        interval_minutes_ = 0;
        interval_ms_ = std::llround(v * 1000);
    }
    window_span_ = std::max(10 * interval_, 1.0 / 144);
    next_due_ms_ = host_.GetClock().MonotonicMilliseconds();
    Tick();
}

void RealTimeRecorder::WatchClock() {
    Clock& clock = host_.GetClock();
    const std::int64_t monotonic = clock.MonotonicMilliseconds();
    const double local = clock.NowDayNumber();
    const std::optional<std::int64_t> seen = std::exchange(seen_monotonic_ms_, monotonic);
    const double seen_local = std::exchange(seen_local_, local);
    if (!seen) {
        return;
    }
    // Where the local time would be had nobody touched the clock; whole milliseconds, so that
    // the rounding of day numbers never passes for a change.
    const double expected =
        seen_local + static_cast<double>(monotonic - *seen) / kMillisecondsPerDay;
    const std::int64_t moved_ms = std::llround((local - expected) * kMillisecondsPerDay);
    if (local >= seen_local && std::abs(moved_ms) <= kClockChangeMs) {
        return;
    }
    // The first sample of a run starts a segment anyway.
    mark_next_ = real_state_ == 1;
    if (on_clock_changed) {
        on_clock_changed(expected, local);
    }
}

void RealTimeRecorder::Tick() {
    timer_.start(100);
    WatchClock();
    const std::int64_t now = host_.GetClock().MonotonicMilliseconds();
    if (now < next_due_ms_) {
        return;
    }
    // A sample taken late (the program was busy when it came due) is dated when it was taken
    // in, maybe after its next one is due already: that one waits a second, so no two samples
    // of a run share a time while the clock is left alone.
    if (last_taken_ms_ && now - *last_taken_ms_ < 1000) {
        return;
    }
    timer_.stop();
    next_due_ms_ = now + interval_ms_;
    host_.RequestMeasurement(real_state_ == 0);
}

int RealTimeRecorder::TakeSample() {
    WatchClock();
    const std::int64_t now = host_.GetClock().MonotonicMilliseconds();
    last_taken_ms_ = now;
    int mark = std::exchange(mark_next_, false) ? 1 : 0;
    if (const auto since = std::exchange(gap_since_ms_, std::nullopt)) {
        mark = 1;
        if (on_gap_ended) {
            on_gap_ended(now - *since);
        }
    }
    return mark;
}

bool RealTimeRecorder::RideOutFailedMeasurement(const QString& why) {
    if (!give_up_after_ms_ || !running_) {
        return false;
    }
    const std::int64_t now = host_.GetClock().MonotonicMilliseconds();
    if (!gap_since_ms_) {
        // The gap runs from the request that failed: the due time it was asked at.
        gap_since_ms_ = std::min(now, next_due_ms_ - interval_ms_);
        if (on_gap_began) {
            on_gap_began(why);
        }
    }
    if (now - *gap_since_ms_ >= *give_up_after_ms_) {
        gave_up_ = true;
        RealEnd();
        return true;
    }
    // Asked again at the next due time, or at once when that has passed during the failure.
    timer_.start(100);
    return true;
}

void RealTimeRecorder::AllDataSet(const DataSet& data) {
    if (!running_ || data.dates.empty() || count_ > 0) {
        return;
    }
    TakeSample();
    data_ = WindowDataSet(data);
    data_.data_form_type = kRealTimeData;
    data_.marks.resize(data_.dates.size(), 0);
    data_.marks.front() = 1;
    count_ = data_.dates.size();
    first_date_ = data_.dates.front();
    if (keep_all_) {
        data_.dates.reserve(kMaxSamples);
        data_.marks.reserve(kMaxSamples);
        for (DataChannel& channel : data_.channels) {
            channel.values.reserve(kMaxSamples);
        }
    }
    data_.hard_stat[HardStatusField::IntervalValue] = FieldValue::Integer(interval_number_);
    data_.hard_stat[HardStatusField::IntervalUnit] = FieldValue::Integer(interval_minutes_);
    WindowUpdate();
    if (!journal_path_.isEmpty() &&
        journal_.Open(journal_path_, RealTimeJournal::HeaderOf(data_, interval_text_))) {
        std::vector<double> values(data_.channels.size());
        for (std::size_t i = 0; i < data_.dates.size(); ++i) {
            for (std::size_t c = 0; c < values.size(); ++c) {
                values[c] = data_.channels[c].values[i];
            }
            journal_.Append(data_.dates[i], values);
        }
        journal_.Flush();
    }
    real_state_ = 1;
    timer_.start(100);
    if (on_sample) {
        on_sample();
    }
    if (!keep_all_) {
        DropAllButNewest();
    }
    TellJournalFailure();
}

void RealTimeRecorder::DropAllButNewest() {
    const auto keep_last = [](auto& column) {
        if (column.size() > 1) {
            column.erase(column.begin(), column.end() - 1);
            column.shrink_to_fit();
        }
    };
    keep_last(data_.dates);
    keep_last(data_.marks);
    for (DataChannel& channel : data_.channels) {
        keep_last(channel.values);
    }
}

void RealTimeRecorder::OneDataSet(const std::vector<DataChannel>& sample, double date) {
    // A sample that arrives once the arrays are full (or after the end) is not taken.
    if (!running_ || count_ == 0 || count_ >= kMaxSamples) {
        return;
    }
    real_state_ = 1;
    const int mark = TakeSample();
    // The date is the computer's local time as the protocol read it, kept in the date domain;
    // after a change of the clock it may lie before the one before it.
    const double kept =
        std::isnan(date) ? data_.dates.back() : std::clamp(date, 0.0, kDateDomainEnd);
    if (!keep_all_) {
        // Only the newest sample is kept: the window has taken the one before it.
        data_.dates.clear();
        data_.marks.clear();
        for (DataChannel& channel : data_.channels) {
            channel.values.clear();
        }
    }
    data_.dates.push_back(kept);
    data_.marks.push_back(mark);
    for (std::size_t c = 0; c < data_.channels.size(); ++c) {
        const double value =
            c < sample.size() && !sample[c].values.empty() ? sample[c].values.front() : 0.0;
        data_.channels[c].values.push_back(value);
    }
    ++count_;
    JournalNewest();
    HardStatus& info = data_.hard_stat;
    info[HardStatusField::FirstRecordTime] = FieldValue::DateTime(first_date_);
    info[HardStatusField::LastRecordTime] = FieldValue::DateTime(kept);
    info[HardStatusField::RecordCount] = FieldValue::Integer(static_cast<std::int64_t>(count_));
    WindowUpdate();
    // The pacing timer runs on only while there is room for another sample: at the limit it
    // would otherwise fire during the message below and request sample 500,001.
    if (count_ < kMaxSamples) {
        timer_.start(100);
    } else {
        timer_.stop();
    }
    if (on_sample) {
        on_sample();
    }
    TellJournalFailure();
    if (count_ >= kMaxSamples) {
        host_.ShowLimitReached();
        RealEnd();
    }
}

void RealTimeRecorder::JournalNewest() {
    if (!journal_.IsOpen()) {
        return;
    }
    std::vector<double> values(data_.channels.size());
    for (std::size_t c = 0; c < values.size(); ++c) {
        values[c] = data_.channels[c].values.back();
    }
    journal_.Append(data_.dates.back(), values);
    // Samples come at most every 2 seconds: each goes to the operating system at once, so a
    // crash loses at most the sample being taken.
    journal_.Flush();
}

void RealTimeRecorder::TellJournalFailure() {
    // Told after the sample has gone to its window, so that a front end whose message serves
    // events (and takes the next sample meanwhile) finds the sample path done.
    if (!journal_.Failed() || journal_failure_told_) {
        return;
    }
    journal_failure_told_ = true;
    if (on_journal_failed) {
        on_journal_failed(journal_.Error());
    }
}

void RealTimeRecorder::ReleaseJournal() {
    journal_.Close();
    journal_.FileClaim().Release();
}

void RealTimeRecorder::WindowUpdate() {
    const double t = data_.dates.back();
    // A sample before the window's start (the clock was set back) moves the window back to it,
    // as one at its end moves it on.
    if (count_ > 1 && window_start_ <= t && t < window_end_) {
        for (std::size_t c = 0; c < data_.channels.size(); ++c) {
            const double v = data_.channels[c].values.back();
            running_min_[c] = std::min(running_min_[c], v);
            running_max_[c] = std::max(running_max_[c], v);
        }
        return;
    }
    // The newest sample reached the window end: it now sits a tenth of the span from the left.
    window_start_ = t - window_span_ / 10;
    window_end_ = window_start_ + window_span_;
    running_max_.assign(data_.channels.size(), 0.0);
    running_min_.assign(data_.channels.size(), 0.0);
    for (std::size_t c = 0; c < data_.channels.size(); ++c) {
        running_max_[c] = running_min_[c] = data_.channels[c].values.back();
    }
}

void RealTimeRecorder::RealEnd() {
    if (!running_) {
        return;
    }
    running_ = false;
    host_.EndMeasurements();
    if (host_.RealDataForm() == this) {
        host_.SetRealDataForm(nullptr);
    }
    host_.RealTimeStateChanged();
    timer_.stop();
    journal_.Close();
    data_.dates.shrink_to_fit();
    if (on_ended) {
        on_ended();
    }
}
