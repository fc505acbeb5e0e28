// The data window's model: filling, the shown ranges and the graph commands, the mouse on a
// graph, and the real-time samples taken in.
#include "dataview/DataViewModel.h"

#include <algorithm>
#include <utility>

#include "common/Format.h"
#include "dataview/DataListModel.h"
#include "dataview/DateStretches.h"
#include "dataview/RealTimeRecorder.h"
#include "text/InfoTexts.h"
#include "text/LangageSet.h"

namespace {

// The shown value range of a channel reaches this far past the running extremes of a run.
constexpr double kAutoScrollMargin = 2.5;

// One busy flag per GraphCommand: the count is the last enumerator plus one, so it relies on
// DateRight staying the last command of the enum.
constexpr std::size_t kCommandCount = static_cast<std::size_t>(GraphCommand::DateRight) + 1;

// The fitted value range of a column: around its extremes, or around 0 when no value is a reading
// (an empty graph, no statistics).
GraphNavigation::Range FittedValues(const std::vector<double>& values, const ChannelExtremes& e) {
    // When the column holds no reading, the fit is taken around 0 and the extreme indices are
    // never used to look up values.
    if (!e.found) {
        return GraphNavigation::FitValues(0, 0);
    }
    // The extremes hold 0-based sample indices, so the range is fitted to the values found at
    // those indices.
    return GraphNavigation::FitValues(values[e.smallest], values[e.largest]);
}

}  // namespace

// busy_ is sized here, before any RunCommand indexes it by command, and every flag starts false.
DataViewModel::DataViewModel(QObject* parent) : QObject(parent), busy_(kCommandCount, false) {}

void DataViewModel::Load(DataSet data_set) {
    data_ = WindowDataSet(std::move(data_set));
    descents_.clear();  // a loaded data set has its dates in order
    const std::size_t n = data_.SampleCount();
    // The marks are padded with 0 up to the sample count, which comes from the dates, or cut down
    // to it; resize does the same for the columns below.
    data_.marks.resize(n, 0);
    // A sample a channel holds no value for is missing, not a 0 reading.
    for (DataChannel& channel : data_.channels) {
        channel.values.resize(n, kMissingValue);
    }
    // An empty data set keeps the previous shown dates, because front() and back() would be
    // undefined on empty vectors.
    if (n > 0) {
        const Range dates = GraphNavigation::FitDates(data_.dates.front(), data_.dates.back());
        shown_start_ = dates.low;
        shown_end_ = dates.high;
    }
    channels_.clear();
    for (const DataChannel& channel : data_.channels) {
        ChannelRecord record;
        record.kind = channel.kind;
        if (n > 0) {
            // The statistics cover indices 0..n-1 inclusive; the n > 0 guard matters because n - 1
            // would wrap round for n = 0.
            record.extremes = StatisticsOf(channel.values, 0, n - 1);
            const Range values = FittedValues(channel.values, record.extremes);
            record.shown_bottom = values.low;
            record.shown_top = values.high;
        }
        // The index is built even for an empty column, so AppendSample can always extend it.
        record.index.Build(channel.values);
        channels_.push_back(std::move(record));
    }
    caption_ = DataCaption(data_.data_form_type, data_.hard_stat);
    default_file_name_ = ::DefaultFileName(data_.hard_stat);
    // SetSaved signals only on a change, so reloading file data into an already saved window stays
    // quiet.
    SetSaved(data_.data_form_type == kFileData);
    // Only DatesChanged is sent; by its declaration it redraws every graph, values included.
    Q_EMIT DatesChanged();
}

QString DataViewModel::PanelTitle() const {
    return data_.data_form_type == kFileData ? caption_ : DataKindName(data_.data_form_type);
}

QString DataViewModel::InfoText(int row, std::uint8_t temp_mode) const {
    // The full set of information texts is built on each call, and one row is picked from it.
    return InfoTexts(data_.hard_stat, temp_mode)[static_cast<std::size_t>(row)];
}

QString DataViewModel::PrintInformation(std::uint8_t temp_mode) const {
    const QString crlf = QStringLiteral("\r\n");
    const auto line = [&](int field) {
        return InfoFieldLabel(field) + QStringLiteral(" ") + InfoText(field, temp_mode);
    };
    // The lines are the caption, a blank line, row 0, a blank line, then rows 5 and 6, joined by
    // CRLF.
    return caption_ + crlf + crlf + line(0) + crlf + crlf + line(5) + crlf + line(6);
}

double DataViewModel::FillProgress() const {
    // Without a list the progress is 0; otherwise the list's ratio is clamped, so 104.2 reads as
    // 100.
    return list_ == nullptr ? 0.0 : std::clamp(list_->FillRatio(), 0.0, 100.0);
}

void DataViewModel::SetSaved(bool saved) {
    if (saved == saved_) {
        return;
    }
    saved_ = saved;
    Q_EMIT SavedChanged(saved_);
}

QString DataViewModel::SaveQuestion() const {
    return QStringLiteral(" '") + caption_ + QStringLiteral("' ") + MessageText(51);
}

DataViewModel::Range DataViewModel::ShownValues(int c) const {
    // at() throws for an out-of-range channel, whereas SetShownValues quietly ignores one.
    const ChannelRecord& record = channels_.at(static_cast<std::size_t>(c));
    return {record.shown_bottom, record.shown_top};
}

void DataViewModel::SetShownDates(const Range& dates) {
    // The comparison is exact on doubles; any difference, however small, counts as a change and is
    // announced.
    if (dates.low == shown_start_ && dates.high == shown_end_) {
        return;
    }
    shown_start_ = dates.low;
    shown_end_ = dates.high;
    Q_EMIT DatesChanged();
}

void DataViewModel::SetShownValues(int c, const Range& values) {
    // A channel number outside the channels is ignored without a signal.
    if (c < 0 || c >= static_cast<int>(channels_.size())) {
        return;
    }
    ChannelRecord& record = channels_[static_cast<std::size_t>(c)];
    if (values.low == record.shown_bottom && values.high == record.shown_top) {
        return;
    }
    record.shown_bottom = values.low;
    record.shown_top = values.high;
    Q_EMIT ValuesChanged(c);
}

void DataViewModel::RunCommand(GraphCommand command, int c) {
    const auto flag = static_cast<std::size_t>(command);
    // The flag stops re-entry: if a handler of a signal sent during the command runs the same
    // command again, that inner call returns at once.
    if (busy_[flag] || data_.SampleCount() == 0) {
        return;
    }
    busy_[flag] = true;
    // The shown dates are read once, before the switch, so each date command works from the range
    // as it was on entry.
    const Range dates = ShownDates();
    const GraphNavigation::Axis date_axis = GraphNavigation::DateAxis();
    switch (command) {
        case GraphCommand::Fit:
            Fit();
            break;
        case GraphCommand::ValueZoomIn:
            ChangeValues(c, GraphNavigation::ZoomIn);
            break;
        case GraphCommand::ValueZoomOut:
            ChangeValues(c, GraphNavigation::ZoomOut);
            break;
        case GraphCommand::ValueUp:
            ChangeValues(c, GraphNavigation::MoveUp);
            break;
        case GraphCommand::ValueDown:
            ChangeValues(c, GraphNavigation::MoveDown);
            break;
        case GraphCommand::DateZoomIn:
            SetShownDates(GraphNavigation::ZoomIn(dates, date_axis));
            break;
        case GraphCommand::DateZoomOut:
            SetShownDates(GraphNavigation::ZoomOut(dates, date_axis));
            break;
        case GraphCommand::DateLeft:
            // DateLeft maps to MoveDown and DateRight to MoveUp, because dates grow to the right
            // on the graph.
            SetShownDates(GraphNavigation::MoveDown(dates, date_axis));
            break;
        case GraphCommand::DateRight:
            SetShownDates(GraphNavigation::MoveUp(dates, date_axis));
            break;
    }
    busy_[flag] = false;
}

void DataViewModel::Fit() {
    // The span is taken across the stretches, because after the clock is set back the first and
    // last dates need not be the earliest and latest.
    const DateStretches::Span span = DateStretches::SpanOf(data_.dates, descents_);
    const Range fitted = GraphNavigation::FitDates(span.earliest, span.latest);
    shown_start_ = fitted.low;
    shown_end_ = fitted.high;
    // channels_ and data_.channels are indexed alike: Load builds one record per column in the
    // same order.
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Range v = FittedValues(data_.channels[i].values, channels_[i].extremes);
        channels_[i].shown_bottom = v.low;
        channels_[i].shown_top = v.high;
    }
    // Announced even when nothing moved: the fit always draws every graph again.
    Q_EMIT DatesChanged();
}

void DataViewModel::ChangeValues(int c, Range (*rule)(const Range&, const GraphNavigation::Axis&)) {
    if (c < 0 || c >= static_cast<int>(channels_.size())) {
        return;
    }
    // The channel's kind selects the value axis that the zoom or move rule steps along.
    const int kind = channels_[static_cast<std::size_t>(c)].kind;
    SetShownValues(c, rule(ShownValues(c), GraphNavigation::ValueAxisForKind(kind)));
}

void DataViewModel::PressGraph(int c, const Point& p, const Plot& plot) {
    // A second press while a box is being dragged is ignored, so the first box keeps its start.
    if (!navigation_enabled_ || dragging_) {
        return;
    }
    drag_from_ = GraphNavigation::ClampToPlot(p, plot.centre, plot.dates, plot.values);
    drag_channel_ = c;
    dragging_ = true;
}

std::optional<DataViewModel::DragBox> DataViewModel::DragTo(int c, const Point& p,
                                                            const Plot& plot) const {
    // Moves over any graph other than the one pressed give no box.
    if (!dragging_ || c != drag_channel_) {
        return std::nullopt;
    }
    const Point to = GraphNavigation::ClampToPlot(p, plot.centre, plot.dates, plot.values);
    return DragBox{drag_from_, to, GraphNavigation::BoxIsValid(drag_from_, to)};
}

DataViewModel::Release DataViewModel::ReleaseGraph(int c, const Point& p, const Plot& plot) {
    // DragTo is reused, so the end corner is clamped the same way as during the drag.
    const std::optional<DragBox> box = DragTo(c, p, plot);
    if (!box) {
        return Release::NoBox;
    }
    // The drag ends even for a refused box, so a later press can start a new one.
    dragging_ = false;
    if (!box->valid) {
        return Release::Refused;
    }
    const GraphNavigation::BoxRanges ranges =
        GraphNavigation::BoxSelection(box->from, box->to, plot.centre);
    ChannelRecord& record = channels_[static_cast<std::size_t>(c)];
    // Only graph c gets the box's values, while the dates apply to every graph; the fields are set
    // directly and one DatesChanged covers both.
    record.shown_bottom = ranges.values.low;
    record.shown_top = ranges.values.high;
    shown_start_ = ranges.dates.low;
    shown_end_ = ranges.dates.high;
    Q_EMIT DatesChanged();
    return Release::Applied;
}

std::size_t DataViewModel::NearestSample(const Point& p, const Plot& plot) const {
    return GraphNavigation::NearestSampleIndex(data_.dates, plot.centre, p.x, plot.dates,
                                               &descents_);
}

DataViewModel::ReadOut DataViewModel::ReadOutOf(std::size_t sample, int c, const Plot& plot) const {
    // sample is 1-based, so 0, which NearestSample returns for none, must not be passed here.
    const double date = data_.dates[sample - 1];
    const double value = data_.channels[static_cast<std::size_t>(c)].values[sample - 1];
    ReadOut read_out;
    read_out.text = FormatDate(date, u"yyyy/mm/dd hh:nn:ss") + QStringLiteral("   ") +
                    FormatNumber(value, u"0.00");
    // The point's x is measured from the plot's date centre, matching how the plot is drawn.
    read_out.point = {date - plot.centre, value};
    // The test uses the drawn values of the plot, inclusive at both ends, not the current shown
    // range.
    read_out.point_shown = plot.values.low <= value && value <= plot.values.high;
    return read_out;
}

void DataViewModel::ReserveForRun(std::size_t samples) {
    data_.dates.reserve(samples);
    data_.marks.reserve(samples);
    for (DataChannel& channel : data_.channels) {
        channel.values.reserve(samples);
    }
}

void DataViewModel::GiveBackRoom() {
    data_.dates.shrink_to_fit();
    data_.marks.shrink_to_fit();
    for (DataChannel& channel : data_.channels) {
        channel.values.shrink_to_fit();
    }
}

bool DataViewModel::AppendSample(const DataSet& taken) {
    // Nothing at all is changed when the sample is refused.
    if (taken.dates.empty() || data_.SampleCount() >= RealTimeRecorder::kMaxSamples) {
        return false;
    }
    // The recorder has kept the date in the domain; after a change of the computer's clock it
    // may lie before the one before it, and the sample starts a segment (mark 1).
    const double date = taken.dates.back();
    data_.dates.push_back(date);
    // NoteNewest runs after the push so that it compares the new date with the one before it.
    DateStretches::NoteNewest(data_.dates, descents_);
    // A sample taken without marks gets mark 0.
    data_.marks.push_back(taken.marks.empty() ? 0 : taken.marks.back());
    const std::size_t n = data_.dates.size();
    for (std::size_t c = 0; c < data_.channels.size(); ++c) {
        // taken.channels is indexed by the window's channel numbers, so it must hold at least as
        // many channels.
        const std::vector<double>& from = taken.channels[c].values;
        std::vector<double>& values = data_.channels[c].values;
        values.push_back(from.empty() ? kMissingValue : from.back());
        // The new value sits at 0-based index n - 1; for example the 101st sample is index 100.
        TakeIn(channels_[c].extremes, values, n - 1);
        channels_[c].index.Extend(values);
    }
    HardStatus& info = data_.hard_stat;
    // The first record time is the first date held, which after a clock change need not be the
    // earliest.
    info[HardStatusField::FirstRecordTime] = FieldValue::DateTime(data_.dates.front());
    info[HardStatusField::LastRecordTime] = FieldValue::DateTime(date);
    info[HardStatusField::RecordCount] = FieldValue::Integer(static_cast<std::int64_t>(n));
    SetSaved(false);
    layout_ = LayoutState::GrownBySample;
    // count is the size after the append: 101 when the window held 100.
    Q_EMIT SampleAppended(n);
    return true;
}

void DataViewModel::FollowMovingWindow(const Range& dates, const std::vector<double>& top,
                                       const std::vector<double>& bottom) {
    shown_start_ = dates.low;
    shown_end_ = dates.high;
    // The loop stops at the shorter of channels_ and top; bottom is read at the same index, so it
    // must be at least as long as top.
    for (std::size_t c = 0; c < channels_.size() && c < top.size(); ++c) {
        // The margin widens the range on both sides: top 23.1 shows up to 25.6, bottom 18.0 shows
        // down from 15.5.
        channels_[c].shown_top = top[c] + kAutoScrollMargin;
        channels_[c].shown_bottom = bottom[c] - kAutoScrollMargin;
    }
    // Unlike SetShownDates, the signal is sent even when nothing moved, and the values are set
    // without ValuesChanged.
    Q_EMIT DatesChanged();
}
