// What the progress window draws for a rate: percent text, bar fill, message lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/ProgressText.h"

namespace {

TEST(ProgressText, PercentTextAndBarFill) {
    struct Case {
        double rate;
        const char* text;
        double fill;
    };
    const Case cases[] = {
        {0, "0%", 0},         {0.4, "0%", 0},
        {0.5, "1%", 0},  // the text rounds up, but below 1 % no bar is drawn
        {0.99, "1%", 0},      {1, "1%", 0.01},
        {37.6, "38%", 0.376}, {37.5, "38%", 0.375},  // halves round up
        {50, "50%", 0.5},     {99.6, "100%", 0.996},
        {100, "100%", 1},     {120, "120%", 1},  // never beyond the bar
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressPercentText(c.rate), c.text) << c.rate;
        EXPECT_DOUBLE_EQ(ProgressBarFill(c.rate), c.fill) << c.rate;
    }
    EXPECT_DOUBLE_EQ(ProgressBarFill(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(ProgressText, MessageLinesBreakAtCrLf) {
    EXPECT_EQ(ProgressMessageLines("データ展開中\r\nダウンロードデータ - 識別番号:0012"),
              "データ展開中\nダウンロードデータ - 識別番号:0012");
    EXPECT_EQ(ProgressMessageLines("ダウンロード中"), "ダウンロード中");
}

}  // namespace
