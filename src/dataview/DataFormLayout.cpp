// The data window's arrangement: window scroll bars, panel, tabs, graph page, rows, stored size.
#include "dataview/DataFormLayout.h"

#include <QString>
#include <algorithm>

#include "common/Identity.h"
#include "platform/SettingsStore.h"

namespace DataFormLayout {

namespace {

// std::lround rounds halves away from zero, so a step of 0.1 × 25 = 2.5 becomes 3.
int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// A bar over an extent of content shown through a window of the given inner extent.
void SetRange(ScrollBar& bar, double content_extent, double inner_extent, int old_value) {
    // The maximum is how far the content runs past the window, and never below 0. The old value is
    // clamped, so a bar whose range shrank keeps a valid position. For example, content 9000 and
    // inner 6000 give a maximum of 3000, a small step of 600 and a large step of 5400, and an old
    // value of 4000 becomes 3000.
    bar.maximum = std::max(0, Round(content_extent - inner_extent));
    bar.small_step = Round(0.1 * inner_extent);
    bar.large_step = Round(0.9 * inner_extent);
    bar.value = std::clamp(old_value, 0, bar.maximum);
}

}  // namespace

// The content is never smaller than the minimum size. When the client area is smaller than that in
// either direction, both bars appear and each takes its thickness off the viewport.
WindowLayout LayOutWindow(const WindowInput& in) {
    WindowLayout out;
    const double cw = std::max(0.0, in.client_width);
    const double ch = std::max(0.0, in.client_height);
    out.viewport = {0, 0, cw, ch};
    out.content.width = std::max(cw, kMinContentWidth);
    out.content.height = std::max(ch, kMinContentHeight);

    // Twice in a row: the second pass sees the viewport as the first one left it.
    for (int pass = 0; pass < 2; ++pass) {
        // On the first pass the viewport is the whole client area. Once the bars are shown, the
        // smaller viewport keeps them needed on the second pass, and their ranges are measured
        // against that reduced viewport.
        const bool needed =
            kMinContentHeight > out.viewport.height || kMinContentWidth > out.viewport.width;
        if (needed) {
            const double t = kScrollBarThickness;
            out.v_scroll.shown = true;
            out.v_scroll.rect = {cw - t, 0, t, std::max(0.0, ch - t)};
            out.h_scroll.shown = true;
            out.h_scroll.rect = {0, ch - t, std::max(0.0, cw - t), t};
            out.viewport = {0, 0, std::max(0.0, cw - t), std::max(0.0, ch - t)};
            SetRange(out.h_scroll, out.content.width, out.viewport.width, in.h_value);
            SetRange(out.v_scroll, out.content.height, out.viewport.height, in.v_value);
        } else {
            // Without the bars, both are reset to a default-constructed ScrollBar.
            out.h_scroll = ScrollBar{};
            out.v_scroll = ScrollBar{};
        }
    }
    // The content moves opposite to the bars: a vertical value of 300 puts its top at -300.
    out.content.left = -out.h_scroll.value;
    out.content.top = -out.v_scroll.value;

    const double w = out.content.width;
    const double h = out.content.height;
    out.panel = {0, 0, w, in.panel_height};
    // The save frame sits 100 in from the right and meets the panel's bottom. The real-time frame
    // is 100 from the top and from the right. The tab strip is inset 100 on both sides and ends
    // 100 above the content's bottom. The page starts 350 below the tab strip's top and ends 100
    // above its bottom.
    out.save_frame = {w - 100 - kSaveFrameWidth, in.panel_height - kSaveFrameHeight,
                      kSaveFrameWidth, kSaveFrameHeight};
    out.real_frame = {w - 100 - in.real_frame_width, 100, in.real_frame_width, kRealFrameHeight};
    out.tab_strip = {100, in.panel_height, w - 200, h - in.panel_height - 100};
    out.toggle = {(out.tab_strip.width - in.toggle_width) / 2, out.tab_strip.top, in.toggle_width,
                  in.toggle_height};
    out.page = {out.tab_strip.left + 100, out.tab_strip.top + 350, out.tab_strip.width - 200,
                out.tab_strip.height - 450};
    return out;
}

// The ticked graphs share the page height less the bar, but none is shorter than kMinGraphHeight.
// When they cannot fit, the page scrolls.
GraphPageLayout LayOutGraphPage(const GraphPageInput& in) {
    GraphPageLayout out;
    const double p = in.page_height;
    const double b = in.bar_height;
    const int n = static_cast<int>(std::count(in.ticked.begin(), in.ticked.end(), true));
    out.ticked_count = n;
    out.scroll_needed = p < b + kMinGraphHeight * n;
    out.graph_width =
        in.page_width - kSidePanelWidth - (out.scroll_needed ? kScrollBarThickness : 0.0);
    // With no graph ticked the height is 0, which keeps the division from running on zero.
    out.graph_height = n == 0 ? 0.0 : std::max((p - b) / n, kMinGraphHeight);

    const double shown_height = p - b;
    // The rect spans the height above the bar even when the bar stays hidden.
    out.g_scroll.rect = {in.page_width - kScrollBarThickness, 0, kScrollBarThickness,
                         std::max(0.0, shown_height)};
    if (out.scroll_needed) {
        out.g_scroll.shown = true;
        // The maximum is how far the stacked minimum-height graphs and the bar run past the page.
        out.g_scroll.maximum = std::max(0, Round(b + kMinGraphHeight * n - p));
        out.g_scroll.small_step = Round(0.1 * shown_height);
        out.g_scroll.large_step = Round(0.9 * shown_height);
        out.g_scroll.value = std::clamp(in.scroll_value, 0, out.g_scroll.maximum);
    }

    out.channels.resize(in.ticked.size());
    for (std::size_t c = 0; c < in.ticked.size(); ++c) {
        ChannelPlace& place = out.channels[c];
        place.shown = in.ticked[c];
        // The only ticked channel cannot be unticked, and close buttons work only while more than
        // one graph is shown.
        place.check_enabled = !place.shown || n > 1;
        place.close_enabled = n > 1;
    }
    // Stacking uses the clamped value, so a shrunken range never leaves a gap above the first
    // graph.
    RestackGraphs(out, out.g_scroll.value);

    // The bar's buttons are placed right to left, each centred vertically: fit, then the date
    // frame 1.1 of its width to the left, then print 1.2 of its width further left. An inner width
    // of 8000 with a fit width of 1000 puts fit at 6900.
    out.bar = {0, p - b, in.page_width, b};
    const double inner_width = in.page_width - 2 * in.bar_border;
    const double inner_height = b - 2 * in.bar_border;
    out.fit_button = {inner_width - 1.1 * in.fit_width, (inner_height - in.fit_height) / 2,
                      in.fit_width, in.fit_height};
    out.date_frame = {out.fit_button.left - 1.1 * in.date_frame_width,
                      (inner_height - in.date_frame_height) / 2, in.date_frame_width,
                      in.date_frame_height};
    out.print_button = {out.date_frame.left - 1.2 * in.print_width,
                        (inner_height - in.print_height) / 2, in.print_width, in.print_height};
    return out;
}

// Shown graphs stack downward from minus the scroll value, each with its side panel on its right.
// Unshown channels take no room and keep their old rects. A hidden bar forces the value to 0.
void RestackGraphs(GraphPageLayout& layout, int scroll_value) {
    layout.g_scroll.value = layout.g_scroll.shown ? scroll_value : 0;
    double y = -layout.g_scroll.value;
    for (ChannelPlace& place : layout.channels) {
        if (!place.shown) {
            continue;
        }
        place.graph = {0, y, layout.graph_width, layout.graph_height};
        place.side_panel = {layout.graph_width, y, kSidePanelWidth, layout.graph_height};
        y += layout.graph_height;
    }
}

// Rows 0, 1 and 5 get an extra gap of 100 above them. A title top of 0, title height of 300 and
// row height of 200 give 400, 700, 900, 1100, 1300, 1600 and 1800.
std::vector<double> InfoRowTops(double title_top, double title_height, double row_height) {
    std::vector<double> tops;
    double y = title_top + title_height;
    for (int row = 0; row < 7; ++row) {
        if (row == 0 || row == 1 || row == 5) {
            y += 100;
        }
        tops.push_back(y);
        y += row_height;
    }
    return tops;
}

// Boxes and labels alternate from x = 120, each label centred on its box's height. A single width
// of 500 puts the box at 120 and the label at 420, with a frame width of 980.
CheckRow LayOutCheckRow(const std::vector<double>& label_widths, double label_height) {
    constexpr double kCheckWidth = 300;
    constexpr double kCheckHeight = 200;
    constexpr double kTop = 240;
    CheckRow row;
    double x = 120;
    for (double width : label_widths) {
        row.checks.push_back({x, kTop, kCheckWidth, kCheckHeight});
        x += kCheckWidth;
        row.labels.push_back({x, kTop + (kCheckHeight - label_height) / 2, width, label_height});
        x += width;
    }
    row.frame_width = x + 60;
    return row;
}

// A panel at its remembered height collapses to 0; any other height returns to the remembered one.
double ToggledPanelHeight(double panel_height, double remembered_height) {
    return panel_height == remembered_height ? 0.0 : remembered_height;
}

double ShownPanelHeight(double last_row_bottom) {
    return std::max(kPanelHeight, last_row_bottom + 100);
}

// When the last date is not after the first, as with one sample, the range runs to domain_end
// instead of being empty.
ShownRange FitDates(double first, double last, double domain_end) {
    return {first, last <= first ? domain_end : last};
}

// A margin of 2.5 goes on each side: 10 to 20 becomes 7.5 to 22.5.
ShownRange FitValues(double smallest, double largest) {
    return {smallest - 2.5, largest + 2.5};
}

namespace {

const QString kSection = QStringLiteral("DataForm");

double ReadNumber(const SettingsStore& store, const QString& key, double default_value) {
    return store.ReadNumber(AppTitle(), kSection, key, default_value);
}

}  // namespace

// Without a stored size the window takes 90% of the main window's client area.
WindowSize LoadWindowSize(const SettingsStore& settings, double main_client_width,
                          double main_client_height) {
    return {ReadNumber(settings, QStringLiteral("SizeW"), 0.9 * main_client_width),
            ReadNumber(settings, QStringLiteral("SizeH"), 0.9 * main_client_height)};
}

// Ten significant digits keep the size close to what was read back.
void SaveWindowSize(SettingsStore& settings, const WindowSize& size) {
    settings.Write(AppTitle(), kSection, QStringLiteral("SizeW"),
                   QString::number(size.width, 'g', 10));
    settings.Write(AppTitle(), kSection, QStringLiteral("SizeH"),
                   QString::number(size.height, 'g', 10));
}

}  // namespace DataFormLayout
