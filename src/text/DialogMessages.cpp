// The catalogue's texts for the operation panel's, the dialogs' and the main window's names and
// descriptions for screen readers (keys 250..299), Japanese and English.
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
};

}  // namespace

std::span<const CatalogueEntry> DialogMessageEntries() {
    return kEntries;
}
