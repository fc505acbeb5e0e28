// Twips to pixels at the screen's logical resolution.
#include "app/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Twips {

double LogicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

int ToPixels(double twips) {
    return static_cast<int>(std::lround(twips * LogicalDpi() / 1440.0));
}

QSize ToPixels(double width, double height) {
    return {ToPixels(width), ToPixels(height)};
}

QPoint PointToPixels(double left, double top) {
    return {ToPixels(left), ToPixels(top)};
}

QRect RectToPixels(double left, double top, double width, double height) {
    return {PointToPixels(left, top), ToPixels(width, height)};
}

double PointsToPixels(double points) {
    return points * LogicalDpi() / 72.0;
}

}  // namespace Twips
