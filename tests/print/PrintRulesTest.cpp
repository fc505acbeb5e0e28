// The print dialog's rules: the page estimate, the range lists, the information text, the plans of
// a list print and a graph print (what goes on which page) and the progress percentage.
#include <gtest/gtest.h>

#include <cstddef>
#include <tuple>
#include <vector>

#include "print/PrintRules.h"

namespace {

using PrintRules::InfoPart;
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

// (header_top, first, last, rows) per page; all 0 on a page of information only.
using PageRow = std::tuple<double, std::size_t, std::size_t, std::size_t>;
std::vector<PageRow> Pages(const ListPlan& plan) {
    std::vector<PageRow> out;
    for (const auto& p : plan.pages) {
        out.emplace_back(p.header_top, p.first, p.last, p.rows);
    }
    return out;
}

std::vector<InfoPart> Infos(const ListPlan& plan) {
    std::vector<InfoPart> out;
    for (const auto& p : plan.pages) {
        out.push_back(p.info);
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

TEST(PageEstimateTest, IsOnePlusTheWholePartOfLinesOverRowsPerPage) {
    // An A4 sheet as the PDF printer gives it (line height 5.605: 244.335 / 5.605 = 43.6) and a
    // small odd sheet (line height 4.81: 52.49 / 4.81 = 10.9).
    const PageLayout a4 = PrintRules::MakePageLayout(202.94, 289.94, 4.3117);
    const PageLayout odd = PrintRules::MakePageLayout(150, 97.3, 3.7);

    // Rows per page: whole part of (bottom edge − top margin − line height) / line height. At a
    // bottom edge of 120 that is 9, though the ninth row would end on the bottom edge: the
    // estimate is a rough figure, not the layout.
    const std::tuple<PageLayout, int> per_page[] = {
        {Layout(120), 9}, {Layout(125), 9}, {Layout(110), 8}, {a4, 43}, {odd, 10},
    };
    for (const auto& [layout, rows] : per_page) {
        EXPECT_EQ(PrintRules::RowsPerPage(layout), rows) << "bottom " << layout.bottom_edge;
    }

    struct Case {
        PageLayout layout;
        std::size_t rows;
        int info_lines;
        int pages;
    };
    const Case cases[] = {
        {Layout(120), 8, 0, 1},
        {Layout(120), 9, 0, 2},     // a full page still adds one
        {Layout(120), 90, 0, 11},   // 90 / 9 = 10
        {Layout(120), 100, 0, 12},  // 100 / 9 = 11.1
        {Layout(120), 100, 8, 13},  // 108 / 9 = 12: information lines count as rows
        {Layout(120), 1, 40, 5},    // 41 / 9 = 4.6
        {Layout(120), 0, 0, 1},
        {Layout(120), 5, -3, 1},  // no lines below none
        {a4, 100, 0, 3},          // 100 / 43 = 2.3
        {a4, 100, 13, 3},         // 113 / 43 = 2.6
        {a4, 100, 133, 6},        // 233 / 43 = 5.4
        {a4, 85, 0, 2},
        {a4, 86, 0, 3},
        {odd, 100, 7, 11},  // 107 / 10 = 10.7
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintRules::PageEstimate(c.rows, c.info_lines, c.layout), c.pages)
            << "bottom " << c.layout.bottom_edge << ", " << c.rows << " rows, " << c.info_lines
            << " information lines";
    }
    EXPECT_EQ(PrintRules::PageEstimateText(13), QStringLiteral("約 13 ﾍﾟｰｼﾞ"));
}

// Information lines past the first page were never printed, and rows ran onto the page number.
TEST(PlanListTest, NoPageIsEmptyAndNothingReachesTheBottomEdge) {
    // An A4 sheet as the PDF printer gives it, and round and odd sizes.
    const PageLayout layouts[] = {Layout(120), Layout(110), Layout(30),
                                  PrintRules::MakePageLayout(202.94, 289.94, 4.3117),
                                  PrintRules::MakePageLayout(150, 97.3, 3.7)};
    for (const PageLayout& layout : layouts) {
        for (const int info : {0, 1, 7, 14, 15, 18, 19, 20, 38, 57, 58, 120, 400}) {
            for (const std::size_t rows : {1, 2, 7, 8, 9, 42, 43, 44, 100, 250}) {
                SCOPED_TRACE(testing::Message() << "bottom " << layout.bottom_edge << ", " << info
                                                << " lines, " << rows << " rows");
                const ListPlan plan = PrintRules::PlanList(layout, info, Range{5, 5 + rows - 1});
                ASSERT_FALSE(plan.pages.empty());
                EXPECT_EQ(plan.numbered, plan.pages.size() > 1);
                std::size_t lines = 0;
                std::size_t next_row = 5;
                for (const auto& page : plan.pages) {
                    // No empty page; the lines in order, from one page to the next.
                    ASSERT_TRUE(page.info.count > 0 || page.rows > 0);
                    ASSERT_TRUE(page.info.count == 0 || page.info.first == lines);
                    lines += page.info.count;
                    const double info_foot =
                        layout.top_margin +
                        static_cast<double>(page.info.count) * layout.text_height;
                    const double table_foot =
                        page.header_top + static_cast<double>(page.rows + 1) * layout.line_height;
                    if (page.rows > 0) {
                        ASSERT_EQ(page.first, next_row);
                        next_row = page.last + 1;
                        ASSERT_GE(page.header_top, page.info.count > 0 ? info_foot + 5 : 20);
                    }
                    // Only a page too small for a single row or line may reach the bottom edge.
                    if (layout.bottom_edge > 40) {
                        ASSERT_LT(info_foot, layout.bottom_edge);
                        ASSERT_TRUE(page.rows == 0 || table_foot < layout.bottom_edge);
                    }
                }
                ASSERT_EQ(lines, static_cast<std::size_t>(info));
                ASSERT_EQ(next_row, 5 + rows);
            }
        }
    }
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

    // The estimate counts the 100 rows of the range and, when they are printed, the 7 lines.
    // Bottom edge 110: 8 rows per page.
    const std::size_t rows = range.end - range.start + 1;
    ASSERT_EQ(rows, 100U);
    EXPECT_EQ(PrintRules::PageEstimate(rows, info_lines, Layout(110)), 14);  // 107 / 8 = 13.4
    EXPECT_EQ(PrintRules::PageEstimate(rows, 0, Layout(110)), 13);           // 100 / 8 = 12.5
}

TEST(PageEstimateTest, RowsPerPageIsAtLeastOneOnATinyPage) {
    // Rows per page is at least 1, so the estimate never divides by zero.
    PageLayout tiny = Layout(30);  // (30 − 20 − 10) / 10 = 0
    EXPECT_EQ(PrintRules::RowsPerPage(tiny), 1);
    EXPECT_EQ(PrintRules::PageEstimate(5, 0, tiny), 6);  // 1 + 5 / 1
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
    // A page too small for any row still takes one row per page.
    EXPECT_EQ(Pages(PrintRules::PlanList(Layout(30), 0, Range{0, 1})),
              (std::vector<PageRow>{{25, 0, 0, 1}, {20, 1, 1, 1}}));
}

// Information lines past the first page ran over the page number and off the sheet, and the
// table's header row was put below the bottom edge.
TEST(PlanListTest, InformationRunsOnOverPagesBeforeTheTable) {
    struct Case {
        int info_lines;
        std::vector<InfoPart> info;
        std::vector<PageRow> pages;
    };
    // 19 lines to a page (20..110).
    const Case cases[] = {
        // The twentieth line on page 2, the header 5 mm under it at 30, then 7 rows.
        {20,
         {{0, 19}, {19, 1}, {}, {}},
         {{0, 0, 0, 0}, {30, 0, 6, 7}, {20, 7, 14, 8}, {20, 15, 19, 5}}},
        // Fifteen lines end at 95: the header at 100 and a row at 110 would reach the bottom
        // edge, so the table starts on the next page.
        {15, {{0, 15}, {}, {}, {}}, {{0, 0, 0, 0}, {20, 0, 7, 8}, {20, 8, 15, 8}, {20, 16, 19, 4}}},
        // Three full pages and one line.
        {58,
         {{0, 19}, {19, 19}, {38, 19}, {57, 1}, {}, {}},
         {{0, 0, 0, 0},
          {0, 0, 0, 0},
          {0, 0, 0, 0},
          {30, 0, 6, 7},
          {20, 7, 14, 8},
          {20, 15, 19, 5}}},
    };
    for (const Case& c : cases) {
        const ListPlan plan = PrintRules::PlanList(Layout(120), c.info_lines, Range{0, 19});
        EXPECT_EQ(Infos(plan), c.info) << c.info_lines << " lines";
        EXPECT_EQ(Pages(plan), c.pages) << c.info_lines << " lines";
        EXPECT_TRUE(plan.numbered);
    }
}

TEST(PlanGraphsTest, PicturesFollowTheInformationAndMoveOnWhenTheyWouldReachTheBottomEdge) {
    using Place = PrintRules::PicturePlace;
    struct Case {
        const char* what;
        int info_lines;
        std::vector<double> heights;
        std::vector<InfoPart> pages;
        std::vector<Place> pictures;
    };
    const Case cases[] = {
        {"no information: 5 mm under the top margin, 5 mm apart",
         0,
         {30, 30},
         {{}},
         {{0, 25}, {0, 60}}},
        {"the second picture would end at 130", 8, {30, 30}, {{0, 8}, {}}, {{0, 65}, {1, 20}}},
        {"a full page of information", 19, {30}, {{0, 19}, {}}, {{1, 20}}},
        {"under the last of three pages of information",
         40,
         {30},
         {{0, 19}, {19, 19}, {38, 2}},
         {{2, 35}}},
        {"a picture taller than the page: the first on its page all the same",
         0,
         {200, 10},
         {{}, {}},
         {{0, 25}, {1, 20}}},
        {"no pictures", 20, {}, {{0, 19}, {19, 1}}, {}},
    };
    for (const Case& c : cases) {
        const PrintRules::GraphPlan plan =
            PrintRules::PlanGraphs(Layout(120), c.info_lines, c.heights);
        EXPECT_EQ(plan.pages, c.pages) << c.what;
        EXPECT_EQ(plan.pictures, c.pictures) << c.what;
    }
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
