// Main window: the window check, the window list, the Window menu built from it, and the menu's
// actions (tile, cascade, bring a window forward, the selection dialog).
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "app/ApplicationStatus.h"
#include "app/MainForm.h"
#include "app/WindowArrangement.h"
#include "app/WindowSelectForm.h"

void MainForm::WindowCheck() {
    // The windows only: whether a real-time run goes on is announced by the core
    // (UpdateSettingItem).
    UpdateReportItem();
    window_check_timer_.start(kWindowCheckMs);
    BuildWindowList();
    const int count = static_cast<int>(window_list_.size());
    QMdiSubWindow* active = mdi_area_->currentSubWindow();
    // A caption that changed (a real-time window names itself at its first sample) also
    // rebuilds the menu, so it never lists an old caption.
    if (count == menu_window_count_ && active == menu_active_window_ &&
        WindowCaptions() == menu_captions_) {
        return;
    }
    window_check_timer_.stop();
    RebuildWindowMenu();
    menu_window_count_ = count;
    menu_active_window_ = active;
    menu_captions_ = WindowCaptions();
    window_check_timer_.start(kWindowCheckMs);
}

void MainForm::BuildWindowList() {
    window_list_.clear();
    if (PanelVisible()) {
        window_list_.emplace_back(panel_sub_);
    }
    for (QMdiSubWindow* sub : mdi_area_->subWindowList(QMdiArea::CreationOrder)) {
        // A closed window may wait a moment for its deletion, hidden.
        if (sub != panel_sub_ && !sub->isHidden()) {
            window_list_.emplace_back(sub);
        }
    }
    PutActiveFirst(window_list_, QPointer<QMdiSubWindow>(mdi_area_->currentSubWindow()));
}

QStringList MainForm::WindowCaptions() const {
    QStringList captions;
    for (const QPointer<QMdiSubWindow>& w : window_list_) {
        captions << (w.isNull() ? QString() : w->windowTitle());
    }
    return captions;
}

void MainForm::RebuildWindowMenu() {
    const QList<QAction*>& items = menu_sub_[2];
    for (int i = 0; i < items.size(); ++i) {
        items[i]->setVisible(i < kSeparatorItem);
    }
    BuildWindowList();
    int active_index = -1;
    for (std::size_t i = 0; i < window_list_.size(); ++i) {
        if (window_list_[i] == mdi_area_->currentSubWindow()) {
            active_index = static_cast<int>(i);
        }
    }
    const WindowMenuItems menu = WindowMenuFor(WindowCaptions(), active_index);
    items[kSeparatorItem]->setVisible(menu.separator);
    for (int i = 0; i < menu.entries.size(); ++i) {
        QAction* entry = items[kFirstWindowItem + i];
        entry->setText(menu.entries[i]);
        // Only the active window's entry carries a mark: an entry that could be checked draws an
        // empty box beside it in some styles.
        entry->setCheckable(i == menu.checked);
        entry->setChecked(i == menu.checked);
        entry->setVisible(true);
    }
    items[kSelectItem]->setVisible(menu.select_entry);
}

void MainForm::WindowMenuClicked(int item) {
    if (item == kTileItem) {
        TileChildWindows();
    } else if (item == kCascadeItem) {
        // The operation panel is a window of fixed size: it takes its place in the cascade but
        // keeps its size.
        const bool panel_shown = PanelVisible() && !panel_sub_->isMinimized();
        const QSize panel_size = panel_shown ? panel_sub_->size() : QSize();
        mdi_area_->cascadeSubWindows();
        if (panel_shown) {
            panel_sub_->resize(panel_size);
        }
    } else if (item == kSelectItem) {
        QList<QMdiSubWindow*> windows;
        for (const QPointer<QMdiSubWindow>& w : window_list_) {
            if (!w.isNull()) {
                windows << w.data();
            }
        }
        WindowSelectForm form(this);
        form.WindowListUpdate(windows);
    } else if (item >= kFirstWindowItem && item < kSelectItem) {
        const auto position = static_cast<std::size_t>(item - kFirstWindowItem);
        if (position >= window_list_.size() || window_list_[position].isNull()) {
            return;
        }
        QMdiSubWindow* window = window_list_[position];
        if (window->isMinimized()) {
            window->showNormal();
        } else {
            mdi_area_->setActiveSubWindow(window);
            window->raise();
        }
    }
}

void MainForm::TileChildWindows() {
    // Side by side, the front window leftmost; minimised windows keep their place. The operation
    // panel, a window of fixed size, goes first at its own size and the others share the rest.
    QList<QMdiSubWindow*> windows;
    const bool panel_tiled = PanelVisible() && !panel_sub_->isMinimized();
    const QList<QMdiSubWindow*> stacking = mdi_area_->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        if (!(*it)->isHidden() && !(*it)->isMinimized() && *it != panel_sub_) {
            windows << *it;
        }
    }
    const QSize area = mdi_area_->viewport()->size();
    const int count = static_cast<int>(windows.size());
    std::vector<QRect> rects;
    if (panel_tiled) {
        if (panel_sub_->isMaximized()) {
            panel_sub_->showNormal();
        }
        rects = TileBesideFixed(area, panel_sub_->size(), count);
        panel_sub_->move(rects.front().topLeft());
        rects.erase(rects.begin());
    } else {
        rects = TileSideBySide(area, count);
    }
    for (int i = 0; i < windows.size(); ++i) {
        if (windows[i]->isMaximized()) {
            windows[i]->showNormal();
        }
        windows[i]->setGeometry(rects[static_cast<std::size_t>(i)]);
    }
}
