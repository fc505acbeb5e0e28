// AppSettingForm: the temperature-unit dialog (degrees Celsius or Fahrenheit). It opens with the
// stored unit selected; OK stores the selected unit, Cancel and the close box store nothing.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class TempModeSetting;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// TempModeUnitPicture: a small picture of the unit's sign beside each label.
class TempModeUnitPicture final : public QWidget {
    Q_OBJECT

  public:
    TempModeUnitPicture(int unit, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int unit_;
};

class AppSettingForm final : public QDialog {
    Q_OBJECT

  public:
    explicit AppSettingForm(TempModeSetting& temp_unit, QWidget* parent = nullptr);

    // 0 Celsius, 1 Fahrenheit.
    std::uint8_t SelectedUnit() const { return selected_unit_; }
    QRadioButton* TempModeOption(int i) const { return options_[i]; }
    QPushButton* OKCommand() const { return ok_command_; }
    QPushButton* CancelCommand() const { return cancel_command_; }

  private:
    void LayOut();
    void Confirm();

    TempModeSetting& temp_unit_;
    QGroupBox* frame_;
    std::array<QRadioButton*, 2> options_{};
    std::array<QLabel*, 2> labels_{};
    std::array<TempModeUnitPicture*, 2> pictures_{};
    QPushButton* ok_command_;
    QPushButton* cancel_command_;
    std::uint8_t selected_unit_ = 0;
};
