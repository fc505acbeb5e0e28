// ReportSheet: a painter on a report page addressed in millimetres from the page's top left
// corner. The painter works in the PDF writer's device pixels and every length is turned into
// pixels here, so that text keeps its true point size (a painter scaled to millimetres would
// shrink the font). Text goes through SearchableFace, so the PDF reads back as printed.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

class ReportSheet {
  public:
    // `dots_per_mm`: the device's resolution.
    ReportSheet(QPainter& painter, double dots_per_mm);

    QPainter& Painter() { return p_; }
    double DotsPerMm() const { return k_; }
    QPointF At(double x, double y) const { return {x * k_, y * k_}; }
    QRectF Area(double x, double y, double w, double h) const {
        return {At(x, y), At(x + w, y + h)};
    }

    // The font of the text drawn next, in points.
    void SetFontPoints(double points);
    // The height of a line of the font in mm, and a text's width.
    double LineHeight() const;
    double Width(const QString& text) const;

    // The text with its top at y, starting at x; right-aligned to x; centred on x. Given a
    // room (mm), a text wider than it is cut short with "…".
    void Text(double x, double y, const QString& text, double room = 0);
    // The text with its top at y in the room (mm) from x, never cut: a text wider than the room
    // is drawn in a smaller font, as large as fits, centred on the line it would have taken.
    void TextFitted(double x, double y, const QString& text, double room);
    // The text in the room (mm) from x, broken into lines at word boundaries (anywhere in words
    // without blanks, as Japanese is written), the first line's top at y and each next one
    // line_step (mm) below; at most max_lines lines, the last of which takes the rest of the
    // text, drawn smaller when it does not fit (TextFitted).
    void TextWrapped(double x, double y, const QString& text, double room, int max_lines,
                     double line_step);
    void TextRight(double x, double y, const QString& text);
    void TextCentred(double x, double y, const QString& text);

    // A solid line of the given width in mm.
    void Line(double x1, double y1, double x2, double y2, double width_mm = 0.2);

  private:
    QPainter& p_;
    double k_;
    QFont font_;
    QFontMetricsF metrics_;
};
