// The program's own pictures, drawn in code: the application icon (a thermometer beside a
// water drop) and the edition logo of the version window.
#pragma once

#include <QIcon>
#include <QRectF>

class QPainter;

QIcon AppIcon();

// The logo stretched over rect: the icon's thermometer and drop on a blue band with the edition
// name.
void PaintLogo(QPainter& painter, const QRectF& rect);
