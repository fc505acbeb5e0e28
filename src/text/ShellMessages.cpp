// The catalogue's texts for the main window's own messages (keys 300..349), Japanese and English.
#include <array>

#include "text/AddedMessages.h"

namespace {

constexpr std::array kEntries = {
    // Why the journal of a real-time run does not read.
    CatalogueEntry{300, "ファイルを読めません", "the file cannot be read"},
    CatalogueEntry{301, "リアルタイム測定の記録ファイルではありません", "not a real-time journal"},
    CatalogueEntry{302, "形式の版が不明です", "a journal of an unknown format version"},
    CatalogueEntry{303, "先頭部分が壊れています", "its header is damaged"},
    CatalogueEntry{304, "%1点目の測定値が壊れています", "sample %1 is damaged"},
    CatalogueEntry{305, "完全な測定値がありません", "it holds no complete sample"},
    // A run's journal that cannot be written: %1 the file, %2 why.
    CatalogueEntry{306,
                   "リアルタイム測定の記録ファイル %1 を書けません（%2）。この測定は"
                   "プログラムが異常終了すると復元できません。測定は続けます。",
                   "the journal %1 cannot be written (%2): this run cannot be recovered "
                   "after a crash; it goes on"},
    // The start-up's recovery of a run a crash left behind.
    CatalogueEntry{307, "前回のリアルタイム測定の記録を読み込めませんでした（%1）。",
                   "The record of the last real-time measurement could not be read (%1)."},
    CatalogueEntry{308, "\n記録は %1 に移しました。", "\nThe record was moved to %1."},
    CatalogueEntry{309, "\n記録 %1 を移せませんでした。", "\nThe record %1 could not be moved."},
    CatalogueEntry{310,
                   "前回のリアルタイム測定を%1点まで復元しました。最後の測定値は書きかけ"
                   "だったため除きました。",
                   "The last real-time measurement was restored up to sample %1. Its last "
                   "sample was only partly written and was left out."},
    // A real-time run whose computer's clock was changed: %1 the time expected, %2 the time found.
    CatalogueEntry{311,
                   "コンピューターの時計が変更されました（%1 → %2）。測定は続けます。変更後の"
                   "最初の測定値から新しい区間になります。",
                   "The computer's clock was changed (%1 → %2). The measurement goes on; the "
                   "first sample after the change starts a new segment."},
};

}  // namespace

std::span<const CatalogueEntry> ShellMessageEntries() {
    return kEntries;
}
