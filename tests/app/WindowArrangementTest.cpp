// The window list order, the Window menu's items and side-by-side tiling.
#include <gtest/gtest.h>

#include <vector>

#include "app/WindowArrangement.h"

namespace {

TEST(PutActiveFirst, ActiveMovesToFrontOthersKeepOrder) {
    struct Case {
        std::vector<int> list;
        int active;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, 3, {3, 1, 2, 4}},
        {{1, 2, 3, 4}, 1, {1, 2, 3, 4}},
        {{1, 2, 3, 4}, 4, {4, 1, 2, 3}},
        // An active window that is not in the list (none, or one of another kind): the last
        // entry moves to the front instead.
        {{1, 2, 3, 4}, 9, {4, 1, 2, 3}},
        {{7}, 9, {7}},
        {{}, 9, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> list = c.list;
        PutActiveFirst(list, c.active);
        EXPECT_EQ(list, c.expected) << "active " << c.active;
    }
}

QStringList Captions(int count) {
    QStringList captions;
    for (int i = 1; i <= count; ++i) {
        captions << QStringLiteral("W%1").arg(i);
    }
    return captions;
}

TEST(WindowMenuFor, SeparatorEntriesCheckAndSelection) {
    struct Case {
        int windows;
        int active_index;
        bool separator;
        int entries;
        int checked;
        bool select_entry;
    };
    const Case cases[] = {
        {0, -1, false, 0, -1, false},  // only "整列" and "重ねて表示"
        {1, 0, true, 1, 0, false},    {3, 0, true, 3, 0, false},  // the panel and two data windows
        {3, -1, true, 3, -1, false},  // no active child window: nothing checked
        {10, 0, true, 10, 0, false},  // exactly ten: no selection entry yet
        {11, 0, true, 10, 0, true},   // the eleventh is reached through the selection dialog
        {25, 0, true, 10, 0, true},
    };
    for (const Case& c : cases) {
        const WindowMenuItems items = WindowMenuFor(Captions(c.windows), c.active_index);
        EXPECT_EQ(items.separator, c.separator) << c.windows;
        EXPECT_EQ(items.entries.size(), c.entries) << c.windows;
        EXPECT_EQ(items.checked, c.checked) << c.windows;
        EXPECT_EQ(items.select_entry, c.select_entry) << c.windows;
    }
}

TEST(WindowMenuFor, EntryIsNumberBlankCaption) {
    const WindowMenuItems items =
        WindowMenuFor({"Varnel操作ﾊﾟﾈﾙ", "ダウンロードデータ - 識別番号:0012"}, 0);
    EXPECT_EQ(items.entries,
              (QStringList{"1 Varnel操作ﾊﾟﾈﾙ", "2 ダウンロードデータ - 識別番号:0012"}));
    EXPECT_EQ(WindowMenuFor(Captions(12), 0).entries.last(), "10 W10");
}

TEST(TileSideBySide, ColumnsShareTheWidthAndTakeTheFullHeight) {
    struct Case {
        QSize area;
        int count;
        std::vector<QRect> expected;
    };
    const Case cases[] = {
        {{900, 600}, 3, {{0, 0, 300, 600}, {300, 0, 300, 600}, {600, 0, 300, 600}}},
        // Pixels that do not divide evenly go to the leftmost columns: nothing is left over.
        {{902, 500}, 3, {{0, 0, 301, 500}, {301, 0, 301, 500}, {602, 0, 300, 500}}},
        {{800, 600}, 1, {{0, 0, 800, 600}}},
        {{800, 600}, 0, {}},
        {{0, 600}, 2, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileSideBySide(c.area, c.count), c.expected) << c.count;
    }
}

}  // namespace

// The operation panel keeps its size when tiled: it goes first at the top left and the other
// windows share what is left to its right (the whole area where nothing is left).
TEST(TileBesideFixed, ThePanelKeepsItsSizeAndTheOthersShareTheRest) {
    struct Case {
        QSize area;
        QSize panel;
        int count;
        std::vector<QRect> expected;
    } const cases[] = {
        {{1000, 600}, {300, 400}, 0, {{0, 0, 300, 400}}},
        {{1000, 600}, {300, 400}, 1, {{0, 0, 300, 400}, {300, 0, 700, 600}}},
        {{1000, 600},
         {300, 400},
         3,
         {{0, 0, 300, 400}, {300, 0, 234, 600}, {534, 0, 233, 600}, {767, 0, 233, 600}}},
        {{300, 600}, {300, 400}, 2, {{0, 0, 300, 400}, {0, 0, 150, 600}, {150, 0, 150, 600}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileBesideFixed(c.area, c.panel, c.count), c.expected) << c.count;
    }
}
