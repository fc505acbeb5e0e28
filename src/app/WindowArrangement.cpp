// Window list order, Window menu items and side-by-side tiling.
#include "app/WindowArrangement.h"

WindowMenuItems WindowMenuFor(const QStringList& captions, int active_index) {
    WindowMenuItems items;
    // With no windows the menu gets nothing at all, not even the separator.
    if (captions.isEmpty()) {
        return items;
    }
    items.separator = true;
    for (int i = 0; i < captions.size(); ++i) {
        // Only when an eleventh caption exists is the selection entry offered and the loop
        // stopped; exactly ten captions list all ten without it.
        if (i == WindowMenuItems::kMaxEntries) {
            items.select_entry = true;
            break;
        }
        // Entries are numbered from 1: the caption at index 0 becomes "1 caption".
        items.entries << QString::number(i + 1) + u' ' + captions[i];
        // An active index of 10 or more, or -1, leaves checked at -1, so no listed entry is
        // checked.
        if (i == active_index) {
            items.checked = i;
        }
    }
    return items;
}

std::vector<QRect> TileBesideFixed(QSize area, QSize fixed, int count) {
    // The fixed window's rectangle is always first, at the origin and at its own size, even when
    // the columns fall back to the whole area.
    std::vector<QRect> rects{QRect(QPoint(0, 0), fixed)};
    const int rest = area.width() - fixed.width();
    // Each column needs at least one pixel, so when the width left over is below count (or below 1
    // for a count of 0 or less), the columns use the whole area instead. For example, an area 100
    // wide, a fixed window 98 wide and 3 windows gives rest 2, which is less than 3.
    if (rest < std::max(count, 1)) {
        const std::vector<QRect> columns = TileSideBySide(area, count);
        rects.insert(rects.end(), columns.begin(), columns.end());
        return rects;
    }
    // The columns are laid out in the remaining width and then shifted right past the fixed
    // window.
    for (QRect column : TileSideBySide(QSize(rest, area.height()), count)) {
        rects.push_back(column.translated(fixed.width(), 0));
    }
    return rects;
}

std::vector<QRect> TileSideBySide(QSize area, int count) {
    std::vector<QRect> rects;
    // A count of zero or less, or an area with no width or height, yields no rectangles.
    if (count <= 0 || area.isEmpty()) {
        return rects;
    }
    // A width of 10 shared by 3 gives base 3 and extra 1, so the widths are 4, 3 and 3, filling
    // the width exactly.
    const int base = area.width() / count;
    const int extra = area.width() % count;
    int left = 0;
    for (int i = 0; i < count; ++i) {
        const int width = base + (i < extra ? 1 : 0);
        rects.emplace_back(left, 0, width, area.height());
        left += width;
    }
    return rects;
}
