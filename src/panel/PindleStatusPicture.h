// PindleStatusPicture: the panel's drawing area: the status list, or one centred word ("未接続",
// "リアルタイム測定中"); what it shows is also its accessible description and its accessible text,
// one line per row ("ﾛｸﾞ状態 記録中").
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

#include "panel/StatusList.h"

class PindleStatusPicture final : public QWidget {
    Q_OBJECT

  public:
    explicit PindleStatusPicture(QWidget* parent = nullptr);

    // The list replaces whatever was shown.
    void ShowLines(std::vector<StatusLine> lines);
    // One word in the middle of the area, in the given colour.
    void ShowWord(const QString& word, const QColor& colour);

    const std::vector<StatusLine>& Lines() const { return lines_; }
    const QString& Word() const { return word_; }
    const QColor& WordColour() const { return word_colour_; }
    // What a screen reader reads: the word, or the rows, one line each.
    QString Text() const { return accessibleDescription(); }

    // The colours of the list's values.
    static QColor ColourOf(StatusLine::Colour colour);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Describe();

    std::vector<StatusLine> lines_;
    QString word_;
    QColor word_colour_;
};
