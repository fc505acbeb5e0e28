// The temperature-unit dialog: controls, layout in 1/1440 inch, and storing the choice.
#include "app/AppSettingForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "app/TempModeSetting.h"
#include "app/Twips.h"
#include "app/UnitRowLayout.h"
#include "text/LangageSet.h"

namespace {

// Sizes in 1/1440 inch.
constexpr double kMargin = 120;
constexpr double kFrameTitle = 300;  // room for the frame's caption
constexpr double kOptionLeft = 240;  // option buttons from the frame's left edge
constexpr double kRowPitch = 420;    // from one option row to the next
constexpr double kLabelGap = 50;     // option button to label
constexpr double kPictureGap = 100;  // label to unit picture
constexpr double kPictureWidth = 300;
constexpr double kPictureHeight = 180;
constexpr double kMinFrameWidth = 3000;
constexpr double kButtonWidth = 1200;
constexpr double kButtonHeight = 400;

// MessageText keys of the unit names and of the unit signs.
constexpr std::array kUnitNameKeys = {98, 75};  // "摂氏", "華氏"
constexpr std::array kUnitSignKeys = {15, 10};  // "℃", "°Ｆ"

}  // namespace

TempModeUnitPicture::TempModeUnitPicture(int unit, QWidget* parent) : QWidget(parent), unit_(unit) {
    setObjectName(QStringLiteral("TempModeUnitPicture%1").arg(unit));
    setAccessibleName(MessageText(kUnitSignKeys[static_cast<std::size_t>(unit)]));
}

void TempModeUnitPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont font = p.font();
    font.setPixelSize(std::max(1, height() - 1));
    p.setFont(font);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, accessibleName());
}

AppSettingForm::AppSettingForm(TempModeSetting& temp_unit, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      temp_unit_(temp_unit),
      frame_(new QGroupBox(MessageText(74), this)),
      ok_command_(new QPushButton(MessageText(99), this)),
      cancel_command_(new QPushButton(MessageText(38), this)) {
    setObjectName(QStringLiteral("AppSettingForm"));
    setWindowTitle(MessageText(99));
    if (parent != nullptr) {
        setWindowIcon(parent->window()->windowIcon());
    }
    frame_->setObjectName(QStringLiteral("TempSettingFrame"));
    ok_command_->setObjectName(QStringLiteral("OKCommand"));
    cancel_command_->setObjectName(QStringLiteral("CancelCommand"));
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        options_[u] = new QRadioButton(frame_);
        options_[u]->setObjectName(QStringLiteral("TempModeOption%1").arg(i));
        // The option's caption is the label beside it, a control of its own.
        options_[u]->setAccessibleName(MessageText(kUnitNameKeys[u]));
        group->addButton(options_[u], i);
        labels_[u] = new QLabel(MessageText(kUnitNameKeys[u]), frame_);
        labels_[u]->setObjectName(QStringLiteral("TempModeLabel%1").arg(i));
        pictures_[u] = new TempModeUnitPicture(i, frame_);
    }
    // The unit is taken when its option becomes checked, by mouse, keys or a screen reader alike.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            selected_unit_ = static_cast<std::uint8_t>(id);
        }
    });
    connect(ok_command_, &QPushButton::clicked, this, &AppSettingForm::Confirm);
    connect(cancel_command_, &QPushButton::clicked, this, &QDialog::reject);
    ok_command_->setDefault(true);
    LayOut();

    selected_unit_ = temp_unit_.GetTempMode();
    options_[selected_unit_]->setChecked(true);
    // In reading order the options come before OK and Cancel; the buttons were made first, so the
    // dialog would open on OK. It opens on the stored unit instead; Enter still means OK.
    options_[selected_unit_]->setFocus();
}

void AppSettingForm::LayOut() {
    using Twips::ToPixels;
    int frame_inner_right = ToPixels(kMinFrameWidth);
    int row_bottom = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        QRadioButton* option = options_[i];
        option->resize(option->sizeHint());
        option->move(ToPixels(kOptionLeft),
                     ToPixels(kFrameTitle + kRowPitch * static_cast<double>(i)));
        labels_[i]->resize(labels_[i]->sizeHint());
        const UnitRowPlacement row = PlaceUnitRow(option->geometry(), labels_[i]->size(),
                                                  ToPixels(kLabelGap), ToPixels(kPictureGap));
        labels_[i]->move(row.label);
        pictures_[i]->setGeometry(
            QRect(row.picture, Twips::ToPixels(kPictureWidth, kPictureHeight)));
        frame_inner_right =
            std::max(frame_inner_right, pictures_[i]->geometry().right() + ToPixels(kOptionLeft));
        row_bottom = std::max({row_bottom, option->geometry().bottom(),
                               labels_[i]->geometry().bottom(), pictures_[i]->geometry().bottom()});
    }
    const int margin = ToPixels(kMargin);
    frame_->setGeometry(margin, margin, frame_inner_right, row_bottom + ToPixels(kFrameTitle) / 2);

    const QSize button = Twips::ToPixels(kButtonWidth, kButtonHeight)
                             .expandedTo(ok_command_->sizeHint())
                             .expandedTo(cancel_command_->sizeHint());
    const int buttons_top = frame_->geometry().bottom() + 1 + margin;
    const int right = frame_->geometry().right() + 1;
    cancel_command_->setGeometry(right - button.width(), buttons_top, button.width(),
                                 button.height());
    ok_command_->setGeometry(right - 2 * button.width() - margin, buttons_top, button.width(),
                             button.height());
    setFixedSize(right + margin, buttons_top + button.height() + margin);
}

void AppSettingForm::Confirm() {
    temp_unit_.SaveTempMode(selected_unit_);
    accept();
}
