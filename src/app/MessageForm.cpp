// The progress window: layout, drawing of the bar, and the refused close box.
#include "app/MessageForm.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "app/ProgressText.h"
#include "app/Twips.h"

namespace {

// Sizes in 1/1440 inch.
constexpr double kWindowWidth = 6500;
// The bar (and the message above it) take this share of the window's width.
constexpr double kBarShare = 0.95;
constexpr double kLabelTop = 120;
constexpr double kBarTop = 600;
constexpr double kBarHeight = 300;
constexpr double kBottomMargin = 240;

const QColor kBarColour(128, 128, 255);

}  // namespace

RatePicture::RatePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RatePicture"));
    setAccessibleName(QStringLiteral("RatePicture"));
}

void RatePicture::SetRate(double rate) {
    rate_ = rate;
    setAccessibleDescription(ProgressPercentText(rate));
    update();
}

void RatePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    const double fill = ProgressBarFill(rate_);
    if (fill > 0) {
        const int filled = static_cast<int>(std::lround(fill * width()));
        p.fillRect(QRect(0, 0, filled, height()), kBarColour);
    }
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(rect(), Qt::AlignCenter, ProgressPercentText(rate_));
}

MessageForm::MessageForm(QWidget* owner)
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      owner_(owner),
      message_label_(new QLabel(this)),
      rate_picture_(new RatePicture(this)) {
    setObjectName(QStringLiteral("MessageForm"));
    message_label_->setObjectName(QStringLiteral("MessageLabel"));
    message_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message_label_->setTextFormat(Qt::PlainText);
}

void MessageForm::Disp_ProgressRatio(double rate, const QString& message,
                                     const QString& msg_title) {
    if (!laid_out_) {
        Disp_ProgressRatio_FirstTime();
    }
    setWindowTitle(msg_title);
    message_label_->setText(ProgressMessageLines(message));
    // A caption longer than the bar widens the window rather than being cut off.
    const int needed = message_label_->sizeHint().width();
    if (needed > message_label_->width()) {
        LayOut(static_cast<int>(std::ceil(needed / kBarShare)) + 1);
    }
    rate_picture_->SetRate(rate);
}

void MessageForm::Disp_ProgressRatio_FirstTime() {
    laid_out_ = true;
    LayOut(Twips::ToPixels(kWindowWidth));
    if (owner_ != nullptr) {
        setWindowIcon(owner_->window()->windowIcon());
        // Kept above its owner by the window system without being the owner's child.
        winId();
        if (windowHandle() != nullptr && owner_->window()->windowHandle() != nullptr) {
            windowHandle()->setTransientParent(owner_->window()->windowHandle());
        }
    }
    show();
}

void MessageForm::LayOut(int width) {
    const int bar_width = static_cast<int>(std::lround(width * kBarShare));
    const int left = (width - bar_width) / 2;
    // Two lines of message (the second is a data window's caption) above the bar; with a large
    // font the bar moves down rather than cutting the second line.
    const int label_top = Twips::ToPixels(kLabelTop);
    const int two_lines = message_label_->fontMetrics()
                              .boundingRect(QRect(0, 0, bar_width, 0), Qt::AlignLeft | Qt::AlignTop,
                                            QStringLiteral("\u3042\n\u3042"))
                              .height();
    const int label_height = std::max(Twips::ToPixels(kBarTop - kLabelTop), two_lines);
    const int bar_top = std::max(Twips::ToPixels(kBarTop), label_top + label_height);
    const int bar_height = Twips::ToPixels(kBarHeight);
    message_label_->setGeometry(left, label_top, bar_width, label_height);
    rate_picture_->setGeometry(left, bar_top, bar_width, bar_height);
    setFixedSize(width, bar_top + bar_height + Twips::ToPixels(kBottomMargin));
    // Centred on its owner.
    if (owner_ != nullptr) {
        const QRect owner_frame = owner_->window()->frameGeometry();
        move(owner_frame.center() - QPoint(width / 2, height() / 2));
    }
}

void MessageForm::CloseByProgram() {
    closing_by_program_ = true;
    close();
    closing_by_program_ = false;
    laid_out_ = false;
}

void MessageForm::closeEvent(QCloseEvent* event) {
    // The close box is refused: the task that showed the progress ends it.
    if (!closing_by_program_) {
        event->ignore();
        return;
    }
    event->accept();
}
