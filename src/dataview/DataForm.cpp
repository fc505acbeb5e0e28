// The data window's life: filling, saving, the save question, closing, the stored size, and
// the layout applied to its controls.
#include "dataview/DataForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "app/ApplicationStatus.h"
#include "app/Artwork.h"
#include "app/Frontend.h"
#include "app/Twips.h"
#include "datafile/DataFileFlow.h"
#include "datafile/SaveNameRules.h"
#include "dataview/DataListView.h"
#include "dataview/DataViewInfoPanel.h"
#include "dataview/DataViewWidgets.h"
#include "dataview/GraphPicture.h"
#include "dataview/RealTimeRecorder.h"
#include "print/PrintOutForm.h"
#include "text/LangageSet.h"

using DataViewWidgets::ToPixels;

namespace {

// The tabs of the window's tab strip.
constexpr int kGraphTab = 0;
constexpr int kListTab = 1;

}  // namespace

DataForm::DataForm(const DataFormParts& parts, SettingsStore& settings, QWidget* parent)
    : QWidget(parent),
      parts_(parts),
      settings_(settings),
      save_flow_(&SaveDataFileFlow),
      redraw_(this, [this](std::size_t c) { DrawGraph(c); }),
      repeat_(this) {
    // The main window lists its data windows by this name.
    setObjectName(QStringLiteral("DataForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    model_.SetList(list_view_->ListModel());
    connect(&model_, &DataViewModel::SampleAppended, this, &DataForm::ShowAppendedSample);
}

DataFormParts DataFormPartsOf(ApplicationStatus& app, Frontend& frontend) {
    return DataFormParts{frontend, app, app.Progress(), app.TempUnit(), app.Chain()};
}

DataForm::~DataForm() {
    // A window destroyed while it is being filled must not stay behind in the progress logic.
    if (parts_.progress.FillingDataForm() == this) {
        parts_.progress.SetFillingDataForm(nullptr);
    }
    // A window destroyed while it measures (the program ending, or its main window going) lets
    // go of the port; its recorder stops being the RealDataForm as it goes. The panel is not
    // refreshed: it may be gone already.
    if (IsMeasuring()) {
        parts_.measuring.EndMeasurements();
    }
}

void DataForm::AllDataSet(DataSet data_set) {
    model_.SetLayout(DataViewModel::LayoutState::NotReady);
    panel_collapsed_ = false;
    top_panel_->show();

    model_.Load(std::move(data_set));
    WatchDownloadChain();
    SetCaptions();
    list_view_->SetDataSet(&model_.Data());
    setWindowTitle(model_.Caption());
    BuildChannelControls();

    model_.SetLayout(DataViewModel::LayoutState::FillingList);
    list_view_->Fill();
    model_.SetLayout(DataViewModel::LayoutState::Ready);

    RestoreSize();
    setWindowIcon(AppIcon());
    const int type = model_.Data().data_form_type;
    if (type == kRealTimeData) {
        BeginRealTimeView();
    } else {
        RealFrame()->hide();
        if (type == kFileData) {
            FileSaveCommand()->setEnabled(false);  // on disk already
        }
        model_.SetNavigationEnabled(true);
    }
    show();
    DataViewWidgets::ShowInArea(this);
    LayOut();
}

QPushButton* DataForm::FileSaveCommand() const {
    return top_panel_->FileSaveCommand();
}

QPushButton* DataForm::PrintOutCommand() const {
    return top_panel_->PrintOutCommand();
}

QWidget* DataForm::TopPanel() const {
    return top_panel_;
}

QGroupBox* DataForm::RealFrame() const {
    return top_panel_->RealFrame();
}

QString DataForm::InfoText(int row) const {
    return model_.InfoText(row, parts_.temp_unit.GetTempMode());
}

bool DataForm::FileSave() {
    const ModalGuard modal(modal_depth_);
    QString path;
    if (!save_flow_ || !save_flow_(this, settings_, model_.Data(), &path)) {
        // The flow has said why when a write failed; a cancelled dialog says nothing.
        return false;
    }
    model_.SetSaved(true);
    ReleaseJournal();
    return true;
}

bool DataForm::FileSaveCheck() {
    if (!model_.HasUnsavedSamples()) {
        return true;
    }
    const ModalGuard modal(modal_depth_);
    if (!parts_.frontend.AskYesNo(model_.SaveQuestion())) {
        return true;
    }
    // Yes without a save on disk (dialog cancelled, write failed) keeps the data and the window.
    return FileSave();
}

void DataForm::closeEvent(QCloseEvent* event) {
    // A window that goes has its samples saved, or the user chose not to save them (or there
    // were none): the journal of its run is not needed any more.
    const auto go = [this, event](bool lets_go) {
        if (lets_go) {
            ReleaseJournal();
            event->accept();
        } else {
            event->ignore();
        }
    };
    // A dialog of this window (print, save, the save question) is still on the way back from
    // its own event loop: the window cannot go from under it. Such a gap opens when the dialog
    // has closed while a logger operation waits, and a close click lands in it.
    if (modal_depth_ > 0) {
        event->ignore();
        return;
    }
    if (unloading_) {
        go(true);
        return;
    }
    // The download of this window is still being finished (the logger's mark may be on its
    // way): a No now would be followed by the mark. The close waits for the end and then asks.
    if (download_underway_) {
        close_pending_ = true;
        event->ignore();
        return;
    }
    if (IsMeasuring()) {
        // The measurement ends first; its end asks the one save question.
        closing_while_measuring_ = true;
        real_end_lets_go_ = true;
        RealEnd();
        closing_while_measuring_ = false;
        go(real_end_lets_go_);
        return;
    }
    StoreSize();
    go(FileSaveCheck());
}

void DataForm::WatchDownloadChain() {
    if (model_.Data().data_form_type != kDownloadedData || !parts_.chain.ChainRunning()) {
        return;
    }
    download_underway_ = true;
    connect(
        &parts_.chain, &OperationChain::OperationChainEnded, this,
        [this] {
            download_underway_ = false;
            if (!close_pending_) {
                return;
            }
            close_pending_ = false;
            // After the announcement has reached everyone else (the panel, the main window).
            QTimer::singleShot(0, this, [this] {
                QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
                frame->close();
            });
        },
        Qt::SingleShotConnection);
}

void DataForm::RestoreSize() {
    QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
    QSize main_client(800, 600);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub != nullptr && sub->mdiArea()) {
        main_client = sub->mdiArea()->viewport()->size();
    }
    const DataFormLayout::WindowSize size = DataFormLayout::LoadWindowSize(
        settings_, Twips::FromPixels(main_client.width()), Twips::FromPixels(main_client.height()));
    frame->resize(Twips::ToPixels(std::max(size.width, 1500.0), std::max(size.height, 1500.0)));
}

void DataForm::StoreSize() {
    QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
    // Minimised or maximised, the size from before stays stored.
    if ((frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != 0) {
        return;
    }
    DataFormLayout::SaveWindowSize(
        settings_, {Twips::FromPixels(frame->width()), Twips::FromPixels(frame->height())});
}

void DataForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

double DataForm::TopPanelHeight() const {
    return panel_collapsed_ ? 0.0 : remembered_panel_height_;
}

void DataForm::ToggleTopPanel() {
    const double height =
        DataFormLayout::ToggledPanelHeight(TopPanelHeight(), remembered_panel_height_);
    panel_collapsed_ = height == 0.0;
    top_panel_->setVisible(!panel_collapsed_);
    toggle_->setText(MessageText(panel_collapsed_ ? 9 : 7));
    // "情報を表示" / "情報を隠す": what the button does next.
    toggle_->setAccessibleName(MessageText(panel_collapsed_ ? 210 : 209));
    LayOut();
    tab_strip_->setFocus();
}

void DataForm::SelectTab(int index) {
    if (tab_strip_->currentIndex() != index) {
        tab_strip_->setCurrentIndex(index);  // comes back here through the tab signal
        return;
    }
    graph_page_->setVisible(index == kGraphTab);
    list_page_->setVisible(index == kListTab);
}

void DataForm::PrintOut() {
    if (IsMeasuring()) {
        return;
    }
    PrintRequest request;
    request.caption = model_.Caption();
    request.tab_num =
        tab_strip_->currentIndex() == kListTab ? PrintRequest::kListTab : PrintRequest::kGraphTab;
    request.data_info = model_.PrintInformation(parts_.temp_unit.GetTempMode());
    // The pictures as the graphs show them now; a hidden graph has none.
    FlushGraphs();
    for (const DataViewChannelControls& g : graph_controls_) {
        request.graph_images.push_back(g.check->isChecked() ? g.graph->Drawing().image : QImage());
    }
    request.data = &model_.Data();
    request.pdf_folder = DialogFolder(LoadDirPath(settings_));
    request.pdf_name = model_.DefaultFileName() + QStringLiteral(".pdf");
    const ModalGuard modal(modal_depth_);
    RecDataPrintOut(this, request);
}

void DataForm::DataDispCheckValue(int c, bool ticked) {
    if (c < 0 || c >= static_cast<int>(graph_controls_.size())) {
        return;
    }
    graph_controls_[static_cast<std::size_t>(c)].check->setChecked(ticked);
}

bool DataForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (const DataViewChannelControls& g : graph_controls_) {
            if (watched == g.label && g.check->isEnabled()) {
                g.check->toggle();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DataForm::LayOut() {
    const QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
    if (model_.Layout() == DataViewModel::LayoutState::NotReady || frame->isMinimized()) {
        return;
    }
    DataFormLayout::WindowInput in;
    in.client_width = Twips::FromPixels(width());
    in.client_height = Twips::FromPixels(height());
    in.panel_height = TopPanelHeight();
    in.toggle_width = Twips::FromPixels(toggle_->width());
    in.toggle_height = Twips::FromPixels(toggle_->height());
    in.real_frame_width = Twips::FromPixels(RealFrame()->width());
    in.h_value = h_scroll_->isVisible() ? h_scroll_->value() : 0;
    in.v_value = v_scroll_->isVisible() ? v_scroll_->value() : 0;
    const DataFormLayout::WindowLayout out = DataFormLayout::LayOutWindow(in);

    DataViewWidgets::PlaceScrollBar(h_scroll_, out.h_scroll);
    DataViewWidgets::PlaceScrollBar(v_scroll_, out.v_scroll);
    viewport_->setGeometry(ToPixels(out.viewport));
    content_->setGeometry(ToPixels(out.content));
    top_panel_->setGeometry(ToPixels(out.panel));
    top_panel_->SaveFrame()->setGeometry(ToPixels(out.save_frame));
    RealFrame()->move(Twips::PointToPixels(out.real_frame.left, out.real_frame.top));
    tab_strip_->parentWidget()->setGeometry(ToPixels(out.tab_strip));
    toggle_->move(Twips::PointToPixels(out.toggle.left, out.toggle.top));
    toggle_->raise();
    graph_page_->setGeometry(ToPixels(out.page));
    list_page_->setGeometry(ToPixels(out.page));
    list_view_->setGeometry(list_page_->rect());
    top_panel_->update();
    LayOutGraphPage();
}
