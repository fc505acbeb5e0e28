// The data window's graphs: drawing them (coalesced to one redraw per frame), the value and date
// buttons with their repeat, the fit, the drag box and the mouse read-out.
#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "common/Format.h"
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
    if (busy_.empty()) {
        busy_.assign(static_cast<std::size_t>(GraphCommand::DateRight) + 1, false);
    }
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
    busy_.assign(static_cast<std::size_t>(GraphCommand::DateRight) + 1, false);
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

void DataForm::RunGraphCommand(GraphCommand command, int c) {
    const auto flag = static_cast<std::size_t>(command);
    if (busy_.empty() || busy_[flag] || data_.SampleCount() == 0) {
        return;
    }
    busy_[flag] = true;
    const GraphNavigation::Range dates{shown_start_, shown_end_};
    const GraphNavigation::Axis date_axis = GraphNavigation::DateAxis();
    const auto channel = static_cast<std::size_t>(c);
    const auto value_change = [&](auto rule) {
        if (channel >= channels_.size()) {
            return;
        }
        const ChannelRecord& record = channels_[channel];
        SetShownValues(c, rule({record.shown_bottom, record.shown_top},
                               GraphNavigation::ValueAxisForKind(record.kind)));
    };
    switch (command) {
        case GraphCommand::Fit: {
            const GraphNavigation::Range fitted =
                GraphNavigation::FitDates(data_.dates.front(), data_.dates.back());
            shown_start_ = fitted.low;
            shown_end_ = fitted.high;
            for (std::size_t i = 0; i < channels_.size(); ++i) {
                const std::vector<double>& values = data_.channels[i].values;
                const GraphNavigation::Range v = GraphNavigation::FitValues(
                    values[channels_[i].extremes.smallest], values[channels_[i].extremes.largest]);
                channels_[i].shown_bottom = v.low;
                channels_[i].shown_top = v.high;
            }
            RedrawGraphs();
            break;
        }
        case GraphCommand::ValueZoomIn:
            value_change(GraphNavigation::ZoomIn);
            break;
        case GraphCommand::ValueZoomOut:
            value_change(GraphNavigation::ZoomOut);
            break;
        case GraphCommand::ValueUp:
            value_change(GraphNavigation::MoveUp);
            break;
        case GraphCommand::ValueDown:
            value_change(GraphNavigation::MoveDown);
            break;
        case GraphCommand::DateZoomIn:
            SetShownDates(GraphNavigation::ZoomIn(dates, date_axis));
            break;
        case GraphCommand::DateZoomOut:
            SetShownDates(GraphNavigation::ZoomOut(dates, date_axis));
            break;
        case GraphCommand::DateLeft:
            SetShownDates(GraphNavigation::MoveDown(dates, date_axis));
            break;
        case GraphCommand::DateRight:
            SetShownDates(GraphNavigation::MoveUp(dates, date_axis));
            break;
    }
    busy_[flag] = false;
}

void DataForm::SetShownDates(const GraphNavigation::Range& dates) {
    if (dates.low == shown_start_ && dates.high == shown_end_) {
        return;
    }
    shown_start_ = dates.low;
    shown_end_ = dates.high;
    RedrawGraphs();
}

void DataForm::SetShownValues(int c, const GraphNavigation::Range& values) {
    if (c < 0 || c >= static_cast<int>(channels_.size())) {
        return;
    }
    ChannelRecord& record = channels_[static_cast<std::size_t>(c)];
    if (values.low == record.shown_bottom && values.high == record.shown_top) {
        return;
    }
    record.shown_bottom = values.low;
    record.shown_top = values.high;
    RedrawGraph(c);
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
        if (data_.SampleCount() == 0 || graph->width() < 1 || graph->height() < 1) {
            continue;
        }
        GraphDrawInput in;
        in.data = &data_;
        in.channel = c;
        in.dates = {shown_start_, shown_end_};
        in.values = {channels_[c].shown_bottom, channels_[c].shown_top};
        in.size = graph->size();
        in.font = graph->font();
        DrawChannelGraph(in, graph->Drawing());
        graph->PictureDrawn();
    }
    // The read-out or the box of a mouse that stands still is drawn again at its next move.
}

void DataForm::GraphPressed(int c, const GraphNavigation::Point& p) {
    if (!navigation_enabled_ || dragging_) {
        return;
    }
    const GraphDrawing& d = Graph(c)->Drawing();
    drag_from_ = GraphNavigation::ClampToPlot(p, d.date_scale.centre, d.dates, d.values);
    drag_channel_ = c;
    dragging_ = true;
}

void DataForm::GraphMoved(int c, const GraphNavigation::Point& p) {
    if (dragging_) {
        if (c != drag_channel_) {
            return;
        }
        const GraphDrawing& d = Graph(c)->Drawing();
        const GraphNavigation::Point to =
            GraphNavigation::ClampToPlot(p, d.date_scale.centre, d.dates, d.values);
        Graph(c)->ShowDragBox(drag_from_, to, GraphNavigation::BoxIsValid(drag_from_, to));
        return;
    }
    // The read-out: the nearest sample's date and value on every shown graph.
    const GraphDrawing& here = Graph(c)->Drawing();
    const std::size_t k =
        GraphNavigation::NearestSampleIndex(data_.dates, here.date_scale.centre, p.x, here.dates);
    if (k < 1) {
        return;
    }
    const double date = data_.dates[k - 1];
    for (std::size_t i = 0; i < graph_controls_.size(); ++i) {
        GraphPicture* graph = graph_controls_[i].graph;
        if (!graph_controls_[i].check->isChecked() || !graph->Drawing().IsDrawn()) {
            continue;
        }
        const GraphDrawing& d = graph->Drawing();
        const double value = data_.channels[i].values[k - 1];
        GraphPicture::ReadOut read_out;
        read_out.text = FormatDate(date, u"yyyy/mm/dd hh:nn:ss") + QStringLiteral("   ") +
                        FormatNumber(value, u"0.00");
        read_out.point_shown = d.values.low <= value && value <= d.values.high;
        read_out.point = QPointF(date - d.date_scale.centre, value);
        graph->ShowReadOut(read_out);
    }
}

void DataForm::GraphReleased(int c, const GraphNavigation::Point& p) {
    if (!dragging_ || c != drag_channel_) {
        return;
    }
    dragging_ = false;
    GraphPicture* graph = Graph(c);
    const GraphDrawing& d = graph->Drawing();
    const GraphNavigation::Point to =
        GraphNavigation::ClampToPlot(p, d.date_scale.centre, d.dates, d.values);
    if (!GraphNavigation::BoxIsValid(drag_from_, to)) {
        graph->Restore();
        return;
    }
    const GraphNavigation::BoxRanges box =
        GraphNavigation::BoxSelection(drag_from_, to, d.date_scale.centre);
    ChannelRecord& record = channels_[static_cast<std::size_t>(c)];
    record.shown_bottom = box.values.low;
    record.shown_top = box.values.high;
    shown_start_ = box.dates.low;
    shown_end_ = box.dates.high;
    RedrawGraphs();
}
