// Twips placement, the list font, the logo and the arrow pair.
#include "panel/PanelWidgets.h"

#include <QPainter>
#include <QToolButton>

#include "app/Artwork.h"
#include "app/Twips.h"
#include "common/Identity.h"

void PlaceTwips(QWidget* widget, double left, double top, double width, double height) {
    Twips::Place(widget, left, top, width, height);
}

QFont PanelFont(const QFont& system_font, double points) {
    QFont font = system_font;
    font.setPointSizeF(points);
    font.setBold(false);
    return font;
}

LogoPicture::LogoPicture(QWidget* parent) : QWidget(parent) {
    setAccessibleName(ProductName());
}

void LogoPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintLogo(painter, QRectF(rect()));
}

ArrowPair::ArrowPair(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {up_, down_}) {
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRepeat(true);
    }
    connect(up_, &QToolButton::clicked, this, [this] { Q_EMIT Stepped(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { Q_EMIT Stepped(-1); });
}

void ArrowPair::SetAccessibleNames(const QString& group_name) {
    up_->setAccessibleName(group_name + QStringLiteral(" ▲"));
    down_->setAccessibleName(group_name + QStringLiteral(" ▼"));
    setAccessibleName(group_name);
}

void ArrowPair::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int upper = height() / 2;
    up_->setGeometry(0, 0, width(), upper);
    down_->setGeometry(0, upper, width(), height() - upper);
}
