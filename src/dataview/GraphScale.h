// The scales of one graph without a window: the date scale with its margins and step, the value
// scale with its margins and step, and the values of the horizontal grid lines.
// Lengths in pixels are measured by the caller in the graph's font and handed in.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

#include "dataview/DateSteps.h"

namespace GraphScale {

struct DateScale {
    double centre = 0;          // (shown start + shown end) / 2; x coordinates are dates minus it
    double scale_left = 0;      // shown start less the left margin
    double scale_right = 0;     // shown end plus the right margin
    double days_per_pixel = 0;  // the width of one pixel column in days
    DateStep step;
};

// width_px: the graph's width; a_width_px: the width of "A"; label_width_px: the width of
// "  0000/00/00  ". Each side margin is 6 "A" widths.
DateScale ComputeDateScale(double shown_start, double shown_end, int width_px, double a_width_px,
                           double label_width_px);

struct ValueScale {
    double top_edge = 0;         // the picture's top edge in values (shown top plus the margin)
    double bottom_edge = 0;      // the picture's bottom edge in values
    double value_per_pixel = 0;  // the height of one pixel row in values
    double step = 0.1;           // the grid step: 0.1, 1, 10, 100, ...
};

// height_px: the graph's height; a_height_px: the height of "A"; digits_height_px: the height of
// "0123456789" at size 8. Top and bottom margins are each 2 "A" heights. The step grows tenfold
// while the labels would crowd; it stops growing when it is no longer finite.
ValueScale ComputeValueScale(double shown_top, double shown_bottom, int height_px,
                             double a_height_px, double digits_height_px);

// The first grid value: bottom / step rounded down, times step, rounded to one decimal (halves
// up); one step more when that lies below the bottom.
double FirstGridValue(double shown_bottom, double step);

// Bound on the grid values of one graph: far more lines than any picture has rows for, so that a
// walk that fails to stop by itself still ends, with a list that long.
inline constexpr std::size_t kMostGridValues = 100'000;

// The grid values from the first one up to the shown top, each rounded to one decimal. The walk
// stops when the step is not finite or does not move the value, and at kMostGridValues values.
std::vector<double> GridValues(double shown_top, double shown_bottom, double step);

// The text of a value label that fits in room pixels, as width measures a label: the value in its
// pattern ("0" or "0.0"), or where that is wider than the room (a value such as 1E+20, whose
// digits would be cut at the left edge), the value in exponent form with as many significant
// digits as fit, at least one ("1E+20").
QString FittedValueLabel(double value, const QString& pattern, double room,
                         const std::function<double(const QString&)>& width);

}  // namespace GraphScale
