// Where the operation panel draws its status list: the label and value columns and the top of
// each line, in twips inside the drawing area. The panel paints at these places.
#pragma once

#include <vector>

#include "panel/StatusList.h"

struct StatusLinePlacement {
    double label_right = 0;  // the label is right-aligned so that it ends here
    double value_left = 0;   // the value (or the label-less battery-fault word) starts here
    double top = 0;          // top of the line

    bool operator==(const StatusLinePlacement&) const = default;
};

// With W the drawing area's inner width and M = W/2 - 300, labels end at M - 100 and values start
// at M + 100. The first line starts at the top; each next line starts one line height lower, and
// 100 more after a line that has a gap. All lengths in twips.
std::vector<StatusLinePlacement> PlaceStatusList(const std::vector<StatusLine>& lines, double width,
                                                 double line_height);
