// Twips: sizes and positions given in 1/1440 inch, converted to device-independent pixels at the
// screen's logical resolution and back. Every window sized in twips goes through these.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace Twips {

// Logical dots per inch of the primary screen (96 when there is none).
double LogicalDpi();
// One length in twips as pixels, rounded to the nearest pixel.
int ToPixels(double twips);
QSize ToPixels(double width, double height);
QPoint PointToPixels(double left, double top);
QRect RectToPixels(double left, double top, double width, double height);
// Places a control at a position and size in twips, relative to its parent.
void Place(QWidget* widget, double left, double top, double width, double height);
// A length in pixels as twips, not rounded (for sizes stored or laid out in twips).
double FromPixels(double pixels);
// A font size in points as pixels at the logical resolution (for painting in pixels).
double PointsToPixels(double points);

}  // namespace Twips
