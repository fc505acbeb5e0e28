// Twips to pixels and back at the screen's logical resolution.
#include "app/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace Twips {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kPointsPerInch = 72.0;
constexpr double kDefaultDpi = 96.0;

}  // namespace

double LogicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 96 dpi when the application has no primary screen.
    const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : kDefaultDpi;
    // A reported resolution of zero or below also falls back to 96, so the conversions never
    // divide by zero.
    return dpi > 0 ? dpi : kDefaultDpi;
}

int ToPixels(double twips) {
    // At 96 dpi, 1440 twips is 96 px and 2280 twips is 152 px; std::lround rounds halves away from
    // zero.
    return static_cast<int>(std::lround(twips * LogicalDpi() / kTwipsPerInch));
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

void Place(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(RectToPixels(left, top, width, height));
}

double FromPixels(double pixels) {
    // Inverse of ToPixels without rounding: 96 px at 96 dpi gives 1440 twips.
    return pixels * kTwipsPerInch / LogicalDpi();
}

double PointsToPixels(double points) {
    // At 96 dpi a 12-point font is 16 px.
    return points * LogicalDpi() / kPointsPerInch;
}

}  // namespace Twips
