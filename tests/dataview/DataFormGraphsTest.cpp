// The data window's graphs as a user drives them: the value and date buttons (and their repeat),
// the fit, the drag box, the mouse read-out, hidden graphs, and redraws drawn once per frame.
#include <QPushButton>
#include <QTest>

#include "common/Format.h"
#include "dataview/DataFormRig.h"
#include "dataview/GraphPicture.h"
#include "support/EventLoop.h"
#include "support/Screenshot.h"

namespace {

using GraphNavigation::Range;

class DataFormGraphsTest : public DataFormTest {
  protected:
    DataForm* OpenShown(std::size_t samples) {
        DataForm* form = Open(Downloaded(samples));
        form->resize(1200, 900);
        form->FlushGraphs();
        return form;
    }
    static QPushButton* Button(DataForm* form, const QString& name) {
        return form->findChild<QPushButton*>(name);
    }
    static void Click(QPushButton* button) {
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
    }
    static Range Values(DataForm* form, int c) {
        const ChannelRecord& r = form->Channels()[static_cast<std::size_t>(c)];
        return {r.shown_bottom, r.shown_top};
    }
    static Range Dates(DataForm* form) { return {form->ShownStart(), form->ShownEnd()}; }
    // A point of graph c in pixels, from a date and a value.
    static QPoint At(DataForm* form, int c, double date, double value) {
        const GraphDrawing& d = form->Graph(c)->Drawing();
        return d.ToPixel(date - d.date_scale.centre, value).toPoint();
    }
};

TEST_F(DataFormGraphsTest, ButtonsChangeTheirAxisAndRedrawOnlyWhatChanged) {
    struct Case {
        const char* button;
        bool dates_change;
        bool values_0_change;
    };
    const Case cases[] = {
        {"G_Date_Zoom_In_Command0", true, false}, {"G_Date_Zoom_Out_Command0", true, false},
        {"G_Left_Command0", true, false},         {"G_Right_Command0", true, false},
        {"G_ZOOM_IN_Command0", false, true},      {"G_ZOOM_OUT_Command0", false, true},
        {"G_UP_Command0", false, true},           {"G_DOWN_Command0", false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.button);
        DataForm* form = OpenShown(500);
        // Zoomed in a little first, so that every command has room to move.
        form->SetShownDates({form->ShownStart() + 0.01, form->ShownEnd() - 0.01});
        form->SetShownValues(0, {20.0, 23.0});
        form->FlushGraphs();
        const Range dates = Dates(form);
        const Range values0 = Values(form, 0);
        const Range values1 = Values(form, 1);
        const int draws0 = form->Graph(0)->Draws();
        const int draws1 = form->Graph(1)->Draws();

        Click(Button(form, k.button));
        form->FlushGraphs();
        EXPECT_EQ(Dates(form) != dates, k.dates_change);
        EXPECT_EQ(Values(form, 0) != values0, k.values_0_change);
        EXPECT_EQ(Values(form, 1), values1);
        EXPECT_EQ(form->Graph(0)->Draws(), draws0 + 1);
        EXPECT_EQ(form->Graph(1)->Draws(), draws1 + (k.dates_change ? 1 : 0));
    }
}

TEST_F(DataFormGraphsTest, HeldButtonRepeatsAfterHalfASecondAndStopsOnRelease) {
    DataForm* form = OpenShown(500);
    QPushButton* zoom = Button(form, "G_Date_Zoom_In_Command0");
    const double span = form->ShownEnd() - form->ShownStart();

    // A click runs the command once; nothing follows it.
    Click(zoom);
    QTest::qWait(700);
    EXPECT_NEAR((form->ShownEnd() - form->ShownStart()) * 1.05, span, span * 1e-9);

    // Held down, it runs again after 500 ms and then every 50 ms, until released.
    QTest::mousePress(zoom, Qt::LeftButton);
    QTest::qWait(800);
    QTest::mouseRelease(zoom, Qt::LeftButton);
    const double held = form->ShownEnd() - form->ShownStart();
    EXPECT_LT(held * 1.05 * 1.05 * 1.05, span);
    QTest::qWait(200);
    EXPECT_EQ(form->ShownEnd() - form->ShownStart(), held);
}

TEST_F(DataFormGraphsTest, FitShowsEverySampleAgain) {
    DataForm* form = OpenShown(300);
    const Range dates = Dates(form);
    const Range values = Values(form, 1);
    Click(Button(form, "G_Date_Zoom_In_Command0"));
    Click(Button(form, "G_DOWN_Command1"));
    ASSERT_NE(Dates(form), dates);
    Click(Button(form, "G_Just_Command0"));
    EXPECT_EQ(Dates(form), dates);
    EXPECT_EQ(Values(form, 1), values);
}

TEST_F(DataFormGraphsTest, DragBoxSelectsRangesAndARefusedBoxChangesNothing) {
    DataForm* form = OpenShown(500);
    GraphPicture* graph = form->Graph(0);
    const DataSet& data = form->Data();
    const double t0 = data.dates[100];
    const double t1 = data.dates[300];  // 2,000 s later

    // Lower than 0.5: refused, drawn red while dragging, and nothing changes on release.
    const Range dates = Dates(form);
    QTest::mousePress(graph, Qt::LeftButton, {}, At(form, 0, t0, 21.0));
    QTest::mouseMove(graph, At(form, 0, t1, 21.2));
    EXPECT_TRUE(graph->ShowsDragBox());
    EXPECT_FALSE(graph->ShowsValidBox());
    QTest::mouseRelease(graph, Qt::LeftButton, {}, At(form, 0, t1, 21.2));
    EXPECT_FALSE(graph->ShowsDragBox());
    EXPECT_EQ(Dates(form), dates);

    // A valid box: the dates of all graphs and the values of this one.
    QTest::mousePress(graph, Qt::LeftButton, {}, At(form, 0, t0, 20.8));
    QTest::mouseMove(graph, At(form, 0, t1, 22.2));
    EXPECT_TRUE(graph->ShowsValidBox());
    EXPECT_TRUE(SaveScreenshot(*form, "DataForm-drag-box"));
    QTest::mouseRelease(graph, Qt::LeftButton, {}, At(form, 0, t1, 22.2));
    form->FlushGraphs();
    const double pixel_days = graph->Drawing().date_scale.days_per_pixel;
    EXPECT_NEAR(form->ShownStart(), t0, 2 * pixel_days + 1e-9);
    EXPECT_NEAR(form->ShownEnd(), t1, 2 * pixel_days + 1e-9);
    EXPECT_NEAR(Values(form, 0).low, 20.8, 0.05);
    EXPECT_NEAR(Values(form, 0).high, 22.2, 0.05);

    // A press in the left margin starts the box at the shown start.
    const Range zoomed = Dates(form);
    QTest::mousePress(graph, Qt::LeftButton, {}, QPoint(1, graph->height() / 2));
    QTest::mouseMove(graph, At(form, 0, zoomed.low + (zoomed.high - zoomed.low) / 2, 21.0));
    QTest::mouseRelease(graph, Qt::LeftButton, {},
                        At(form, 0, zoomed.low + (zoomed.high - zoomed.low) / 2, 21.0));
    EXPECT_NEAR(form->ShownStart(), zoomed.low, 1e-9);
}

TEST_F(DataFormGraphsTest, ReadOutShowsTheNearestSampleOnEveryShownGraph) {
    DataForm* form = OpenShown(200);
    const DataSet& data = form->Data();
    // A little after sample 51 (index 50): nearer to it than to sample 52.
    const double t = data.dates[50] + 3.0 / 86400;
    QTest::mouseMove(form->Graph(1), At(form, 1, t, 50.0));
    for (int c : {0, 1}) {
        const GraphPicture::ReadOut* read_out = form->Graph(c)->ShownReadOut();
        ASSERT_NE(read_out, nullptr) << c;
        EXPECT_EQ(read_out->text,
                  FormatDate(data.dates[50], u"yyyy/mm/dd hh:nn:ss") + QStringLiteral("   ") +
                      FormatNumber(data.channels[static_cast<std::size_t>(c)].values[50], u"0.00"));
        EXPECT_TRUE(read_out->point_shown);
    }
    // The unticked dew point has no graph and no read-out.
    EXPECT_EQ(form->Graph(2)->ShownReadOut(), nullptr);
    EXPECT_TRUE(SaveScreenshot(*form, "DataForm-read-out"));
    // A redraw puts the picture back without it.
    form->RedrawGraphs();
    form->FlushGraphs();
    EXPECT_EQ(form->Graph(0)->ShownReadOut(), nullptr);
}

TEST_F(DataFormGraphsTest, ABurstOfRedrawsIsDrawnOnceAndHiddenGraphsDropTheirPicture) {
    DataForm* form = OpenShown(300);
    const int before = form->Graph(0)->Draws();
    for (int i = 0; i < 50; ++i) {
        form->RedrawGraphs();
    }
    ServeEventsUntil([&] { return form->Graph(0)->Draws() > before; }, 2000);
    QTest::qWait(50);
    EXPECT_EQ(form->Graph(0)->Draws(), before + 1);

    form->CloseCommand(1)->click();
    form->FlushGraphs();
    EXPECT_FALSE(form->Graph(1)->Drawing().IsDrawn());
    EXPECT_TRUE(form->Graph(0)->Drawing().IsDrawn());
}

}  // namespace

namespace {

// Pictures for a person to look at: a full download with every graph, a zoomed graph with the
// read-out and a box being dragged, and a 500,000-sample data set.
TEST_F(DataFormGraphsTest, Pictures) {
    DataForm* form = OpenShown(15000);
    form->DataDispCheckValue(2, true);
    form->FlushGraphs();
    EXPECT_TRUE(SaveScreenshot(*form, "DataForm-15000-three-graphs"));

    for (int i = 0; i < 40; ++i) {
        form->RunGraphCommand(GraphCommand::DateZoomIn);
    }
    form->RunGraphCommand(GraphCommand::ValueZoomIn, 0);
    form->FlushGraphs();
    const Range dates = Dates(form);
    const double middle = (dates.low + dates.high) / 2;
    QTest::mouseMove(form->Graph(0), At(form, 0, middle, 21.0));
    GraphPicture* graph = form->Graph(1);
    const Range values = Values(form, 1);
    const double third = (dates.high - dates.low) / 3;
    QTest::mousePress(graph, Qt::LeftButton, {}, At(form, 1, dates.low + third, values.low + 2));
    QTest::mouseMove(graph, At(form, 1, dates.high - third, values.high - 2));
    EXPECT_TRUE(graph->ShowsValidBox());
    EXPECT_TRUE(SaveScreenshot(*form, "DataForm-zoomed-read-out-box"));
    QTest::mouseRelease(graph, Qt::LeftButton, {},
                        At(form, 1, dates.high - third, values.high - 2));

    DataSet big = Downloaded(500000);
    big.data_form_type = kFileData;
    big.hard_stat[HardStatusField::DataFileName] = FieldValue::Text(QStringLiteral("big.csv"));
    DataForm* large = Open(big);
    large->resize(1200, 900);
    large->FlushGraphs();
    EXPECT_TRUE(large->Graph(0)->Drawing().curve.HasStatistics());
    EXPECT_TRUE(SaveScreenshot(*large, "DataForm-500000"));
}

}  // namespace
