// The date and value scales of a graph and its horizontal grid values.
#include "dataview/GraphScale.h"

#include <cmath>

#include "common/Format.h"

namespace GraphScale {

namespace {

// One decimal, halves rounded up (towards plus infinity), as the grid labels show it.
double RoundTenthHalfUp(double v) {
    return std::floor(v * 10 + 0.5) / 10;
}

}  // namespace

DateScale ComputeDateScale(double shown_start, double shown_end, int width_px, double a_width_px,
                           double label_width_px) {
    DateScale scale;
    scale.centre = (shown_start + shown_end) / 2;
    const double span = shown_end - shown_start;
    const double width = width_px;
    const double margin = width > 0 ? 6 * a_width_px / width : 0;
    const double fill = 1 - 2 * margin;
    if (!(width > 0) || !(fill > 0)) {
        // No room for margins: the shown range fills the graph, a single column when it has no
        // width, and one label takes the whole range.
        scale.scale_left = shown_start;
        scale.scale_right = shown_end;
        scale.days_per_pixel = width > 0 ? span / width : span;
        scale.step = DateSteps::ChooseStep(span);
        return scale;
    }
    scale.days_per_pixel = span / (fill * width);
    // The margins come from the span in single precision, as the drawing coordinates are.
    const double margin_days = margin / fill * static_cast<double>(static_cast<float>(span));
    scale.scale_left = shown_start - margin_days;
    scale.scale_right = shown_end + margin_days;
    const double label_days = (scale.scale_right - scale.scale_left) * label_width_px / width;
    scale.step = DateSteps::ChooseStep(label_days);
    return scale;
}

ValueScale ComputeValueScale(double shown_top, double shown_bottom, int height_px,
                             double a_height_px, double digits_height_px) {
    ValueScale scale;
    const double range = shown_top - shown_bottom;
    const double height = height_px;
    const double margin = height > 0 ? 2 * a_height_px / height : 0;
    const double fill = 1 - 2 * margin;
    if (height > 0 && fill > 0) {
        scale.value_per_pixel = range / (fill * height);
        const double margin_values = margin / fill * static_cast<double>(static_cast<float>(range));
        scale.top_edge = shown_top + margin_values;
        scale.bottom_edge = shown_bottom - margin_values;
    } else {
        // No room for margins: the shown range fills the graph.
        scale.value_per_pixel = height > 0 ? range / height : range;
        scale.top_edge = shown_top;
        scale.bottom_edge = shown_bottom;
    }
    // The part of the edge-to-edge range one label takes; the whole range when there is no height.
    const double label_share = height > 0 ? 0.7 * digits_height_px / height : 1;
    const double label_values = (scale.top_edge - scale.bottom_edge) * label_share;
    double step = 0.1;
    while (label_values >= step && std::isfinite(step)) {
        step *= 10;
    }
    scale.step = step;
    return scale;
}

double FirstGridValue(double shown_bottom, double step) {
    double first = RoundTenthHalfUp(std::floor(shown_bottom / step) * step);
    if (first < shown_bottom) {
        first += step;
    }
    return first;
}

std::vector<double> GridValues(double shown_top, double shown_bottom, double step) {
    std::vector<double> values;
    if (!std::isfinite(step) || !(step > 0)) {
        return values;
    }
    double v = FirstGridValue(shown_bottom, step);
    while (v <= shown_top && values.size() < kMostGridValues) {
        values.push_back(RoundTenthHalfUp(v));
        const double next = v + step;
        if (!(next > v)) {
            break;
        }
        v = next;
    }
    return values;
}

QString FittedValueLabel(double value, const QString& pattern, double room,
                         const std::function<double(const QString&)>& width) {
    const QString plain = FormatNumber(value, pattern);
    if (width(plain) <= room) {
        return plain;
    }
    QString shortest;
    for (int digits = 6; digits >= 1; --digits) {
        shortest = QString::number(value, 'g', digits).toUpper();
        if (!shortest.contains(u'E')) {
            // Few enough digits to show without an exponent: it did not fit as it is.
            shortest = QString::number(value, 'E', digits - 1);
        }
        if (width(shortest) <= room) {
            return shortest;
        }
    }
    return shortest;
}

}  // namespace GraphScale
