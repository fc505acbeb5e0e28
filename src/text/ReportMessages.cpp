// The catalogue's texts for the temperature-record report (keys 350..399), Japanese and English.
#include <array>

#include "text/AddedMessages.h"

namespace {

constexpr std::array kEntries = {
    // The title when the user gives none, and the lines that say what the data is.
    CatalogueEntry{350, "温度記録レポート", "Temperature record report"},
    CatalogueEntry{351, "データの種類", "Kind of data"},
    CatalogueEntry{352, "データ名", "Data"},
    CatalogueEntry{353, "ダウンロードデータ", "Downloaded data"},
    CatalogueEntry{354, "リアルタイムデータ", "Real-time data"},
    CatalogueEntry{355, "ファイルデータ", "File data"},
    CatalogueEntry{356, "期間", "Period"},
    // %1 the first sample's date, %2 the last one's.
    CatalogueEntry{357, "%1 から %2", "%1 to %2"},
    CatalogueEntry{358, "記録間隔", "Interval"},
    // %1 the logger's interval ("10秒"), %2 the median of the intervals between the samples.
    CatalogueEntry{359, "%1（実際の間隔の中央値 %2 秒）",
                   "%1 (median of the actual intervals %2 s)"},
    CatalogueEntry{360, "記録点数", "Samples"},
    // %1 the number of samples, %2 the number of breaks in the dates.
    CatalogueEntry{361, "%1 点（日時の途切れ %2 か所）", "%1 (%2 breaks in the dates)"},
    // Every page: %1 when the report was made, %2 the program and its version.
    CatalogueEntry{362, "作成日時 %1　%2", "Made %1  %2"},
    CatalogueEntry{363, "%1 / %2 ページ", "page %1 / %2"},
    // The rows of a channel's table.
    CatalogueEntry{364, "上限", "Upper limit"},
    CatalogueEntry{365, "下限", "Lower limit"},
    CatalogueEntry{366, "なし", "none"},
    CatalogueEntry{367, "最高", "Maximum"},
    CatalogueEntry{368, "最低", "Minimum"},
    CatalogueEntry{369, "平均", "Average"},
    CatalogueEntry{370, "標準偏差", "Standard deviation"},
    CatalogueEntry{371, "平均動的温度 (MKT)", "Mean kinetic temperature (MKT)"},
    // %1 the activation energy in kJ/mol.
    CatalogueEntry{372, "ΔH = %1 kJ/mol", "ΔH = %1 kJ/mol"},
    CatalogueEntry{373, "上限を超えた時間", "Time above"},
    CatalogueEntry{374, "下限を下回った時間", "Time below"},
    CatalogueEntry{375, "範囲内の時間", "Time in range"},
    CatalogueEntry{376, "逸脱の回数", "Excursions"},
    // %1 all excursions, %2 those above the upper limit, %3 those below the lower one.
    CatalogueEntry{377, "%1 回（上限超え %2、下限割れ %3）", "%1 (above %2, below %3)"},
    CatalogueEntry{378, "最長の逸脱", "Longest excursion"},
    CatalogueEntry{379, "判定", "Verdict"},
    CatalogueEntry{380, "限度内", "Within limits"},
    CatalogueEntry{381, "限度外", "Out of limits"},
    CatalogueEntry{382, "限度の指定なし", "No limits given"},
    CatalogueEntry{383, "数値でない値", "Values left out"},
    // The list of excursions and its columns.
    CatalogueEntry{384, "逸脱の一覧", "Excursions"},
    CatalogueEntry{385, "系列", "Channel"},
    CatalogueEntry{386, "種類", "Kind"},
    CatalogueEntry{387, "開始", "Start"},
    CatalogueEntry{388, "終了", "End"},
    CatalogueEntry{389, "時間", "Duration"},
    CatalogueEntry{390, "極値", "Extreme"},
    CatalogueEntry{391, "上限超え", "Above"},
    CatalogueEntry{392, "下限割れ", "Below"},
    // %1 the excursions not listed.
    CatalogueEntry{393, "…ほか %1 件", "…and %1 more"},
    CatalogueEntry{394, "逸脱はありません", "No excursions"},
    CatalogueEntry{395, "グラフ", "Graphs"},
    // Why a report was not written: %1 the file, %2 the cause.
    CatalogueEntry{396, "レポート %1 を書けませんでした: %2", "The report %1 was not written: %2"},
    CatalogueEntry{397, "フォルダがありません", "the folder does not exist"},
    CatalogueEntry{398, "フォルダに書き込めません", "the folder cannot be written to"},
    CatalogueEntry{399, "データがありません", "there are no samples"},
};

}  // namespace

std::span<const CatalogueEntry> ReportMessageEntries() {
    return kEntries;
}
