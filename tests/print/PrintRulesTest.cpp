// The print dialog's rules: the page estimate, the range lists, the information text, the plan of
// a list print (which samples go on which page) and the progress percentage.
#include <gtest/gtest.h>

#include <cstddef>
#include <tuple>
#include <vector>

#include "print/PrintRules.h"

namespace {

using PrintRules::ListPlan;
using PrintRules::PageLayout;
using PrintRules::Range;

// Round numbers: rows 10 mm high, information lines 5 mm, the top margin at 20 mm.
PageLayout Layout(double bottom_edge) {
    PageLayout layout;
    layout.bottom_edge = bottom_edge;
    layout.page_height = bottom_edge + 20;
    layout.right_edge = 190;
    layout.line_height = 10;
    layout.text_height = 5;
    return layout;
}

// (header_top, first, last, rows) per page.
using PageRow = std::tuple<double, std::size_t, std::size_t, std::size_t>;
std::vector<PageRow> Pages(const ListPlan& plan) {
    std::vector<PageRow> out;
    for (const auto& p : plan.pages) {
        out.emplace_back(p.header_top, p.first, p.last, p.rows);
    }
    return out;
}

DataSet Temperatures(const std::vector<double>& values, double hours_apart) {
    DataSet data;
    data.channels.push_back({kKindTemperatureC, values});
    for (std::size_t i = 0; i < values.size(); ++i) {
        data.dates.push_back(43831.0 + static_cast<double>(i) * hours_apart / 24.0);  // 2020/01/01
    }
    return data;
}

TEST(PageLayoutTest, MakePageLayoutMeasuresFromThePrintableArea) {
    const PageLayout layout = PrintRules::MakePageLayout(200, 280, 4);
    EXPECT_DOUBLE_EQ(layout.left_margin, 20);
    EXPECT_DOUBLE_EQ(layout.right_edge, 180);
    EXPECT_DOUBLE_EQ(layout.top_margin, 20);
    EXPECT_DOUBLE_EQ(layout.bottom_edge, 260);
    EXPECT_DOUBLE_EQ(layout.page_height, 280);
    EXPECT_DOUBLE_EQ(layout.line_height, 5.2);
    EXPECT_DOUBLE_EQ(layout.text_height, 4);
    EXPECT_DOUBLE_EQ(layout.table_left, 20);
}

TEST(PageEstimateTest, CountsRowsAndInformationLines) {
    // Bottom edge 120: (120 − 20 − 10) / 10 = 9 rows per page.
    struct Case {
        std::size_t rows;
        int info_lines;
        int pages;
    };
    const Case cases[] = {
        {8, 0, 1},
        {100, 0, 12},  // 100 / 9 = 11.1
        {100, 8, 13},  // 108 / 9 = 12
        {90, 0, 11},   // a full last page still adds one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintRules::PageEstimate(c.rows, c.info_lines, Layout(120)), c.pages)
            << c.rows << " rows, " << c.info_lines << " information lines";
    }
    EXPECT_EQ(PrintRules::PageEstimateText(13), QStringLiteral("約 13 ﾍﾟｰｼﾞ"));
}

TEST(PageEstimateTest, UntickingTheInformationLowersTheEstimate) {
    // A list of 250 samples opens with the first 100 chosen; the information text is the data
    // window's two lines and the five lines of the statistics.
    const DataSet data = Temperatures(std::vector<double>(250, 21.5), 0.5);
    const Range range = PrintRules::InitialRange(data.SampleCount());
    const QString info =
        PrintRules::InfoTextFor(QStringLiteral("型式\r\nシリアル"), true, data, range);
    const auto info_lines = static_cast<int>(PrintRules::InfoLines(info).size());
    ASSERT_EQ(info_lines, 7);

    // Bottom edge 110: 8 rows per page.
    const std::size_t rows = range.end - range.start + 1;
    EXPECT_EQ(PrintRules::PageEstimate(rows, info_lines, Layout(110)), 14);  // 107 / 8
    EXPECT_EQ(PrintRules::PageEstimate(rows, 0, Layout(110)), 13);           // 100 / 8
}

TEST(PageEstimateTest, RowsPerPageIsAtLeastOneOnATinyPage) {
    // Rows per page is at least 1, so the estimate never divides by zero.
    PageLayout tiny = Layout(30);  // (30 − 20 − 10) / 10 = 0
    EXPECT_EQ(PrintRules::RowsPerPage(tiny), 1);
    EXPECT_EQ(PrintRules::PageEstimate(5, 0, tiny), 6);
    tiny.line_height = 0;
    EXPECT_EQ(PrintRules::RowsPerPage(tiny), 1);
}

TEST(InfoLinesTest, SplitsOnlyAtCrLf) {
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {QString(), {QString()}},
        {QStringLiteral("abc"), {QStringLiteral("abc")}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\r\n"), {QStringLiteral("a"), QString()}},
        {QStringLiteral("a\nb\rc"), {QStringLiteral("a\nb\rc")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintRules::InfoLines(c.text), c.lines) << c.text.toStdString();
    }
}

TEST(RangeListTest, InitialRangeStopsAtTheHundredthSample) {
    const std::tuple<std::size_t, Range> cases[] = {
        {250, {0, 99}}, {100, {0, 99}}, {30, {0, 29}}, {1, {0, 0}}, {0, {0, 0}},
    };
    for (const auto& [samples, range] : cases) {
        const Range got = PrintRules::InitialRange(samples);
        EXPECT_EQ(got, range) << samples << " samples: " << got.start << ".." << got.end;
    }
}

TEST(RangeListTest, StartAndEndPushEachOther) {
    const Range initial{0, 99};
    // Start 150 (index 149) past the end at 100: the end follows.
    EXPECT_EQ(PrintRules::ChooseStart(initial, 149), (Range{149, 149}));
    EXPECT_EQ(PrintRules::ChooseStart(initial, 40), (Range{40, 99}));
    // An end before the start: the start follows.
    EXPECT_EQ(PrintRules::ChooseEnd(Range{50, 99}, 20), (Range{20, 20}));
    EXPECT_EQ(PrintRules::ChooseEnd(Range{50, 99}, 180), (Range{50, 180}));
}

TEST(RangeListTest, EntryTextNumbersFromOne) {
    EXPECT_EQ(PrintRules::RangeEntryText(149, 43831.0 + 12.5 / 24.0),
              QStringLiteral("150 - 2020/01/01 12:30:00"));
}

TEST(InfoTextTest, ListPrintAppendsTheStatisticsOfTheRange) {
    const DataSet data = Temperatures({20.0, 25.0, 18.5, 25.0, 30.0}, 1.0);
    const QString info = QStringLiteral("型式 VL-1");

    EXPECT_EQ(PrintRules::InfoTextFor(info, false, data, Range{0, 4}), info);
    // The maximum 25.00 is at 01:00 and 03:00: the earlier one is named; 30.00 is outside.
    EXPECT_EQ(PrintRules::InfoTextFor(info, true, data, Range{0, 3}),
              QStringLiteral("型式 VL-1\r\n\r\n温度[℃]\r\n"
                             "   最高 25.00 - 2020/01/01 01:00:00 \r\n"
                             "   最低 18.50 - 2020/01/01 02:00:00 \r\n"
                             "   平均 22.13"));
    EXPECT_TRUE(PrintRules::InfoTextFor(info, true, data, Range{2, 4})
                    .contains(QStringLiteral("   最高 30.00 - 2020/01/01 04:00:00 \r\n")));
}

TEST(PlanListTest, OnePageListIsNotNumbered) {
    // The header's rule right under the 5 mm gap at 25, rows from 35 down.
    const ListPlan plan = PrintRules::PlanList(Layout(120), 0, Range{0, 4});
    EXPECT_EQ(Pages(plan), (std::vector<PageRow>{{25, 0, 4, 5}}));
    EXPECT_FALSE(plan.numbered);
}

TEST(PlanListTest, ThreePageListBreaksWhenTheNextRowWouldReachTheBottomEdge) {
    // Two information lines: the header at 20 + 10 + 5 = 35, rows at 45..105 (7 rows); the row at
    // 115 would end past 120. On later pages the header is at 20 and rows at 30..100 (8 rows): a
    // row at 110 would end exactly on the bottom edge, which already breaks the page.
    const ListPlan plan = PrintRules::PlanList(Layout(120), 2, Range{10, 29});
    EXPECT_EQ(Pages(plan),
              (std::vector<PageRow>{{35, 10, 16, 7}, {20, 17, 24, 8}, {20, 25, 29, 5}}));
    EXPECT_TRUE(plan.numbered);
}

TEST(PlanListTest, InformationLinesPushTheTableDown) {
    const Range range{0, 19};
    // Four lines: header at 45, rows at 55..105.
    EXPECT_EQ(Pages(PrintRules::PlanList(Layout(120), 4, range)),
              (std::vector<PageRow>{{45, 0, 5, 6}, {20, 6, 13, 8}, {20, 14, 19, 6}}));
    // Twenty lines end below the bottom edge: the first page holds the header alone.
    EXPECT_EQ(
        Pages(PrintRules::PlanList(Layout(120), 20, range)),
        (std::vector<PageRow>{{125, 0, 0, 0}, {20, 0, 7, 8}, {20, 8, 15, 8}, {20, 16, 19, 4}}));
    // A page too small for any row still takes one row per page.
    EXPECT_EQ(Pages(PrintRules::PlanList(Layout(30), 0, Range{0, 1})),
              (std::vector<PageRow>{{25, 0, 0, 0}, {20, 0, 0, 1}, {20, 1, 1, 1}}));
}

TEST(RowLayoutTest, ValueColumnsFollowTheDateColumn) {
    const PageLayout layout = Layout(120);
    EXPECT_DOUBLE_EQ(PrintRules::DateTextX(layout), 22);
    EXPECT_DOUBLE_EQ(PrintRules::ValueTextX(layout, 0), 72);
    EXPECT_DOUBLE_EQ(PrintRules::ValueTextX(layout, 2), 132);
    EXPECT_DOUBLE_EQ(PrintRules::TableRight(layout, 3), 160);  // three value columns
}

TEST(ProgressTest, PercentRoundsHalvesUp) {
    const std::tuple<std::size_t, std::size_t, int> cases[] = {
        {0, 5, 0},   {1, 8, 13},  {1, 3, 33},  {2, 3, 67},
        {1, 200, 1}, {3, 3, 100}, {7, 40, 18}, {0, 0, 100},
    };
    for (const auto& [done, total, percent] : cases) {
        EXPECT_EQ(PrintRules::ProgressPercent(done, total), percent) << done << " of " << total;
    }
    EXPECT_EQ(PrintRules::ProgressText(42), QStringLiteral("印刷中  42%"));
}

}  // namespace
