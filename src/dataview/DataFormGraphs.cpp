// The data window's graphs: drawing them when the model's ranges change (coalesced to one redraw
// per frame), the value and date buttons with their repeat, the fit, and the mouse on a graph
// (drag box and read-out) handed to the model, and the keys on a focused graph.
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <optional>

#include "common/Format.h"
#include "dataview/DataForm.h"
#include "dataview/GraphPicture.h"
#include "text/LangageSet.h"

namespace {

// The command a key on a focused graph runs, as the button with the same sign would.
std::optional<GraphCommand> KeyCommand(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Up:
            return GraphCommand::ValueUp;
        case Qt::Key_Down:
            return GraphCommand::ValueDown;
        case Qt::Key_Left:
            return GraphCommand::DateLeft;
        case Qt::Key_Right:
            return GraphCommand::DateRight;
        case Qt::Key_Plus:
            return GraphCommand::ValueZoomIn;
        case Qt::Key_Minus:
            return GraphCommand::ValueZoomOut;
        default:
            return std::nullopt;
    }
}

// What a drawing shows, for a screen reader: the statistics line and the shown dates.
QString ShownFacts(const GraphDrawing& d, const std::vector<double>& values) {
    const QString pattern = MessageText(25);  // "yyyy/mm/dd hh:nn:ss"
    const QString from = FormatDate(d.dates.low, pattern);
    const QString to = FormatDate(d.dates.high, pattern);
    if (!d.curve.HasStatistics()) {
        return MessageText(213).arg(from, to);
    }
    return MessageText(212).arg(FormatNumber(values[d.curve.smallest - 1], u"0.00"),
                                FormatNumber(values[d.curve.largest - 1], u"0.00"),
                                FormatNumber(d.curve.average, u"0.00"), from, to);
}

}  // namespace

GraphPicture* DataForm::Graph(int c) const {
    return graph_controls_.at(static_cast<std::size_t>(c)).graph;
}

void DataForm::ConnectRepeating(QPushButton* button, GraphCommand command, int c) {
    connect(button, &QPushButton::pressed, this, [this, command, c] {
        repeat_.Press([this, command, c] { RunGraphCommand(command, c); });
    });
    connect(button, &QPushButton::released, this, [this] { repeat_.Release(); });
}

void DataForm::ConnectGraphControls(std::size_t c) {
    const int channel = static_cast<int>(c);
    const DataViewChannelControls& g = graph_controls_[c];
    const QString n = QString::number(c);
    const auto repeating = [&](const QString& name, GraphCommand command) {
        ConnectRepeating(g.value_frame->findChild<QPushButton*>(name + n), command, channel);
    };
    repeating(QStringLiteral("G_ZOOM_IN_Command"), GraphCommand::ValueZoomIn);
    repeating(QStringLiteral("G_ZOOM_OUT_Command"), GraphCommand::ValueZoomOut);
    repeating(QStringLiteral("G_UP_Command"), GraphCommand::ValueUp);
    repeating(QStringLiteral("G_DOWN_Command"), GraphCommand::ValueDown);
    g.graph->on_press = [this, channel](const GraphNavigation::Point& p) {
        model_.PressGraph(channel, p, PlotOf(channel));
    };
    g.graph->on_move = [this, channel](const GraphNavigation::Point& p) { GraphMoved(channel, p); };
    g.graph->on_release = [this, channel](const GraphNavigation::Point& p) {
        GraphReleased(channel, p);
    };
    // The keys do what the buttons do, and nothing while the buttons are off.
    g.graph->on_key = [this, channel](const QKeyEvent& event) {
        const std::optional<GraphCommand> command = KeyCommand(event);
        if (!command || !NavigationEnabled()) {
            return false;
        }
        RunGraphCommand(*command, channel);
        return true;
    };
}

void DataForm::ConnectGraphBar() {
    const auto repeating = [this](const QString& name, GraphCommand command) {
        ConnectRepeating(bar_.date_frame->findChild<QPushButton*>(name), command, 0);
    };
    repeating(QStringLiteral("G_Date_Zoom_In_Command0"), GraphCommand::DateZoomIn);
    repeating(QStringLiteral("G_Date_Zoom_Out_Command0"), GraphCommand::DateZoomOut);
    repeating(QStringLiteral("G_Left_Command0"), GraphCommand::DateLeft);
    repeating(QStringLiteral("G_Right_Command0"), GraphCommand::DateRight);
    connect(bar_.fit, &QPushButton::clicked, this, [this] { RunGraphCommand(GraphCommand::Fit); });
    // The model's changes of the shown ranges: the graphs they touch are drawn again.
    connect(&model_, &DataViewModel::DatesChanged, this, &DataForm::RedrawGraphs);
    connect(&model_, &DataViewModel::ValuesChanged, this, &DataForm::RedrawGraph);
}

void DataForm::RedrawGraphs() {
    for (std::size_t c = 0; c < graph_controls_.size(); ++c) {
        RedrawGraph(static_cast<int>(c));
    }
}

void DataForm::RedrawGraph(int c) {
    if (c >= 0) {
        redraw_.Request(static_cast<std::size_t>(c));
    }
}

void DataForm::FlushGraphs() {
    redraw_.Flush();
}

void DataForm::DrawGraph(std::size_t c) {
    GraphPicture* graph = graph_controls_[c].graph;
    if (!graph_controls_[c].check->isChecked()) {
        graph->DropPicture();
        return;
    }
    if (Data().SampleCount() == 0 || graph->width() < 1 || graph->height() < 1) {
        return;
    }
    GraphDrawInput in;
    in.data = &Data();
    in.channel = c;
    in.dates = model_.ShownDates();
    in.values = model_.ShownValues(static_cast<int>(c));
    in.size = graph->size();
    in.font = graph->font();
    in.index = &model_.Channels()[c].index;
    in.descents = &model_.Descents();
    DrawChannelGraph(in, graph->Drawing());
    graph->PictureDrawn();
    // Told only when it changes: a drawing that shows the same says nothing new.
    const QString facts = ShownFacts(graph->Drawing(), Data().channels[c].values);
    if (graph->accessibleDescription() != facts) {
        graph->setAccessibleDescription(facts);
    }
    // The read-out or the box of a mouse that stands still is drawn again at its next move.
}

void DataForm::ShowLimitLines(const std::vector<std::vector<double>>& lines) {
    for (std::size_t c = 0; c < graph_controls_.size(); ++c) {
        graph_controls_[c].graph->SetLimitLines(c < lines.size() ? lines[c]
                                                                 : std::vector<double>());
    }
}

DataViewModel::Plot DataForm::PlotOf(int c) const {
    const GraphDrawing& d = Graph(c)->Drawing();
    return {d.date_scale.centre, d.dates, d.values};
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
