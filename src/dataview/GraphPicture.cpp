// The graph's surface: the stored picture, what the mouse draws over it, and the mouse in graph
// coordinates.
#include "dataview/GraphPicture.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A graph is a chart to a screen reader; its name and description are the widget's own.
QAccessibleInterface* GraphAccessible(const QString& class_name, QObject* object) {
    // Only widgets of this class get the chart interface; for any other class or object the
    // factory returns nullptr and gives no interface.
    if (class_name == QLatin1String("GraphPicture") && object != nullptr &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    }
    return nullptr;
}

}  // namespace

GraphPicture::GraphPicture(QWidget* parent) : QWidget(parent) {
    // The function-local static runs its lambda once, on the first construction, so the factory is
    // installed once however many graphs are made.
    static const bool factory_installed = [] {
        QAccessible::installFactory(&GraphAccessible);
        return true;
    }();
    (void)factory_installed;
    // The paint event must cover every pixel itself, and it does: plain background, or the image
    // with background filling any area the image leaves uncovered.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking delivers moves with no button held, which the read-out under the mouse needs.
    setMouseTracking(true);
    // Reached with Tab; a click does not take the focus (the mouse has its own work here).
    setFocusPolicy(Qt::TabFocus);
}

// A null image makes IsDrawn false, so paint shows only background and the mouse callbacks stop
// being called.
void GraphPicture::DropPicture() {
    drawing_.image = QImage();
    overlay_ = Overlay::None;
    update();
}

void GraphPicture::ShowReadOut(const ReadOut& read_out) {
    read_out_ = read_out;
    overlay_ = Overlay::ReadOut;
    update();
}

void GraphPicture::ShowDragBox(const GraphNavigation::Point& from, const GraphNavigation::Point& to,
                               bool valid) {
    box_from_ = from;
    box_to_ = to;
    box_valid_ = valid;
    overlay_ = Overlay::Box;
    update();
}

void GraphPicture::Restore() {
    overlay_ = Overlay::None;
    update();
}

void GraphPicture::SetLimitLines(std::vector<double> values) {
    // An unchanged list costs no repaint.
    if (values == limit_lines_) {
        return;
    }
    limit_lines_ = std::move(values);
    update();
}

void GraphPicture::PictureDrawn() {
    // The count is taken before Restore clears any read-out or box, which belonged to the old
    // picture.
    ++draws_;
    Restore();
}

void GraphPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!drawing_.IsDrawn()) {
        p.fillRect(rect(), GraphColours::kBackground);
        return;
    }
    p.drawImage(0, 0, drawing_.image);
    // For a 400×300 image in a 500×300 widget, the first fill covers columns 400 and up; the
    // second covers rows from 300, here nothing.
    if (drawing_.image.size() != size()) {
        // The widget grew before its redraw: the rest stays background until then.
        p.fillRect(QRect(drawing_.image.width(), 0, width(), height()), GraphColours::kBackground);
        p.fillRect(QRect(0, drawing_.image.height(), width(), height()), GraphColours::kBackground);
    }
    if (!limit_lines_.empty()) {
        // Across the shown dates, within the shown values only.
        QPen pen(GraphColours::kLimit);
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        const double centre = drawing_.date_scale.centre;
        for (const double value : limit_lines_) {
            // A value outside the shown range would land in the margins or off the picture, so it
            // is skipped.
            if (value < drawing_.values.low || value > drawing_.values.high) {
                continue;
            }
            const QPointF from = drawing_.ToPixel(drawing_.dates.low - centre, value);
            const QPointF to = drawing_.ToPixel(drawing_.dates.high - centre, value);
            // Flooring and adding 0.5 puts the line on the centre of one pixel row: a y of 120.7
            // draws at 120.5.
            const double y = std::floor(from.y()) + 0.5;
            p.drawLine(QPointF(from.x(), y), QPointF(to.x(), y));
        }
    }
    if (hasFocus()) {
        // The focused graph has a dotted frame just inside its edge.
        QPen pen(GraphColours::kText);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        // The inset keeps the whole dotted frame inside the widget's rectangle.
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    switch (overlay_) {
        case Overlay::None:
            break;
        case Overlay::ReadOut: {
            QFont f = font();
            f.setPointSizeF(8);
            p.setFont(f);
            p.setPen(GraphColours::kText);
            const QFontMetricsF m(f);
            // The text ends at the x of the shown end date, so it stays left of the right margin.
            const double right =
                drawing_
                    .ToPixel(drawing_.dates.high - drawing_.date_scale.centre, drawing_.values.high)
                    .x();
            const double left = right - m.horizontalAdvance(read_out_.text);
            // One text line below the top edge, under the statistics line.
            p.drawText(QPointF(left, m.height() + m.ascent()), read_out_.text);
            if (read_out_.point_shown) {
                const QPointF at = drawing_.ToPixel(read_out_.point.x(), read_out_.point.y());
                // A 3×3 square centred on the pixel that holds the point.
                p.fillRect(QRectF(std::floor(at.x()) - 1, std::floor(at.y()) - 1, 3, 3),
                           GraphColours::kRefused);
            }
            break;
        }
        case Overlay::Box: {
            const QPointF a = drawing_.ToPixel(box_from_.x, box_from_.y);
            const QPointF b = drawing_.ToPixel(box_to_.x, box_to_.y);
            QPen pen(box_valid_ ? GraphColours::kText : GraphColours::kRefused);
            pen.setStyle(Qt::DotLine);
            p.setPen(pen);
            // Normalising keeps the box right when the drag went up or to the left.
            p.drawRect(QRectF(a, b).normalized());
            // A refused box is also crossed by both diagonals.
            if (!box_valid_) {
                p.drawLine(a, b);
                p.drawLine(QPointF(a.x(), b.y()), QPointF(b.x(), a.y()));
            }
            break;
        }
    }
}

// Without a drawing there are no scales for FromPixel, so the mouse is ignored.
void GraphPicture::mousePressEvent(QMouseEvent* event) {
    if (drawing_.IsDrawn() && on_press) {
        on_press(drawing_.FromPixel(event->position()));
    }
}

void GraphPicture::mouseMoveEvent(QMouseEvent* event) {
    if (drawing_.IsDrawn() && on_move) {
        on_move(drawing_.FromPixel(event->position()));
    }
}

void GraphPicture::keyPressEvent(QKeyEvent* event) {
    // When no handler is set, or it declines the key, QWidget's own handling runs.
    if (on_key && on_key(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GraphPicture::focusInEvent(QFocusEvent* event) {
    // Repaints so the dotted focus frame appears, or on focus loss disappears.
    QWidget::focusInEvent(event);
    update();
}

void GraphPicture::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void GraphPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (drawing_.IsDrawn() && on_release) {
        on_release(drawing_.FromPixel(event->position()));
    }
}
