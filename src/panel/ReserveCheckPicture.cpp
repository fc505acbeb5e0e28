// The reservation field: its text, the highlight box over the selected part, and part selection.
#include "panel/ReserveCheckPicture.h"

#include <QMouseEvent>
#include <QPainter>

#include "text/LangageSet.h"

ReserveCheckPicture::ReserveCheckPicture(QWidget* parent) : QWidget(parent) {
    setAccessibleName(InfoFieldLabel(17));  // "記録開始日時"
}

void ReserveCheckPicture::ShowTime(double at, int selected_part) {
    at_ = at;
    part_ = selected_part;
    setAccessibleDescription(SetupFormView::ReservationText(at));
    update();
}

SetupFormView::PartBounds ReserveCheckPicture::Bounds() const {
    if (!at_) {
        return {};
    }
    const QFontMetricsF metrics(font());
    return SetupFormView::ReservationPartBounds(
        *at_, [&](const QString& text) { return metrics.horizontalAdvance(text); });
}

void ReserveCheckPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!isEnabled() || !at_) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.fillRect(rect(), Qt::white);
    const QString text = SetupFormView::ReservationText(*at_);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    const auto range = SetupFormView::ReservationPartRange(part_, Bounds());
    if (!range) {
        return;
    }
    // The box in the highlight colour, with the text beneath drawn again in the highlighted
    // text colour, so that it stays readable.
    const QRectF box(range->left, 0, range->right - range->left, height());
    painter.fillRect(box, palette().highlight());
    painter.setClipRect(box);
    painter.setPen(palette().highlightedText().color());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void ReserveCheckPicture::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (!at_) {
        return;
    }
    Q_EMIT PartPressed(SetupFormView::ReservationPartAt(event->position().x(), Bounds()));
}
