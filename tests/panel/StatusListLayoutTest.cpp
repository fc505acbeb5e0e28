// Where the panel draws its status list: the two columns about the middle line, and the lines
// one under another with the small gaps.
#include <gtest/gtest.h>

#include "panel/StatusListLayout.h"

namespace {

StatusLine Line(bool gap_after) {
    return {QStringLiteral("機種名"), QStringLiteral("VRN10-TH"), StatusLine::Colour::Black,
            gap_after};
}

TEST(StatusListLayout, ColumnsKeep100AwayFromTheMiddleLine) {
    // The drawing area's width 3975: M = 3975 / 2 - 300 = 1687.5.
    const auto places = PlaceStatusList({Line(false)}, 3975, 240);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_DOUBLE_EQ(places[0].label_right, 1587.5);
    EXPECT_DOUBLE_EQ(places[0].value_left, 1787.5);
    EXPECT_DOUBLE_EQ(places[0].top, 0);
}

TEST(StatusListLayout, EachLineStartsBelowTheLastWith100MoreAfterAGap) {
    const std::vector<StatusLine> lines = {Line(false), Line(true), Line(true), Line(false),
                                           Line(false)};
    const auto places = PlaceStatusList(lines, 3975, 240);
    std::vector<double> tops;
    for (const auto& p : places) {
        tops.push_back(p.top);
    }
    EXPECT_EQ(tops, (std::vector<double>{0, 240, 580, 920, 1160}));
}

TEST(StatusListLayout, NoLinesNoPlaces) {
    EXPECT_TRUE(PlaceStatusList({}, 3975, 240).empty());
}

}  // namespace
