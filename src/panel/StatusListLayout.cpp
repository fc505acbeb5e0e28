// The status list's columns and line positions, in twips.
#include "panel/StatusListLayout.h"

namespace {

// Distances in twips: the middle line sits 300 left of the centre, and both columns keep 100
// away from it.
constexpr double kMiddleLeftOfCentre = 300;
constexpr double kColumnGap = 100;
constexpr double kLineGap = 100;

}  // namespace

std::vector<StatusLinePlacement> PlaceStatusList(const std::vector<StatusLine>& lines, double width,
                                                 double line_height) {
    const double middle = width / 2 - kMiddleLeftOfCentre;
    std::vector<StatusLinePlacement> placements;
    placements.reserve(lines.size());
    double top = 0;
    for (const StatusLine& line : lines) {
        placements.push_back({middle - kColumnGap, middle + kColumnGap, top});
        top += line_height + (line.gap_after ? kLineGap : 0);
    }
    return placements;
}
