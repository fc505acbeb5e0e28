// Twips placement, the list font, the logo and the arrow pair.
#include "panel/PanelWidgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "app/Artwork.h"
#include "app/Twips.h"
#include "common/Identity.h"

// Hands the arguments unchanged to Twips::Place, so panel code needs no Twips include of its own.
void PlaceTwips(QWidget* widget, double left, double top, double width, double height) {
    Twips::Place(widget, left, top, width, height);
}

// Works on a copy, so the caller's font is untouched; the bold flag is cleared even when the
// system font is bold, and the size is set in fractional points.
QFont PanelFont(const QFont& system_font, double points) {
    QFont font = system_font;
    font.setPointSizeF(points);
    font.setBold(false);
    return font;
}

// Text and accessible description always carry the same value, so a screen reader reads the
// field's name and then what is shown.
void ShowLabelValue(QLabel* label, const QString& value) {
    label->setText(value);
    label->setAccessibleDescription(value);
}

LogoPicture::LogoPicture(QWidget* parent) : QWidget(parent) {
    // The widget only paints and shows no text, so the product name is the only thing a screen
    // reader can announce for it.
    setAccessibleName(ProductName());
}

void LogoPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The logo is drawn into the whole current rectangle on each paint, so it rescales whenever
    // the widget is resized.
    PaintLogo(painter, QRectF(rect()));
}

ArrowPair::ArrowPair(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {up_, down_}) {
        // Holding an arrow down repeats its clicked signal, so Stepped fires again and again until
        // it is released.
        arrow->setAutoRepeat(true);
    }
    // One Tab stop for the pair, on the upper arrow; the Up and Down keys step from there.
    up_->setFocusPolicy(Qt::TabFocus);
    // The lower arrow never takes focus, so Tab skips it and the keyboard reaches its step only
    // through the Down key on the upper arrow.
    down_->setFocusPolicy(Qt::NoFocus);
    up_->installEventFilter(this);
    connect(up_, &QToolButton::clicked, this, [this] { Q_EMIT Stepped(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { Q_EMIT Stepped(-1); });
}

void ArrowPair::SetAccessibleNames(const QString& group_name, const QString& up_name,
                                   const QString& down_name) {
    up_->setAccessibleName(up_name);
    down_->setAccessibleName(down_name);
    setAccessibleName(group_name);
}

bool ArrowPair::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the arrow key so the button does not handle it too; every other key,
    // Space among them, goes on to the button's own handling.
    if (watched == up_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Q_EMIT Stepped(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ArrowPair::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Integer halving gives any odd pixel to the lower arrow: a height of 21 makes the upper arrow
    // 10 high and the lower one 11, and together they always fill the height.
    const int upper = height() / 2;
    up_->setGeometry(0, 0, width(), upper);
    down_->setGeometry(0, upper, width(), height() - upper);
}
