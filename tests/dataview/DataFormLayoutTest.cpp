// The data window's arrangement without a window: window scroll bars, panel and tabs, the
// collapse toggle, the graph page, the information rows, the check-box row and the stored size.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/Identity.h"
#include "dataview/DataFormLayout.h"
#include "platform/SettingsStore.h"

namespace {

using namespace DataFormLayout;

// One window case: the client size, whether both scroll bars are expected and the maximum each bar
// is expected to reach.
struct WindowCase {
    const char* name;
    double width;
    double height;
    bool bars;
    int h_maximum;
    int v_maximum;
};

// The maxima are the content size less the viewport, rounded; for "too low" the content stays
// 6412.5 high while the viewport is 5000 - 250 = 4750, so 1662.5 rounds to 1663, and the width
// 9000 against a viewport of 8750 gives 250.
TEST(DataFormLayout, WindowScrollBarsComeTogether) {
    const WindowCase cases[] = {
        {"both large enough", 9000, 7000, false, 0, 0},
        {"exactly the minimum", 8550, 6412.5, false, 0, 0},
        // One dimension too small still shows both bars; the viewport loses 250 each way.
        {"too low", 9000, 5000, true, 250, 1663},
        {"too narrow", 8000, 8000, true, 800, 250},
        {"both too small", 4000, 3000, true, 4800, 3663},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        WindowInput in;
        in.client_width = c.width;
        in.client_height = c.height;
        const WindowLayout out = LayOutWindow(in);
        EXPECT_EQ(out.h_scroll.shown, c.bars);
        EXPECT_EQ(out.v_scroll.shown, c.bars);
        EXPECT_EQ(out.h_scroll.maximum, c.h_maximum);
        EXPECT_EQ(out.v_scroll.maximum, c.v_maximum);
        // The bar thickness is taken off the viewport only when the bars show, and then off both
        // width and height together.
        const double t = c.bars ? kScrollBarThickness : 0;
        EXPECT_EQ(out.viewport, (Rect{0, 0, c.width - t, c.height - t}));
        EXPECT_EQ(out.content.width, std::max(c.width, kMinContentWidth));
        EXPECT_EQ(out.content.height, std::max(c.height, kMinContentHeight));
        if (c.bars) {
            EXPECT_EQ(out.v_scroll.rect, (Rect{c.width - 250, 0, 250, c.height - 250}));
            EXPECT_EQ(out.h_scroll.rect, (Rect{0, c.height - 250, c.width - 250, 250}));
            // The steps are a tenth and nine tenths of the viewport height, so 4750 gives 475 and
            // 4275.
            EXPECT_EQ(out.v_scroll.small_step, std::lround(0.1 * (c.height - 250)));
            EXPECT_EQ(out.v_scroll.large_step, std::lround(0.9 * (c.height - 250)));
        }
    }
}

// Positions are negated scroll values: a value moves the content that far left or up.
TEST(DataFormLayout, ScrollingMovesTheContentLeftAndUpWithinRange) {
    WindowInput in;
    in.client_width = 4000;
    in.client_height = 3000;
    in.h_value = 1000;
    // The vertical maximum here is 3663, so the top is expected at -3663 rather than -99999.
    in.v_value = 99999;  // beyond the range after a resize: held at its end
    const WindowLayout out = LayOutWindow(in);
    EXPECT_EQ(out.content.left, -1000);
    EXPECT_EQ(out.content.top, -3663);
    // A window large enough again puts the content back at the top left.
    in.client_width = 10000;
    in.client_height = 8000;
    const WindowLayout large = LayOutWindow(in);
    EXPECT_EQ(large.content.left, 0);
    EXPECT_EQ(large.content.top, 0);
    EXPECT_EQ(large.h_scroll.value, 0);
}

// The panel spans the full width at a height of 2175; both frames keep a 100 margin from its right
// edge, the save frame sitting on the panel's bottom and the real frame 100 below its top.
TEST(DataFormLayout, PanelTabsAndPagesFollowTheContent) {
    WindowInput in;
    in.client_width = 10000;
    in.client_height = 8000;
    in.toggle_width = 600;
    in.real_frame_width = 3000;
    const WindowLayout out = LayOutWindow(in);
    EXPECT_EQ(out.panel, (Rect{0, 0, 10000, 2175}));
    EXPECT_EQ(out.save_frame, (Rect{10000 - 100 - 2895, 2175 - 735, 2895, 735}));
    EXPECT_EQ(out.real_frame, (Rect{10000 - 100 - 3000, 100, 3000, 735}));
    // The tab strip starts under the panel and is inset 100 on the left, right and bottom: 10000 -
    // 200 = 9800 wide.
    EXPECT_EQ(out.tab_strip, (Rect{100, 2175, 9800, 8000 - 2175 - 100}));
    // The toggle is centred on the tab strip's inner width and its top lies on the strip's top
    // edge.
    EXPECT_EQ(out.toggle.left, (9800 - 600) / 2.0);
    EXPECT_EQ(out.toggle.top, 2175);
    // The page sits a further 100 in on each side and 350 below the strip's top, so its height is
    // the strip's less 450.
    EXPECT_EQ(out.page, (Rect{200, 2175 + 350, 9600, 8000 - 2175 - 100 - 450}));
}

TEST(DataFormLayout, CollapseGivesThePanelHeightToTheTabsAndBack) {
    WindowInput in;
    in.client_width = 10000;
    in.client_height = 8000;
    const WindowLayout shown = LayOutWindow(in);

    // ToggledPanelHeight turns a full panel into 0 and 0 back into the full height.
    in.panel_height = ToggledPanelHeight(kPanelHeight, kPanelHeight);
    EXPECT_EQ(in.panel_height, 0);
    const WindowLayout collapsed = LayOutWindow(in);
    // Collapsed, the strip starts at the top and the page grows by exactly the height the panel
    // gave up.
    EXPECT_EQ(collapsed.tab_strip.top, 0);
    EXPECT_EQ(collapsed.tab_strip.height, shown.tab_strip.height + kPanelHeight);
    EXPECT_EQ(collapsed.page.height, shown.page.height + kPanelHeight);

    in.panel_height = ToggledPanelHeight(in.panel_height, kPanelHeight);
    EXPECT_EQ(in.panel_height, kPanelHeight);
    const WindowLayout expanded = LayOutWindow(in);
    EXPECT_EQ(expanded.tab_strip, shown.tab_strip);
    EXPECT_EQ(expanded.page, shown.page);
}

// Builds a graph page with fixed sizes for the fit button, date frame and print button, so that
// only the page size and ticks vary.
GraphPageInput Page(double width, double height, std::vector<bool> ticked) {
    GraphPageInput in;
    in.page_width = width;
    in.page_height = height;
    in.ticked = std::move(ticked);
    in.fit_width = 1200;
    in.fit_height = 400;
    in.date_frame_width = 1500;
    in.date_frame_height = 500;
    in.print_width = 900;
    in.print_height = 400;
    return in;
}

// Graphs keep a minimum of 2000 each above a bar of 645; the width loses the 570 side panel and
// the 250 scroll bar, giving 8180.
TEST(DataFormLayout, ThreeGraphsOnALowPageScroll) {
    // 5000 < 645 + 3 x 2000: each graph keeps its minimum height and the page scrolls.
    const GraphPageLayout out = LayOutGraphPage(Page(9000, 5000, {true, true, true}));
    EXPECT_TRUE(out.scroll_needed);
    EXPECT_EQ(out.graph_height, 2000);
    EXPECT_EQ(out.graph_width, 9000 - 570 - 250);
    EXPECT_TRUE(out.g_scroll.shown);
    // The bar spans only the 4355 above the bottom bar, and its maximum is the stacked graphs'
    // overflow: 645 + 6000 - 5000 = 1645.
    EXPECT_EQ(out.g_scroll.rect, (Rect{9000 - 250, 0, 250, 5000 - 645}));
    EXPECT_EQ(out.g_scroll.maximum, 645 + 6000 - 5000);
    EXPECT_EQ(out.g_scroll.small_step, std::lround(0.1 * 4355));
    EXPECT_EQ(out.g_scroll.large_step, std::lround(0.9 * 4355));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(out.channels[c].graph, (Rect{0, 2000.0 * c, 8180, 2000}));
        EXPECT_EQ(out.channels[c].side_panel, (Rect{8180, 2000.0 * c, 570, 2000}));
    }
    EXPECT_EQ(out.bar, (Rect{0, 5000 - 645, 9000, 645}));
}

TEST(DataFormLayout, GraphScrollBarRestacksTheGraphs) {
    GraphPageLayout out = LayOutGraphPage(Page(9000, 5000, {true, false, true}));
    // 4645 fits in 5000, but at 4000 the two graphs overflow.
    ASSERT_FALSE(out.scroll_needed);  // 5000 >= 645 + 2 x 2000
    out = LayOutGraphPage(Page(9000, 4000, {true, false, true}));
    ASSERT_TRUE(out.scroll_needed);
    // Restacking moves every shown graph up by the scroll value; the unticked channel takes no
    // slot, so channel 2 sits directly below channel 0.
    RestackGraphs(out, 300);
    EXPECT_EQ(out.channels[0].graph.top, -300);
    EXPECT_FALSE(out.channels[1].shown);
    EXPECT_EQ(out.channels[2].graph.top, -300 + 2000);
    EXPECT_EQ(out.channels[2].side_panel.top, -300 + 2000);
}

struct GraphCase {
    const char* name;
    std::vector<bool> ticked;
    double graph_height;
    bool ticked_enabled;  // check box and close button of the ticked channels
};

// The ticked graphs split the 7000 evenly, and with no scroll bar the width loses only the side
// panel.
TEST(DataFormLayout, GraphHeightsAndEnabledControls) {
    // A page of 7645 leaves 7000 above the bar.
    const GraphCase cases[] = {
        {"one ticked keeps its check box and close button disabled",
         {true, false, false},
         7000,
         false},
        {"two share the page", {true, false, true}, 3500, true},
        {"three share the page", {true, true, true}, 7000 / 3.0, true},
        {"no graph", {false, false, false}, 0, false},
    };
    // Only with two or more ticked are their check box and close button enabled; with none ticked
    // the height is 0.
    for (const GraphCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GraphPageLayout out = LayOutGraphPage(Page(9000, 7645, c.ticked));
        EXPECT_FALSE(out.scroll_needed);
        EXPECT_FALSE(out.g_scroll.shown);
        EXPECT_EQ(out.graph_width, 9000 - 570);
        EXPECT_DOUBLE_EQ(out.graph_height, c.graph_height);
        for (std::size_t i = 0; i < c.ticked.size(); ++i) {
            EXPECT_EQ(out.channels[i].shown, c.ticked[i]);
            // An unticked box can always be ticked again.
            EXPECT_EQ(out.channels[i].check_enabled, c.ticked[i] ? c.ticked_enabled : true);
            if (c.ticked[i]) {
                EXPECT_EQ(out.channels[i].close_enabled, c.ticked_enabled);
            }
        }
    }
}

// Buttons are placed right to left from the inner width, which loses the border on both sides;
// each keeps a gap of a tenth of its width, or two tenths for the print button.
TEST(DataFormLayout, BarButtonsRightToLeft) {
    GraphPageInput in = Page(9000, 5000, {true});
    in.bar_border = 15;
    const GraphPageLayout out = LayOutGraphPage(in);
    const double inner = 9000 - 30;
    EXPECT_DOUBLE_EQ(out.fit_button.left, inner - 1.1 * 1200);
    EXPECT_DOUBLE_EQ(out.date_frame.left, out.fit_button.left - 1.1 * 1500);
    EXPECT_DOUBLE_EQ(out.print_button.left, out.date_frame.left - 1.2 * 900);
    // Each one is centred in the bar's height.
    EXPECT_DOUBLE_EQ(out.fit_button.top, (645 - 30 - 400) / 2.0);
    EXPECT_DOUBLE_EQ(out.date_frame.top, (645 - 30 - 500) / 2.0);
}

TEST(DataFormLayout, InformationRowsAndCheckRow) {
    // The expected tops start at 500, with gaps of 300, 200, 200, 200, 300 and 200.
    EXPECT_EQ(InfoRowTops(100, 300, 200),
              (std::vector<double>{500, 800, 1000, 1200, 1400, 1700, 1900}));
    // Each 300-wide check box is followed directly by its label, and the next box starts where
    // that label ends: 120 + 300 + 700 = 1120, and 1420 + 900 = 2320 before the 60 added to the
    // frame.
    const CheckRow row = LayOutCheckRow({700, 900}, 180);
    ASSERT_EQ(row.checks.size(), 2u);
    EXPECT_EQ(row.checks[0], (Rect{120, 240, 300, 200}));
    EXPECT_EQ(row.labels[0], (Rect{420, 250, 700, 180}));
    EXPECT_EQ(row.checks[1], (Rect{1120, 240, 300, 200}));
    EXPECT_EQ(row.labels[1], (Rect{1420, 250, 900, 180}));
    EXPECT_EQ(row.frame_width, 2320 + 60);
}

TEST(DataFormLayout, StoredWindowSize) {
    QTemporaryDir dir;
    SettingsStore settings(dir.path());
    // Not stored yet: nine tenths of the main window's client area.
    WindowSize size = LoadWindowSize(settings, 20000, 10000);
    EXPECT_EQ(size.width, 18000);
    EXPECT_EQ(size.height, 9000);
    // Sizes are stored as text, and a fractional height keeps its fraction.
    SaveWindowSize(settings, {12345, 6789.5});
    EXPECT_EQ(settings.Read(AppTitle(), "DataForm", "SizeW"), "12345");
    EXPECT_EQ(settings.Read(AppTitle(), "DataForm", "SizeH"), "6789.5");
    size = LoadWindowSize(settings, 20000, 10000);
    EXPECT_EQ(size.width, 12345);
    EXPECT_EQ(size.height, 6789.5);
    // A stored text that is not a number reads as 0.
    settings.Write(AppTitle(), "DataForm", "SizeH", "");
    EXPECT_EQ(LoadWindowSize(settings, 20000, 10000).height, 0);
}

}  // namespace
