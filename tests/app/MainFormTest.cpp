// The main window: caption and menus, placement, the Window menu kept in step with the child
// windows, "設定" during a real-time run, the panel's menu, dropped files, closing, and a
// picture of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "app/ShellFixture.h"
#include "app/WindowSelectForm.h"
#include "dataview/DataForm.h"
#include "dataview/DataListView.h"
#include "dataview/DataSetInfo.h"
#include "dataview/RealTimeRecorder.h"
#include "support/Screenshot.h"
#include "text/LangageSet.h"

namespace {

// A child window that may refuse to close, as a data window does when its data was not saved.
class RefusingWindow final : public QWidget {
  public:
    explicit RefusingWindow(const QString& caption) { setWindowTitle(caption); }
    bool refuse = true;

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (refuse) {
            event->ignore();
        } else {
            event->accept();
        }
    }
};

DataSet Samples(int data_form_type, int count, const QString& name) {
    DataSet data;
    data.data_form_type = data_form_type;
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}};
    for (int i = 0; i < count; ++i) {
        data.dates.push_back(43476.0 + i / 8640.0);
        data.channels[0].values.push_back(21.5);
        data.channels[1].values.push_back(55.0);
    }
    data.hard_stat[HardStatusField::RecognitionName] = FieldValue::Text(name);
    data.hard_stat[HardStatusField::DataFileName] = FieldValue::Text(name + ".csv");
    return data;
}

class MainFormTest : public ShellTest {
  protected:
    QMdiSubWindow* AddWindow(const QString& caption) {
        auto* w = new QWidget;
        w->setWindowTitle(caption);
        return main_form_->AddChildWindow(w);
    }
    // The Window menu's visible items below the fixed two: "-" for the separator, a check mark
    // after the checked entry, an empty box after an entry that could be checked but is not.
    QStringList WindowItems() const {
        QStringList items;
        for (int i = MainForm::kSeparatorItem; i <= MainForm::kSelectItem; ++i) {
            const QAction* a = main_form_->MenuSub(2, i);
            if (a->isVisible()) {
                items << (a->isSeparator() ? QStringLiteral("-")
                                           : a->text() + (a->isChecked()     ? " ✓"
                                                          : a->isCheckable() ? " ☐"
                                                                             : ""));
            }
        }
        return items;
    }
    QSize ScreenSize() const { return QGuiApplication::primaryScreen()->geometry().size(); }
    // A real-time window: a logger is there as far as the run can tell, but no device answers, so
    // the samples are handed in through RealDataForm().
    DataForm* OpenRun(const QString& interval) {
        status_.Presence().MarkConnected();
        return main_form_->OpenRealTimeWindow(interval);
    }
};

TEST_F(MainFormTest, CaptionAndMenusFromTheCatalogue) {
    EXPECT_EQ(main_form_->windowTitle(), "Varnel Controller v2.00");
    const QString menus[] = {"ﾌｧｲﾙ(&F)", "ﾂｰﾙ(&T)", "ｳｨﾝﾄﾞｳ(&W)", "ﾊﾞｰｼﾞｮﾝ(&V)"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(main_form_->MenuMain(i)->title(), menus[i]);
    }
    struct Item {
        int menu;
        int item;
        const char* caption;
    };
    const Item items[] = {
        {0, 0, "ﾃﾞｰﾀﾌｧｲﾙを開く(&O)"},
        {0, 2, "終了(&X)"},
        {1, 0, "設定(&S)"},
        {2, 0, "整列(&T)"},
        {2, 1, "重ねて表示(&D)"},
        {2, 13, "ｳｨﾝﾄﾞｳの選択(&M)"},
        {3, 0, "ｱﾌﾟﾘｹｰｼｮﾝ ﾊﾞｰｼﾞｮﾝ(&V)"},
    };
    for (const Item& i : items) {
        EXPECT_EQ(main_form_->MenuSub(i.menu, i.item)->text(), i.caption);
    }
    EXPECT_TRUE(main_form_->MenuSub(0, 1)->isSeparator());
    EXPECT_EQ(main_form_->MunePindleControl()->text(), "Varnel操作ﾊﾟﾈﾙ表示(&L)");
    // Last on the menu bar, after the four menus.
    EXPECT_EQ(main_form_->menuBar()->actions().last(), main_form_->MunePindleControl());
    // Until the file module's open flow is there, opening a data file is not offered.
    EXPECT_FALSE(main_form_->MenuSub(0, 0)->isEnabled());
}

TEST_F(MainFormTest, FirstStartCoversNinetyPercentOfTheScreenCentred) {
    const QSize screen = ScreenSize();
    const QRect g(main_form_->pos(), main_form_->size());
    EXPECT_NEAR(g.width(), 0.9 * screen.width(), 1);
    EXPECT_NEAR(g.height(), 0.9 * screen.height(), 1);
    EXPECT_NEAR(g.left(), 0.05 * screen.width(), 1);
    EXPECT_NEAR(g.top(), 0.05 * screen.height(), 1);
    // Nothing is stored until the window closes.
    EXPECT_TRUE(StoredMain("SizeW").isNull());
}

TEST_F(MainFormTest, NormalCloseStoresPlacementForTheNextStart) {
    main_form_->show();
    main_form_->resize(500, 300);
    main_form_->move(40, 30);
    ASSERT_TRUE(main_form_->close());
    // 500 pixels at 96 dpi is 7500 in 1/1440 inch.
    const double twips_per_pixel = 1440.0 / main_form_->logicalDpiX();
    EXPECT_NEAR(StoredMain("SizeW").toDouble(), 500 * twips_per_pixel, 0.01);
    EXPECT_NEAR(StoredMain("SizeH").toDouble(), 300 * twips_per_pixel, 0.01);
    EXPECT_NEAR(StoredMain("PosiT").toDouble(), 30 * twips_per_pixel, 0.01);
    EXPECT_NEAR(StoredMain("PosiL").toDouble(), 40 * twips_per_pixel, 0.01);

    MakeMainForm();
    EXPECT_EQ(main_form_->size(), QSize(500, 300));
    EXPECT_EQ(main_form_->pos(), QPoint(40, 30));
}

TEST_F(MainFormTest, MaximisedCloseKeepsTheLastNormalPlacement) {
    for (const char* key : {"SizeW", "SizeH", "PosiT", "PosiL"}) {
        ASSERT_TRUE(settings_.Write("Varnel Controller", "MainForm", key, "1500"));
    }
    MakeMainForm();
    main_form_->showMaximized();
    ASSERT_TRUE(main_form_->close());
    for (const char* key : {"SizeW", "SizeH", "PosiT", "PosiL"}) {
        EXPECT_EQ(StoredMain(key), "1500") << key;
    }
}

TEST_F(MainFormTest, WindowMenuListsPanelAndDataWindowsActiveFirst) {
    main_form_->show();
    main_form_->WindowCheck();
    // No visible panel and no data windows: only "整列" and "重ねて表示".
    EXPECT_TRUE(WindowItems().isEmpty());
    EXPECT_TRUE(main_form_->MenuSub(2, 0)->isVisible());
    EXPECT_TRUE(main_form_->MenuSub(2, 1)->isVisible());

    main_form_->SetPanelWindow(new HidingPanel);
    QMdiSubWindow* first = AddWindow("W1");
    QMdiSubWindow* second = AddWindow("W2");
    main_form_->MdiArea()->setActiveSubWindow(second);
    main_form_->WindowCheck();
    EXPECT_EQ(WindowItems(), (QStringList{"-", "1 W2 ✓", "2 Varnel操作ﾊﾟﾈﾙ", "3 W1"}));

    // Another window made active is the new first entry; the others keep their order.
    main_form_->MdiArea()->setActiveSubWindow(first);
    main_form_->WindowCheck();
    EXPECT_EQ(WindowItems(), (QStringList{"-", "1 W1 ✓", "2 Varnel操作ﾊﾟﾈﾙ", "3 W2"}));

    // A window closed by anyone leaves the menu at the next check.
    first->close();
    main_form_->WindowCheck();
    EXPECT_EQ(WindowItems().size(), 3);
    EXPECT_FALSE(WindowItems().join(' ').contains("W1"));
}

TEST_F(MainFormTest, ElevenWindowsOfferTheSelectionDialogListingAll) {
    main_form_->show();
    std::vector<QMdiSubWindow*> windows;
    for (int i = 1; i <= 11; ++i) {
        windows.push_back(AddWindow(QStringLiteral("W%1").arg(i)));
    }
    main_form_->MdiArea()->setActiveSubWindow(windows.back());
    main_form_->WindowCheck();
    const QStringList items = WindowItems();
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items[1], "1 W11 ✓");
    EXPECT_EQ(items[10], "10 W9");
    EXPECT_EQ(items[11], "ｳｨﾝﾄﾞｳの選択(&M)");

    // The dialog lists all eleven, the active window first; OK on the last line brings W10
    // (not in the menu) forward.
    QStringList listed;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<WindowSelectForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "ｳｨﾝﾄﾞｳ");
        EXPECT_EQ(dialog->WindowList()->currentRow(), 0);
        for (int i = 0; i < dialog->WindowList()->count(); ++i) {
            listed << dialog->WindowList()->item(i)->text();
        }
        dialog->WindowList()->setCurrentRow(10);
        dialog->OKCommand()->click();
    });
    main_form_->MenuSub(2, MainForm::kSelectItem)->trigger();
    EXPECT_EQ(listed.size(), 11);
    EXPECT_EQ(listed.first(), "W11");
    EXPECT_EQ(listed.last(), "W10");
    EXPECT_EQ(main_form_->MdiArea()->currentSubWindow(), windows[9]);
}

TEST_F(MainFormTest, WindowEntryRestoresAMinimisedWindowOrBringsOneForward) {
    main_form_->show();
    QMdiSubWindow* first = AddWindow("W1");
    QMdiSubWindow* second = AddWindow("W2");
    main_form_->MdiArea()->setActiveSubWindow(second);
    main_form_->WindowCheck();
    // Entry 2 is W1: brought forward and made the active window.
    main_form_->MenuSub(2, MainForm::kFirstWindowItem + 1)->trigger();
    EXPECT_EQ(main_form_->MdiArea()->currentSubWindow(), first);

    second->showMinimized();
    main_form_->WindowCheck();
    const auto& list = main_form_->WindowList();
    const auto at = std::find(list.begin(), list.end(), second) - list.begin();
    main_form_->MenuSub(2, MainForm::kFirstWindowItem + static_cast<int>(at))->trigger();
    EXPECT_FALSE(second->isMinimized());
}

TEST_F(MainFormTest, PanelCloseBoxHidesItAndThePanelMenuShowsIt) {
    main_form_->show();
    auto* panel = new HidingPanel;
    main_form_->SetPanelWindow(panel);
    QMdiSubWindow* frame = main_form_->MdiArea()->subWindowList().first();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->close());
    EXPECT_FALSE(frame->isVisible());
    main_form_->WindowCheck();
    EXPECT_TRUE(main_form_->WindowList().empty());

    main_form_->MunePindleControl()->trigger();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(main_form_->MdiArea()->currentSubWindow(), frame);
    main_form_->WindowCheck();
    ASSERT_EQ(main_form_->WindowList().size(), 1u);
    EXPECT_EQ(main_form_->WindowList().front(), frame);
}

TEST_F(MainFormTest, SettingDisabledWhileARealTimeRunIsActive) {
    main_form_->show();
    main_form_->WindowCheck();
    EXPECT_TRUE(main_form_->MenuSub(1, 0)->isEnabled());

    DataForm* window = OpenRun("10秒");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsMeasuring());
    EXPECT_EQ(status_.RealDataForm(), static_cast<RealTimeWindow*>(window->Recorder()));
    // At once, as the core announces the run: no window check needed.
    EXPECT_FALSE(main_form_->MenuSub(1, 0)->isEnabled());
    // Nor does a direct call open the unit dialog, and a second run is not started.
    bool dialog_opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialog_opened = true;
            modal->close();
        }
    });
    main_form_->OpenAppSettingForm();
    QApplication::processEvents();
    EXPECT_FALSE(dialog_opened);
    EXPECT_EQ(OpenRun("10秒"), nullptr);

    // Closing the window ends the run, and "設定" is enabled again at once.
    window->parentWidget()->close();
    EXPECT_EQ(status_.RealDataForm(), nullptr);
    EXPECT_TRUE(main_form_->MenuSub(1, 0)->isEnabled());
}

TEST_F(MainFormTest, RealTimeWindowAppearsWithItsFirstSampleAndListsTheNext) {
    main_form_->show();
    DataForm* window = OpenRun("2秒");
    ASSERT_NE(window, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->isVisible());
    main_form_->WindowCheck();
    EXPECT_TRUE(WindowItems().isEmpty());

    status_.RealDataForm()->AllDataSet(Samples(kRealTimeData, 1, "0012"));
    status_.RealDataForm()->OneDataSet({{kKindTemperatureC, {22.0}}, {kKindHumidity, {50.0}}},
                                       43476.5);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(main_form_->MdiArea()->activeSubWindow(), sub);
    EXPECT_EQ(window->ListView()->RowCount(), 2);
    const QString caption = DataCaption(kRealTimeData, window->Data().hard_stat);
    EXPECT_TRUE(caption.startsWith(DataKindName(kRealTimeData) + " - 識別番号:0012"));
    EXPECT_EQ(sub->windowTitle(), caption);
    main_form_->WindowCheck();
    EXPECT_EQ(WindowItems(), (QStringList{"-", "1 " + caption + " ✓"}));
}

TEST_F(MainFormTest, RealTimeWindowWithoutASampleGoesWhenTheRunEnds) {
    main_form_->show();
    QPointer<DataForm> window = OpenRun("10秒");
    ASSERT_NE(window, nullptr);
    status_.RealDataForm()->RealEnd();  // the panel's button
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(main_form_->MdiArea()->subWindowList().isEmpty());
}

TEST_F(MainFormTest, DataWindowShowsCaptionAndSamples) {
    main_form_->show();
    frontend_.OpenDataWindow(Samples(kDownloadedData, 3, "0012"));
    const QList<QMdiSubWindow*> windows = main_form_->MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    auto* window = qobject_cast<DataForm*>(windows.first()->widget());
    ASSERT_NE(window, nullptr);
    const QString caption = DataCaption(kDownloadedData, window->Data().hard_stat);
    EXPECT_TRUE(caption.startsWith("ダウンロードデータ - 識別番号:0012 先頭記録日時:"));
    EXPECT_EQ(windows.first()->windowTitle(), caption);
    EXPECT_TRUE(windows.first()->isVisible());
    EXPECT_EQ(window->ListView()->RowCount(), 3);
    // Nothing is being filled any more.
    EXPECT_EQ(status_.Progress().FillingDataForm(), nullptr);
}

TEST_F(MainFormTest, ClosingAsksEveryDataWindowAndStaysOpenWhenOneRefuses) {
    main_form_->show();
    main_form_->SetPanelWindow(new HidingPanel);
    QMdiSubWindow* plain = main_form_->OpenDataWindow(Samples(kFileData, 2, "run"));
    auto* refusing = new RefusingWindow("R");
    main_form_->AddChildWindow(refusing);
    QSignalSpy closed(main_form_.get(), &MainForm::Closed);

    EXPECT_FALSE(main_form_->close());
    EXPECT_TRUE(main_form_->isVisible());
    EXPECT_TRUE(refusing->isVisible());
    EXPECT_TRUE(plain->isHidden());  // asked before the one that refused, and closed
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(StoredMain("SizeW").isNull());  // the program did not end: nothing stored
    EXPECT_TRUE(main_form_->PanelWindow()->isVisible());

    refusing->refuse = false;
    EXPECT_TRUE(main_form_->close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(StoredMain("SizeW").isNull());
}

TEST_F(MainFormTest, FailedFileOpeningSaysSoOverADisabledMainWindow) {
    main_form_->show();
    bool disabled_during_flow = false;
    main_form_->SetOpenDataFileFlow([&] {
        disabled_during_flow = !main_form_->isEnabled();
        return false;  // the dialog was cancelled
    });
    ASSERT_TRUE(main_form_->MenuSub(0, 0)->isEnabled());
    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->windowTitle() + "|" + box->text();
            box->accept();
        }
    });
    main_form_->MenuSub(0, 0)->trigger();
    EXPECT_TRUE(disabled_during_flow);
    EXPECT_EQ(shown, "Varnel Controller|ファイル開けませんでした");
    EXPECT_TRUE(main_form_->isEnabled());
}

TEST_F(MainFormTest, FrontendReachesThePanelThroughItsCallbacks) {
    main_form_->show();
    // Without a panel the logger's state shows in the status bar.
    frontend_.UpdatePindleInfomation();
    EXPECT_EQ(main_form_->statusBar()->currentMessage(), "未接続");

    std::vector<bool> enabled;
    int updates = 0;
    frontend_.SetPanel([&](bool on) { enabled.push_back(on); }, [&] { ++updates; });
    status_.SetHardStatus(HardStatus());
    EXPECT_EQ(updates, 1);
    status_.RequestOperation(0);  // no logger: the request only disables the panel
    EXPECT_EQ(enabled, std::vector<bool>{false});
}

TEST_F(MainFormTest, DroppedFilesGoToTheHandler) {
    QStringList dropped;
    main_form_->SetFileDropHandler([&](const QStringList& files) { dropped = files; });
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/a.csv"), QUrl::fromLocalFile("/tmp/b b.csv")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main_form_.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main_form_.get(), &drop);
    EXPECT_EQ(dropped, (QStringList{"/tmp/a.csv", "/tmp/b b.csv"}));
}

TEST_F(MainFormTest, TileAndCascadeLeaveThePanelItsSizeAndANewWindowIsTheActiveOne) {
    main_form_->resize(1200, 800);
    main_form_->show();
    auto* panel = new HidingPanel;
    panel->setFixedSize(473, 354);
    main_form_->SetPanelWindow(panel);
    QMdiSubWindow* panel_sub = nullptr;
    for (QMdiSubWindow* sub : main_form_->MdiArea()->subWindowList()) {
        panel_sub = sub->widget() == panel ? sub : panel_sub;
    }
    ASSERT_NE(panel_sub, nullptr);
    const QSize panel_size = panel_sub->size();
    frontend_.OpenDataWindow(Samples(kDownloadedData, 30, "0012"));
    frontend_.OpenDataWindow(Samples(kFileData, 42, "実験室A"));
    // The window opened last is the active one, whether or not the program is the active
    // application (files handed over by a second start).
    main_form_->WindowCheck();
    const QStringList items = WindowItems();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[1].startsWith("1 ") && items[1].contains("実験室A") &&
                items[1].endsWith(" ✓"))
        << items.join(" | ").toStdString();
    EXPECT_FALSE(items.join(' ').contains("☐"));

    main_form_->WindowMenuClicked(MainForm::kTileItem);
    EXPECT_EQ(panel_sub->geometry(), QRect(QPoint(0, 0), panel_size));
    const QSize area = main_form_->MdiArea()->viewport()->size();
    int shared_width = 0;
    for (QMdiSubWindow* sub : main_form_->MdiArea()->subWindowList()) {
        if (sub != panel_sub) {
            EXPECT_GE(sub->x(), panel_size.width());
            EXPECT_EQ(sub->height(), area.height());
            shared_width += sub->width();
        }
    }
    EXPECT_EQ(shared_width, area.width() - panel_size.width());

    main_form_->WindowMenuClicked(MainForm::kCascadeItem);
    EXPECT_EQ(panel_sub->size(), panel_size);
}

// Taking no input for a while (a download's progress) leaves the window the user was in as the
// active one, or makes the data window opened meanwhile the active one; the panel does not come
// forward on its own.
TEST_F(MainFormTest, TheActiveWindowStaysActiveWhileTheInputIsOff) {
    main_form_->show();
    main_form_->SetPanelWindow(new HidingPanel);
    frontend_.OpenDataWindow(Samples(kDownloadedData, 30, "0012"));
    QMdiSubWindow* data = main_form_->MdiArea()->currentSubWindow();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->windowTitle(), "Varnel操作ﾊﾟﾈﾙ");

    main_form_->setEnabled(false);
    main_form_->setEnabled(true);
    EXPECT_EQ(main_form_->MdiArea()->currentSubWindow(), data);

    main_form_->setEnabled(false);
    frontend_.OpenDataWindow(Samples(kFileData, 42, "実験室A"));
    main_form_->setEnabled(true);
    QMdiSubWindow* opened = main_form_->MdiArea()->currentSubWindow();
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, data);
    EXPECT_TRUE(opened->windowTitle().contains("実験室A")) << opened->windowTitle().toStdString();
}

TEST_F(MainFormTest, Screenshot) {
    main_form_->show();
    // A panel stand-in of the panel's size (7095 x 5310 in 1/1440 inch).
    auto* panel = new HidingPanel;
    auto* word = new QLabel("未接続", panel);
    panel->setFixedSize(473, 354);
    word->setGeometry(panel->rect());
    word->setAlignment(Qt::AlignCenter);
    main_form_->SetPanelWindow(panel);
    frontend_.OpenDataWindow(Samples(kDownloadedData, 1500, "0012"));
    frontend_.OpenDataWindow(Samples(kFileData, 42, "実験室A"));
    main_form_->WindowMenuClicked(MainForm::kCascadeItem);
    main_form_->WindowCheck();
    EXPECT_TRUE(SaveScreenshot(*main_form_, "MainForm"));
}

}  // namespace

namespace {

TEST_F(MainFormTest, ReportItemStandsBeforeTheSeparatorForAnActiveDataWindowNotMeasuring) {
    main_form_->show();
    QAction* report = main_form_->ReportItem();
    EXPECT_EQ(report->text(), "ﾚﾎﾟｰﾄ作成(PDF)...");
    const QList<QAction*> file_items = main_form_->MenuMain(0)->actions();
    ASSERT_EQ(file_items.size(), 4);
    EXPECT_EQ(file_items[1], report);
    EXPECT_EQ(file_items[2], main_form_->MenuSub(0, 1));
    main_form_->WindowCheck();
    EXPECT_FALSE(report->isEnabled());

    main_form_->SetPanelWindow(new HidingPanel);
    main_form_->WindowCheck();
    EXPECT_FALSE(report->isEnabled());  // the panel is active

    QMdiSubWindow* file = main_form_->OpenDataWindow(Samples(kFileData, 5, "run"));
    ASSERT_NE(file, nullptr);
    main_form_->MdiArea()->setActiveSubWindow(file);
    main_form_->WindowCheck();
    EXPECT_TRUE(report->isEnabled());

    QPointer<DataForm> live = OpenRun("10秒");
    ASSERT_NE(live, nullptr);
    status_.RealDataForm()->AllDataSet(Samples(kRealTimeData, 1, "0012"));
    main_form_->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(live->parentWidget()));
    main_form_->WindowCheck();
    EXPECT_FALSE(report->isEnabled());
    // Nor does a direct call open the dialog.
    bool dialog_opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialog_opened = true;
            modal->close();
        }
    });
    main_form_->OpenReportForm();
    QApplication::processEvents();
    EXPECT_FALSE(dialog_opened);

    // Ending the run asks whether to save it now: not now.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->button(QMessageBox::No)->click();
        }
    });
    live->RealEnd();
    QApplication::processEvents();
    ASSERT_FALSE(live.isNull());
    main_form_->WindowCheck();
    EXPECT_TRUE(report->isEnabled());  // an ended run may be reported
}

}  // namespace
