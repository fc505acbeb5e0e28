// The data window's controls: the information panel and its painting, the save and print
// frame, the real-time frame, the tabs and the collapse toggle, the graph page with its graphs,
// side panels, graph scroll bar and the bar of shared controls.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

#include "app/Twips.h"
#include "dataview/DataForm.h"
#include "dataview/DataListView.h"
#include "dataview/GraphPicture.h"
#include "text/LangageSet.h"

namespace {

// Sizes of the controls chosen here (fonts and button pictures are ours), in 1/1440 inch.
constexpr double kToggleWidth = 720;
constexpr double kToggleHeight = 195;
constexpr double kTabBarHeight = 350;
constexpr double kBarButtonHeight = 405;
constexpr double kFitWidth = 1200;
constexpr double kGraphPrintWidth = 900;
constexpr double kDateButton = DataFormLayout::kSideButtonSize;
constexpr double kDateFrameWidth = 30 + 4 * kDateButton + 100 + 30;
constexpr double kDateFrameHeight = kBarButtonHeight;
constexpr double kBarBorder = 15;
constexpr double kValueFrameSize = 570;

QFont PanelFont(const QFont& base, double points, bool bold) {
    QFont font = base;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

double ToTwips(double pixels) {
    return pixels * 1440.0 / Twips::LogicalDpi();
}

// Edges rounded one by one, so that stacked controls meet without a gap.
QRect ToPixels(const DataFormLayout::Rect& r) {
    const QPoint top_left = Twips::PointToPixels(r.left, r.top);
    const QPoint bottom_right = Twips::PointToPixels(r.Right(), r.Bottom());
    return {top_left, QSize(bottom_right.x() - top_left.x(), bottom_right.y() - top_left.y())};
}

// The information panel's lines, in twips: the title's left and the rows' tops.
struct PanelLines {
    double title_left = 0;
    std::vector<double> row_tops;
    double row_height = 0;
};

PanelLines LinesFor(const QFont& base, int data_form_type) {
    const QFontMetricsF title(PanelFont(base, 12, true));
    const QFontMetricsF row(PanelFont(base, 10, false));
    PanelLines lines;
    lines.title_left = 2000 - ToTwips(title.horizontalAdvance(DataKindName(data_form_type))) / 2;
    lines.row_height = ToTwips(row.height());
    lines.row_tops = DataFormLayout::InfoRowTops(100, ToTwips(title.height()), lines.row_height);
    return lines;
}

// The top panel: its information is painted whenever the panel is drawn.
class InfoPanel final : public QWidget {
  public:
    InfoPanel(const DataForm& form, QWidget* parent) : QWidget(parent), form_(form) {
        setObjectName(QStringLiteral("MianControlPicture"));
        setAccessibleName(QStringLiteral("MianControlPicture"));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (form_.LayoutReady() == DataViewModel::LayoutState::NotReady) {
            return;
        }
        QPainter p(this);
        p.setPen(Qt::black);
        const PanelLines lines = LinesFor(font(), form_.Data().data_form_type);
        const QFont title = PanelFont(font(), 12, true);
        p.setFont(title);
        const double px = Twips::LogicalDpi() / 1440.0;
        p.drawText(QPointF(lines.title_left * px, 100 * px + QFontMetricsF(title).ascent()),
                   form_.PanelTitle());
        const QFont row = PanelFont(font(), 10, false);
        const QFontMetricsF m(row);
        p.setFont(row);
        for (int i = 0; i < 7; ++i) {
            const double baseline = lines.row_tops[static_cast<std::size_t>(i)] * px + m.ascent();
            const QString label = InfoFieldLabel(i);
            p.drawText(QPointF(1900 * px - m.horizontalAdvance(label), baseline), label);
            p.drawText(QPointF(2100 * px, baseline), form_.InfoText(i));
        }
    }

  private:
    const DataForm& form_;
};

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(name);
    return b;
}

QPushButton* MakePictureButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon,
                               const QString& text = QString()) {
    QPushButton* b = MakeButton(parent, name, text);
    if (text.isEmpty()) {
        b->setIcon(parent->style()->standardIcon(icon));
    }
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A frame whose caption sits on its top line, so that what lies inside it keeps its place.
void CaptionOnTheLine(QGroupBox* frame) {
    frame->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid #a0a0a0; border-radius: 2px; margin-top: 0.5em; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
}

QScrollBar* MakeScrollBar(QWidget* parent, Qt::Orientation orientation, const QString& name) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(name);
    bar->setAccessibleName(name);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->hide();
    return bar;
}

}  // namespace

void DataForm::BuildControls() {
    h_scroll_ = MakeScrollBar(this, Qt::Horizontal, QStringLiteral("WindowHScroll"));
    v_scroll_ = MakeScrollBar(this, Qt::Vertical, QStringLiteral("WindowVScroll"));
    viewport_ = new QWidget(this);
    viewport_->setObjectName(QStringLiteral("WindowPicture"));
    viewport_->setAccessibleName(viewport_->objectName());
    content_ = new QWidget(viewport_);
    content_->setObjectName(QStringLiteral("BasePicture"));
    content_->setAccessibleName(content_->objectName());
    connect(h_scroll_, &QScrollBar::valueChanged, this,
            [this](int v) { content_->move(-Twips::ToPixels(v), content_->y()); });
    connect(v_scroll_, &QScrollBar::valueChanged, this,
            [this](int v) { content_->move(content_->x(), -Twips::ToPixels(v)); });

    BuildPanel();

    // The tab strip: its tabs on top of a framed body; the pages lie over the body.
    auto* tab_body = new QFrame(content_);
    tab_body->setObjectName(QStringLiteral("MainTabStrip"));
    tab_body->setAccessibleName(tab_body->objectName());
    tab_body->setFrameShape(QFrame::StyledPanel);
    tab_strip_ = new QTabBar(tab_body);
    tab_strip_->setObjectName(QStringLiteral("MainTabBar"));
    tab_strip_->setAccessibleName(QStringLiteral("MainTabStrip"));
    tab_strip_->setDrawBase(false);
    // Tabs low enough for the pages that begin 350 below the strip's top.
    tab_strip_->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 1px 14px; margin-top: 2px; margin-right: 1px;"
        " border: 1px solid #a0a0a0; border-bottom: none; border-top-left-radius: 3px;"
        " border-top-right-radius: 3px; background: #e2e2e2; }"
        "QTabBar::tab:selected { margin-top: 0px; background: palette(window); }"));
    tab_strip_->addTab(QString());
    tab_strip_->addTab(QString());
    tab_strip_->move(0, 0);
    connect(tab_strip_, &QTabBar::currentChanged, this, &DataForm::SelectTab);

    graph_page_ = new QWidget(content_);
    graph_page_->setObjectName(QStringLiteral("Graph_Picture"));
    graph_page_->setAccessibleName(graph_page_->objectName());
    graph_page_->setAutoFillBackground(true);
    list_page_ = new QWidget(content_);
    list_page_->setObjectName(QStringLiteral("List_Picture"));
    list_page_->setAccessibleName(list_page_->objectName());
    list_view_ = new DataListView(list_page_);
    list_view_->setObjectName(QStringLiteral("DataListView"));
    list_view_->setAccessibleName(list_view_->objectName());
    list_page_->hide();

    toggle_ = new QToolButton(content_);
    toggle_->setObjectName(QStringLiteral("MianControlDispSelectCommand"));
    toggle_->setAccessibleName(toggle_->objectName());
    toggle_->setFocusPolicy(Qt::NoFocus);
    QFont small = toggle_->font();
    small.setPointSizeF(6);
    toggle_->setFont(small);
    toggle_->resize(Twips::ToPixels(kToggleWidth, kToggleHeight));
    connect(toggle_, &QToolButton::clicked, this, &DataForm::ToggleTopPanel);

    g_scroll_ = MakeScrollBar(graph_page_, Qt::Vertical, QStringLiteral("G_VScroll"));
    connect(g_scroll_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!g_scroll_->isVisible()) {
            return;
        }
        DataFormLayout::RestackGraphs(graph_layout_, v);
        for (std::size_t c = 0; c < graph_controls_.size(); ++c) {
            const DataFormLayout::ChannelPlace& place = graph_layout_.channels[c];
            if (place.shown) {
                graph_controls_[c].graph->setGeometry(ToPixels(place.graph));
                graph_controls_[c].side_panel->setGeometry(ToPixels(place.side_panel));
            }
        }
    });
    BuildGraphBar();
}

void DataForm::BuildPanel() {
    top_panel_ = new InfoPanel(*this, content_);
    save_frame_ = new QGroupBox(top_panel_);
    save_frame_->setObjectName(QStringLiteral("DataSaveFrame"));
    save_frame_->setAccessibleName(save_frame_->objectName());
    print_out_command_ = MakeButton(save_frame_, QStringLiteral("PrintOutCommand"), QString());
    print_out_command_->setGeometry(
        Twips::RectToPixels(DataFormLayout::kPrintButtonLeft, DataFormLayout::kPanelButtonTop,
                            DataFormLayout::kPanelButtonWidth, DataFormLayout::kPanelButtonHeight));
    connect(print_out_command_, &QPushButton::clicked, this, &DataForm::PrintOut);
    file_save_command_ = MakeButton(save_frame_, QStringLiteral("FileSaveCommand"), QString());
    file_save_command_->setGeometry(
        Twips::RectToPixels(DataFormLayout::kSaveButtonLeft, DataFormLayout::kPanelButtonTop,
                            DataFormLayout::kPanelButtonWidth, DataFormLayout::kPanelButtonHeight));
    connect(file_save_command_, &QPushButton::clicked, this, [this] { FileSave(); });

    real_frame_ = new QGroupBox(top_panel_);
    real_frame_->setObjectName(QStringLiteral("RealFrame"));
    real_frame_->setAccessibleName(real_frame_->objectName());
    CaptionOnTheLine(real_frame_);
    auto* end = MakeButton(real_frame_, QStringLiteral("RealCommand1"), QString());
    end->setGeometry(Twips::RectToPixels(120, 200, 1095, 420));
    end->setEnabled(false);
    auto* check = new QCheckBox(real_frame_);
    check->setObjectName(QStringLiteral("RealAutoCheck"));
    check->setAccessibleName(check->objectName());
    check->setGeometry(Twips::RectToPixels(1335, 300, 300, 200));
    auto* label = new QLabel(real_frame_);
    label->setObjectName(QStringLiteral("RealAutoLabel"));
    label->setAccessibleName(label->objectName());
    label->move(Twips::PointToPixels(1635, 280));
    real_frame_->hide();
    connect(end, &QPushButton::clicked, this, &DataForm::RealEnd);
    connect(check, &QCheckBox::clicked, this, &DataForm::ApplyAutoScroll);
}

void DataForm::BuildGraphBar() {
    graph_bar_ = new QFrame(graph_page_);
    graph_bar_->setObjectName(QStringLiteral("GraphControlPicture"));
    graph_bar_->setAccessibleName(graph_bar_->objectName());
    graph_bar_->setFrameShape(QFrame::Box);
    graph_bar_->setAutoFillBackground(true);
    graph_bar_->setLineWidth(1);
    data_disp_frame_ = new QGroupBox(graph_bar_);
    data_disp_frame_->setObjectName(QStringLiteral("DataDispFrame"));
    data_disp_frame_->setAccessibleName(data_disp_frame_->objectName());
    CaptionOnTheLine(data_disp_frame_);
    date_frame_ = new QGroupBox(graph_bar_);
    date_frame_->setObjectName(QStringLiteral("GraphControlFrame0"));
    date_frame_->setAccessibleName(date_frame_->objectName());
    date_frame_->resize(Twips::ToPixels(kDateFrameWidth, kDateFrameHeight));
    const double top = (kDateFrameHeight - kDateButton) / 2;
    double x = 30;
    const auto add_date_button = [&](const QString& name, QStyle::StandardPixmap icon,
                                     const QString& text) {
        QPushButton* b = MakePictureButton(date_frame_, name, icon, text);
        b->setGeometry(Twips::RectToPixels(x, top, kDateButton, kDateButton));
        x += kDateButton;
    };
    add_date_button(QStringLiteral("G_Date_Zoom_In_Command0"), QStyle::SP_CustomBase, "+");
    add_date_button(QStringLiteral("G_Date_Zoom_Out_Command0"), QStyle::SP_CustomBase, "-");
    auto* line = new QFrame(date_frame_);
    line->setObjectName(QStringLiteral("GraphControlLine0"));
    line->setAccessibleName(line->objectName());
    line->setFrameShape(QFrame::VLine);
    line->setGeometry(Twips::RectToPixels(x + 20, top, 60, kDateButton));
    x += 100;
    add_date_button(QStringLiteral("G_Left_Command0"), QStyle::SP_ArrowLeft, QString());
    add_date_button(QStringLiteral("G_Right_Command0"), QStyle::SP_ArrowRight, QString());

    just_command_ = MakeButton(graph_bar_, QStringLiteral("G_Just_Command0"), QString());
    just_command_->resize(Twips::ToPixels(kFitWidth, kBarButtonHeight));
    graph_print_out_command_ =
        MakeButton(graph_bar_, QStringLiteral("GraphPrintOutCommand"), QString());
    graph_print_out_command_->resize(Twips::ToPixels(kGraphPrintWidth, kBarButtonHeight));
    connect(graph_print_out_command_, &QPushButton::clicked, this, &DataForm::PrintOut);
    ConnectGraphBar();
}

void DataForm::SetCaptions() {
    data_disp_frame_->setTitle(MessageText(112));
    save_frame_->setTitle(QString());
    file_save_command_->setText(MessageText(115));
    print_out_command_->setText(MessageText(71));
    graph_print_out_command_->setText(MessageText(71));
    just_command_->setText(MessageText(102));
    real_frame_->setTitle(MessageText(62));
    auto* end = real_frame_->findChild<QPushButton*>(QStringLiteral("RealCommand1"));
    end->setText(MessageText(93));
    auto* label = real_frame_->findChild<QLabel*>(QStringLiteral("RealAutoLabel"));
    label->setText(MessageText(92));
    label->adjustSize();
    real_frame_->resize(label->geometry().right() + Twips::ToPixels(100),
                        Twips::ToPixels(DataFormLayout::kRealFrameHeight));
    tab_strip_->setTabText(0, MessageText(40));
    tab_strip_->setTabText(1, MessageText(70));
    tab_strip_->resize(tab_strip_->sizeHint().width(), Twips::ToPixels(kTabBarHeight));
    tab_strip_->setCurrentIndex(0);
    toggle_->setText(MessageText(7));

    // The panel is as high as its design, or as its information rows need in the font in use.
    const PanelLines lines = LinesFor(top_panel_->font(), Data().data_form_type);
    remembered_panel_height_ =
        DataFormLayout::ShownPanelHeight(lines.row_tops.back() + lines.row_height);
}

void DataForm::BuildChannelControls() {
    for (GraphControls& old : graph_controls_) {
        delete old.graph;
        delete old.side_panel;
        delete old.check;
        delete old.label;
    }
    graph_controls_.clear();
    std::vector<double> label_widths;
    double label_height = 0;
    for (std::size_t c = 0; c < Channels().size(); ++c) {
        const int kind = Channels()[c].kind;
        const QString n = QString::number(c);
        GraphControls g;
        g.graph = new GraphPicture(graph_page_);
        g.graph->setObjectName(QStringLiteral("GraphPicture") + n);
        g.graph->setAccessibleName(g.graph->objectName());
        g.side_panel = new QWidget(graph_page_);
        g.side_panel->setObjectName(QStringLiteral("SepaGraphControlPicture") + n);
        g.side_panel->setAccessibleName(g.side_panel->objectName());
        g.side_panel->setAutoFillBackground(true);
        auto* sep = new QFrame(g.side_panel);
        sep->setObjectName(QStringLiteral("SepaGraphControlLine") + n);
        sep->setAccessibleName(sep->objectName());
        sep->setFrameShape(QFrame::VLine);
        sep->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128);"));
        sep->setGeometry(0, 0, 2, 4000);
        const double b = DataFormLayout::kSideButtonSize;
        g.close = MakePictureButton(g.side_panel, QStringLiteral("G_Close_Command") + n,
                                    QStyle::SP_TitleBarCloseButton);
        g.close->setGeometry(Twips::RectToPixels((kValueFrameSize - b) / 2, 60, b, b));
        g.value_frame = new QGroupBox(g.side_panel);
        g.value_frame->setObjectName(QStringLiteral("ValDispFrame") + n);
        g.value_frame->setAccessibleName(g.value_frame->objectName());
        g.value_frame->resize(Twips::ToPixels(kValueFrameSize, kValueFrameSize));
        const auto place = [&](QPushButton* button, double left, double top) {
            button->setGeometry(Twips::RectToPixels(left, top, b, b));
        };
        place(MakePictureButton(g.value_frame, "G_ZOOM_IN_Command" + n, QStyle::SP_CustomBase, "+"),
              20, 20);
        place(
            MakePictureButton(g.value_frame, "G_ZOOM_OUT_Command" + n, QStyle::SP_CustomBase, "-"),
            295, 20);
        place(MakePictureButton(g.value_frame, "G_UP_Command" + n, QStyle::SP_ArrowUp), 20, 295);
        place(MakePictureButton(g.value_frame, "G_DOWN_Command" + n, QStyle::SP_ArrowDown), 295,
              295);

        g.check = new QCheckBox(data_disp_frame_);
        g.check->setObjectName(QStringLiteral("DataDispCheck") + n);
        g.check->setAccessibleName(ColumnTitle(kind));
        // Dew point starts without a graph.
        g.check->setChecked(kind != kKindDewPointC && kind != kKindDewPointF);
        g.label = new QLabel(ColumnTitle(kind) + QStringLiteral("   "), data_disp_frame_);
        g.label->setObjectName(QStringLiteral("DataDispLabel") + n);
        g.label->setAccessibleName(g.label->objectName());
        g.label->adjustSize();
        label_widths.push_back(ToTwips(g.label->width()));
        label_height = std::max(label_height, ToTwips(g.label->height()));
        connect(g.check, &QCheckBox::toggled, this, [this] { LayOut(); });
        connect(g.close, &QPushButton::clicked, g.check,
                [check = g.check] { check->setChecked(false); });
        graph_controls_.push_back(g);
        ConnectGraphControls(c);
    }
    const DataFormLayout::CheckRow row = DataFormLayout::LayOutCheckRow(label_widths, label_height);
    for (std::size_t c = 0; c < graph_controls_.size(); ++c) {
        graph_controls_[c].check->setGeometry(ToPixels(row.checks[c]));
        graph_controls_[c].label->setGeometry(ToPixels(row.labels[c]));
        // A click on the label does what a click on its box would do.
        graph_controls_[c].label->installEventFilter(this);
    }
    data_disp_frame_->setGeometry(Twips::RectToPixels(
        120, 40, row.frame_width, DataFormLayout::kBarHeight - 80 - 2 * kBarBorder));
}

void DataForm::LayOutGraphPage() {
    DataFormLayout::GraphPageInput in;
    in.page_width = ToTwips(graph_page_->width());
    in.page_height = ToTwips(graph_page_->height());
    in.bar_border = kBarBorder;
    for (const GraphControls& g : graph_controls_) {
        in.ticked.push_back(g.check->isChecked());
    }
    in.scroll_value = g_scroll_->isVisible() ? g_scroll_->value() : 0;
    in.fit_width = kFitWidth;
    in.fit_height = kBarButtonHeight;
    in.date_frame_width = kDateFrameWidth;
    in.date_frame_height = kDateFrameHeight;
    in.print_width = kGraphPrintWidth;
    in.print_height = kBarButtonHeight;
    graph_layout_ = DataFormLayout::LayOutGraphPage(in);

    {
        const QSignalBlocker block(g_scroll_);
        const DataFormLayout::ScrollBar& bar = graph_layout_.g_scroll;
        g_scroll_->setRange(0, bar.maximum);
        g_scroll_->setSingleStep(std::max(1, bar.small_step));
        g_scroll_->setPageStep(std::max(1, bar.large_step));
        g_scroll_->setValue(bar.value);
        g_scroll_->setGeometry(ToPixels(bar.rect));
        g_scroll_->setVisible(bar.shown);
    }
    for (std::size_t c = 0; c < graph_controls_.size(); ++c) {
        const GraphControls& g = graph_controls_[c];
        const DataFormLayout::ChannelPlace& place = graph_layout_.channels[c];
        g.check->setEnabled(place.check_enabled);
        g.close->setEnabled(place.close_enabled);
        for (QPushButton* b : g.value_frame->findChildren<QPushButton*>()) {
            b->setEnabled(NavigationEnabled());
        }
        g.graph->setVisible(place.shown);
        g.side_panel->setVisible(place.shown);
        if (place.shown) {
            g.graph->setGeometry(ToPixels(place.graph));
            g.side_panel->setGeometry(ToPixels(place.side_panel));
            g.value_frame->move(0, g.side_panel->height() - g.value_frame->height());
            g.graph->lower();
            g.side_panel->lower();
        }
    }
    graph_bar_->setGeometry(ToPixels(graph_layout_.bar));
    graph_bar_->raise();
    g_scroll_->raise();
    const QPoint inner(graph_bar_->frameWidth(), graph_bar_->frameWidth());
    just_command_->move(
        inner + Twips::PointToPixels(graph_layout_.fit_button.left, graph_layout_.fit_button.top));
    date_frame_->move(
        inner + Twips::PointToPixels(graph_layout_.date_frame.left, graph_layout_.date_frame.top));
    graph_print_out_command_->move(inner + Twips::PointToPixels(graph_layout_.print_button.left,
                                                                graph_layout_.print_button.top));
    just_command_->setEnabled(NavigationEnabled());
    date_frame_->setEnabled(NavigationEnabled());
    // Sizes, shown channels or ranges may have changed: every shown graph is drawn again.
    RedrawGraphs();
    // The graph print button follows navigation; it stays off while a run measures.
    graph_print_out_command_->setEnabled(NavigationEnabled() && !IsMeasuring());
}
