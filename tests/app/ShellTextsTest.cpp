// Texts of the shell windows, and the placement of a row of the temperature-unit dialog.
#include <gtest/gtest.h>

#include "app/ShellTexts.h"
#include "app/UnitRowLayout.h"

namespace {

TEST(ShellTexts, CaptionVersionLabelAndSampleCount) {
    EXPECT_EQ(MainCaption(), "Varnel Controller v2.00");
    EXPECT_EQ(VersionLabelText(), "ｱﾌﾟﾘｹｰｼｮﾝｿﾌﾄ ﾊﾞｰｼｮﾝ  v2.00");
    EXPECT_EQ(SampleCountText(0), "0点");
    EXPECT_EQ(SampleCountText(15000), "15000点");
}

TEST(UnitRowLayout, LabelCentredOnTheOptionPictureBesideTheLabel) {
    struct Case {
        QRect option;
        QSize label;
        QPoint label_at;
        QPoint picture_at;
    };
    const Case cases[] = {
        // A label taller than the option rises above it by half the difference.
        {{16, 20, 18, 18}, {30, 24}, {16 + 18 + 3, 20 + 9 - 12}, {16 + 18 + 3 + 30 + 7, 17}},
        {{0, 0, 20, 30}, {40, 10}, {23, 10}, {70, 10}},
    };
    for (const Case& c : cases) {
        const UnitRowPlacement p = PlaceUnitRow(c.option, c.label, 3, 7);
        EXPECT_EQ(p.label, c.label_at);
        EXPECT_EQ(p.picture, c.picture_at);
    }
}

}  // namespace
