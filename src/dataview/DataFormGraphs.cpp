// The data window's graphs: drawing them (coalesced to one redraw per frame), the value and date
// buttons with their repeat, the fit, the drag box and the mouse read-out.
#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include "dataview/DataForm.h"
#include "dataview/GraphPicture.h"

namespace {

// The shortest time between two redraws: one frame of a 60 Hz screen.
constexpr qint64 kFrameMs = 16;
constexpr int kRepeatDelayMs = 500;
constexpr int kRepeatIntervalMs = 50;

qint64 NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace

GraphPicture* DataForm::Graph(int c) const {
    return graph_controls_.at(static_cast<std::size_t>(c)).graph;
}

void DataForm::ConnectGraphControls(std::size_t c) {
    const int channel = static_cast<int>(c);
    GraphControls& g = graph_controls_[c];
    const QString n = QString::number(c);
    const auto repeating = [this, channel, &g](const QString& name, GraphCommand command) {
        auto* button = g.value_frame->findChild<QPushButton*>(name);
        connect(button, &QPushButton::pressed, this,
                [this, command, channel] { StartRepeating(command, channel); });
        connect(button, &QPushButton::released, this, &DataForm::StopRepeating);
    };
    repeating(QStringLiteral("G_ZOOM_IN_Command") + n, GraphCommand::ValueZoomIn);
    repeating(QStringLiteral("G_ZOOM_OUT_Command") + n, GraphCommand::ValueZoomOut);
    repeating(QStringLiteral("G_UP_Command") + n, GraphCommand::ValueUp);
    repeating(QStringLiteral("G_DOWN_Command") + n, GraphCommand::ValueDown);
    g.graph->on_press = [this, channel](const GraphNavigation::Point& p) {
        GraphPressed(channel, p);
    };
    g.graph->on_move = [this, channel](const GraphNavigation::Point& p) { GraphMoved(channel, p); };
    g.graph->on_release = [this, channel](const GraphNavigation::Point& p) {
        GraphReleased(channel, p);
    };
    redraw_pending_.assign(graph_controls_.size(), false);
}

void DataForm::ConnectGraphBar() {
    redraw_timer_ = new QTimer(this);
    redraw_timer_->setSingleShot(true);
    connect(redraw_timer_, &QTimer::timeout, this, &DataForm::DrawPendingGraphs);
    repeat_timer_ = new QTimer(this);
    repeat_timer_->setSingleShot(true);
    connect(repeat_timer_, &QTimer::timeout, this, [this] {
        if (!button_held_) {
            return;
        }
        repeat_timer_->start(kRepeatIntervalMs);
        RunGraphCommand(held_command_, held_channel_);
    });
    const auto repeating = [this](const QString& name, GraphCommand command) {
        auto* button = date_frame_->findChild<QPushButton*>(name);
        connect(button, &QPushButton::pressed, this,
                [this, command] { StartRepeating(command, 0); });
        connect(button, &QPushButton::released, this, &DataForm::StopRepeating);
    };
    repeating(QStringLiteral("G_Date_Zoom_In_Command0"), GraphCommand::DateZoomIn);
    repeating(QStringLiteral("G_Date_Zoom_Out_Command0"), GraphCommand::DateZoomOut);
    repeating(QStringLiteral("G_Left_Command0"), GraphCommand::DateLeft);
    repeating(QStringLiteral("G_Right_Command0"), GraphCommand::DateRight);
    connect(just_command_, &QPushButton::clicked, this,
            [this] { RunGraphCommand(GraphCommand::Fit); });
    // The model's changes of the shown ranges: the graphs they touch are drawn again.
    connect(&model_, &DataViewModel::DatesChanged, this, &DataForm::RedrawGraphs);
    connect(&model_, &DataViewModel::ValuesChanged, this, &DataForm::RedrawGraph);
}

void DataForm::StartRepeating(GraphCommand command, int c) {
    button_held_ = true;
    held_command_ = command;
    held_channel_ = c;
    RunGraphCommand(command, c);
    repeat_timer_->start(kRepeatDelayMs);
}

void DataForm::StopRepeating() {
    button_held_ = false;
    repeat_timer_->stop();
}

void DataForm::RedrawGraphs() {
    for (std::size_t c = 0; c < graph_controls_.size(); ++c) {
        RedrawGraph(static_cast<int>(c));
    }
}

void DataForm::RedrawGraph(int c) {
    if (c < 0 || c >= static_cast<int>(graph_controls_.size())) {
        return;
    }
    redraw_pending_.resize(graph_controls_.size(), false);
    redraw_pending_[static_cast<std::size_t>(c)] = true;
    ScheduleRedraw();
}

void DataForm::ScheduleRedraw() {
    if (redraw_timer_ == nullptr || redraw_timer_->isActive()) {
        return;
    }
    // Never more than one redraw per frame: a burst of requests waits for the next one.
    const qint64 since = NowMs() - last_redraw_ms_;
    redraw_timer_->start(static_cast<int>(std::clamp<qint64>(kFrameMs - since, 0, kFrameMs)));
}

void DataForm::FlushGraphs() {
    if (redraw_timer_ != nullptr) {
        redraw_timer_->stop();
    }
    DrawPendingGraphs();
}

void DataForm::DrawPendingGraphs() {
    last_redraw_ms_ = NowMs();
    for (std::size_t c = 0; c < graph_controls_.size(); ++c) {
        if (!redraw_pending_[c]) {
            continue;
        }
        redraw_pending_[c] = false;
        GraphPicture* graph = graph_controls_[c].graph;
        if (!graph_controls_[c].check->isChecked()) {
            graph->DropPicture();
            continue;
        }
        if (Data().SampleCount() == 0 || graph->width() < 1 || graph->height() < 1) {
            continue;
        }
        GraphDrawInput in;
        in.data = &Data();
        in.channel = c;
        in.dates = model_.ShownDates();
        in.values = model_.ShownValues(static_cast<int>(c));
        in.size = graph->size();
        in.font = graph->font();
        DrawChannelGraph(in, graph->Drawing());
        graph->PictureDrawn();
    }
    // The read-out or the box of a mouse that stands still is drawn again at its next move.
}

DataViewModel::Plot DataForm::PlotOf(int c) const {
    const GraphDrawing& d = Graph(c)->Drawing();
    return {d.date_scale.centre, d.dates, d.values};
}

void DataForm::GraphPressed(int c, const GraphNavigation::Point& p) {
    model_.PressGraph(c, p, PlotOf(c));
}

void DataForm::GraphMoved(int c, const GraphNavigation::Point& p) {
    if (model_.Dragging()) {
        if (const auto box = model_.DragTo(c, p, PlotOf(c))) {
            Graph(c)->ShowDragBox(box->from, box->to, box->valid);
        }
        return;
    }
    // The read-out: the nearest sample's date and value on every shown graph.
    const std::size_t k = model_.NearestSample(p, PlotOf(c));
    if (k < 1) {
        return;
    }
    for (std::size_t i = 0; i < graph_controls_.size(); ++i) {
        GraphPicture* graph = graph_controls_[i].graph;
        if (!graph_controls_[i].check->isChecked() || !graph->Drawing().IsDrawn()) {
            continue;
        }
        const DataViewModel::ReadOut r =
            model_.ReadOutOf(k, static_cast<int>(i), PlotOf(static_cast<int>(i)));
        GraphPicture::ReadOut read_out;
        read_out.text = r.text;
        read_out.point_shown = r.point_shown;
        read_out.point = QPointF(r.point.x, r.point.y);
        graph->ShowReadOut(read_out);
    }
}

void DataForm::GraphReleased(int c, const GraphNavigation::Point& p) {
    // An applied box has its graphs drawn again through the model's announcement.
    if (model_.ReleaseGraph(c, p, PlotOf(c)) == DataViewModel::Release::Refused) {
        Graph(c)->Restore();
    }
}
