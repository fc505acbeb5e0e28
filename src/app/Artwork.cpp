// Drawing the application icon and the edition logo.
#include "app/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>

#include "common/Identity.h"

namespace {

// The blues colour the icon's square and the logo's gradient band; the red and the water colour
// only fill the symbol.
const QColor kDeepBlue(0x1f, 0x4e, 0x8c);
const QColor kSkyBlue(0x5b, 0x9b, 0xd5);
const QColor kRed(0xd9, 0x3a, 0x2b);
const QColor kWater(0x3f, 0xa9, 0xf5);

// A thermometer and a drop in a square of side 1, scaled by the painter.
void PaintSymbol(QPainter& p) {
    // Coordinates are fractions of the unit square, so callers must scale the painter first: in a
    // 16 pixel icon the tube's x range 0.20 to 0.40 covers pixels 3.2 to 6.4.
    p.setPen(Qt::NoPen);
    // Thermometer: a white tube with a red column and bulb.
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.20, 0.08, 0.20, 0.62), 0.10, 0.10);
    p.drawEllipse(QPointF(0.30, 0.76), 0.17, 0.17);
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(0.255, 0.30, 0.09, 0.44), 0.04, 0.04);
    // The red bulb (radius 0.12) is painted over the white one (0.17), leaving a white rim 0.05
    // wide.
    p.drawEllipse(QPointF(0.30, 0.76), 0.12, 0.12);
    // Drop: a point at the top, round at the bottom.
    QPainterPath drop;
    drop.moveTo(0.72, 0.28);
    drop.cubicTo(0.78, 0.42, 0.90, 0.52, 0.90, 0.64);
    // The arc starts at the rect's right middle (0.90, 0.64), where the curve ended, and sweeps
    // 180 degrees clockwise through the bottom to (0.54, 0.64).
    drop.arcTo(QRectF(0.54, 0.46, 0.36, 0.36), 0.0, -180.0);
    drop.cubicTo(0.54, 0.52, 0.66, 0.42, 0.72, 0.28);
    p.setBrush(kWater);
    p.drawPath(drop);
}

}  // namespace

QIcon AppIcon() {
    QIcon icon;
    for (const int side : {16, 32, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kDeepBlue);
        // The corner radius is 18% of the side: 2.88 pixels at 16.
        p.drawRoundedRect(QRectF(0, 0, side, side), side * 0.18, side * 0.18);
        // The background is drawn in pixels; only the symbol is scaled.
        p.scale(side, side);
        PaintSymbol(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void PaintLogo(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(rect.topLeft(), rect.bottomRight());
    band.setColorAt(0.0, kDeepBlue);
    band.setColorAt(1.0, kSkyBlue);
    painter.setPen(Qt::NoPen);
    painter.setBrush(band);
    painter.drawRoundedRect(rect, rect.height() * 0.12, rect.height() * 0.12);

    const double side = rect.height();
    painter.save();
    // The symbol's square is one rect height wide, inset 0.1 heights from the left.
    painter.translate(rect.left() + side * 0.1, rect.top());
    painter.scale(side, side);
    PaintSymbol(painter);
    painter.restore();

    QFont font = painter.font();
    font.setBold(true);
    font.setItalic(true);
    // At a height of 40 the text is 20 pixels; the floor of 1 keeps tiny rects valid.
    font.setPixelSize(std::max(1, static_cast<int>(side * 0.52)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    // At a height of 40 the text starts 46 pixels in and is 50 pixels narrower than rect.
    const QRectF text_rect(rect.left() + side * 1.15, rect.top(), rect.width() - side * 1.25,
                           rect.height());
    painter.drawText(text_rect, Qt::AlignVCenter | Qt::AlignLeft, ProductName());
    painter.restore();
}
