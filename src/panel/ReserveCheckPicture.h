// ReserveCheckPicture: the setup dialog's one-line reservation field: the time on white, the
// part the arrows change under a highlight box, part selection by mouse; blank when disabled.
#pragma once

#include <QWidget>
#include <optional>

#include "panel/SetupFormView.h"

class ReserveCheckPicture final : public QWidget {
    Q_OBJECT

  public:
    explicit ReserveCheckPicture(QWidget* parent = nullptr);

    // Draws the reservation time with the selected part (0 none, 1 minute, 2 hour, 3 date).
    void ShowTime(double at, int selected_part);
    // The edges of the date, hour and minute parts of the text, in pixels from the left.
    SetupFormView::PartBounds Bounds() const;

  Q_SIGNALS:
    // A mouse press in the field: the part under the pointer (0 when between parts).
    void PartPressed(int part);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    std::optional<double> at_;
    int part_ = 0;
};
