// The report's painter in millimetres.
#include "print/ReportSheet.h"

#include <QPainter>
#include <QPen>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include "print/SearchableFace.h"

// metrics_ must be built from some font in the initializer list; SetFontPoints then sets the
// 9-point font that every later measurement and drawing uses.
ReportSheet::ReportSheet(QPainter& painter, double dots_per_mm)
    : p_(painter), k_(dots_per_mm), metrics_(QFont(), painter.device()) {
    SetFontPoints(9);
}

void ReportSheet::SetFontPoints(double points) {
    // Starting from a fresh QFont each time means no attribute from an earlier size carries over;
    // the metrics are taken on the painter's device, so they come in device pixels and LineHeight
    // and Width divide them by k_ to give millimetres.
    font_ = QFont();
    font_.setPointSizeF(points);
    // Unshaped text has no ligatures: "fi" stays two letters that a reader of the PDF finds.
    font_.setStyleStrategy(QFont::PreferNoShaping);
    metrics_ = QFontMetricsF(font_, p_.device());
    p_.setFont(font_);
}

double ReportSheet::LineHeight() const {
    return metrics_.height() / k_;
}

double ReportSheet::Width(const QString& text) const {
    return metrics_.horizontalAdvance(text) / k_;
}

void ReportSheet::Text(double x, double y, const QString& text, double room) {
    if (text.isEmpty()) {
        return;
    }
    p_.setPen(Qt::black);
    // The room is turned from mm into device pixels for the eliding; a room of 0 draws the text
    // whole.
    const QString shown = room > 0 && Width(text) > room
                              ? metrics_.elidedText(text, Qt::ElideRight, room * k_)
                              : text;
    // At gives the text's top; adding the ascent moves it down to the baseline that DrawText
    // expects.
    SearchableFace::DrawText(p_, At(x, y) + QPointF(0, metrics_.ascent()), shown);
}

void ReportSheet::TextFitted(double x, double y, const QString& text, double room) {
    const double width = Width(text);
    if (room <= 0 || width <= room) {
        Text(x, y, text);
        return;
    }
    const double points = font_.pointSizeF();
    const double line = LineHeight();
    // A text's width follows its point size closely; a step or two more covers the hinting.
    double smaller = points * room / width;
    SetFontPoints(smaller);
    for (int step = 0; step < 8 && Width(text) > room; ++step) {
        smaller *= 0.97;
        SetFontPoints(smaller);
    }
    // The smaller font's line is shorter, so half the difference moves the text down to stay
    // centred on the original line; the original size is then restored.
    Text(x, y + (line - LineHeight()) / 2, text);
    SetFontPoints(points);
}

void ReportSheet::TextWrapped(double x, double y, const QString& text, double room, int max_lines,
                              double line_step) {
    QTextLayout layout(text, font_, p_.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room * k_);
        // Line widths are in device pixels; trimming drops the blanks left at the breaks.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // A max_lines of zero or less draws nothing.
    for (qsizetype i = 0; i < lines.size() && i < max_lines; ++i) {
        const double top = y + line_step * static_cast<double>(i);
        if (i + 1 == max_lines && lines.size() > max_lines) {
            // On the last allowed line, all remaining lines are joined and fitted into the room,
            // so no text is lost.
            TextFitted(x, top, lines.mid(i).join(u' '), room);
        } else {
            Text(x, top, lines[i]);
        }
    }
}

void ReportSheet::TextRight(double x, double y, const QString& text) {
    Text(x - Width(text), y, text);
}

void ReportSheet::TextCentred(double x, double y, const QString& text) {
    Text(x - Width(text) / 2, y, text);
}

void ReportSheet::Line(double x1, double y1, double x2, double y2, double width_mm) {
    // A flat cap ends the stroke exactly at the end points instead of half a width beyond them.
    p_.setPen(QPen(Qt::black, width_mm * k_, Qt::SolidLine, Qt::FlatCap));
    p_.drawLine(At(x1, y1), At(x2, y2));
}
