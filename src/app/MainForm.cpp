// Main window: loading (caption, placement, menus), the child windows it opens, the dialogs of
// its menus, dropped files, and closing.
#include "app/MainForm.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <algorithm>

#include "app/AppSettingForm.h"
#include "app/ApplicationStatus.h"
#include "app/Artwork.h"
#include "app/Frontend.h"
#include "app/MainPlacement.h"
#include "app/ShellTexts.h"
#include "app/Twips.h"
#include "app/VersionForm.h"
#include "dataview/DataForm.h"
#include "dataview/RealTimeJournal.h"
#include "dataview/ReportForm.h"
#include "text/LangageSet.h"

namespace {

// The catalogue's texts of the recovery of a real-time run a crash left behind.
constexpr int kJournalNotReadText = 307;
constexpr int kJournalMovedText = 308;
constexpr int kJournalNotMovedText = 309;
constexpr int kJournalRestoredText = 310;

double PixelsToTwips(int pixels) {
    return Twips::FromPixels(pixels);
}

QAction* AddItem(QMenu* menu, const QString& caption) {
    return menu->addAction(caption);
}

}  // namespace

MainForm::MainForm(SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), settings_(settings), mdi_area_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(MainCaption());
    setWindowIcon(AppIcon());
    setCentralWidget(mdi_area_);
    setAcceptDrops(true);
    LoadPlacement();
    BuildMenus();
    connect(&window_check_timer_, &QTimer::timeout, this, &MainForm::WindowCheck);
    WindowCheck();
}

MainForm::~MainForm() {
    // The child windows go after this body, with the menus already gone: a run they end on the
    // way is not to reach this window any more.
    if (app_ != nullptr) {
        disconnect(app_, nullptr, this, nullptr);
    }
    if (panel_ != nullptr) {
        panel_->removeEventFilter(this);
    }
}

void MainForm::LoadPlacement() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
    const MainPlacement p =
        LoadMainPlacement(settings_, PixelsToTwips(size.width()), PixelsToTwips(size.height()));
    resize(Twips::ToPixels(p.width, p.height));
    move(Twips::PointToPixels(p.left, p.top));
}

void MainForm::SavePlacement() {
    // Minimised or maximised, the last normal placement stays stored.
    if ((windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) {
        return;
    }
    MainPlacement p;
    p.width = PixelsToTwips(width());
    p.height = PixelsToTwips(height());
    p.top = PixelsToTwips(pos().y());
    p.left = PixelsToTwips(pos().x());
    SaveMainPlacement(settings_, p);
}

void MainForm::BuildMenus() {
    // Menu captions are MessageText keys: "ﾌｧｲﾙ(&F)", "ﾂｰﾙ(&T)", "ｳｨﾝﾄﾞｳ(&W)", "ﾊﾞｰｼﾞｮﾝ(&V)".
    static constexpr std::array kMenuKeys = {54, 47, 36, 53};
    for (std::size_t i = 0; i < menu_main_.size(); ++i) {
        menu_main_[i] = menuBar()->addMenu(MessageText(kMenuKeys[i]));
        menu_main_[i]->setObjectName(QStringLiteral("MenuMain%1").arg(i));
    }
    // File: open a data file, a separator, exit.
    menu_sub_[0] << AddItem(menu_main_[0], MessageText(48)) << menu_main_[0]->addSeparator()
                 << AddItem(menu_main_[0], MessageText(94));
    connect(menu_sub_[0][0], &QAction::triggered, this, &MainForm::OpenDataFile);
    connect(menu_sub_[0][2], &QAction::triggered, this, &QWidget::close);
    menu_sub_[0][0]->setEnabled(false);
    // The report of the active data window: shown after the file items, before the separator,
    // and kept out of the list of the menu's numbered items.
    report_item_ = new QAction(MessageText(kReportItemText), menu_main_[0]);
    report_item_->setObjectName(QStringLiteral("ReportItem"));
    menu_main_[0]->insertAction(menu_sub_[0][1], report_item_);
    report_item_->setEnabled(false);
    connect(report_item_, &QAction::triggered, this, &MainForm::OpenReportForm);
    connect(menu_main_[0], &QMenu::aboutToShow, this, &MainForm::UpdateReportItem);
    // Tool: the temperature-unit setting.
    menu_sub_[1] << AddItem(menu_main_[1], MessageText(100));
    connect(menu_sub_[1][0], &QAction::triggered, this, &MainForm::OpenAppSettingForm);
    // Window: tile, cascade, a separator, ten window entries, the selection dialog.
    menu_sub_[2] << AddItem(menu_main_[2], MessageText(97))
                 << AddItem(menu_main_[2], MessageText(95)) << menu_main_[2]->addSeparator();
    for (int item = kFirstWindowItem; item < kSelectItem; ++item) {
        QAction* action = AddItem(menu_main_[2], QString());
        action->setCheckable(true);
        menu_sub_[2] << action;
    }
    menu_sub_[2] << AddItem(menu_main_[2], MessageText(37));
    for (int item = 0; item < menu_sub_[2].size(); ++item) {
        connect(menu_sub_[2][item], &QAction::triggered, this,
                [this, item] { WindowMenuClicked(item); });
        menu_sub_[2][item]->setVisible(item < kSeparatorItem);
    }
    // Version: the version window.
    menu_sub_[3] << AddItem(menu_main_[3], MessageText(33));
    connect(menu_sub_[3][0], &QAction::triggered, this, &MainForm::OpenVersionForm);
    // Last on the menu bar, a menu without items: showing the operation panel.
    mune_pindle_control_ = menuBar()->addAction(MessageText(21));
    mune_pindle_control_->setObjectName(QStringLiteral("MunePindleControl"));
    connect(mune_pindle_control_, &QAction::triggered, this, &MainForm::ShowPanel);
}

void MainForm::SetApplicationStatus(ApplicationStatus* app, Frontend* frontend) {
    app_ = app;
    frontend_ = frontend;
    if (app_ != nullptr) {
        connect(&app_->Chain(), &OperationChain::OperationChainEnded, this,
                &MainForm::CloseIfPending);
        connect(&app_->Progress(), &ProgressLogic::ProgressClosed, this, &MainForm::CloseIfPending);
        connect(app_, &ApplicationStatus::RealTimeRunChanged, this, &MainForm::UpdateSettingItem);
    }
    UpdateSettingItem();
}

void MainForm::UpdateSettingItem() {
    menu_sub_[1][0]->setEnabled(app_ == nullptr || app_->RealDataForm() == nullptr);
}

void MainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::EnabledChange) {
        return;
    }
    // Taking no input moves the focus out of the child windows; when it comes back the toolkit
    // would give it to the first child that can take it (the operation panel), which would
    // then become the active window over the one the user was in. The active child window is
    // kept instead.
    if (!isEnabled()) {
        if (active_after_input_.isNull()) {
            active_after_input_ = mdi_area_->currentSubWindow();
        }
        return;
    }
    QMdiSubWindow* window = active_after_input_.data();
    active_after_input_ = nullptr;
    if (window != nullptr && window->isVisible()) {
        mdi_area_->setActiveSubWindow(window);
    }
}

void MainForm::SetOpenDataFileFlow(std::function<bool()> flow) {
    if (!flow) {
        SetOpenDataFileFlow(std::function<bool(QString*)>());
        return;
    }
    SetOpenDataFileFlow([flow = std::move(flow)](QString*) { return flow(); });
}

void MainForm::SetOpenDataFileFlow(std::function<bool(QString* why)> flow) {
    open_data_file_flow_ = std::move(flow);
    menu_sub_[0][0]->setEnabled(static_cast<bool>(open_data_file_flow_));
}

void MainForm::SetPanelWindow(QWidget* panel) {
    if (panel == nullptr || panel_ != nullptr) {
        return;
    }
    panel_ = panel;
    panel_sub_ =
        mdi_area_->addSubWindow(panel, Qt::SubWindow | Qt::CustomizeWindowHint |
                                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The panel lives as long as the main window: its close box only hides it.
    panel_sub_->setAttribute(Qt::WA_DeleteOnClose, false);
    panel_->installEventFilter(this);
    ShowPanel();
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    // The panel hides itself when its close box is clicked; its frame goes with it.
    if (watched == panel_ && event->type() == QEvent::Hide && panel_->isHidden() &&
        panel_sub_ != nullptr) {
        panel_sub_->hide();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainForm::PanelVisible() const {
    return panel_sub_ != nullptr && !panel_sub_->isHidden() && !panel_->isHidden();
}

void MainForm::ShowPanel() {
    if (panel_sub_ == nullptr) {
        return;
    }
    panel_->show();
    panel_sub_->show();
    mdi_area_->setActiveSubWindow(panel_sub_);
    panel_sub_->raise();
}

QMdiSubWindow* MainForm::AddChildWindow(QWidget* window) {
    QMdiSubWindow* sub = mdi_area_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    return sub;
}

QMdiSubWindow* MainForm::AddHiddenDataForm() {
    // Pending events are served first (a progress window may still be drawing), then the new
    // window is made, and it stays hidden until its content shows it.
    QCoreApplication::processEvents();
    auto* form = new DataForm(DataFormPartsOf(*app_, *frontend_), settings_);
    QMdiSubWindow* sub = mdi_area_->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->hide();
    return sub;
}

QMdiSubWindow* MainForm::OpenDataWindow(DataSet data_set) {
    if (app_ == nullptr || data_set.SampleCount() < 1) {
        return nullptr;
    }
    // A window kept hidden until it is filled; the progress logic reads it meanwhile.
    QMdiSubWindow* sub = AddHiddenDataForm();
    auto* form = static_cast<DataForm*>(sub->widget());
    QPointer<QMdiSubWindow> guard(sub);
    app_->Progress().SetFillingDataForm(form);
    form->AllDataSet(std::move(data_set));
    app_->Progress().SetFillingDataForm(nullptr);
    // The new window is the active one, also while the program is not the active application
    // (files handed over by a second start): the window list and its menu mark it, not the
    // window it covers. While the main window takes no input (a download's progress), it
    // becomes active when the input comes back.
    if (!guard.isNull() && guard->isVisible()) {
        if (isEnabled()) {
            mdi_area_->setActiveSubWindow(guard.data());
        } else {
            active_after_input_ = guard.data();
        }
    }
    return guard.data();
}

DataForm* MainForm::OpenRealTimeWindow(const QString& interval_text) {
    if (app_ == nullptr || app_->RealDataForm() != nullptr) {
        return nullptr;
    }
    // A window kept hidden until the first sample fills it.
    auto* form = static_cast<DataForm*>(AddHiddenDataForm()->widget());
    QPointer<DataForm> guard(form);
    if (!journal_folder_.isEmpty()) {
        form->SetJournalPath(RealTimeJournal::NewPath(journal_folder_));
    }
    form->RealStart(interval_text);
    return guard.data();
}

int MainForm::RecoverJournals() {
    if (app_ == nullptr || journal_folder_.isEmpty()) {
        return 0;
    }
    int opened = 0;
    for (const QString& path : RealTimeJournal::LeftBehind(journal_folder_)) {
        opened += RecoverJournal(path) ? 1 : 0;
    }
    return opened;
}

bool MainForm::RecoverJournal(const QString& path) {
    using RealTimeJournal::ReadResult;
    const ReadResult journal = RealTimeJournal::Read(path);
    if (journal.outcome == ReadResult::Outcome::Missing) {
        return false;
    }
    if (journal.outcome == ReadResult::Outcome::Rejected) {
        const auto aside = RealTimeJournal::SetAside(path);
        QString text =
            MessageText(kJournalNotReadText).arg(RealTimeJournal::ProblemText(journal, true));
        text += aside ? MessageText(kJournalMovedText).arg(*aside)
                      : MessageText(kJournalNotMovedText).arg(path);
        frontend_->ShowMessage(text);
        return false;
    }
    const RealTimeJournal::Claim claim = RealTimeJournal::Claim::Of(path);
    if (!claim.Holds()) {
        return false;  // taken by another program in the meantime
    }
    QMdiSubWindow* sub = OpenDataWindow(journal.data);
    auto* form = sub != nullptr ? qobject_cast<DataForm*>(sub->widget()) : nullptr;
    if (form == nullptr) {
        return false;
    }
    form->HoldRecoveredJournal(claim);
    if (journal.torn_end) {
        frontend_->ShowMessage(MessageText(kJournalRestoredText).arg(journal.data.SampleCount()));
    }
    return true;
}

void MainForm::OpenAppSettingForm() {
    // The unit is not changed while a real-time run formats its samples.
    if (app_ == nullptr || app_->RealDataForm() != nullptr) {
        return;
    }
    AppSettingForm form(app_->TempUnit(), this);
    form.exec();
}

DataForm* MainForm::ActiveDataForm() const {
    QMdiSubWindow* sub = mdi_area_->currentSubWindow();
    return sub != nullptr ? qobject_cast<DataForm*>(sub->widget()) : nullptr;
}

void MainForm::UpdateReportItem() {
    const DataForm* form = ActiveDataForm();
    report_item_->setEnabled(form != nullptr && form->isVisible() && !form->IsMeasuring() &&
                             form->Data().SampleCount() > 0);
}

void MainForm::OpenReportForm() {
    UpdateReportItem();
    DataForm* form = ActiveDataForm();
    if (!report_item_->isEnabled() || form == nullptr) {
        return;
    }
    ReportForm dialog(*form, settings_, this);
    dialog.exec();
}

void MainForm::OpenVersionForm() {
    VersionForm form(this);
    form.exec();
}

void MainForm::OpenDataFile() {
    if (app_ == nullptr || !open_data_file_flow_) {
        return;
    }
    app_->StartProgress(ProtocolHost::kFileFillProgress);
    QString why;
    if (!open_data_file_flow_(&why)) {
        // The text stays "ファイル開けませんでした"; why (the reader's reason and line) follows.
        frontend_->ShowMessage(why.isEmpty() ? MessageText(57)
                                             : MessageText(57) + QStringLiteral("\n\n") + why);
    }
    app_->EndProgress();
}

bool MainForm::OperationUnderway() const {
    return app_ != nullptr && (app_->ProgressShown() || app_->Chain().ChainRunning());
}

void MainForm::closeEvent(QCloseEvent* event) {
    // While the logger is being talked to or a file is being read, closing would end the program
    // under the operation (a download would be marked taken in the logger and its window never
    // shown): the close waits for the operation to end and then runs as if asked again.
    if (OperationUnderway()) {
        event->ignore();
        close_pending_ = true;
        return;
    }
    close_pending_ = false;
    // Every data window is asked first (the panel closes without asking); one that stays open
    // keeps the program running. The list is taken again after each question: a window that
    // opened meanwhile (a run's first sample, a file handed over) is asked too.
    std::vector<QMdiSubWindow*> asked;
    for (;;) {
        QMdiSubWindow* next = nullptr;
        for (QMdiSubWindow* sub : mdi_area_->subWindowList(QMdiArea::CreationOrder)) {
            if (sub != panel_sub_ && !sub->isHidden() &&
                std::find(asked.begin(), asked.end(), sub) == asked.end()) {
                next = sub;
                break;
            }
        }
        if (next == nullptr) {
            break;
        }
        asked.push_back(next);
        if (!next->close()) {
            event->ignore();
            return;
        }
    }
    // A question answered while an operation began (a real-time measurement comes due) leaves
    // the close for when it ends.
    if (OperationUnderway()) {
        event->ignore();
        close_pending_ = true;
        return;
    }
    SavePlacement();
    event->accept();
    Q_EMIT Closed();
}

void MainForm::CloseIfPending() {
    if (close_pending_ && !OperationUnderway()) {
        QTimer::singleShot(0, this, [this] {
            if (close_pending_ && !OperationUnderway()) {
                close();
            }
        });
    }
}

void MainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainForm::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            files << url.toLocalFile();
        }
    }
    event->acceptProposedAction();
    if (file_drop_handler_ && !files.isEmpty()) {
        file_drop_handler_(files);
    }
}
