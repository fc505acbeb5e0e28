// GraphPicture: the drawing surface of one graph. It shows the graph's stored picture, draws the
// mouse read-out and the drag box over it, and hands the mouse to the data window in graph
// coordinates (x: date − centre, y: value). A screen reader meets it as a chart named by its
// channel and described by what it shows; with the focus (Tab) its keys act as its buttons do.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "dataview/GraphPainter.h"

class GraphPicture final : public QWidget {
    Q_OBJECT

  public:
    explicit GraphPicture(QWidget* parent = nullptr);

    // The last drawing of this graph; its image is what the surface shows.
    GraphDrawing& Drawing() { return drawing_; }
    const GraphDrawing& Drawing() const { return drawing_; }
    // Drops the stored picture (a channel whose graph is hidden).
    void DropPicture();

    // What is drawn over the picture until the next mouse move: the read-out (a text line and a
    // red point), or the drag box (white when valid, red with its diagonals when not).
    struct ReadOut {
        QString text;
        bool point_shown = false;
        QPointF point;  // graph coordinates
    };
    void ShowReadOut(const ReadOut& read_out);
    void ShowDragBox(const GraphNavigation::Point& from, const GraphNavigation::Point& to,
                     bool valid);
    // Puts the stored picture back, without anything drawn over it.
    void Restore();
    // The window drew a new picture: it is shown at the next paint.
    void PictureDrawn();

    // What is drawn over the picture now: the read-out (none when not shown), and whether a box.
    const ReadOut* ShownReadOut() const {
        return overlay_ == Overlay::ReadOut ? &read_out_ : nullptr;
    }
    bool ShowsDragBox() const { return overlay_ == Overlay::Box; }
    bool ShowsValidBox() const { return overlay_ == Overlay::Box && box_valid_; }
    // Values drawn across the graph as dashed lines over the picture, until they are set again
    // (an empty list draws none); the report dialog shows its limits so. A value outside the
    // shown value range draws nothing.
    void SetLimitLines(std::vector<double> values);
    const std::vector<double>& LimitLines() const { return limit_lines_; }

    // How many pictures have been drawn for this graph.
    int Draws() const { return draws_; }

    // A key on the focused graph: true when the window acted on it.
    std::function<bool(const QKeyEvent&)> on_key;

    // The mouse, in graph coordinates: press, move and release.
    std::function<void(const GraphNavigation::Point&)> on_press;
    std::function<void(const GraphNavigation::Point&)> on_move;
    std::function<void(const GraphNavigation::Point&)> on_release;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    enum class Overlay { None, ReadOut, Box };

    GraphDrawing drawing_;
    Overlay overlay_ = Overlay::None;
    ReadOut read_out_;
    GraphNavigation::Point box_from_;
    GraphNavigation::Point box_to_;
    bool box_valid_ = false;
    int draws_ = 0;
    std::vector<double> limit_lines_;
};
