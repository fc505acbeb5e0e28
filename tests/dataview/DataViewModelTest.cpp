// The data window's model without a window: the first view and the fit, the graph commands at
// their limits, the drag box, the read-out, real-time samples taken in, and the saved flag, each
// with what it announces.
#include "dataview/DataViewModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include "common/DayNumber.h"
#include "dataview/DateSteps.h"

namespace {

using Range = DataViewModel::Range;
using Point = DataViewModel::Point;

const double kStart = DayNumberFromParts(2019, 1, 11, 9, 5, 3);
constexpr double kSecond = 1.0 / 86400;

// Temperature, humidity and dew point every 10 s; temperature rises from 20 by 0.1 a sample,
// humidity falls from 60 by 0.2, dew point stays at 10.
DataSet Samples(std::size_t n, int type = kDownloadedData) {
    DataSet data;
    data.data_form_type = type;
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}, {kKindDewPointC, {}}};
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i);
        data.dates.push_back(kStart + 10 * x * kSecond);
        data.channels[0].values.push_back(20 + 0.1 * x);
        data.channels[1].values.push_back(60 - 0.2 * x);
        data.channels[2].values.push_back(10);
    }
    data.marks.assign(n, 0);
    data.hard_stat[HardStatusField::RecognitionName] = FieldValue::Text(QStringLiteral("0012"));
    return data;
}

class DataViewModelTest : public testing::Test {
  protected:
    DataViewModelTest() {
        model_.Load(Samples(100));
        model_.SetNavigationEnabled(true);
        dates_changed_.clear();
    }
    // The plot of a graph drawn with the shown ranges, centred on the first sample.
    DataViewModel::Plot Plot(int c) const {
        return {kStart, model_.ShownDates(), model_.ShownValues(c)};
    }

    DataViewModel model_;
    QSignalSpy dates_changed_{&model_, &DataViewModel::DatesChanged};
    QSignalSpy values_changed_{&model_, &DataViewModel::ValuesChanged};
};

TEST_F(DataViewModelTest, FirstViewAndFitShowEverySample) {
    const Range dates{kStart, kStart + 990 * kSecond};
    EXPECT_EQ(model_.ShownDates(), dates);
    EXPECT_EQ(model_.ShownValues(0), (Range{20 - 2.5, 20 + 0.1 * 99 + 2.5}));
    EXPECT_EQ(model_.ShownValues(1), (Range{60 - 0.2 * 99 - 2.5, 60 + 2.5}));
    EXPECT_EQ(model_.Channels()[1].extremes.largest, 0u);
    EXPECT_EQ(model_.Channels()[1].extremes.smallest, 99u);

    const Range values1 = model_.ShownValues(1);
    model_.SetShownDates({kStart + 0.001, kStart + 0.002});
    model_.SetShownValues(1, {30, 31});
    dates_changed_.clear();
    model_.RunCommand(GraphCommand::Fit);
    EXPECT_EQ(model_.ShownDates(), dates);
    EXPECT_EQ(model_.ShownValues(1), values1);
    EXPECT_EQ(dates_changed_.count(), 1);
    // A fit that moves nothing still draws every graph again.
    model_.RunCommand(GraphCommand::Fit);
    EXPECT_EQ(dates_changed_.count(), 2);

    // One sample (or all at one date) used to show the dates up to the domain's end: its date
    // is shown in the middle of an hour either side, as the first view and as the fit.
    const Range around{kStart - 1.0 / 24, kStart + 1.0 / 24};
    model_.Load(Samples(1));
    EXPECT_EQ(model_.ShownDates(), around);
    model_.RunCommand(GraphCommand::Fit);
    EXPECT_EQ(model_.ShownDates(), around);
    DataSet same_date = Samples(3);
    same_date.dates.assign(3, kStart);
    model_.Load(same_date);
    EXPECT_EQ(model_.ShownDates(), around);
}

// A channel whose every value is missing used to fit its values around NaN: it gets a finite
// range, and the others are fitted to their values that are there.
TEST_F(DataViewModelTest, MissingValuesTakeNoPartInTheFit) {
    DataSet data = Samples(5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    data.channels[0].values = {nan, 21, nan, 19, nan};
    data.channels[1].values.assign(5, nan);
    model_.Load(data);
    EXPECT_EQ(model_.ShownValues(0), (Range{19 - 2.5, 21 + 2.5}));
    EXPECT_EQ(model_.Channels()[0].extremes.smallest, 3u);
    EXPECT_EQ(model_.Channels()[0].extremes.largest, 1u);
    EXPECT_FALSE(model_.Channels()[1].extremes.found);
    EXPECT_EQ(model_.ShownValues(1), (Range{-2.5, 2.5}));
    model_.RunCommand(GraphCommand::Fit);
    EXPECT_EQ(model_.ShownValues(0), (Range{19 - 2.5, 21 + 2.5}));
    EXPECT_EQ(model_.ShownValues(1), (Range{-2.5, 2.5}));
}

struct LimitCase {
    const char* name;
    GraphCommand command;
    int channel;
    std::function<Range(const DataViewModel&)> axis;  // the range the command moves
    Range limit;                                      // where repeating it ends
    std::optional<Range> start;                       // the dates to start from; else the fit
};

TEST_F(DataViewModelTest, CommandsRepeatedStopAtTheirLimitsAndThenAnnounceNothing) {
    const auto dates = [](const DataViewModel& m) { return m.ShownDates(); };
    const auto values = [](int c) {
        return [c](const DataViewModel& m) { return m.ShownValues(c); };
    };
    const auto span = [](const Range& r) { return r.high - r.low; };
    const LimitCase cases[] = {
        {"humidity out: 0 to 100",
         GraphCommand::ValueZoomOut,
         1,
         values(1),
         {0, 100},
         std::nullopt},
        {"temperature out: its own limits",
         GraphCommand::ValueZoomOut,
         0,
         values(0),
         {-273.15, 3000},
         std::nullopt},
        {"humidity up: top at 100", GraphCommand::ValueUp, 1, values(1), {}, std::nullopt},
        {"humidity down: bottom at 0", GraphCommand::ValueDown, 1, values(1), {}, std::nullopt},
        {"dates out: the whole domain",
         GraphCommand::DateZoomOut,
         0,
         dates,
         {0, kDateDomainEnd},
         Range{kStart, kStart + 1}},
        {"dates left: from the domain's start",
         GraphCommand::DateLeft,
         0,
         dates,
         {},
         Range{10, 20}},
        {"dates right: to the domain's end",
         GraphCommand::DateRight,
         0,
         dates,
         {},
         Range{73000, 73010}},
        {"humidity in: 0.5 shown", GraphCommand::ValueZoomIn, 1, values(1), {}, std::nullopt},
        {"dates in: one minute shown", GraphCommand::DateZoomIn, 0, dates, {}, std::nullopt},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        model_.RunCommand(GraphCommand::Fit);
        if (c.start) {
            model_.SetShownDates(*c.start);
        }
        const Range before = c.axis(model_);
        const Range others = c.channel == 0 ? model_.ShownValues(1) : model_.ShownValues(0);
        int runs = 0;
        // Bounded: a command that never reaches its limit fails here instead of hanging.
        for (; runs < 5000; ++runs) {
            dates_changed_.clear();
            values_changed_.clear();
            model_.RunCommand(c.command, c.channel);
            if (dates_changed_.isEmpty() && values_changed_.isEmpty()) {
                break;
            }
        }
        ASSERT_LT(runs, 5000) << "never stopped";
        const Range end = c.axis(model_);
        EXPECT_NE(end, before);
        switch (c.command) {
            case GraphCommand::ValueUp:
                EXPECT_EQ(end.high, 100);
                EXPECT_NEAR(span(end), span(before), 1e-9);
                break;
            case GraphCommand::ValueDown:
            case GraphCommand::DateLeft:
                EXPECT_EQ(end.low, 0);
                EXPECT_NEAR(span(end), span(before), 1e-9);
                break;
            case GraphCommand::DateRight:
                EXPECT_EQ(end.high, kDateDomainEnd);
                EXPECT_NEAR(span(end), span(before), 1e-9);
                break;
            case GraphCommand::ValueZoomIn:
                EXPECT_NEAR(span(end), 0.5, 1e-9);
                break;
            case GraphCommand::DateZoomIn:
                EXPECT_NEAR(span(end), DateSteps::kMinute, 1e-9);
                break;
            default:
                EXPECT_EQ(end, c.limit);
                break;
        }
        // The other channel's values stay.
        EXPECT_EQ(c.channel == 0 ? model_.ShownValues(1) : model_.ShownValues(0), others);
    }
}

TEST_F(DataViewModelTest, CommandsWithoutSamplesOrChannelDoNothing) {
    const Range values2 = model_.ShownValues(2);
    model_.RunCommand(GraphCommand::ValueZoomIn, 3);
    model_.RunCommand(GraphCommand::ValueZoomIn, -1);
    EXPECT_EQ(model_.ShownValues(2), values2);
    EXPECT_TRUE(values_changed_.isEmpty());
    // A value command announces its own channel, and only that.
    model_.RunCommand(GraphCommand::ValueZoomIn, 2);
    ASSERT_EQ(values_changed_.count(), 1);
    EXPECT_EQ(values_changed_.first().first().toInt(), 2);
    EXPECT_TRUE(dates_changed_.isEmpty());

    DataViewModel empty;
    QSignalSpy announced(&empty, &DataViewModel::DatesChanged);
    empty.Load(Samples(0));
    announced.clear();
    for (GraphCommand command : {GraphCommand::Fit, GraphCommand::DateZoomIn}) {
        empty.RunCommand(command);
    }
    EXPECT_TRUE(announced.isEmpty());
}

struct BoxCase {
    const char* name;
    Point from;  // x in seconds after kStart, y a value
    Point to;
    bool valid;
};

TEST_F(DataViewModelTest, DragBoxIsValidFromOneMinuteByHalfAUnit) {
    const BoxCase cases[] = {
        {"a minute by 0.5 (and a second)", {100, 21}, {161, 21.5}, true},
        {"drawn backwards", {400, 22}, {100, 20}, true},
        {"59 seconds wide", {100, 21}, {159, 23}, false},
        {"0.4 high", {100, 21}, {500, 21.4}, false},
        {"a click", {100, 21}, {100, 21}, false},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        model_.RunCommand(GraphCommand::Fit);
        const Range dates = model_.ShownDates();
        const Range values0 = model_.ShownValues(0);
        const DataViewModel::Plot plot = Plot(0);
        const Point from{c.from.x * kSecond, c.from.y};
        const Point to{c.to.x * kSecond, c.to.y};
        model_.PressGraph(0, from, plot);
        ASSERT_TRUE(model_.Dragging());
        EXPECT_FALSE(model_.DragTo(1, to, Plot(1)).has_value()) << "another graph";
        const auto box = model_.DragTo(0, to, plot);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->valid, c.valid);
        dates_changed_.clear();
        EXPECT_EQ(model_.ReleaseGraph(1, to, Plot(1)), DataViewModel::Release::NoBox);
        const DataViewModel::Release release = model_.ReleaseGraph(0, to, plot);
        EXPECT_FALSE(model_.Dragging());
        if (!c.valid) {
            EXPECT_EQ(release, DataViewModel::Release::Refused);
            EXPECT_EQ(model_.ShownDates(), dates);
            EXPECT_EQ(model_.ShownValues(0), values0);
            EXPECT_TRUE(dates_changed_.isEmpty());
            continue;
        }
        EXPECT_EQ(release, DataViewModel::Release::Applied);
        EXPECT_EQ(dates_changed_.count(), 1);
        EXPECT_DOUBLE_EQ(model_.ShownDates().low, kStart + std::min(from.x, to.x));
        EXPECT_DOUBLE_EQ(model_.ShownDates().high, kStart + std::max(from.x, to.x));
        EXPECT_EQ(model_.ShownValues(0), (Range{std::min(from.y, to.y), std::max(from.y, to.y)}));
    }
}

TEST_F(DataViewModelTest, DragBoxIsClampedIntoThePlotAndNeedsNavigation) {
    // Corners outside the plot are pulled onto its edges.
    const DataViewModel::Plot plot = Plot(0);
    model_.PressGraph(0, {-1, -100}, plot);
    const auto box = model_.DragTo(0, {1, 100}, plot);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->from, (Point{plot.dates.low - kStart, plot.values.low}));
    EXPECT_EQ(box->to, (Point{plot.dates.high - kStart, plot.values.high}));
    // A second press while dragging does not move the box's start.
    model_.PressGraph(1, {0, 50}, Plot(1));
    EXPECT_EQ(model_.DragTo(0, {1, 100}, plot)->from, box->from);
    model_.ReleaseGraph(0, {1, 100}, plot);

    // While a real-time view follows its samples there is no box.
    model_.SetNavigationEnabled(false);
    model_.PressGraph(0, {0, 21}, plot);
    EXPECT_FALSE(model_.Dragging());
    EXPECT_EQ(model_.ReleaseGraph(0, {0.01, 25}, plot), DataViewModel::Release::NoBox);
}

TEST_F(DataViewModelTest, ReadOutOfTheNearestSample) {
    const DataViewModel::Plot plot{kStart, model_.ShownDates(), {20, 26}};
    // 3 s after sample 51: nearer to it than to sample 52.
    const std::size_t k = model_.NearestSample({503 * kSecond, 0}, plot);
    ASSERT_EQ(k, 51u);
    const DataViewModel::ReadOut temperature = model_.ReadOutOf(k, 0, plot);
    EXPECT_EQ(temperature.text, "2019/01/11 09:13:23   25.00");
    EXPECT_NEAR(temperature.point.x, 500 * kSecond, 1e-12);
    EXPECT_TRUE(temperature.point_shown);
    // Humidity 50 lies outside the values the plot was drawn with: no point.
    EXPECT_FALSE(model_.ReadOutOf(k, 1, plot).point_shown);
    // Outside the samples' dates: no sample.
    EXPECT_EQ(model_.NearestSample({-1, 0}, {kStart, {kStart - 2, kStart - 1}, {0, 1}}), 0u);
}

TEST_F(DataViewModelTest, RealTimeSampleUpdatesExtremesInformationAndCount) {
    DataSet first = Samples(1, kRealTimeData);
    first.channels[0].values = {25};
    model_.Load(first);
    model_.SetSaved(true);
    QSignalSpy appended(&model_, &DataViewModel::SampleAppended);
    QSignalSpy saved(&model_, &DataViewModel::SavedChanged);

    struct Step {
        double temperature;
        std::size_t largest;  // of channel 0, after the sample
        std::size_t smallest;
    };
    // Ties keep the earliest sample.
    const Step steps[] = {{25, 0, 0}, {30, 2, 0}, {20, 2, 3}, {30, 2, 3}, {20, 2, 3}};
    std::size_t n = 1;
    for (const Step& s : steps) {
        DataSet taken = Samples(0, kRealTimeData);
        const double date = kStart + static_cast<double>(n) * 10 * kSecond;
        taken.dates = {kStart, date};  // only the newest is taken
        taken.channels[0].values = {99, s.temperature};
        taken.channels[1].values = {55};  // the dew point has no value: it is missing, not 0
        ASSERT_TRUE(model_.AppendSample(taken));
        ++n;
        SCOPED_TRACE(n);
        EXPECT_EQ(model_.Data().SampleCount(), n);
        EXPECT_EQ(model_.Data().marks.size(), n);
        EXPECT_EQ(model_.Data().channels[0].values.back(), s.temperature);
        EXPECT_TRUE(IsMissing(model_.Data().channels[2].values.back()));
        EXPECT_EQ(model_.Channels()[0].extremes.largest, s.largest);
        EXPECT_EQ(model_.Channels()[0].extremes.smallest, s.smallest);
        const HardStatus& info = model_.Data().hard_stat;
        EXPECT_EQ(info[HardStatusField::FirstRecordTime].ToReal(), kStart);
        EXPECT_EQ(info[HardStatusField::LastRecordTime].ToReal(), date);
        EXPECT_EQ(info[HardStatusField::RecordCount].ToReal(), static_cast<double>(n));
        ASSERT_EQ(appended.count(), static_cast<int>(n - 1));
        EXPECT_EQ(appended.last().first().value<std::size_t>(), n);
    }
    EXPECT_EQ(model_.Layout(), DataViewModel::LayoutState::GrownBySample);
    // Unsaved from the first sample on, announced once.
    EXPECT_FALSE(model_.Saved());
    EXPECT_EQ(saved.count(), 1);
    // A sample set without a sample is not taken.
    EXPECT_FALSE(model_.AppendSample(Samples(0, kRealTimeData)));
    EXPECT_EQ(model_.Data().SampleCount(), n);
    EXPECT_EQ(appended.count(), static_cast<int>(n - 1));
}

// The computer's clock set back during a run: the sample keeps its true date, the model notes
// where the dates go back, the fit spans the earliest to the latest date, and the nearest sample
// is found in the later stretch too.
TEST_F(DataViewModelTest, RealTimeSampleDatedBeforeTheOneBeforeStartsAStretch) {
    DataSet first = Samples(1, kRealTimeData);
    model_.Load(first);
    EXPECT_TRUE(model_.Descents().empty());
    const double dates[] = {kStart + 10 * kSecond, kStart - 60 * kSecond, kStart - 50 * kSecond};
    for (double date : dates) {
        DataSet taken = Samples(1, kRealTimeData);
        taken.dates = {date};
        ASSERT_TRUE(model_.AppendSample(taken));
    }
    EXPECT_EQ(model_.Descents(), std::vector<std::size_t>{2});
    model_.RunCommand(GraphCommand::Fit);
    EXPECT_LE(model_.ShownDates().low, kStart - 60 * kSecond);
    EXPECT_GE(model_.ShownDates().high, kStart + 10 * kSecond);
    const DataViewModel::Plot plot{kStart, model_.ShownDates(), {0, 100}};
    EXPECT_EQ(model_.NearestSample({-49 * kSecond, 0}, plot), 4u);
    EXPECT_EQ(model_.NearestSample({9 * kSecond, 0}, plot), 2u);
    // Loaded again (as a saved run is opened), the dates are in order and nothing goes back.
    model_.Load(Samples(5, kDownloadedData));
    EXPECT_TRUE(model_.Descents().empty());
}

TEST_F(DataViewModelTest, RealTimeStopsTakingSamplesAtTheRunLimit) {
    model_.Load(Samples(500000, kRealTimeData));
    DataSet taken = Samples(1, kRealTimeData);
    taken.dates = {kStart + 1};
    EXPECT_FALSE(model_.AppendSample(taken));
    EXPECT_EQ(model_.Data().SampleCount(), 500000u);
    EXPECT_EQ(model_.Data().channels[0].values.size(), 500000u);
}

TEST_F(DataViewModelTest, MovingWindowShowsTheRunningExtremesWithAMargin) {
    // Extremes for two of the three channels: the third keeps its view.
    const Range values2 = model_.ShownValues(2);
    model_.FollowMovingWindow({kStart, kStart + 0.01}, {25, 60}, {20, 55});
    EXPECT_EQ(model_.ShownDates(), (Range{kStart, kStart + 0.01}));
    EXPECT_EQ(model_.ShownValues(0), (Range{17.5, 27.5}));
    EXPECT_EQ(model_.ShownValues(1), (Range{52.5, 62.5}));
    EXPECT_EQ(model_.ShownValues(2), values2);
    EXPECT_EQ(dates_changed_.count(), 1);
}

TEST_F(DataViewModelTest, SavedFlagFollowsTheKindOfDataAndAnnouncesOnlyChanges) {
    QSignalSpy saved(&model_, &DataViewModel::SavedChanged);
    struct Case {
        int type;
        bool saved;
    };
    for (const Case c :
         {Case{kFileData, true}, Case{kDownloadedData, false}, Case{kRealTimeData, false}}) {
        SCOPED_TRACE(c.type);
        model_.Load(Samples(3, c.type));
        EXPECT_EQ(model_.Saved(), c.saved);
        EXPECT_EQ(model_.HasUnsavedSamples(), !c.saved);
    }
    EXPECT_EQ(model_.SaveQuestion(), " '" + model_.Caption() + "' のデータを保存しますか？");
    // Saved for the file data, unsaved for the downloaded data; the real-time data changes
    // nothing.
    ASSERT_EQ(saved.count(), 2);
    EXPECT_TRUE(saved.at(0).first().toBool());
    EXPECT_FALSE(saved.at(1).first().toBool());

    saved.clear();
    model_.SetSaved(true);
    model_.SetSaved(true);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_FALSE(model_.HasUnsavedSamples());
    // No samples: nothing to lose.
    model_.Load(Samples(0));
    EXPECT_FALSE(model_.Saved());
    EXPECT_FALSE(model_.HasUnsavedSamples());
}

}  // namespace
