// The data window's graphs with their side panels, and the bar of shared controls: built, named
// and placed.
#include "dataview/DataViewGraphControls.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/Twips.h"
#include "dataview/DataViewWidgets.h"
#include "dataview/GraphPicture.h"
#include "text/LangageSet.h"

using DataViewWidgets::MakeButton;
using DataViewWidgets::MakePictureButton;
using DataViewWidgets::ToPixels;

namespace {

// Sizes of the controls chosen here (fonts and button pictures are ours), in 1/1440 inch.
constexpr double kBarButtonHeight = 405;
// The fit button's width; AddSizes hands this same value to the page layout, so the layout and the
// button agree.
constexpr double kFitWidth = 1200;
constexpr double kGraphPrintWidth = 900;
constexpr double kDateButton = DataFormLayout::kSideButtonSize;
// 30 twips of margin, the four date buttons, a 100-twip slot for the separator line, and 30 twips
// of margin. This matches Build, where x starts at 30, two buttons follow, x moves on by 100, and
// two more buttons follow.
constexpr double kDateFrameWidth = 30 + 4 * kDateButton + 100 + 30;
// The date frame is as high as the bar's buttons; Build centres the date buttons within this
// height.
constexpr double kDateFrameHeight = kBarButtonHeight;
constexpr double kBarBorder = 15;
constexpr double kValueFrameSize = 570;

// The side panel of graph c: a line on its left, the close button on top, the value buttons in
// a frame at its bottom. A screen reader reads each button as the channel's title (`title`) and
// what the button does with its graph.
void BuildSidePanel(DataViewChannelControls& g, const QString& n, const QString& title) {
    auto* sep = new QFrame(g.side_panel);
    sep->setObjectName(QStringLiteral("SepaGraphControlLine") + n);
    sep->setFrameShape(QFrame::VLine);
    sep->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128);"));
    // 2 px wide and 4000 px tall, so the line runs down the panel's whole left edge at any panel
    // height. The panel clips whatever lies below it.
    sep->setGeometry(0, 0, 2, 4000);
    const double b = DataFormLayout::kSideButtonSize;
    g.close = MakePictureButton(g.side_panel, QStringLiteral("G_Close_Command") + n,
                                MessageText(204).arg(title), QStyle::SP_TitleBarCloseButton);
    // Centred over the value frame's width, (570 − b) / 2 twips from the left and 60 twips from
    // the top of the panel.
    g.close->setGeometry(Twips::RectToPixels((kValueFrameSize - b) / 2, 60, b, b));
    g.value_frame = new QGroupBox(g.side_panel);
    g.value_frame->setObjectName(QStringLiteral("ValDispFrame") + n);
    g.value_frame->setAccessibleName(MessageText(214).arg(title));
    g.value_frame->resize(Twips::ToPixels(kValueFrameSize, kValueFrameSize));
    const auto place = [&](QPushButton* button, double left, double top) {
        button->setGeometry(Twips::RectToPixels(left, top, b, b));
    };
    // Every object name ends with the channel index `n`, so each channel's buttons have their own
    // names. Each spoken name is a catalogue text filled with the channel title.
    const auto make = [&](const char* name, int spoken, QStyle::StandardPixmap icon,
                          const QString& text) {
        return MakePictureButton(g.value_frame, QString::fromLatin1(name) + n,
                                 MessageText(spoken).arg(title), icon, text);
    };
    // The four value buttons form a 2 × 2 grid at 20 and 295 twips inside the 570-twip frame: zoom
    // in and out on top, up and down below.
    place(make("G_ZOOM_IN_Command", 200, QStyle::SP_CustomBase, QStringLiteral("+")), 20, 20);
    place(make("G_ZOOM_OUT_Command", 201, QStyle::SP_CustomBase, QStringLiteral("-")), 295, 20);
    place(make("G_UP_Command", 202, QStyle::SP_ArrowUp, QString()), 20, 295);
    place(make("G_DOWN_Command", 203, QStyle::SP_ArrowDown, QString()), 295, 295);
}

}  // namespace

DataViewChannelControls DataViewChannelControls::Build(QWidget* page, QWidget* boxes, std::size_t c,
                                                       int kind) {
    // The channel index is appended to every object name below, so graphs, panels and boxes of
    // different channels never share a name.
    const QString n = QString::number(c);
    const QString title = ColumnTitle(kind);
    DataViewChannelControls g;
    g.graph = new GraphPicture(page);
    g.graph->setObjectName(QStringLiteral("GraphPicture") + n);
    g.graph->setAccessibleName(MessageText(211).arg(title));  // "温度[℃] グラフ"
    g.side_panel = new QWidget(page);
    g.side_panel->setObjectName(QStringLiteral("SepaGraphControlPicture") + n);
    g.side_panel->setAutoFillBackground(true);
    BuildSidePanel(g, n, title);

    g.check = new QCheckBox(boxes);
    g.check->setObjectName(QStringLiteral("DataDispCheck") + n);
    g.check->setAccessibleName(title);
    // Dew point starts without a graph.
    g.check->setChecked(kind != kKindDewPointC && kind != kKindDewPointF);
    // adjustSize fixes the label's size to its padded text; PlaceBoxes later reads that width and
    // height to lay out the row of boxes.
    g.label = new QLabel(ColumnTitle(kind) + QStringLiteral("   "), boxes);
    g.label->setObjectName(QStringLiteral("DataDispLabel") + n);
    g.label->setAccessibleName(title);
    g.label->adjustSize();
    // The check box is captured by value because `g` is a local that is returned by copy. With the
    // box as context object, the connection ends when the box is deleted.
    QObject::connect(g.close, &QPushButton::clicked, g.check,
                     [check = g.check] { check->setChecked(false); });
    return g;
}

// The close button and the value frame are children of the side panel, so they are deleted with
// it, as their connections are.
void DataViewChannelControls::Delete() const {
    delete graph;
    delete side_panel;
    delete check;
    delete label;
}

void DataViewChannelControls::Stack(const DataFormLayout::ChannelPlace& place) const {
    graph->setGeometry(ToPixels(place.graph));
    side_panel->setGeometry(ToPixels(place.side_panel));
}

// findChildren searches recursively, so every push button inside the value frame (the four value
// buttons) follows `navigation`. A channel that is not shown is hidden and keeps its old geometry.
void DataViewChannelControls::Place(const DataFormLayout::ChannelPlace& place,
                                    bool navigation) const {
    check->setEnabled(place.check_enabled);
    close->setEnabled(place.close_enabled);
    for (QPushButton* b : value_frame->findChildren<QPushButton*>()) {
        b->setEnabled(navigation);
    }
    graph->setVisible(place.shown);
    side_panel->setVisible(place.shown);
    if (place.shown) {
        Stack(place);
        // This must come after Stack, so the side panel already has its new height; the value
        // frame then sits flush with the panel's bottom.
        value_frame->move(0, side_panel->height() - value_frame->height());
        // Graphs and panels go to the bottom of the stack, so the bar, which
        // DataViewGraphBar::Place raises, stays above them where they overlap.
        graph->lower();
        side_panel->lower();
    }
}

DataViewGraphBar DataViewGraphBar::Build(QWidget* page) {
    DataViewGraphBar g;
    g.bar = new QFrame(page);
    g.bar->setObjectName(QStringLiteral("GraphControlPicture"));
    g.bar->setAccessibleName(MessageText(217));  // "グラフの操作"
    g.bar->setFrameShape(QFrame::Box);
    g.bar->setAutoFillBackground(true);
    g.bar->setLineWidth(1);
    g.boxes = new QGroupBox(g.bar);
    g.boxes->setObjectName(QStringLiteral("DataDispFrame"));
    DataViewWidgets::CaptionOnTheLine(g.boxes);
    g.date_frame = new QGroupBox(g.bar);
    g.date_frame->setObjectName(QStringLiteral("GraphControlFrame0"));
    g.date_frame->setAccessibleName(MessageText(215));  // "日時の操作"
    g.date_frame->resize(Twips::ToPixels(kDateFrameWidth, kDateFrameHeight));
    // (405 − kDateButton) / 2 twips, so the date buttons sit centred in the frame's height.
    const double top = (kDateFrameHeight - kDateButton) / 2;
    double x = 30;
    // Each button is placed at the current x, and x then moves on by one button width, so the
    // buttons line up left to right in call order.
    const auto add_date_button = [&](const QString& name, int spoken, QStyle::StandardPixmap icon,
                                     const QString& text) {
        QPushButton* b = MakePictureButton(g.date_frame, name, MessageText(spoken), icon, text);
        b->setGeometry(Twips::RectToPixels(x, top, kDateButton, kDateButton));
        x += kDateButton;
    };
    add_date_button(QStringLiteral("G_Date_Zoom_In_Command0"), 205, QStyle::SP_CustomBase, "+");
    add_date_button(QStringLiteral("G_Date_Zoom_Out_Command0"), 206, QStyle::SP_CustomBase, "-");
    auto* line = new QFrame(g.date_frame);
    line->setObjectName(QStringLiteral("GraphControlLine0"));
    line->setFrameShape(QFrame::VLine);
    // The separator sits 20 twips into the 100-twip gap and is 60 twips wide; the next line steps
    // x past the gap.
    line->setGeometry(Twips::RectToPixels(x + 20, top, 60, kDateButton));
    x += 100;
    add_date_button(QStringLiteral("G_Left_Command0"), 207, QStyle::SP_ArrowLeft, QString());
    add_date_button(QStringLiteral("G_Right_Command0"), 208, QStyle::SP_ArrowRight, QString());

    // Fit and print get their texts only in SetCaptions.
    g.fit = MakeButton(g.bar, QStringLiteral("G_Just_Command0"), QString());
    g.fit->resize(Twips::ToPixels(kFitWidth, kBarButtonHeight));
    g.print = MakeButton(g.bar, QStringLiteral("GraphPrintOutCommand"), QString());
    g.print->resize(Twips::ToPixels(kGraphPrintWidth, kBarButtonHeight));
    return g;
}

void DataViewGraphBar::SetCaptions() const {
    boxes->setTitle(MessageText(112));
    print->setText(MessageText(71));
    // The panel's "印刷" opens the print dialog; this one prints the graphs as shown, and a
    // screen reader tells the two apart by this name ("グラフを印刷").
    print->setAccessibleName(MessageText(280));
    fit->setText(MessageText(102));
}

void DataViewGraphBar::PlaceBoxes(const std::vector<DataViewChannelControls>& channels) const {
    std::vector<double> label_widths;
    double label_height = 0;
    for (const DataViewChannelControls& g : channels) {
        label_widths.push_back(Twips::FromPixels(g.label->width()));
        label_height = std::max(label_height, Twips::FromPixels(g.label->height()));
    }
    // row.checks and row.labels are indexed by channel, in the same order as label_widths.
    const DataFormLayout::CheckRow row = DataFormLayout::LayOutCheckRow(label_widths, label_height);
    for (std::size_t c = 0; c < channels.size(); ++c) {
        channels[c].check->setGeometry(ToPixels(row.checks[c]));
        channels[c].label->setGeometry(ToPixels(row.labels[c]));
    }
    // The frame of boxes starts 120 twips from the left and 40 twips from the top. Its height is
    // the bar's height less 80 twips and both borders, and its width is whatever the row needs.
    boxes->setGeometry(Twips::RectToPixels(120, 40, row.frame_width,
                                           DataFormLayout::kBarHeight - 80 - 2 * kBarBorder));
}

// These are the same constants Build sizes the controls with, so the layout's room for each
// control matches its real size.
void DataViewGraphBar::AddSizes(DataFormLayout::GraphPageInput& in) const {
    in.bar_border = kBarBorder;
    in.fit_width = kFitWidth;
    in.fit_height = kBarButtonHeight;
    in.date_frame_width = kDateFrameWidth;
    in.date_frame_height = kDateFrameHeight;
    in.print_width = kGraphPrintWidth;
    in.print_height = kBarButtonHeight;
}

void DataViewGraphBar::Place(const DataFormLayout::GraphPageLayout& layout, bool navigation) const {
    bar->setGeometry(ToPixels(layout.bar));
    bar->raise();
    // The layout's positions are measured inside the bar's frame line, so each control is offset
    // by the frame width.
    const QPoint inner(bar->frameWidth(), bar->frameWidth());
    fit->move(inner + Twips::PointToPixels(layout.fit_button.left, layout.fit_button.top));
    date_frame->move(inner + Twips::PointToPixels(layout.date_frame.left, layout.date_frame.top));
    print->move(inner + Twips::PointToPixels(layout.print_button.left, layout.print_button.top));
    // The print button is left out here: it stays enabled whatever `navigation` is.
    fit->setEnabled(navigation);
    date_frame->setEnabled(navigation);
}
