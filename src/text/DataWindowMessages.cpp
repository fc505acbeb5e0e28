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
    // Samples whose dates were forced into order, as the open, inspect and the report name them:
    // the label, one run of samples (%1–%2 the sample numbers, %3–%4 the file's lines; a single
    // sample, and runs without lines), the runs not listed, the whole sentence (%1 the number of
    // samples, %2 the runs) and the report's note on its figures.
    CatalogueEntry{222, "日時の並べ替え", "Dates forced into order"},
    CatalogueEntry{223, "%1–%2 番目（%3–%4 行目）", "samples %1–%2 (lines %3–%4)"},
    CatalogueEntry{224, "%1 番目（%2 行目）", "sample %1 (line %2)"},
    CatalogueEntry{225, "%1–%2 番目", "samples %1–%2"},
    CatalogueEntry{226, "%1 番目", "sample %1"},
    CatalogueEntry{227, "ほか %1 か所", "and %1 more"},
    CatalogueEntry{228,
                   "%1 点の日時が前の点より前（または 1899/12/30–2100/01/01 の外）のため、"
                   "順に並ぶ日時に置き換えました: %2",
                   "%1 samples were dated before an earlier sample (or outside "
                   "1899/12/30–2100/01/01) and were given the date that keeps the order: %2"},
    CatalogueEntry{229, "期間、時間と逸脱は置き換えた日時にもとづきます",
                   "The period, the times and the excursions rest on these forced dates"},
    // Why a file handed to the main window did not open, when its name says it is no data file.
    CatalogueEntry{230, "ファイル名に .csv がありません", "the name does not contain .csv"},
};

}  // namespace

std::span<const CatalogueEntry> DataWindowMessageEntries() {
    return kEntries;
}
