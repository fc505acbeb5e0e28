// The version window: logo at the top left, version and company below, OK to close.
#include "app/VersionForm.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "app/Artwork.h"
#include "app/ShellTexts.h"
#include "app/Twips.h"
#include "common/Identity.h"
#include "text/LangageSet.h"

namespace {

// Sizes in 1/1440 inch.
constexpr double kLogoWidth = 2280;
constexpr double kLogoHeight = 615;
constexpr double kMargin = 240;
constexpr double kLineGap = 120;
constexpr double kButtonWidth = 1200;
constexpr double kButtonHeight = 400;

}  // namespace

VersionLogoPicture::VersionLogoPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LogoPicture"));
    // The logo shows no text, so accessibility tools read the product name instead.
    setAccessibleName(ProductName());
}

void VersionLogoPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The logo is painted over the widget's whole rectangle, so it stretches to whatever geometry
    // the form gives it.
    PaintLogo(p, QRectF(rect()));
}

VersionForm::VersionForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      logo_(new VersionLogoPicture(this)),
      app_ver_label_(new QLabel(VersionLabelText(), this)),
      company_name_label_(new QLabel(CompanyName(), this)),
      ok_command_(new QPushButton(MessageText(22), this)) {
    using Twips::ToPixels;
    setObjectName(QStringLiteral("VersionForm"));
    setWindowTitle(MessageText(52));
    // Without a parent the dialog keeps the default icon; with one it uses the icon of the
    // parent's top-level window.
    if (parent != nullptr) {
        setWindowIcon(parent->window()->windowIcon());
    }
    app_ver_label_->setObjectName(QStringLiteral("AppVerLabel"));
    company_name_label_->setObjectName(QStringLiteral("CompanyNameLabel"));
    ok_command_->setObjectName(QStringLiteral("OK_Command"));
    // As the default button, OK is the one Enter presses, and it closes the dialog by accepting.
    ok_command_->setDefault(true);
    connect(ok_command_, &QPushButton::clicked, this, &QDialog::accept);

    // The logo at the top left; the labels below it, each as wide as its text needs.
    logo_->setGeometry(QRect(QPoint(0, 0), Twips::ToPixels(kLogoWidth, kLogoHeight)));
    const int margin = ToPixels(kMargin);
    // The labels start one margin below the logo's bottom edge, at x = margin.
    int top = logo_->height() + margin;
    int width = logo_->width();
    // Each label is sized to its text and stacked below the previous one with a line gap between
    // them. The dialog width becomes the wider of the logo and the widest label plus a margin on
    // each side. At 96 dpi, with a 152 px logo and a 16 px margin, a 200 px label makes the width
    // 232.
    for (QLabel* label : {app_ver_label_, company_name_label_}) {
        label->resize(label->sizeHint());
        label->move(margin, top);
        top += label->height() + ToPixels(kLineGap);
        width = std::max(width, label->width() + 2 * margin);
    }
    // The button is at least 1200×400 twips, and larger where its text needs more room.
    const QSize button =
        Twips::ToPixels(kButtonWidth, kButtonHeight).expandedTo(ok_command_->sizeHint());
    // The last label already added one line gap, so this makes a double gap above the button.
    top += ToPixels(kLineGap);
    // The button is right-aligned, one margin in from the dialog's right edge.
    ok_command_->setGeometry(width - margin - button.width(), top, button.width(), button.height());
    // The size is fixed so the hand-placed layout cannot be resized; the height adds a bottom
    // margin below the button.
    setFixedSize(width, top + button.height() + margin);
}
