// The arrangement of a data window worked out without the window: viewport, content and window
// scroll bars, top panel and its frames, tab strip and pages, the collapse toggle, the graph page
// (graph heights, graph scroll bar, side panels, the bar with its buttons), the rows of the
// information panel and of the channel check boxes, and the stored window size.
// Every length is in 1/1440 inch; every rectangle is relative to its parent control.
#pragma once

#include <cstddef>
#include <vector>

class SettingsStore;

namespace DataFormLayout {

// The content's minimum size: 8550 wide and three quarters of that high.
inline constexpr double kMinContentWidth = 8550.0;
inline constexpr double kMinContentHeight = 8550.0 * 0.75;
inline constexpr double kScrollBarThickness = 250.0;
// The top panel at its design height, and its save/print frame.
inline constexpr double kPanelHeight = 2175.0;
inline constexpr double kSaveFrameWidth = 2895.0;
inline constexpr double kSaveFrameHeight = 735.0;
inline constexpr double kPanelButtonWidth = 1095.0;
inline constexpr double kPanelButtonHeight = 495.0;
inline constexpr double kPrintButtonLeft = 240.0;
inline constexpr double kSaveButtonLeft = 1560.0;
inline constexpr double kPanelButtonTop = 160.0;
inline constexpr double kRealFrameHeight = 735.0;
// The graph page: side panel width, graph minimum height, and the bar below the graphs.
inline constexpr double kSidePanelWidth = 570.0;
inline constexpr double kMinGraphHeight = 2000.0;
inline constexpr double kBarHeight = 645.0;
inline constexpr double kSideButtonSize = 255.0;

struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
    bool operator==(const Rect&) const = default;
};

// A scroll bar whose position p (0..maximum) moves what it scrolls by −p.
struct ScrollBar {
    bool shown = false;
    Rect rect;
    int maximum = 0;
    int small_step = 0;
    int large_step = 0;
    int value = 0;
};

// --- The window ---

struct WindowInput {
    double client_width = 0;
    double client_height = 0;
    // The top panel's height: the remembered height when shown, 0 when collapsed.
    double panel_height = kPanelHeight;
    double toggle_width = 0;
    double toggle_height = 0;
    double real_frame_width = 0;
    // The window scroll bars' positions before this layout (kept when still in range).
    int h_value = 0;
    int v_value = 0;
};

struct WindowLayout {
    Rect viewport;       // in the client area
    Rect content;        // in the viewport; left and top follow the window scroll bars
    ScrollBar h_scroll;  // in the client area
    ScrollBar v_scroll;  // in the client area
    Rect panel;          // the top panel, in the content
    Rect save_frame;     // in the panel
    Rect real_frame;     // in the panel
    Rect tab_strip;      // in the content
    Rect toggle;         // in the content
    Rect page;           // either tab page, in the content
};

WindowLayout LayOutWindow(const WindowInput& in);

// --- The graph page ---

struct GraphPageInput {
    double page_width = 0;  // the page's inner size
    double page_height = 0;
    double bar_height = kBarHeight;
    double bar_border = 0;  // the bar's border, on each side
    // Which channels have a graph, in channel order.
    std::vector<bool> ticked;
    // The graph scroll bar's position before this layout (kept when still in range).
    int scroll_value = 0;
    // The bar's buttons, right to left: fit button, date-button frame, print button.
    double fit_width = 0;
    double fit_height = 0;
    double date_frame_width = 0;
    double date_frame_height = 0;
    double print_width = 0;
    double print_height = 0;
};

struct ChannelPlace {
    bool shown = false;
    Rect graph;       // in the page
    Rect side_panel;  // in the page
    bool check_enabled = false;
    bool close_enabled = false;
};

struct GraphPageLayout {
    int ticked_count = 0;
    bool scroll_needed = false;
    double graph_width = 0;
    double graph_height = 0;
    ScrollBar g_scroll;  // in the page
    std::vector<ChannelPlace> channels;
    Rect bar;           // in the page
    Rect fit_button;    // in the bar
    Rect date_frame;    // in the bar
    Rect print_button;  // in the bar
};

GraphPageLayout LayOutGraphPage(const GraphPageInput& in);
// The graphs and side panels stacked again from the graph scroll bar's new position.
void RestackGraphs(GraphPageLayout& layout, int scroll_value);

// --- Rows of the panel and of the bar ---

// The tops of the information panel's seven rows below a title line: rows 0, 1 and 5 begin 100
// below the line above them, the others directly below it.
std::vector<double> InfoRowTops(double title_top, double title_height, double row_height);

// The channel check boxes and their labels on one row inside the "表示データ" frame.
struct CheckRow {
    std::vector<Rect> checks;
    std::vector<Rect> labels;
    double frame_width = 0;
};
CheckRow LayOutCheckRow(const std::vector<double>& label_widths, double label_height);

// The collapse toggle: the panel's height after a click, from its height now.
double ToggledPanelHeight(double panel_height, double remembered_height);
// The top panel's height when shown: its design height, grown when the information rows of the
// font in use end lower (100 below the last row).
double ShownPanelHeight(double last_row_bottom);

// --- The first view of a filled window (the fit rule) ---

struct ShownRange {
    double low = 0;
    double high = 0;
    bool operator==(const ShownRange&) const = default;
};
// From the first to the last sample date; up to the date domain's end when they are equal.
ShownRange FitDates(double first, double last, double domain_end);
// From 2.5 below the smallest value to 2.5 above the largest.
ShownRange FitValues(double smallest, double largest);

// --- Stored window size ("DataForm" "SizeW"/"SizeH") ---

struct WindowSize {
    double width = 0;
    double height = 0;
};
// The stored size, or 0.9 of the main window's client size for each value not stored.
WindowSize LoadWindowSize(const SettingsStore& settings, double main_client_width,
                          double main_client_height);
void SaveWindowSize(SettingsStore& settings, const WindowSize& size);

}  // namespace DataFormLayout
