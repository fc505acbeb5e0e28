// The data window: filling (dates, extremes, first view, caption, information panel, progress),
// the save question on closing, the stored size, the collapse toggle, tabs and channel boxes,
// the main window's data windows, and pictures of the panel, the graph page and the list page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <memory>

#include "app/ApplicationStatus.h"
#include "app/MainForm.h"
#include "app/Twips.h"
#include "common/DayNumber.h"
#include "common/Identity.h"
#include "dataview/DataForm.h"
#include "dataview/DataListView.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingFrontend.h"
#include "support/Screenshot.h"
#include "text/LangageSet.h"

#include "dataview/DataFormRig.h"

namespace {

struct FillCase {
    const char* name;
    std::vector<double>
        dates;  // in seconds after kStart; below −1e9 and above 1e12 leave the domain
    std::vector<double> values;  // of channel 0
    std::vector<double> kept;    // the dates the window keeps, in seconds after kStart
    std::size_t largest;
    std::size_t smallest;
    // Every sample on one date: the shown dates are an hour either side of it (they used to run
    // to the domain's end, an axis of decades).
    bool one_date;
};

double Day(double seconds) {
    if (seconds < -1e9) {
        return -3;  // before 1899-12-30
    }
    if (seconds > 1e12) {
        return 80000;  // after 2100-01-01
    }
    return kStart + seconds * kSecond;
}

TEST_F(DataFormTest, FillingKeepsDatesInTheDomainAndFindsTheExtremes) {
    const FillCase cases[] = {
        {"ordered", {0, 10, 20}, {1, 3, 2}, {0, 10, 20}, 1, 0, false},
        {"out of order: made non-decreasing",
         {0, 30, 10, 40},
         {5, 5, 5, 5},
         {0, 30, 30, 40},
         0,
         0,
         false},
        {"equal extremes keep the earliest",
         {0, 10, 20, 30},
         {2, 7, 7, 2},
         {0, 10, 20, 30},
         1,
         0,
         false},
        {"one sample", {0}, {4}, {0}, 0, 0, true},
        {"all dates equal", {5, 5}, {1, 2}, {5, 5}, 1, 0, true},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataSet data = Downloaded(c.dates.size());
        for (std::size_t i = 0; i < c.dates.size(); ++i) {
            data.dates[i] = Day(c.dates[i]);
            data.channels[0].values[i] = c.values[i];
        }
        DataForm* form = Open(data);
        ASSERT_EQ(form->Data().dates.size(), c.kept.size());
        for (std::size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_NEAR(form->Data().dates[i], Day(c.kept[i]), 1e-9) << i;
        }
        const HardStatus& info = form->Data().hard_stat;
        EXPECT_EQ(info[HardStatusField::FirstRecordTime].ToReal(), form->Data().dates.front());
        EXPECT_EQ(info[HardStatusField::LastRecordTime].ToReal(), form->Data().dates.back());
        const double front = form->Data().dates.front();
        EXPECT_EQ(form->ShownStart(), c.one_date ? front - 1.0 / 24 : front);
        EXPECT_EQ(form->ShownEnd(), c.one_date ? front + 1.0 / 24 : form->Data().dates.back());
        const ChannelRecord& channel = form->Channels()[0];
        EXPECT_EQ(channel.extremes.largest, c.largest);
        EXPECT_EQ(channel.extremes.smallest, c.smallest);
        EXPECT_EQ(channel.shown_top, c.values[c.largest] + 2.5);
        EXPECT_EQ(channel.shown_bottom, c.values[c.smallest] - 2.5);
        EXPECT_EQ(form->ListView()->RowCount(), static_cast<int>(c.kept.size()));
    }
}

TEST_F(DataFormTest, DatesOutsideTheDomainAreClampedBeforeTheyAreListed) {
    DataSet data = Downloaded(4);
    data.dates = {-3, kStart, 80000, kStart};
    DataForm* form = Open(data);
    EXPECT_EQ(form->Data().dates, (std::vector<double>{0, kStart, kDateDomainEnd, kDateDomainEnd}));
    EXPECT_EQ(form->ListView()->RowCount(), 4);
    // The marks were one short: the missing one counts as 0.
    data.marks.pop_back();
    EXPECT_EQ(Open(data)->Data().marks, (std::vector<int>{1, 0, 0, 0}));
}

struct KindCase {
    int type;
    QString caption;
    QString title;  // the information panel's title
    bool save_enabled;
    bool saved;
};

TEST_F(DataFormTest, CaptionPanelTitleAndSaveStateForEachKindOfData) {
    DataSet data = Downloaded(3, QStringLiteral("ABC"));
    data.hard_stat[HardStatusField::DataFileName] = FieldValue::Text(QStringLiteral("run.csv"));
    const QString dated = QStringLiteral(" - 識別番号:ABC 先頭記録日時:2019/01/11 09:05:03");
    const KindCase cases[] = {
        {kDownloadedData, "ダウンロードデータ" + dated, "ダウンロードデータ", true, false},
        {kRealTimeData, DataKindName(kRealTimeData) + dated, DataKindName(kRealTimeData), true,
         false},
        {kFileData, DataKindName(kFileData) + " - \"run.csv\"",
         DataKindName(kFileData) + " - \"run.csv\"", false, true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.type);
        data.data_form_type = c.type;
        DataForm* form = Open(data);
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_EQ(form->Caption(), c.caption);
        EXPECT_EQ(form->PanelTitle(), c.title);
        EXPECT_EQ(form->DefaultFileName(), "ABC_190111_090503");
        EXPECT_EQ(form->FileSaveCommand()->isEnabled(), c.save_enabled);
        EXPECT_EQ(form->SavedFlag(), c.saved);
        EXPECT_EQ(form->RealFrame()->isVisibleTo(form), c.type == kRealTimeData);
        EXPECT_EQ(form->LayoutReady(), DataViewModel::LayoutState::Ready);
        EXPECT_TRUE(form->isVisible());
        // The list prints at any time; the graphs print when they can be navigated (not while a
        // real-time window scrolls by itself).
        EXPECT_TRUE(form->PrintOutCommand()->isEnabled());
        EXPECT_EQ(form->GraphPrintOutCommand()->isEnabled(), c.type != kRealTimeData);
    }
}

struct CloseCase {
    const char* name;
    int type;
    bool saved_before;  // the save button was used with success before closing
    std::deque<bool> answers;
    bool save_result;
    bool asked;
    int saves;  // save flows run while closing
    bool closes;
};

TEST_F(DataFormTest, ClosingOffersToSaveUnsavedData) {
    const CloseCase cases[] = {
        {"file data closes without a question", kFileData, false, {true}, true, false, 0, true},
        {"saved data closes without a question",
         kDownloadedData,
         true,
         {true},
         true,
         false,
         0,
         true},
        {"No closes and writes nothing", kDownloadedData, false, {false}, true, true, 0, true},
        {"Yes saves, then closes", kDownloadedData, false, {true}, true, true, 1, true},
        // Closing never loses unsaved data: a Yes whose save did not happen keeps the window.
        {"Yes with a cancelled or failed save stays open",
         kDownloadedData,
         false,
         {true},
         false,
         true,
         1,
         false},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataSet data = Downloaded(5);
        data.data_form_type = c.type;
        data.hard_stat[HardStatusField::DataFileName] = FieldValue::Text("a.csv");
        QPointer<DataForm> form = Open(data);
        if (c.saved_before) {
            form->FileSaveCommand()->click();
            ASSERT_TRUE(form->SavedFlag());
        }
        frontend_.questions.clear();
        frontend_.answers = c.answers;
        saves_ = 0;
        save_result_ = c.save_result;
        EXPECT_EQ(form->close(), c.closes);
        EXPECT_EQ(saves_, c.saves);
        if (c.saves > 0) {
            EXPECT_EQ(saved_count_, 5u);
        }
        ASSERT_EQ(frontend_.questions.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(frontend_.questions.first(),
                      " '" + form->Caption() + "' のデータを保存しますか？");
        }
        if (!c.closes) {
            ASSERT_FALSE(form.isNull());
            EXPECT_TRUE(form->isVisible());
            EXPECT_FALSE(form->SavedFlag());
            // Asked again, No lets it go.
            frontend_.answers = {false};
            EXPECT_TRUE(form->close());
        }
    }
}

TEST_F(DataFormTest, SizeStoredOnClosingAndRestoredByTheNextWindow) {
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    const auto open_in_area = [&] {
        auto* form = new DataForm(DataFormPartsOf(status_, frontend_), settings_);
        QMdiSubWindow* sub = area.addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        DataSet data = Downloaded(3);
        data.data_form_type = kFileData;
        form->AllDataSet(data);
        return sub;
    };
    // Nothing stored yet: nine tenths of the main window's client area.
    QMdiSubWindow* first = open_in_area();
    const QSize client = area.viewport()->size();
    EXPECT_NEAR(first->width(), 0.9 * client.width(), 1);
    EXPECT_NEAR(first->height(), 0.9 * client.height(), 1);
    first->resize(700, 500);
    ASSERT_TRUE(first->close());
    const double per_pixel = 1440.0 / Twips::LogicalDpi();
    EXPECT_NEAR(Stored("SizeW").toDouble(), 700 * per_pixel, 1e-6);
    EXPECT_NEAR(Stored("SizeH").toDouble(), 500 * per_pixel, 1e-6);

    QMdiSubWindow* second = open_in_area();
    EXPECT_EQ(second->size(), QSize(700, 500));
    // Closed while maximised: the size from before stays stored.
    second->showMaximized();
    ASSERT_TRUE(second->close());
    EXPECT_NEAR(Stored("SizeW").toDouble(), 700 * per_pixel, 1e-6);
}

TEST_F(DataFormTest, FillingFeedsTheDownloadProgress) {
    // The list yields to pending events every 1000 rows; the progress reads the window then.
    auto* form = new DataForm(DataFormPartsOf(status_, frontend_), settings_);
    forms_.push_back(form);
    std::vector<double> rates;
    QStringList messages;
    QObject::connect(&status_.Progress(), &ProgressLogic::ProgressChanged,
                     [&](double rate, const QString& message) {
                         rates.push_back(rate);
                         messages << message;
                     });
    form->ListView()->SetEventYield([&] { status_.Progress().ProgressTick(); });
    status_.StartProgress(0);
    status_.Progress().SetFillingDataForm(form);
    form->AllDataSet(Downloaded(2500));
    status_.Progress().SetFillingDataForm(nullptr);
    status_.EndProgress();
    // Download half first (nothing received here), then 50 + half the list's share.
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_EQ(rates[1], 50 + 40.0 / 2);
    EXPECT_EQ(rates[2], 50 + 80.0 / 2);
    EXPECT_EQ(messages[2], "データ展開中\r\n" + form->Caption());
    EXPECT_FALSE(frontend_.progress_shown);
    EXPECT_EQ(form->DataSettingProgressRatio(), 100);
}

TEST_F(DataFormTest, CollapseToggleTabsAndChannelBoxes) {
    DataForm* form = Open(Downloaded(50));
    form->resize(900, 700);
    const int tabs = form->MainTabStrip()->parentWidget()->height();
    const int page = form->GraphPage()->height();
    EXPECT_EQ(form->CollapseToggle()->text(), "▲▲");

    form->CollapseToggle()->click();
    EXPECT_EQ(form->CollapseToggle()->text(), "▼▼");
    EXPECT_FALSE(form->TopPanel()->isVisible());
    EXPECT_GE(form->MainTabStrip()->parentWidget()->height(),
              tabs + Twips::ToPixels(DataFormLayout::kPanelHeight) - 1);
    EXPECT_EQ(form->GraphPage()->height() - page,
              form->MainTabStrip()->parentWidget()->height() - tabs);
    form->CollapseToggle()->click();
    EXPECT_EQ(form->CollapseToggle()->text(), "▲▲");
    EXPECT_TRUE(form->TopPanel()->isVisible());
    EXPECT_EQ(form->MainTabStrip()->parentWidget()->height(), tabs);

    // Dew point starts without a graph; with one graph left its box and close button disable.
    EXPECT_TRUE(form->DataDispCheck(0)->isChecked());
    EXPECT_TRUE(form->DataDispCheck(1)->isChecked());
    EXPECT_FALSE(form->DataDispCheck(2)->isChecked());
    EXPECT_FALSE(form->Graph(2)->isVisible());
    form->CloseCommand(1)->click();
    EXPECT_FALSE(form->Graph(1)->isVisible());
    EXPECT_FALSE(form->DataDispCheck(0)->isEnabled());
    EXPECT_FALSE(form->CloseCommand(0)->isEnabled());
    // A click on the label of the last box leaves it ticked; on another label it flips.
    auto* label0 = form->findChild<QLabel*>("DataDispLabel0");
    QTest::mouseClick(label0, Qt::LeftButton);
    EXPECT_TRUE(form->DataDispCheck(0)->isChecked());
    QTest::mouseClick(form->findChild<QLabel*>("DataDispLabel2"), Qt::LeftButton);
    EXPECT_TRUE(form->DataDispCheck(2)->isChecked());
    EXPECT_TRUE(form->Graph(2)->isVisible());
    // Two graphs share the page (edges rounded to whole pixels).
    EXPECT_NEAR(form->Graph(0)->height(), form->Graph(2)->height(), 1);
    EXPECT_EQ(form->Graph(0)->geometry().bottom() + 1, form->Graph(2)->y());
    EXPECT_TRUE(form->DataDispCheck(0)->isEnabled());

    form->MainTabStrip()->setCurrentIndex(1);
    EXPECT_TRUE(form->ListPage()->isVisible());
    EXPECT_FALSE(form->GraphPage()->isVisible());
    EXPECT_EQ(form->ListView()->geometry(), form->ListPage()->rect());
}

TEST_F(DataFormTest, SmallWindowScrollsItsContentAndManyGraphsScroll) {
    DataForm* form = Open(Downloaded(10));
    form->DataDispCheckValue(2, true);
    form->resize(Twips::ToPixels(8000), Twips::ToPixels(9000));  // too narrow, high enough
    EXPECT_TRUE(form->WindowHScroll()->isVisible());
    EXPECT_TRUE(form->WindowVScroll()->isVisible());
    form->WindowVScroll()->setValue(form->WindowVScroll()->maximum());
    EXPECT_EQ(form->TopPanel()->mapTo(form, QPoint(0, 0)).y(),
              -Twips::ToPixels(form->WindowVScroll()->maximum()));
    // Three graphs of at least 2000 do not fit the page: the graph scroll bar moves them.
    ASSERT_TRUE(form->GraphScroll()->isVisible());
    const int top = form->Graph(0)->y();
    form->GraphScroll()->setValue(30);
    EXPECT_EQ(form->Graph(0)->y(), top - Twips::ToPixels(30));
    // At the content's minimum width the bar's buttons still leave the channel boxes free.
    EXPECT_LT(form->findChild<QGroupBox*>("DataDispFrame")->geometry().right(),
              form->GraphPrintOutCommand()->x());
    EXPECT_TRUE(SaveScreenshot(*form, "DataForm-small"));

    form->resize(1200, 900);
    EXPECT_FALSE(form->WindowHScroll()->isVisible());
    EXPECT_FALSE(form->WindowVScroll()->isVisible());
    EXPECT_EQ(form->TopPanel()->mapTo(form, QPoint(0, 0)), QPoint(0, 0));
}

TEST_F(DataFormTest, MainWindowOpensDownloadedDataAndAsksBeforeItCloses) {
    MainForm main_form(settings_);
    main_form.SetApplicationStatus(&status_, &frontend_);
    main_form.resize(1400, 1000);
    main_form.show();
    QMdiSubWindow* sub = main_form.OpenDataWindow(Downloaded(300));
    ASSERT_NE(sub, nullptr);
    auto* form = qobject_cast<DataForm*>(sub->widget());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(main_form.MdiArea()->activeSubWindow(), sub);
    EXPECT_EQ(sub->windowTitle(),
              "ダウンロードデータ - 識別番号:0012 先頭記録日時:2019/01/11 09:05:03");
    EXPECT_EQ(status_.Progress().FillingDataForm(), nullptr);
    // A second window, placed further right by the area, stays inside it (file data: nothing to
    // save when the main window closes).
    DataSet file = Downloaded(30);
    file.data_form_type = kFileData;
    QMdiSubWindow* second = main_form.OpenDataWindow(file);
    ASSERT_NE(second, nullptr);
    EXPECT_LE(second->geometry().right(), main_form.MdiArea()->viewport()->width());
    EXPECT_LE(second->geometry().bottom(), main_form.MdiArea()->viewport()->height());
    main_form.MdiArea()->setActiveSubWindow(sub);
    // The information panel's rows: label and text.
    const QString expected[7][2] = {
        {"識別番号", "0012"},
        {"先頭記録日時", "2019/01/11 09:05:03"},
        {InfoFieldLabel(2), "2019/01/11 09:54:53"},
        {InfoFieldLabel(3), form->InfoText(3)},
        {InfoFieldLabel(4), "300"},
        {InfoFieldLabel(5), "VRN10-TH"},
        {InfoFieldLabel(6), "1.05"},
    };
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(InfoFieldLabel(row), expected[row][0]);
        EXPECT_TRUE(form->InfoText(row).startsWith(expected[row][1]))
            << form->InfoText(row).toStdString();
    }
    EXPECT_FALSE(form->InfoText(3).isEmpty());

    // Unsaved: Yes with a failed save keeps the data window and the program.
    form->SetSaveFlow([](QWidget*, SettingsStore&, const DataSet&, QString*) { return false; });
    QSignalSpy closed(&main_form, &MainForm::Closed);
    frontend_.answers = {true};
    EXPECT_FALSE(main_form.close());
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(closed.count(), 0);
    frontend_.answers = {false};
    EXPECT_TRUE(main_form.close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(main_form.OpenDataWindow(DataSet{}), nullptr);  // no window for no samples
}

TEST_F(DataFormTest, Screenshots) {
    DataForm* form = Open(Downloaded(1500));
    form->resize(900, 700);
    form->DataDispCheckValue(2, true);
    EXPECT_TRUE(SaveScreenshot(*form, "DataForm-graphs"));
    EXPECT_TRUE(SaveScreenshot(*form->TopPanel(), "DataForm-panel"));
    form->SelectTab(1);
    EXPECT_TRUE(SaveScreenshot(*form, "DataForm-list"));
    form->CollapseToggle()->click();
    EXPECT_TRUE(SaveScreenshot(*form, "DataForm-list-collapsed"));
}

}  // namespace
