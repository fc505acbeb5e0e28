// The catalogue's texts for the operation panel's, the dialogs' and the main window's names and
// descriptions for screen readers, and what the dialogs say (keys 250..299), Japanese and English.
#include <array>

#include "text/AddedMessages.h"

namespace {

constexpr std::array kEntries = {
    // The setup dialog's arrows, named for what they do.
    CatalogueEntry{250, "上限温度を上げる", "Raise the upper alarm temperature"},
    CatalogueEntry{251, "上限温度を下げる", "Lower the upper alarm temperature"},
    CatalogueEntry{252, "下限温度を上げる", "Raise the lower alarm temperature"},
    CatalogueEntry{253, "下限温度を下げる", "Lower the lower alarm temperature"},
    CatalogueEntry{254, "記録開始日時を進める", "Move the reserved start later"},
    CatalogueEntry{255, "記録開始日時を戻す", "Move the reserved start earlier"},
    // The operation panel's button that shows or hides the row of single settings.
    CatalogueEntry{256, "各種設定を開く", "Show more settings"},
    CatalogueEntry{257, "各種設定を閉じる", "Hide more settings"},
    // The print dialog's page estimate and progress bar.
    CatalogueEntry{258, "印刷ページ数", "Pages to print"},
    CatalogueEntry{259, "印刷の進み具合", "Print progress"},
    // The report: its item in the file menu, its dialog and what the dialog says.
    CatalogueEntry{260, "ﾚﾎﾟｰﾄ作成(PDF)...", "Create report (PDF)..."},
    CatalogueEntry{261, "ﾚﾎﾟｰﾄ作成", "Create report"},
    CatalogueEntry{262, "上限", "Upper limit"},
    CatalogueEntry{263, "下限", "Lower limit"},
    CatalogueEntry{264, "ΔH [kJ/mol]", "ΔH [kJ/mol]"},
    CatalogueEntry{265, "ﾀｲﾄﾙ", "Title"},
    CatalogueEntry{266, "作成...", "Create..."},
    CatalogueEntry{267, "閉じる", "Close"},
    CatalogueEntry{268, "空欄の限界値は判定に使いません。", "An empty limit is not checked."},
    CatalogueEntry{269, "%1に数値を入力してください。", "Enter a number for %1."},
    CatalogueEntry{270, "ΔH には正の数値を入力してください。", "Enter a positive number for ΔH."},
    CatalogueEntry{271, "ﾚﾎﾟｰﾄの保存", "Save report"},
    CatalogueEntry{272, "ﾚﾎﾟｰﾄを作成しました。\n%1", "The report was written.\n%1"},
    CatalogueEntry{273, "ﾚﾎﾟｰﾄを作成できませんでした。\n%1",
                   "The report could not be written.\n%1"},
    CatalogueEntry{274, "%1の%2", "%2 of %1"},
    // A start or a reservation that failed part way, and the logger stopped again (or not).
    CatalogueEntry{275, "記録開始／予約登録を取り消しました。ロガーは記録停止中です。",
                   "The start was undone: the logger is stopped, with nothing reserved."},
    CatalogueEntry{276,
                   "ロガーを停止できませんでした。一部の設定のまま記録中か予約登録中のおそれがあり"
                   "ます。",
                   "The logger could not be stopped: it may be recording or reserved with only "
                   "part of the settings."},
    // Limits: outside what the logger measures, or the upper below the lower.
    CatalogueEntry{277, "%1 は %2～%3 の範囲で指定してください。",
                   "%1 must lie between %2 and %3."},
    CatalogueEntry{278, "%1 が %2 より低くなっています。上限は下限より低くできません。",
                   "%1 is below %2: the upper limit cannot lie below the lower one."},
    CatalogueEntry{279, "%1 は %2 より %3 以上高くしてください。",
                   "%1 must lie at least %3 above %2."},
    // The data window's graph bar: its print button, named for what it prints.
    CatalogueEntry{280, "グラフを印刷", "Print graph"},
    // A serial port that another program holds.
    CatalogueEntry{281, "%1 は他のプログラムが使用中です（%2）。",
                   "%1 is held by another program (%2)."},
};

}  // namespace

std::span<const CatalogueEntry> DialogMessageEntries() {
    return kEntries;
}
