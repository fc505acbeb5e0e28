// DataForm: the data window of one data set: the information panel with the save and print
// buttons, the tabs with the graph page (graphs, side panels, the bar of shared controls) and the
// list page, the window scroll bars, filling, the save question on closing and the stored size.
// Its arithmetic is DataFormLayout; what it shows of the data set is DataSetInfo.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/DataFillingWindow.h"
#include "common/DataSet.h"
#include "dataview/DataFormLayout.h"
#include "dataview/DataSetInfo.h"

class ApplicationStatus;
class DataListView;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTabBar;
class QToolButton;
class SettingsStore;

// Per-channel state: the shown value range and the extremes of the whole column.
struct ChannelRecord {
    int kind = 0;
    ChannelExtremes extremes;  // 0-based sample indices
    double shown_top = 0;
    double shown_bottom = 0;
};

class DataForm final : public QWidget, public DataFillingWindow {
    Q_OBJECT

  public:
    // What the save button runs: the save flow with the proposed name; true when written.
    using SaveFlow = std::function<bool(QWidget* parent, SettingsStore& settings,
                                        const DataSet& data, QString* saved_path)>;

    // app: the questions go through its front end. Created hidden; AllDataSet shows it.
    DataForm(ApplicationStatus& app, SettingsStore& settings, QWidget* parent = nullptr);
    ~DataForm() override;

    // Fills the window with a whole data set (at least one sample) and shows it.
    void AllDataSet(const DataSet& data_set);
    // Offers to save unsaved data; true when the window may go.
    bool FileSaveCheck();
    // The save button's action: true when the data was written.
    bool FileSave();

    // DataFillingWindow
    QString Caption() const override { return caption_; }
    double DataSettingProgressRatio() const override;

    const DataSet& Data() const { return data_; }
    const std::vector<ChannelRecord>& Channels() const { return channels_; }
    bool SavedFlag() const { return saved_; }
    QString DefaultFileName() const { return default_file_name_; }
    int LayoutReady() const { return layout_ready_; }
    bool NavigationEnabled() const { return navigation_enabled_; }
    // The window's own shown date range (start, end).
    double ShownStart() const { return shown_start_; }
    double ShownEnd() const { return shown_end_; }
    // The lines of the information panel: title, then label and text of rows 0..6.
    QString PanelTitle() const;
    QString InfoText(int row) const;

    void SetSaveFlow(SaveFlow flow) { save_flow_ = std::move(flow); }

    // Arranges everything for the window's size (nothing while filling or minimised).
    void LayOut();
    // The collapse toggle's click.
    void ToggleTopPanel();
    // Ticks or unticks the graph of channel c, with the effects of a click on its box.
    void DataDispCheckValue(int c, bool ticked);
    // The tab click: 0 the graphs, 1 the list.
    void SelectTab(int index);

    // Controls, by the names the window gives them.
    QPushButton* FileSaveCommand() const { return file_save_command_; }
    QPushButton* PrintOutCommand() const { return print_out_command_; }
    QPushButton* GraphPrintOutCommand() const { return graph_print_out_command_; }
    QToolButton* CollapseToggle() const { return toggle_; }
    QTabBar* MainTabStrip() const { return tab_strip_; }
    QWidget* TopPanel() const { return top_panel_; }
    QWidget* GraphPage() const { return graph_page_; }
    QWidget* ListPage() const { return list_page_; }
    QScrollBar* WindowHScroll() const { return h_scroll_; }
    QScrollBar* WindowVScroll() const { return v_scroll_; }
    QScrollBar* GraphScroll() const { return g_scroll_; }
    QGroupBox* RealFrame() const { return real_frame_; }
    DataListView* ListView() const { return list_view_; }
    QCheckBox* DataDispCheck(int c) const { return graph_controls_.at(c).check; }
    QWidget* GraphPicture(int c) const { return graph_controls_.at(c).graph; }
    QPushButton* CloseCommand(int c) const { return graph_controls_.at(c).close; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A click on a channel's label does what a click on its check box would do.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct GraphControls {
        QWidget* graph = nullptr;
        QWidget* side_panel = nullptr;
        QPushButton* close = nullptr;
        QGroupBox* value_frame = nullptr;
        QCheckBox* check = nullptr;
        QLabel* label = nullptr;
    };

    // DataFormPanel.cpp: the controls of the panel, the tabs and the graph page.
    void BuildControls();
    void BuildPanel();
    void BuildGraphBar();
    void BuildChannelControls();
    void SetCaptions();
    void LayOutGraphPage();
    void PlaceWindowScrollBar(QScrollBar* bar, const DataFormLayout::ScrollBar& place);
    void RestoreSize();
    void StoreSize();
    double TopPanelHeight() const;

    ApplicationStatus& app_;
    SettingsStore& settings_;
    SaveFlow save_flow_;

    DataSet data_;
    std::vector<ChannelRecord> channels_;
    QString caption_;
    QString default_file_name_;
    bool saved_ = false;
    int layout_ready_ = 0;
    bool navigation_enabled_ = false;
    double shown_start_ = 0;
    double shown_end_ = 0;
    bool panel_collapsed_ = false;
    double remembered_panel_height_ = DataFormLayout::kPanelHeight;
    DataFormLayout::GraphPageLayout graph_layout_;

    QScrollBar* h_scroll_ = nullptr;
    QScrollBar* v_scroll_ = nullptr;
    QWidget* viewport_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* top_panel_ = nullptr;
    QGroupBox* save_frame_ = nullptr;
    QPushButton* print_out_command_ = nullptr;
    QPushButton* file_save_command_ = nullptr;
    QGroupBox* real_frame_ = nullptr;
    QTabBar* tab_strip_ = nullptr;
    QToolButton* toggle_ = nullptr;
    QWidget* graph_page_ = nullptr;
    QWidget* list_page_ = nullptr;
    DataListView* list_view_ = nullptr;
    QScrollBar* g_scroll_ = nullptr;
    QFrame* graph_bar_ = nullptr;
    QGroupBox* data_disp_frame_ = nullptr;
    QGroupBox* date_frame_ = nullptr;
    QPushButton* just_command_ = nullptr;
    QPushButton* graph_print_out_command_ = nullptr;
    std::vector<GraphControls> graph_controls_;
};
