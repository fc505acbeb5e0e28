// Small window pieces shared by the operation panel and its dialogs: placing a control in twips,
// the list font, the logo, and the up/down arrow pair of the setup dialog.
#pragma once

#include <QFont>
#include <QWidget>

class QLabel;
class QToolButton;

// Places a control at a position and size given in twips (1/1440 inch).
void PlaceTwips(QWidget* widget, double left, double top, double width, double height);

// The system font at the given size, not bold. Its line height lays out the status list; the
// Japanese glyphs come through the system's font fallback (Noto Sans CJK on Linux), whose own
// taller line height would push a full list out of the drawing area.
QFont PanelFont(const QFont& system_font, double points);

// Shows a changing value (a time, a temperature) in a label whose accessible name is the field's
// name, and hands the value to screen readers as the label's accessible description.
void ShowLabelValue(QLabel* label, const QString& value);

// The edition's logo, painted to the widget's size.
class LogoPicture final : public QWidget {
    Q_OBJECT

  public:
    explicit LogoPicture(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A pair of arrows, one above the other: the upper one steps +1, the lower one -1. The pair is
// one stop of the Tab key, on the upper arrow: Space presses it, the Up and Down keys step.
class ArrowPair final : public QWidget {
    Q_OBJECT

  public:
    explicit ArrowPair(QWidget* parent = nullptr);

    // Names the pair and each arrow for screen readers: the arrows by what they do.
    void SetAccessibleNames(const QString& group_name, const QString& up_name,
                            const QString& down_name);
    QToolButton* UpArrow() const { return up_; }
    QToolButton* DownArrow() const { return down_; }

  Q_SIGNALS:
    void Stepped(int direction);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QToolButton* up_;
    QToolButton* down_;
};
