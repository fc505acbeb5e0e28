// Makers of the data window's controls and the conversions of its layout.
#include "dataview/DataViewWidgets.h"

#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "app/Twips.h"

namespace DataViewWidgets {

double ToTwips(double pixels) {
    return pixels * 1440.0 / Twips::LogicalDpi();
}

QRect ToPixels(const DataFormLayout::Rect& r) {
    const QPoint top_left = Twips::PointToPixels(r.left, r.top);
    const QPoint bottom_right = Twips::PointToPixels(r.Right(), r.Bottom());
    return {top_left, QSize(bottom_right.x() - top_left.x(), bottom_right.y() - top_left.y())};
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(name);
    return b;
}

QPushButton* MakePictureButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon,
                               const QString& text) {
    QPushButton* b = MakeButton(parent, name, text);
    if (text.isEmpty()) {
        b->setIcon(parent->style()->standardIcon(icon));
    }
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void CaptionOnTheLine(QGroupBox* frame) {
    frame->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid #a0a0a0; border-radius: 2px; margin-top: 0.5em; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
}

QScrollBar* MakeScrollBar(QWidget* parent, Qt::Orientation orientation, const QString& name) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(name);
    bar->setAccessibleName(name);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->hide();
    return bar;
}

void PlaceScrollBar(QScrollBar* bar, const DataFormLayout::ScrollBar& place) {
    const QSignalBlocker block(bar);
    bar->setRange(0, place.maximum);
    bar->setSingleStep(std::max(1, place.small_step));
    bar->setPageStep(std::max(1, place.large_step));
    bar->setValue(place.value);
    bar->setGeometry(ToPixels(place.rect));
    bar->setVisible(place.shown);
}

}  // namespace DataViewWidgets
