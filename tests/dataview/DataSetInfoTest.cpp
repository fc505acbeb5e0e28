// Data window rules without the window: date clamping, caption, default file name, extremes, and
// the range statistics text of the print dialog.
#include <gtest/gtest.h>

#include "common/DayNumber.h"
#include "dataview/DataSetInfo.h"
#include "print/RangeStatistics.h"
#include "text/LangageSet.h"

namespace {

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
    EXPECT_EQ(DefaultFileName(info), "ABC_190111_090503");
    EXPECT_EQ(DataCaption(kDownloadedData, info), DataKindName(0) + " - " + InfoFieldLabel(0) +
                                                      ":ABC " + InfoFieldLabel(1) +
                                                      ":2019/01/11 09:05:03");
    info[HardStatusField::DataFileName] = FieldValue::Text("run.csv");
    EXPECT_EQ(DataCaption(kFileData, info), DataKindName(2) + " - \"run.csv\"");
}

TEST(DataSetInfo, ExtremesKeepTheEarliestOfEqualValues) {
    const std::vector<double> values = {3, 7, 1, 7, 1, 5};
    const ChannelExtremes all = FindExtremes(values, 0, 5);
    EXPECT_EQ(all.largest, 1u);
    EXPECT_EQ(all.smallest, 2u);
    const ChannelExtremes tail = FindExtremes(values, 3, 5);
    EXPECT_EQ(tail.largest, 3u);
    EXPECT_EQ(tail.smallest, 4u);
}

TEST(DataSetInfo, AverageOfARangeSummedInSampleOrder) {
    struct Case {
        std::vector<double> values;
        std::size_t first;
        std::size_t last;
        double average;
    };
    const std::vector<Case> cases = {
        {{20.5, 22.25, 22.25}, 0, 2, 65.0 / 3},
        {{1, 2, 3, 4, 100}, 1, 3, 3},  // both ends counted, the rest left out
        {{-3.5}, 0, 0, -3.5},
        // In sample order the 1 after 1e16 is lost and the last 1 is not: another order of the
        // additions would give 0 or 0.5, and the shown digits would differ between places.
        {{1e16, 1, -1e16, 1}, 0, 3, 0.25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChannelAverage(c.values, c.first, c.last), c.average)
            << c.first << ".." << c.last;
    }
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
    EXPECT_EQ(RangeStatisticsText(data, 0, 2), expected);
    EXPECT_TRUE(RangeStatisticsText(DataSet{}, 0, 0).isEmpty());
}

}  // namespace
