// Data window rules without the window: date clamping, caption, default file name, the dates
// forced into order, and the range statistics text of the print dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/DayNumber.h"
#include "dataview/DataSetInfo.h"
#include "print/RangeStatistics.h"
#include "text/LangageSet.h"

namespace {

// Each date below zero is raised to 0, each above kDateDomainEnd is lowered to it, and each date
// smaller than the one before it is raised to that one; the NaN also takes the date before it.
// Trace: -5 becomes 0, 8 follows 10 and becomes 10, 80000 becomes kDateDomainEnd, and then 12 and
// NaN both follow that end.
TEST(DataSetInfo, DatesClampedIntoTheDomainAndNonDecreasing) {
    std::vector<double> dates = {-5, 10, 8, 80000, 12, std::nan("")};
    ClampDates(dates);
    EXPECT_EQ(dates,
              (std::vector<double>{0, 10, 10, kDateDomainEnd, kDateDomainEnd, kDateDomainEnd}));
}

TEST(DataSetInfo, CaptionAndDefaultFileName) {
    HardStatus info;
    info[HardStatusField::RecognitionName] = FieldValue::Text("ABC");
    info[HardStatusField::FirstRecordTime] =
        FieldValue::DateTime(DayNumberFromParts(2019, 1, 11, 9, 5, 3));
    // The default name is the recognition name, then the first record time as yymmdd_hhmmss:
    // 2019/01/11 09:05:03 gives "190111_090503".
    EXPECT_EQ(DefaultFileName(info), "ABC_190111_090503");
    // Downloaded data is captioned with the kind name, then each info field label followed by its
    // value, with the first record time written as yyyy/mm/dd hh:nn:ss.
    EXPECT_EQ(DataCaption(kDownloadedData, info), DataKindName(0) + " - " + InfoFieldLabel(0) +
                                                      ":ABC " + InfoFieldLabel(1) +
                                                      ":2019/01/11 09:05:03");
    // With a data file name set, file data is captioned with the kind name and the quoted file
    // name only, and no info fields.
    info[HardStatusField::DataFileName] = FieldValue::Text("run.csv");
    EXPECT_EQ(DataCaption(kFileData, info), DataKindName(2) + " - \"run.csv\"");
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The samples a window forces into order are named, and the runs a file's reader found (with
// their lines) are kept as they are.
TEST(DataSetInfo, WindowNamesTheSamplesWhoseDatesItForces) {
    // A run holds the first and last forced sample (zero-based) and then a line range, which is 0,
    // 0 when the runs are found from the dates. Trace of the second case: 9 and 8 lie below 10,
    // which gives run 1–2, and 11 lies below 12, which gives run 4–4.
    const struct {
        std::vector<double> dates;
        std::vector<ForcedDateRun> runs;
    } cases[] = {
        {{10, 10, 11}, {}},
        {{10, 9, 8, 12, 11}, {{1, 2, 0, 0}, {4, 4, 0, 0}}},
        {{-5, 1, 80000, 73051, 5}, {{0, 0, 0, 0}, {2, 2, 0, 0}, {4, 4, 0, 0}}},
        {{1, kNaN, 2}, {{1, 1, 0, 0}}},
    };
    for (const auto& c : cases) {
        // FindForcedDates works on the dates alone, and WindowDataSet must record the same runs
        // while it clamps the window's own copy.
        EXPECT_EQ(FindForcedDates(c.dates), c.runs);
        DataSet data;
        data.dates = c.dates;
        const DataSet window = WindowDataSet(data);
        EXPECT_EQ(window.forced_dates, c.runs);
        std::vector<double> clamped = c.dates;
        ClampDates(clamped);
        EXPECT_EQ(window.dates, clamped);
        // Exactly the samples named are those the clamp moved.
        for (std::size_t i = 0; i < c.dates.size(); ++i) {
            const bool named = std::any_of(c.runs.begin(), c.runs.end(), [i](const auto& r) {
                return r.first <= i && i <= r.last;
            });
            // A NaN date compares unequal to anything, so the NaN at index 1 counts as moved,
            // which matches its run {1, 1}.
            EXPECT_EQ(named, !(clamped[i] == c.dates[i])) << i;
        }
    }
    DataSet from_file;
    from_file.dates = {10, 9};
    from_file.forced_dates = {{1, 1, 14, 14}};
    EXPECT_EQ(WindowDataSet(from_file).forced_dates, from_file.forced_dates);
    // The count adds the length of each run: 1–3 is 3 samples and 7–7 is 1, so 4.
    EXPECT_EQ(ForcedDateCount({{1, 3, 0, 0}, {7, 7, 0, 0}}), 4u);
}

TEST(DataSetInfo, ForcedDatesSaidWithSamplesLinesAndACount) {
    const std::vector<ForcedDateRun> runs = {
        {1, 3, 12, 15}, {6, 6, 18, 18}, {9, 10, 0, 0}, {20, 20, 0, 0}, {30, 31, 40, 41}};
    // With these arguments four runs are written and the fifth is only counted. Sample numbers are
    // printed one-based, the lines appear only when they are not 0, and a one-sample run uses the
    // singular.
    EXPECT_EQ(
        ForcedDateRunsText(runs, 1, 4),
        "samples 2–4 (lines 12–15), sample 7 (line 18), samples 10–11, sample 21, and 1 more");
    // The leading 9 is the sum of every run's length (3+1+2+1+2). With these arguments only the
    // first run is listed, and the other four are counted.
    EXPECT_EQ(
        ForcedDatesText(runs, 0, 1),
        QString::fromUtf8("9 点の日時が前の点より前（または 1899/12/30–2100/01/01 の外）のため、"
                          "順に並ぶ日時に置き換えました: 2–4 番目（12–15 行目）, ほか 4 か所"));
    // Without runs the text is empty, so there is nothing to show.
    EXPECT_TRUE(ForcedDatesText({}, 0).isEmpty());
}

TEST(RangeStatistics, MaximumMinimumWithTheirDatesAndAverage) {
    DataSet data;
    const double start = DayNumberFromParts(2019, 1, 11, 10, 0, 0);
    data.dates = {start, start + 10.0 / 86400, start + 20.0 / 86400};
    data.channels = {{11, {20.5, 22.25, 22.25}}, {13, {50, 40, 60}}};
    const QString crlf = "\r\n";
    const QString expected =
        crlf + crlf + ColumnTitle(11) + crlf + MessageText(1) + " 22.25 - 2019/01/11 10:00:10 " +
        crlf + MessageText(2) + " 20.50 - 2019/01/11 10:00:00 " + crlf + MessageText(3) + " 21.67" +
        crlf + crlf + ColumnTitle(13) + crlf + MessageText(1) + " 60.00 - 2019/01/11 10:00:20 " +
        crlf + MessageText(2) + " 40.00 - 2019/01/11 10:00:10 " + crlf + MessageText(3) + " 50.00";
    // Samples 0 to 2 are all included. Channel 11 has two maxima of 22.25 and is given the date of
    // the first, 10:00:10; its average is 65/3, which is 21.67. Each channel block opens with two
    // CRLFs and then its column title.
    EXPECT_EQ(RangeStatisticsText(data, 0, 2), expected);
    // An empty set gives an empty text, with no blocks at all.
    EXPECT_TRUE(RangeStatisticsText(DataSet{}, 0, 0).isEmpty());

    // A missing value used to print as a 0.00 minimum: it is left out, and a channel with no
    // value in the range shows "—".
    data.channels = {{11, {kNaN, 22.25, 21}}, {13, {kNaN, kNaN, kNaN}}};
    const QString with_missing =
        crlf + crlf + ColumnTitle(11) + crlf + MessageText(1) + " 22.25 - 2019/01/11 10:00:10 " +
        crlf + MessageText(2) + " 21.00 - 2019/01/11 10:00:20 " + crlf + MessageText(3) + " 21.63" +
        crlf + crlf + ColumnTitle(13) + crlf + MessageText(1) + " — " + crlf + MessageText(2) +
        " — " + crlf + MessageText(3) + " —";
    // Channel 11 counts only 22.25 and 21: the minimum is 21.00 at 10:00:20 and the average is
    // 43.25/2, which prints as 21.63. Channel 13 has no value, so all three lines show the dash
    // and no date.
    EXPECT_EQ(RangeStatisticsText(data, 0, 2), with_missing);
}

}  // namespace
