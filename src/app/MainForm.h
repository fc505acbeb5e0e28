// MainForm: the multiple-document main window. Its children are the operation panel and the
// data windows; it carries the menus, keeps the Window menu in step with the open windows (the
// 100 ms window check), remembers its size and position, takes dropped files, and asks every
// data window before the program ends.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <vector>

#include "common/DataSet.h"

class ApplicationStatus;
class Frontend;
class DataForm;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class SettingsStore;

class MainForm final : public QMainWindow {
    Q_OBJECT

  public:
    // Window menu items: the fixed two, the separator, ten window entries, the selection entry.
    static constexpr int kTileItem = 0;
    static constexpr int kCascadeItem = 1;
    static constexpr int kSeparatorItem = 2;
    static constexpr int kFirstWindowItem = 3;
    static constexpr int kSelectItem = 13;

    // Loads the caption, the stored placement and the menus, and runs the first window check.
    explicit MainForm(SettingsStore& settings, QWidget* parent = nullptr);
    ~MainForm() override;

    // The application state: the real-time run that disables "設定", the unit setting, the
    // progress of a file opening, and the host of a real-time window; and the front end that
    // shows this window's messages.
    void SetApplicationStatus(ApplicationStatus* app, Frontend* frontend);
    // The operation panel, added as a child window and shown. Its close box hides it (the panel
    // handles that); the "操作ﾊﾟﾈﾙ表示" menu shows it again.
    void SetPanelWindow(QWidget* panel);
    QWidget* PanelWindow() const { return panel_; }
    // Files dropped on the window go here (nothing happens with them while it is unset).
    void SetFileDropHandler(std::function<void(const QStringList&)> handler) {
        file_drop_handler_ = std::move(handler);
    }
    // The file module's open flow (it asks for the file); true when a file was opened. The menu
    // item stays disabled until it is set. A flow that says why a file did not open (the file,
    // the reader's reason and line) has that said after "ファイル開けませんでした".
    void SetOpenDataFileFlow(std::function<bool()> flow);
    void SetOpenDataFileFlow(std::function<bool(QString* why)> flow);

    // One window check, on the window-check timer: the report item of the active window, and the
    // Window menu rebuilt when the number of windows, the active one or a caption changed.
    void WindowCheck();
    // The window list as last built: the panel (when visible) and the data windows, the active
    // window first.
    const std::vector<QPointer<QMdiSubWindow>>& WindowList() const { return window_list_; }

    // A data window filled with the data set (none for an empty one, or when it was closed
    // while filling); a data window running a real-time measurement at the interval, kept hidden
    // until its first sample (none while a run is already active).
    QMdiSubWindow* OpenDataWindow(DataSet data_set);
    DataForm* OpenRealTimeWindow(const QString& interval_text);
    // Real-time windows keep the journal of their run in this folder, a file per run (none
    // when empty).
    void SetJournalFolder(const QString& folder) { journal_folder_ = folder; }
    // Every journal in the folder left by a run that did not end normally opens as a real-time
    // data window, unsaved, oldest first; the journals of runs still going on in other programs
    // are left alone. One that cannot be read whole is set aside and reported, as is a last
    // sample cut short. The number of windows opened.
    int RecoverJournals();
    // Any widget as a child window (closed and destroyed with its window).
    QMdiSubWindow* AddChildWindow(QWidget* window);
    // A new data window in a hidden child window of the main window, after pending events.
    QMdiSubWindow* AddHiddenDataForm();

    // The menu actions.
    void ShowPanel();
    void OpenAppSettingForm();
    void OpenVersionForm();
    void OpenDataFile();
    void TileChildWindows();
    void WindowMenuClicked(int item);

    QMdiArea* MdiArea() const { return mdi_area_; }
    QMenu* MenuMain(int i) const { return menu_main_[static_cast<std::size_t>(i)]; }
    QAction* MenuSub(int menu, int item) const {
        return menu_sub_[static_cast<std::size_t>(menu)][item];
    }
    QAction* MunePindleControl() const { return mune_pindle_control_; }
    // "ﾚﾎﾟｰﾄ作成(PDF)...": enabled while a data window that is not measuring is active.
    QAction* ReportItem() const { return report_item_; }
    // The report dialog for the active data window (nothing when the item is disabled).
    void OpenReportForm();

  Q_SIGNALS:
    // The main window accepted its close: the program ends.
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // True while a logger operation or a progress display (a download, a file being read) runs.
    bool OperationUnderway() const;
    // A close asked for during an operation runs once the operation has ended.
    void CloseIfPending();
    // One left-behind journal: opened as a window (true), or set aside and reported.
    bool RecoverJournal(const QString& path);
    void LoadPlacement();
    void SavePlacement();
    void BuildMenus();
    void BuildWindowList();
    void RebuildWindowMenu();
    QStringList WindowCaptions() const;
    bool PanelVisible() const;
    // The active child window when it is a data window.
    DataForm* ActiveDataForm() const;
    void UpdateReportItem();
    // "設定(&S)" only while no real-time run goes on; follows the core's announcement.
    void UpdateSettingItem();

    SettingsStore& settings_;
    ApplicationStatus* app_ = nullptr;
    Frontend* frontend_ = nullptr;
    QMdiArea* mdi_area_;
    // The child window to make active again when the window takes input again: the one active
    // when it stopped taking input, or a data window opened meanwhile.
    QPointer<QMdiSubWindow> active_after_input_;
    std::array<QMenu*, 4> menu_main_{};
    std::array<QList<QAction*>, 4> menu_sub_;
    QAction* mune_pindle_control_ = nullptr;
    QAction* report_item_ = nullptr;
    static constexpr int kReportItemText = 260;
    // The Window menu and the real-time menu item are looked at again this often.
    static constexpr int kWindowCheckMs = 100;
    QTimer window_check_timer_;

    QPointer<QWidget> panel_;
    QMdiSubWindow* panel_sub_ = nullptr;
    std::vector<QPointer<QMdiSubWindow>> window_list_;
    // What the Window menu was last built from.
    int menu_window_count_ = -1;
    QPointer<QMdiSubWindow> menu_active_window_;
    QStringList menu_captions_;

    std::function<void(const QStringList&)> file_drop_handler_;
    QString journal_folder_;
    std::function<bool(QString* why)> open_data_file_flow_;
    bool close_pending_ = false;
};
