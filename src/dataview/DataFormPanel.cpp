// The data window's controls: the information panel and its painting, the save and print
// frame, the real-time frame, the tabs and the collapse toggle, the graph page with its graphs,
// side panels, graph scroll bar and the bar of shared controls.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include "app/Frontend.h"
#include "app/TempModeSetting.h"
#include "app/Twips.h"
#include "dataview/DataForm.h"
#include "dataview/DataListView.h"
#include "dataview/DataViewInfoPanel.h"
#include "dataview/DataViewWidgets.h"
#include "dataview/GraphPicture.h"
#include "text/LangageSet.h"

using DataViewWidgets::MakeScrollBar;
using DataViewWidgets::Named;

namespace {

// Sizes of the controls chosen here, in 1/1440 inch.
constexpr double kToggleWidth = 720;
constexpr double kToggleHeight = 195;
constexpr double kTabBarHeight = 350;

}  // namespace

void DataForm::BuildControls() {
    h_scroll_ =
        MakeScrollBar(this, Qt::Horizontal, QStringLiteral("WindowHScroll"), MessageText(218));
    v_scroll_ =
        MakeScrollBar(this, Qt::Vertical, QStringLiteral("WindowVScroll"), MessageText(219));
    viewport_ = Named(new QWidget(this), QStringLiteral("WindowPicture"));
    content_ = Named(new QWidget(viewport_), QStringLiteral("BasePicture"));
    connect(h_scroll_, &QScrollBar::valueChanged, this,
            [this](int v) { content_->move(-Twips::ToPixels(v), content_->y()); });
    connect(v_scroll_, &QScrollBar::valueChanged, this,
            [this](int v) { content_->move(content_->x(), -Twips::ToPixels(v)); });

    BuildPanel();

    tab_strip_ = DataViewWidgets::MakeTabStrip(content_);
    connect(tab_strip_, &QTabBar::currentChanged, this, &DataForm::SelectTab);

    graph_page_ = Named(new QWidget(content_), QStringLiteral("Graph_Picture"));
    graph_page_->setAutoFillBackground(true);
    list_page_ = Named(new QWidget(content_), QStringLiteral("List_Picture"));
    list_view_ = Named(new DataListView(list_page_), QStringLiteral("DataListView"));
    list_page_->hide();

    toggle_ =
        DataViewWidgets::MakeCollapseToggle(content_, Twips::ToPixels(kToggleWidth, kToggleHeight));
    connect(toggle_, &QToolButton::clicked, this, &DataForm::ToggleTopPanel);

    g_scroll_ =
        MakeScrollBar(graph_page_, Qt::Vertical, QStringLiteral("G_VScroll"), MessageText(220));
    connect(g_scroll_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!g_scroll_->isVisible()) {
            return;
        }
        DataFormLayout::RestackGraphs(graph_layout_, v);
        for (std::size_t c = 0; c < graph_controls_.size(); ++c) {
            if (graph_layout_.channels[c].shown) {
                graph_controls_[c].Stack(graph_layout_.channels[c]);
            }
        }
    });
    bar_ = DataViewGraphBar::Build(graph_page_);
    connect(bar_.print, &QPushButton::clicked, this, &DataForm::PrintOut);
    ConnectGraphBar();
}

void DataForm::BuildPanel() {
    top_panel_ = new DataViewInfoPanel(
        model_, [this] { return parts_.temp_unit.GetTempMode(); }, content_);
    connect(top_panel_->PrintOutCommand(), &QPushButton::clicked, this, &DataForm::PrintOut);
    connect(top_panel_->FileSaveCommand(), &QPushButton::clicked, this, [this] { FileSave(); });
    connect(top_panel_->RealEndCommand(), &QPushButton::clicked, this, &DataForm::RealEnd);
    // Every change of the box counts once, however it came (click, Space, a screen reader's
    // action); the window's own changes of it are made with its signals blocked.
    connect(top_panel_->RealAutoCheck(), &QCheckBox::toggled, this, &DataForm::ApplyAutoScroll);
}

void DataForm::SetCaptions() {
    bar_.SetCaptions();
    top_panel_->SetCaptions();
    tab_strip_->setTabText(0, MessageText(40));
    tab_strip_->setTabText(1, MessageText(70));
    tab_strip_->resize(tab_strip_->sizeHint().width(), Twips::ToPixels(kTabBarHeight));
    tab_strip_->setCurrentIndex(0);
    toggle_->setText(MessageText(7));
    toggle_->setAccessibleName(MessageText(209));  // "情報を隠す"

    // The panel is as high as its design, or as its information rows need in the font in use.
    remembered_panel_height_ =
        DataFormLayout::ShownPanelHeight(top_panel_->RowsHeight(Data().data_form_type));
}

void DataForm::BuildChannelControls() {
    for (const DataViewChannelControls& old : graph_controls_) {
        old.Delete();
    }
    graph_controls_.clear();
    for (std::size_t c = 0; c < Channels().size(); ++c) {
        const DataViewChannelControls g =
            DataViewChannelControls::Build(graph_page_, bar_.boxes, c, Channels()[c].kind);
        connect(g.check, &QCheckBox::toggled, this, [this] { LayOut(); });
        graph_controls_.push_back(g);
        ConnectGraphControls(c);
    }
    redraw_.SetCount(graph_controls_.size());
    bar_.PlaceBoxes(graph_controls_);
    for (const DataViewChannelControls& g : graph_controls_) {
        // A click on the label does what a click on its box would do.
        g.label->installEventFilter(this);
    }
    SetTabOrder();
}

void DataForm::SetTabOrder() {
    // Tab goes as a person reads the window: the panel's buttons, the tabs, each graph with its
    // side buttons from the top, the channel boxes, the date buttons, fit and graph print, then
    // the list (on the other tab).
    std::vector<QWidget*> order = {PrintOutCommand(), FileSaveCommand(), RealEndCommand(),
                                   RealAutoCheck(),   toggle_,           tab_strip_};
    for (std::size_t c = 0; c < graph_controls_.size(); ++c) {
        const DataViewChannelControls& g = graph_controls_[c];
        order.push_back(g.graph);
        order.push_back(g.close);
        for (const char* name :
             {"G_ZOOM_IN_Command", "G_ZOOM_OUT_Command", "G_UP_Command", "G_DOWN_Command"}) {
            order.push_back(g.value_frame->findChild<QPushButton*>(QString::fromLatin1(name) +
                                                                   QString::number(c)));
        }
    }
    for (const DataViewChannelControls& g : graph_controls_) {
        order.push_back(g.check);
    }
    for (const char* name : {"G_Date_Zoom_In_Command0", "G_Date_Zoom_Out_Command0",
                             "G_Left_Command0", "G_Right_Command0"}) {
        order.push_back(bar_.date_frame->findChild<QPushButton*>(QString::fromLatin1(name)));
    }
    order.push_back(bar_.fit);
    order.push_back(bar_.print);
    order.push_back(list_view_);
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void DataForm::LayOutGraphPage() {
    DataFormLayout::GraphPageInput in;
    in.page_width = Twips::FromPixels(graph_page_->width());
    in.page_height = Twips::FromPixels(graph_page_->height());
    for (const DataViewChannelControls& g : graph_controls_) {
        in.ticked.push_back(g.check->isChecked());
    }
    in.scroll_value = g_scroll_->isVisible() ? g_scroll_->value() : 0;
    bar_.AddSizes(in);
    graph_layout_ = DataFormLayout::LayOutGraphPage(in);

    DataViewWidgets::PlaceScrollBar(g_scroll_, graph_layout_.g_scroll);
    for (std::size_t c = 0; c < graph_controls_.size(); ++c) {
        graph_controls_[c].Place(graph_layout_.channels[c], NavigationEnabled());
    }
    bar_.Place(graph_layout_, NavigationEnabled());
    g_scroll_->raise();
    // Sizes, shown channels or ranges may have changed: every shown graph is drawn again.
    RedrawGraphs();
    // The graph print button follows navigation; it stays off while a run measures.
    bar_.print->setEnabled(NavigationEnabled() && !IsMeasuring());
}
