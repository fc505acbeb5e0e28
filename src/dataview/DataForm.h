// DataForm: the data window of one data set: the information panel with the save and print
// buttons, the tabs with the graph page (graphs, side panels, the bar of shared controls) and the
// list page, the window scroll bars, filling, the save question on closing and the stored size.
// What it shows and the rules it follows are its DataViewModel; its arithmetic is DataFormLayout;
// its pieces are the information panel, the graph controls and the redraw timers (DataView*).
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/DataFillingWindow.h"
#include "common/DataSet.h"
#include "dataview/DataFormLayout.h"
#include "dataview/DataFormParts.h"
#include "dataview/DataSetInfo.h"
#include "dataview/DataViewGraphControls.h"
#include "dataview/DataViewModel.h"
#include "dataview/DataViewRedraw.h"
#include "dataview/GraphNavigation.h"
#include "dataview/RealTimeJournal.h"

class DataListView;
class DataViewInfoPanel;
class GraphPicture;
class QCheckBox;
class QGroupBox;
class QPushButton;
class RealTimeRecorder;
class QScrollBar;
class QTabBar;
class QToolButton;
class SettingsStore;

class DataForm final : public QWidget, public DataFillingWindow {
    Q_OBJECT

  public:
    // What the save button runs: the save flow with the proposed name; true when written.
    using SaveFlow = std::function<bool(QWidget* parent, SettingsStore& settings,
                                        const DataSet& data, QString* saved_path)>;

    // Created hidden; AllDataSet shows it.
    DataForm(const DataFormParts& parts, SettingsStore& settings, QWidget* parent = nullptr);
    ~DataForm() override;

    // Fills the window with a whole data set (at least one sample) and shows it.
    // A data set handed over by value is moved in, not copied (a file's 500,000 samples).
    void AllDataSet(DataSet data_set);
    // Offers to save unsaved data; true when the window may go.
    bool FileSaveCheck();
    // The save button's action: true when the data was written.
    bool FileSave();

    // DataFillingWindow
    QString Caption() const override { return model_.Caption(); }
    double DataSettingProgressRatio() const override { return model_.FillProgress(); }

    // What the window shows, and the rules it follows.
    const DataViewModel& Model() const { return model_; }
    const DataSet& Data() const { return model_.Data(); }
    const std::vector<ChannelRecord>& Channels() const { return model_.Channels(); }
    bool SavedFlag() const { return model_.Saved(); }
    QString DefaultFileName() const { return model_.DefaultFileName(); }
    DataViewModel::LayoutState LayoutReady() const { return model_.Layout(); }
    bool NavigationEnabled() const { return model_.NavigationEnabled(); }
    // The window's own shown date range (start, end).
    double ShownStart() const { return model_.ShownDates().low; }
    double ShownEnd() const { return model_.ShownDates().high; }
    // The lines of the information panel: title, then label and text of rows 0..6.
    QString PanelTitle() const { return model_.PanelTitle(); }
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
    // The print buttons' action: the print dialog for the shown tab (graphs or list), modal.
    void PrintOut();

    // --- Graphs (DataFormGraphs.cpp) ---
    // Redraws every shown graph; a channel without a graph drops its picture. Redraws asked for
    // in a burst (held buttons, mouse moves, samples) are drawn once, at the next frame.
    void RedrawGraphs();
    // Redraws the graph of channel c alone (a value-axis change).
    void RedrawGraph(int c);
    // Draws every pending graph now (tests, printing and pictures call it).
    void FlushGraphs();
    // Runs a graph command: for the value commands on channel c. A command whose busy flag is
    // set is ignored.
    void RunGraphCommand(GraphCommand command, int c = 0) { model_.RunCommand(command, c); }
    // The shown ranges: dates are shared by all graphs, values belong to a channel.
    void SetShownDates(const GraphNavigation::Range& dates) { model_.SetShownDates(dates); }
    void SetShownValues(int c, const GraphNavigation::Range& values) {
        model_.SetShownValues(c, values);
    }
    GraphPicture* Graph(int c) const;
    // Dashed lines across each channel's graph at lines[c]'s values (the report dialog's limits);
    // channels beyond the list, and an empty list, show none.
    void ShowLimitLines(const std::vector<std::vector<double>>& lines);

    // --- Real time (DataFormRealTime.cpp) ---
    // Starts a real-time measurement at an interval such as "10秒" or "5分"; the window stays
    // hidden until the first sample arrives. This window becomes the application's RealDataForm.
    void RealStart(const QString& interval_text);
    // The journal a run started after this writes its samples to (none when empty).
    void SetJournalPath(const QString& path) { journal_path_ = path; }
    // The window, filled with the samples of a run recovered from its journal, shows them as an
    // ended run, unsaved; the journal stays until they are saved or the window is closed.
    void HoldRecoveredJournal(const RealTimeJournal::Claim& journal);
    // Ends the measurement (the end button, closing, the panel's button, unplugging).
    void RealEnd();
    bool IsMeasuring() const;
    RealTimeRecorder* Recorder() const { return recorder_.get(); }
    // The auto-scroll box's click: the moving window with fitted values, or navigation.
    void ApplyAutoScroll();
    QPushButton* RealEndCommand() const;
    QCheckBox* RealAutoCheck() const;

    // Controls, by the names the window gives them.
    QPushButton* FileSaveCommand() const;
    QPushButton* PrintOutCommand() const;
    QPushButton* GraphPrintOutCommand() const { return bar_.print; }
    QToolButton* CollapseToggle() const { return toggle_; }
    QTabBar* MainTabStrip() const { return tab_strip_; }
    QWidget* TopPanel() const;
    QWidget* GraphPage() const { return graph_page_; }
    QWidget* ListPage() const { return list_page_; }
    QScrollBar* WindowHScroll() const { return h_scroll_; }
    QScrollBar* WindowVScroll() const { return v_scroll_; }
    QScrollBar* GraphScroll() const { return g_scroll_; }
    QGroupBox* RealFrame() const;
    DataListView* ListView() const { return list_view_; }
    QCheckBox* DataDispCheck(int c) const { return graph_controls_.at(c).check; }
    QPushButton* CloseCommand(int c) const { return graph_controls_.at(c).close; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A click on a channel's label does what a click on its check box would do.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // DataFormPanel.cpp: the controls of the panel, the tabs and the graph page.
    void BuildControls();
    void BuildPanel();
    void BuildChannelControls();
    void SetCaptions();
    // Tab goes through the controls in reading order.
    void SetTabOrder();
    void LayOutGraphPage();
    // DataFormGraphs.cpp: the graphs' wiring, drawing and mouse.
    void ConnectGraphControls(std::size_t c);
    void ConnectGraphBar();
    // A button that runs the command while it is held down.
    void ConnectRepeating(QPushButton* button, GraphCommand command, int c);
    // DataFormRealTime.cpp: a sample taken in, and the end of the run.
    void TakeRealSample();
    void FinishRealTime();
    // The run's journal cannot be written: the user is told once, the run goes on.
    void TellJournalFailure(const QString& why);
    void RestoreSize();
    void StoreSize();
    double TopPanelHeight() const;

    DataFormParts parts_;
    SettingsStore& settings_;
    SaveFlow save_flow_;

    DataViewModel model_;
    bool panel_collapsed_ = false;
    double remembered_panel_height_ = DataFormLayout::kPanelHeight;
    DataFormLayout::GraphPageLayout graph_layout_;

    QScrollBar* h_scroll_ = nullptr;
    QScrollBar* v_scroll_ = nullptr;
    QWidget* viewport_ = nullptr;
    QWidget* content_ = nullptr;
    DataViewInfoPanel* top_panel_ = nullptr;
    QTabBar* tab_strip_ = nullptr;
    QToolButton* toggle_ = nullptr;
    QWidget* graph_page_ = nullptr;
    QWidget* list_page_ = nullptr;
    DataListView* list_view_ = nullptr;
    QScrollBar* g_scroll_ = nullptr;
    DataViewGraphBar bar_;
    std::vector<DataViewChannelControls> graph_controls_;

    // Graphs: drawing one now, and the mouse on them.
    void DrawGraph(std::size_t c);
    void GraphMoved(int c, const GraphNavigation::Point& p);
    void GraphReleased(int c, const GraphNavigation::Point& p);
    // The picture of graph c as the mouse sees it.
    DataViewModel::Plot PlotOf(int c) const;
    // The graphs waiting for their redraw, and the button held down.
    DataViewRedraw redraw_;
    DataViewRepeat repeat_;

    // Real time: the measurement of this window (none for other windows).
    std::unique_ptr<RealTimeRecorder> recorder_;
    QString journal_path_;
    // The journal of a recovered run (a run of this window holds its own in the recorder).
    RealTimeJournal::Claim recovered_journal_;
    // The samples are saved or discarded: the journal of the run goes.
    void ReleaseJournal();
    // The look of a real-time window whose run has ended: saving, printing and navigation on.
    void ShowRunEnded();
    // The type-1 step of filling: columns sized for a whole run, the real-time frame, no
    // navigation while auto-scroll follows the samples.
    void BeginRealTimeView();
    // A later sample taken in by the model: one more row, the view, the panel.
    void ShowAppendedSample();
    // The shown ranges that auto-scroll asks for (nothing when it is off), without the layout.
    void SetAutoScrollRanges();
    // Set while a close request ends the measurement: the end's save question then decides
    // whether the window goes, and no second question is asked.
    bool closing_while_measuring_ = false;
    bool real_end_lets_go_ = true;
    // The window closes itself after a run without samples: nothing to ask, no size to store.
    bool unloading_ = false;
    // A download's window opens before its chain has ended (the logger is marked downloaded
    // after it): a close waits for that end and then runs as if asked again.
    void WatchDownloadChain();
    bool download_underway_ = false;
    bool close_pending_ = false;
    // Dialogs of this window whose event loops are running (print, save, the save question);
    // the window refuses to close while there are any.
    int modal_depth_ = 0;
    struct ModalGuard {
        explicit ModalGuard(int& depth) : depth_(depth) { ++depth_; }
        ~ModalGuard() { --depth_; }
        ModalGuard(const ModalGuard&) = delete;
        ModalGuard& operator=(const ModalGuard&) = delete;
        int& depth_;
    };
};
