// DataViewInfoPanel: the top panel of a data window. It paints the data set's information (title,
// then label and text of rows 0..6) and holds the save and print frame and the real-time frame.
// For a screen reader each painted row has an empty label over it, named by the row's label and
// described by its text; the panel itself is named by its title.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "dataview/DataViewModel.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class DataViewInfoPanel final : public QWidget {
  public:
    // The information comes from the model in the temperature unit temp_mode gives.
    DataViewInfoPanel(const DataViewModel& model, std::function<std::uint8_t()> temp_mode,
                      QWidget* parent);

    // The height the information rows need in the panel's font, in twips.
    double RowsHeight(int data_form_type) const;
    void SetCaptions();
    // The real-time frame shown, its label right after its box.
    void ShowRealFrame();
    // A run measures: its end button and auto-scroll box on and ticked, saving and printing off.
    void ShowRunning();
    // The run has ended: the frame hidden and its box unticked, saving and printing on.
    void ShowRunEnded();
    // The rows as a screen reader reads them brought up to date with what the panel paints.
    void RefreshRows();
    // The reader's label of information row `row` (0..6).
    QLabel* Row(int row) const { return rows_.at(static_cast<std::size_t>(row)); }

    QGroupBox* SaveFrame() const { return save_frame_; }
    QPushButton* PrintOutCommand() const { return print_out_command_; }
    QPushButton* FileSaveCommand() const { return file_save_command_; }
    QGroupBox* RealFrame() const { return real_frame_; }
    QPushButton* RealEndCommand() const { return real_end_command_; }
    QCheckBox* RealAutoCheck() const { return real_auto_check_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void BuildSaveFrame();
    void BuildRealFrame();

    const DataViewModel& model_;
    std::function<std::uint8_t()> temp_mode_;
    QGroupBox* save_frame_ = nullptr;
    QPushButton* print_out_command_ = nullptr;
    QPushButton* file_save_command_ = nullptr;
    QGroupBox* real_frame_ = nullptr;
    QPushButton* real_end_command_ = nullptr;
    QCheckBox* real_auto_check_ = nullptr;
    QLabel* real_auto_label_ = nullptr;
    std::array<QLabel*, 7> rows_{};
};
