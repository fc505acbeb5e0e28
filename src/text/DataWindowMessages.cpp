// The catalogue's texts for the data window's names and descriptions for screen readers (keys
// 200..249), Japanese and English.
#include <array>

#include "text/AddedMessages.h"

namespace {

constexpr std::array kEntries = {
    // The buttons beside each graph; %1 is the channel's title.
    CatalogueEntry{200, "%1 値を拡大", "%1 zoom values in"},
    CatalogueEntry{201, "%1 値を縮小", "%1 zoom values out"},
    CatalogueEntry{202, "%1 上へ移動", "%1 move up"},
    CatalogueEntry{203, "%1 下へ移動", "%1 move down"},
    CatalogueEntry{204, "%1 グラフを閉じる", "%1 close the graph"},
    // The date buttons shared by all graphs.
    CatalogueEntry{205, "日時を拡大", "Zoom dates in"},
    CatalogueEntry{206, "日時を縮小", "Zoom dates out"},
    CatalogueEntry{207, "日時を前へ移動", "Move dates back"},
    CatalogueEntry{208, "日時を次へ移動", "Move dates forward"},
    // The button that hides or shows the information panel.
    CatalogueEntry{209, "情報を隠す", "Hide the information"},
    CatalogueEntry{210, "情報を表示", "Show the information"},
    // A graph, and what it shows: smallest, largest, average, then the shown dates.
    CatalogueEntry{211, "%1 グラフ", "%1 graph"},
    CatalogueEntry{212, "最小 %1 最大 %2 平均 %3, %4 – %5",
                   "Minimum %1 Maximum %2 Average %3, %4 – %5"},
    CatalogueEntry{213, "表示中のデータなし, %1 – %2", "No samples shown, %1 – %2"},
    // The frames and scroll bars of the window.
    CatalogueEntry{214, "%1 値の操作", "%1 value controls"},
    CatalogueEntry{215, "日時の操作", "Date controls"},
    CatalogueEntry{216, "保存と印刷", "Save and print"},
    CatalogueEntry{217, "グラフの操作", "Graph controls"},
    CatalogueEntry{218, "横スクロール", "Horizontal scroll"},
    CatalogueEntry{219, "縦スクロール", "Vertical scroll"},
    CatalogueEntry{220, "グラフのスクロール", "Graph scroll"},
    CatalogueEntry{221, "グラフと一覧", "Graph and list"},
};

}  // namespace

std::span<const CatalogueEntry> DataWindowMessageEntries() {
    return kEntries;
}
