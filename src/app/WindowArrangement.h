// The order of the main window's window list, the Window menu's items for that list, and the
// side-by-side tiling of the child windows. No windows here: the main window paints what these
// return.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

// Moves the active window to the front of the list; the entries before it each move one place
// back, so the others keep their order. When the active window is not in the list, the last
// entry moves to the front in the same way.
template <typename T>
void PutActiveFirst(std::vector<T>& list, const T& active) {
    if (list.empty()) {
        return;
    }
    auto it = std::find(list.begin(), list.end(), active);
    if (it == list.end()) {
        it = list.end() - 1;
    }
    std::rotate(list.begin(), it, it + 1);
}

// The Window menu below its two fixed items ("整列", "重ねて表示"): a separator, up to ten
// numbered entries and the selection entry.
struct WindowMenuItems {
    static constexpr int kMaxEntries = 10;

    bool separator = false;
    // "1 caption", "2 caption", ... for the first ten windows of the list.
    QStringList entries;
    // Index into entries of the active window, or -1 when none of them is active.
    int checked = -1;
    // "ｳｨﾝﾄﾞｳの選択(&M)": offered when the list holds more than ten windows.
    bool select_entry = false;
};

// captions: the window list's captions in list order; active_index: the list position of the
// active window, or -1.
WindowMenuItems WindowMenuFor(const QStringList& captions, int active_index);

// Side-by-side tiling: count columns across the area, each of the full height; the widths share
// the area's width, the leftmost columns taking the pixels that do not divide evenly.
std::vector<QRect> TileSideBySide(QSize area, int count);

// Tiling beside a window of fixed size (the operation panel): it is placed first, at the top left
// at its own size, and the count columns share what is left to its right. Where nothing is left
// (the fixed window as wide as the area), the columns share the whole area as if it were not
// there. The first rectangle is the fixed window's.
std::vector<QRect> TileBesideFixed(QSize area, QSize fixed, int count);
