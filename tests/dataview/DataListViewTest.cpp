// The data list window: header clicks and their mark, the fill's yields to the event loop and
// its progress, rows of one height, selection and editing, and a picture of the list.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "app/Twips.h"
#include "common/DayNumber.h"
#include "dataview/DataListModel.h"
#include "dataview/DataListView.h"
#include "support/Screenshot.h"

namespace {

// A real-time data set: temperature, humidity and dew point every 2 s, some below zero.
DataSet MakeData(std::size_t samples) {
    DataSet data;
    // Marked as real-time data, with samples 2 s apart.
    data.data_form_type = kRealTimeData;
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}, {kKindDewPointC, {}}};
    const double start = DayNumberFromParts(2026, 12, 13, 9, 58, 0);
    for (std::size_t i = 0; i < samples; ++i) {
        const double x = static_cast<double>(i);
        data.dates.push_back(start + x * 2.0 / 86400.0);
        // Temperature starts at −2.5 and rises 0.75 per sample, so the first samples are below
        // zero.
        data.channels[0].values.push_back(-2.5 + 0.75 * x);
        data.channels[1].values.push_back(100.0 - 1.25 * x);
        data.channels[2].values.push_back(-8.0 + 0.5 * x);
    }
    data.marks.assign(samples, 0);
    // The first sample gets mark 1; the guard keeps an empty set from indexing marks[0].
    if (samples > 0) {
        data.marks[0] = 1;
    }
    return data;
}

QString Cell(const DataListView& view, int row, int column) {
    return view.model()->index(row, column).data().toString();
}

void ClickHeader(DataListView& view, int column) {
    QHeaderView* header = view.horizontalHeader();
    // Clicks the centre of the section in viewport coordinates, so a scrolled header still gets
    // hit on the right section.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// Counts the events that reach it: a posted one arrives only if pending events were let run.
class EventCounter : public QObject {
  public:
    int count = 0;
    bool event(QEvent* e) override {
        // Only User events are counted and taken; any other event goes to the base class.
        if (e->type() == QEvent::User) {
            ++count;
            return true;
        }
        return QObject::event(e);
    }
};

struct ShownList {
    // Declared before the view, so the data is built first and destroyed after the view that
    // points to it.
    DataSet data;
    DataListView view;
    explicit ShownList(std::size_t samples) : data(MakeData(samples)) {
        view.SetDataSet(&data);
        view.Fill();
        view.resize(640, 360);
        view.show();
        // Waits until the window is shown, so clicks and pictures reach a painted list.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
};

TEST(DataListView, HeaderClicksFlipOnlyOnNumberAndKeepTheMarkThere) {
    ShownList list(6);
    QHeaderView* header = list.view.horizontalHeader();
    EXPECT_TRUE(header->isSortIndicatorShown());
    const struct {
        int column;
        bool descending;
        const char* top;
    } clicks[] = {
        {1, false, "1"}, {2, false, "1"}, {0, true, "6"},
        {4, true, "6"},  {0, false, "1"}, {0, true, "6"},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.column);
        ClickHeader(list.view, click.column);
        EXPECT_EQ(list.view.IsDescending(), click.descending);
        EXPECT_EQ(Cell(list.view, 0, 0), click.top);
        // The sort indicator stays on section 0 whatever column was clicked, and its direction
        // follows the list's order.
        EXPECT_EQ(header->sortIndicatorSection(), 0);
        EXPECT_EQ(header->sortIndicatorOrder(),
                  click.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
}

TEST(DataListView, FillYieldsEveryThousandRowsWhileProgressRises) {
    for (const std::size_t samples : {999u, 1000u, 3500u}) {
        SCOPED_TRACE(samples);
        const DataSet data = MakeData(samples);
        DataListView view;
        view.SetDataSet(&data);
        EXPECT_EQ(view.FillRatio(), 0.0);
        std::vector<double> ratios;
        // The yield hook is swapped for one that records the ratio, so the test counts yields
        // without running the event loop.
        view.SetEventYield([&] { ratios.push_back(view.FillRatio()); });
        view.Fill();
        // Yields come once per full thousand: 999 gives none, 1000 gives one, and 3500 gives
        // three.
        EXPECT_EQ(ratios.size(), samples / 1000);
        double previous = 0.0;
        for (const double ratio : ratios) {
            EXPECT_GT(ratio, previous);
            previous = ratio;
        }
        EXPECT_EQ(view.FillRatio(), 100.0);
        EXPECT_EQ(view.RowCount(), static_cast<int>(samples));
    }
}

TEST(DataListView, FillLetsPendingEventsRunOnlyAtAThousandRows) {
    for (const std::size_t samples : {999u, 1000u}) {
        SCOPED_TRACE(samples);
        const DataSet data = MakeData(samples);
        DataListView view;
        view.SetDataSet(&data);
        EventCounter counter;
        // The event is posted before the fill, so it runs during Fill only if the fill lets
        // pending events through.
        QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
        view.Fill();
        // 1000 rows yield once and deliver the event. 999 never yield, so the count stays 0 until
        // sendPostedEvents below delivers it.
        EXPECT_EQ(counter.count, samples == 1000 ? 1 : 0);
        QCoreApplication::sendPostedEvents(&counter);
        EXPECT_EQ(counter.count, 1);
    }
}

TEST(DataListView, RowsOfOneHeightReadOnlySingleSelection) {
    ShownList list(50);
    DataListView& view = list.view;
    EXPECT_EQ(view.accessibleName(), "一覧");
    // Fixed-size rows give every row the same height, at least one line of the font.
    EXPECT_EQ(view.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(view.rowHeight(0), view.rowHeight(49));
    EXPECT_GE(view.rowHeight(0), view.fontMetrics().height());

    const QRect third = view.visualRect(view.model()->index(2, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, third.center());
    const QRect fifth = view.visualRect(view.model()->index(4, 1));
    // A ctrl-click on the fifth row after the third still leaves one row selected, which shows
    // single selection.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, fifth.center());
    const QModelIndexList rows = view.selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].row(), 4);

    // Neither a double click nor F2 opens an editor, so no QLineEdit child appears.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, fifth.center());
    QTest::keyClick(view.viewport(), Qt::Key_F2);
    EXPECT_EQ(view.findChild<QLineEdit*>(), nullptr);

    // The selected row keeps its highlight when the list loses the focus.
    const QPalette colours = view.palette();
    EXPECT_EQ(colours.color(QPalette::Inactive, QPalette::Highlight),
              colours.color(QPalette::Active, QPalette::Highlight));
}

TEST(DataListView, RealTimeSampleAddsARowAtItsPlace) {
    ShownList list(3);
    // Flips to descending before the new sample arrives, so it must show up on top as number 4.
    ClickHeader(list.view, 0);
    list.data.dates.push_back(list.data.dates.back() + 2.0 / 86400.0);
    for (DataChannel& channel : list.data.channels) {
        channel.values.push_back(-0.004);
    }
    list.view.Append();
    EXPECT_EQ(list.view.RowCount(), 4);
    EXPECT_EQ(Cell(list.view, 0, 0), "4");
    // −0.004 rounds to zero and prints as 0.00 with no sign.
    EXPECT_EQ(Cell(list.view, 0, 2), "0.00");
}

TEST(DataListView, ColumnsHoldTheirTitlesAndTexts) {
    ShownList list(30);
    DataListView& view = list.view;
    QHeaderView* header = view.horizontalHeader();
    ASSERT_EQ(header->count(), 5);
    const QFontMetrics metrics = view.fontMetrics();
    for (int column = 0; column < header->count(); ++column) {
        SCOPED_TRACE(column);
        // Each column is at least its twip width in pixels (2000 for the date, 1000 otherwise) and
        // at least its header's size hint.
        EXPECT_GE(view.columnWidth(column), Twips::ToPixels(column == 1 ? 2000 : 1000));
        EXPECT_GE(view.columnWidth(column), header->sectionSizeHint(column));
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            // Every cell's text must be narrower than its column, so no text is cut off.
            EXPECT_LT(metrics.horizontalAdvance(Cell(view, row, column)), view.columnWidth(column));
        }
    }

    // The pictures show the list ascending with row 4 selected, then descending from the top.
    view.selectRow(3);
    ASSERT_TRUE(SaveScreenshot(view, "data-list"));
    ClickHeader(view, 0);
    view.scrollToTop();
    ASSERT_TRUE(SaveScreenshot(view, "data-list-descending"));
}

}  // namespace
