// Small window pieces shared by the operation panel and its dialogs: placing a control in twips,
// the list font, the logo, and the up/down arrow pair of the setup dialog.
#pragma once

#include <QFont>
#include <QWidget>

class QToolButton;

// Places a control at a position and size given in twips (1/1440 inch).
void PlaceTwips(QWidget* widget, double left, double top, double width, double height);

// The system font at the given size, not bold. Its line height lays out the status list; the
// Japanese glyphs come through the system's font fallback (Noto Sans CJK on Linux), whose own
// taller line height would push a full list out of the drawing area.
QFont PanelFont(const QFont& system_font, double points);

// The edition's logo, painted to the widget's size.
class LogoPicture final : public QWidget {
    Q_OBJECT

  public:
    explicit LogoPicture(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A pair of arrows, one above the other: the upper one steps +1, the lower one -1.
class ArrowPair final : public QWidget {
    Q_OBJECT

  public:
    explicit ArrowPair(QWidget* parent = nullptr);

    // Names both arrows for screen readers: the group's name followed by "▲" or "▼".
    void SetAccessibleNames(const QString& group_name);
    QToolButton* UpArrow() const { return up_; }
    QToolButton* DownArrow() const { return down_; }

  Q_SIGNALS:
    void Stepped(int direction);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* up_;
    QToolButton* down_;
};
