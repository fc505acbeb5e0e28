// The data list without a window: column titles, cell texts, the order flip of "番号" with its
// header mark, and the fill in steps with its yields and progress.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <cmath>
#include <limits>
#include <vector>

#include "common/DayNumber.h"
#include "dataview/DataListModel.h"
#include "dataview/DataListRules.h"

namespace {

// A fixed start as a day number, where a whole day is 1.0, so each 10 s step adds 10/86400.
const double kStart = DayNumberFromParts(2019, 1, 11, 10, 0, 0);

// A downloaded data set: temperature, humidity and dew point, one sample every 10 s.
DataSet MakeData(std::size_t samples) {
    DataSet data;
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}, {kKindDewPointC, {}}};
    for (std::size_t i = 0; i < samples; ++i) {
        // Sample i is i × 10 s after the start, so sample 2 reads 10:00:10 and sample 4 reads
        // 10:00:30, as later tests expect.
        data.dates.push_back(kStart + static_cast<double>(i) * 10.0 / 86400.0);
        // Temperature cycles through 20 to 26 with i % 7, so sample 4 (i = 3) shows 23.00.
        data.channels[0].values.push_back(20.0 + static_cast<double>(i % 7));
        data.channels[1].values.push_back(50.0);
        data.channels[2].values.push_back(-1.5);
    }
    // One mark per sample, all zero, so the marks match the dates in length.
    data.marks.assign(samples, 0);
    return data;
}

QString Cell(const DataListModel& model, int row, int column) {
    // Reads the display text through the model's own data(), the same path a view takes.
    return model.data(model.index(row, column)).toString();
}

// The sample numbers the rows show, top to bottom.
std::vector<int> NumbersShown(const DataListModel& model) {
    std::vector<int> numbers;
    for (int row = 0; row < model.rowCount(); ++row) {
        // The number column is turned back into an int, so a row order can be compared as a plain
        // list such as {4, 3, 2, 1}.
        numbers.push_back(Cell(model, row, kListNumberColumn).toInt());
    }
    return numbers;
}

TEST(DataListRules, ColumnTitlesAndWidths) {
    DataSet data = MakeData(1);
    // Switching two channels to Fahrenheit kinds checks that each title follows its channel's
    // kind, while humidity keeps "[%RH]".
    data.channels[0].kind = kKindTemperatureF;
    data.channels[2].kind = kKindDewPointF;
    const struct {
        int column;
        const char* title;
        int width_twips;
    } cases[] = {
        {0, "番号", 1000},      {1, "日時", 2000},     {2, "温度[°F]", 1000},
        {3, "湿度[%RH]", 1000}, {4, "露点[°F]", 1000},
    };
    // Two fixed columns (number, date) plus one per channel give 5; only the date column is 2000
    // twips wide.
    EXPECT_EQ(ListColumnCount(data), 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(ListColumnTitle(data, c.column), QString::fromUtf8(c.title));
        EXPECT_EQ(ListColumnWidthTwips(c.column), c.width_twips);
    }
    // A column past the last one, or a negative one, gives an empty title.
    EXPECT_EQ(ListColumnTitle(data, 5), "");
    EXPECT_EQ(ListColumnTitle(data, -1), "");
}

TEST(DataListRules, CellTexts) {
    DataSet data;
    // Time stamps built as start + step * n: 10:00:05 must not print as 10:00:04.
    const double fifth_second = kStart + 5 * (1.0 / 86400.0);
    // Day number 0.0 is expected to print as 1899/12/30 00:00:00.
    data.dates = {DayNumberFromParts(2019, 1, 11, 9, 5, 3), fifth_second, 0.0,
                  DayNumberFromParts(2099, 12, 31, 23, 59, 59)};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The values cover zero, a negative that rounds to zero, a binary-inexact half (2.675) and
    // NaN.
    data.channels = {{kKindTemperatureC, {0.0, -0.5, 23.4, -0.004}},
                     {kKindHumidity, {100.0, 2.675, -12.345, nan}},
                     {kKindDewPointC, {-40.58, 3}}};  // shorter than the dates
    // The patterns are built once and passed into every cell call.
    const ListCellPatterns patterns = ListCellPatterns::FromCatalogue();
    const struct {
        std::size_t sample;
        int column;
        const char* text;
    } cases[] = {
        {0, 0, "1"},
        {3, 0, "4"},
        {0, 1, "2019/01/11 09:05:03"},
        {1, 1, "2019/01/11 10:00:05"},
        {2, 1, "1899/12/30 00:00:00"},
        {3, 1, "2099/12/31 23:59:59"},
        {0, 2, "0.00"},
        {1, 2, "-0.50"},
        {2, 2, "23.40"},
        {3, 2, "0.00"},  // rounds to zero: no sign
        {0, 3, "100.00"},
        {1, 3, "2.68"},  // halves away from zero on the decimal value
        {2, 3, "-12.35"},
        {3, 3, ""},  // not a number
        {0, 4, "-40.58"},
        {2, 4, ""},  // the channel holds no such sample
        {4, 0, ""},  // past the last sample
        {0, 5, ""},  // past the last column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sample " << c.sample << " column " << c.column);
        // Each case is checked on its own, so a single failing cell is reported by its sample and
        // column.
        EXPECT_EQ(ListCellText(data, c.sample, c.column, patterns), QString::fromUtf8(c.text));
    }
}

TEST(DataListRules, HeaderClickFlipsOnlyOnTheNumberColumn) {
    const struct {
        ListOrder before;
        int column;
        ListOrder after;
    } cases[] = {
        {ListOrder::Ascending, 0, ListOrder::Descending},
        {ListOrder::Descending, 0, ListOrder::Ascending},
        {ListOrder::Ascending, 1, ListOrder::Ascending},
        {ListOrder::Descending, 1, ListOrder::Descending},
        {ListOrder::Descending, 4, ListOrder::Descending},
        {ListOrder::Ascending, -1, ListOrder::Ascending},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // Only column 0 flips the order. Every other column, including -1, leaves it as it was.
        EXPECT_EQ(OrderAfterHeaderClick(c.before, c.column), c.after);
    }
    // The header mark is a picture number: 1 for ascending and 2 for descending.
    EXPECT_EQ(HeaderMarkPicture(ListOrder::Ascending), 1);
    EXPECT_EQ(HeaderMarkPicture(ListOrder::Descending), 2);
}

TEST(DataListRules, FillStepsAndRatio) {
    const struct {
        std::size_t filled;
        std::size_t total;
        std::size_t next;
        double ratio;
    } cases[] = {
        {0, 1, 1, 0.0},
        {0, 999, 999, 0.0},
        {0, 1000, 1000, 0.0},
        {0, 1001, 1000, 0.0},
        {1000, 1001, 1001, 99.9000999000999},
        {1000, 2500, 2000, 40.0},
        {2000, 2500, 2500, 80.0},
        {2500, 2500, 2500, 100.0},
        {3000, 2500, 2500, 100.0},
        {0, 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filled << " of " << c.total);
        // The next stop is the next multiple of 1000, capped at the total. From 1000 of 2500 it
        // goes to 2000, and from 2000 it goes to 2500. A count already past the total, such as
        // 3000 of 2500, stays at 2500.
        EXPECT_EQ(NextFillStop(c.filled, c.total), c.next);
        // The ratio is a percentage capped at 100. For example, 1000 of 1001 gives 99.9000999…,
        // and 0 of 0 gives 0 rather than NaN.
        EXPECT_DOUBLE_EQ(ListFillRatio(c.filled, c.total), c.ratio);
    }
    // Per the cases, a yield comes at 1000 and 500000 but not at 0, 999 or 1001.
    EXPECT_FALSE(FillYieldsAt(0));
    EXPECT_FALSE(FillYieldsAt(999));
    EXPECT_TRUE(FillYieldsAt(1000));
    EXPECT_FALSE(FillYieldsAt(1001));
    EXPECT_TRUE(FillYieldsAt(500000));
}

TEST(DataListModel, EmptyUntilFilledThenEveryRowInOrder) {
    const DataSet data = MakeData(5);
    DataListModel model;
    // The tester checks the model's consistency after every change and stops the test at the first
    // fault.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    model.SetDataSet(&data);
    // Giving the data set fills no rows, but columns and titles come from it at once.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "番号");
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), "露点[℃]");
    EXPECT_EQ(model.FillRatio(), 0.0);

    // An empty callback fills every row without any yield work.
    model.Fill({});
    EXPECT_EQ(NumbersShown(model), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Cell(model, 1, kListDateColumn), "2019/01/11 10:00:10");
    EXPECT_EQ(Cell(model, 4, 4), "-1.50");
    EXPECT_EQ(model.FillRatio(), 100.0);
    // Cells are shown but not editable.
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));

    // Another data set empties the list and starts ascending again.
    model.HeaderClicked(kListNumberColumn);
    const DataSet other = MakeData(2);
    model.SetDataSet(&other);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.Order(), ListOrder::Ascending);
    // With no data set, Fill adds nothing and the ratio stays 0.
    model.SetDataSet(nullptr);
    model.Fill({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.FillRatio(), 0.0);
}

TEST(DataListModel, FillYieldsAfterEveryThousandRowsWithProgress) {
    const struct {
        std::size_t samples;
        std::vector<int> rows_at_yields;
    } cases[] = {
        {1, {}},
        {999, {}},
        {1000, {1000}},
        {1001, {1000}},
        {2500, {1000, 2000}},
        {3000, {1000, 2000, 3000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        const DataSet data = MakeData(c.samples);
        DataListModel model;
        model.SetDataSet(&data);
        std::vector<int> rows_at_yields;
        std::vector<double> ratios;
        // The callback runs at each yield and records how many rows are present and the ratio at
        // that moment.
        model.Fill([&] {
            rows_at_yields.push_back(model.rowCount());
            ratios.push_back(model.FillRatio());
        });
        // A yield comes after each full thousand rows, but not at the end of a shorter last step:
        // 2500 yields at 1000 and 2000, and 3000 also yields at 3000.
        EXPECT_EQ(rows_at_yields, c.rows_at_yields);
        for (std::size_t i = 0; i < ratios.size(); ++i) {
            // At each yield the ratio is rows over samples in percent, so 1000 of 2500 gives 40.
            EXPECT_DOUBLE_EQ(ratios[i], 100.0 * rows_at_yields[i] / static_cast<double>(c.samples));
        }
        EXPECT_EQ(model.rowCount(), static_cast<int>(c.samples));
        EXPECT_EQ(model.FillRatio(), 100.0);
    }
}

TEST(DataListModel, RowsComeInSteps) {
    const DataSet data = MakeData(2500);
    DataListModel model;
    model.SetDataSet(&data);
    // rowsInserted carries the parent, first row and last row, read below as arguments 1 and 2.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.Fill({});
    // 2500 rows arrive in three batches of 1000, 1000 and 500.
    ASSERT_EQ(inserted.size(), 3);
    const int expected[][2] = {{0, 999}, {1000, 1999}, {2000, 2499}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(inserted[i][1].toInt(), expected[i][0]);
        EXPECT_EQ(inserted[i][2].toInt(), expected[i][1]);
    }
}

TEST(DataListModel, NumberHeaderFlipsTheOrderAndTheMark) {
    const DataSet data = MakeData(4);
    DataListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetDataSet(&data);
    model.Fill({});
    // The spy starts after the fill, so it counts only the signals from the clicks below.
    QSignalSpy order_changed(&model, &DataListModel::OrderChanged);
    const struct {
        int column;
        std::vector<int> numbers;
        int mark;
    } clicks[] = {
        {kListDateColumn, {1, 2, 3, 4}, 1},       {kListNumberColumn, {4, 3, 2, 1}, 2},
        {kListFirstValueColumn, {4, 3, 2, 1}, 2}, {kListNumberColumn, {1, 2, 3, 4}, 1},
        {kListNumberColumn, {4, 3, 2, 1}, 2},
    };
    int flips = 0;
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.column);
        model.HeaderClicked(click.column);
        // Only number column clicks flip the order, and each flip must emit OrderChanged exactly
        // once.
        flips += click.column == kListNumberColumn ? 1 : 0;
        EXPECT_EQ(NumbersShown(model), click.numbers);
        EXPECT_EQ(model.HeaderMark(), click.mark);
        EXPECT_EQ(order_changed.size(), flips);
    }
    // A row's other cells go with its number.
    EXPECT_EQ(Cell(model, 0, kListDateColumn), "2019/01/11 10:00:30");
    EXPECT_EQ(Cell(model, 0, kListFirstValueColumn), "23.00");
}

TEST(DataListModel, SelectionFollowsItsSampleWhenTheOrderFlips) {
    const DataSet data = MakeData(10);
    DataListModel model;
    model.SetDataSet(&data);
    model.Fill({});
    // Row 2 holds sample 3 while the list is ascending.
    const QPersistentModelIndex selected = model.index(2, kListDateColumn);
    model.HeaderClicked(kListNumberColumn);
    // With 10 rows, sample 3 moves to row 10 − 1 − 2 = 7 when descending. The persistent index
    // follows it and keeps its column.
    EXPECT_EQ(selected.row(), 7);
    EXPECT_EQ(selected.column(), kListDateColumn);
    EXPECT_EQ(model.index(selected.row(), kListNumberColumn).data().toString(), "3");
}

TEST(DataListModel, RealTimeSamplesComeInAtTheirPlace) {
    DataSet data = MakeData(3);
    DataListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetDataSet(&data);
    model.Fill({});
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    // A fourth sample is added to the data set directly, and Append must pick up what is past the
    // rows shown.
    data.dates.push_back(kStart + 1);
    for (DataChannel& channel : data.channels) {
        channel.values.push_back(1.0);
    }
    model.Append();
    EXPECT_EQ(NumbersShown(model), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(inserted.size(), 1);
    // When ascending, the new row goes to the end, at row 3.
    EXPECT_EQ(inserted[0][1].toInt(), 3);

    model.HeaderClicked(kListNumberColumn);
    data.dates.push_back(kStart + 2);
    for (DataChannel& channel : data.channels) {
        channel.values.push_back(2.0);
    }
    model.Append();
    EXPECT_EQ(NumbersShown(model), (std::vector<int>{5, 4, 3, 2, 1}));
    ASSERT_EQ(inserted.size(), 2);
    // When descending, the new row goes to the top, at row 0, with its value 2.00.
    EXPECT_EQ(inserted[1][1].toInt(), 0);
    EXPECT_EQ(Cell(model, 0, kListFirstValueColumn), "2.00");

    // With no new samples, Append inserts nothing and the ratio stays at 100.
    model.Append();  // nothing new
    EXPECT_EQ(inserted.size(), 2);
    EXPECT_EQ(model.FillRatio(), 100.0);
}

TEST(DataListModel, FillEndsAscendingWhenFlippedMeanwhile) {
    const DataSet data = MakeData(2500);
    DataListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetDataSet(&data);
    std::vector<int> top_rows;
    // Each yield records the top number and then flips the order. With 2500 samples, yields come
    // at 1000 and 2000, so there are two flips.
    model.Fill([&] {
        top_rows.push_back(Cell(model, 0, kListNumberColumn).toInt());
        model.HeaderClicked(kListNumberColumn);
    });
    // Flipped to descending at 1000 rows: the next rows came in above, the newest on top.
    EXPECT_EQ(top_rows, (std::vector<int>{1, 2000}));
    // The two flips leave the order ascending, and all 2500 rows then read 1 to 2500 in order.
    EXPECT_EQ(model.Order(), ListOrder::Ascending);
    const std::vector<int> numbers = NumbersShown(model);
    ASSERT_EQ(numbers.size(), 2500u);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ASSERT_EQ(numbers[i], static_cast<int>(i) + 1);
    }
}

}  // namespace
