// The data window's real-time run: the moving view after the first and later samples, auto-scroll
// on and off, the ways a run ends (end button, panel, unplugging, closing, the sample limit), the
// save question that follows, and a run whose journal cannot be written. The samples are handed in
// as the protocol hands them over.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "app/ApplicationStatus.h"
#include "common/DayNumber.h"
#include "common/Format.h"
#include "dataview/DataForm.h"
#include "dataview/DataFormRig.h"
#include "dataview/DataListView.h"
#include "dataview/GraphPicture.h"
#include "dataview/RealTimeRecorder.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "support/EventLoop.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingFrontend.h"
#include "support/Screenshot.h"
#include "text/LangageSet.h"

namespace {

constexpr double kMinute = 1.0 / 1440;
const double kRunStart = DayNumberFromParts(2019, 1, 11, 10, 0, 0);

std::vector<DataChannel> Sample(double temperature) {
    return {{kKindTemperatureC, {temperature}}, {kKindHumidity, {50}}, {kKindDewPointC, {10}}};
}

// The first sample as the protocol makes it (or a longer run of them, to reach the limit fast).
DataSet First(double date, double temperature, std::size_t samples = 1) {
    DataSet d;
    d.channels = Sample(temperature);
    for (DataChannel& channel : d.channels) {
        channel.values.assign(samples, channel.values.front());
    }
    for (std::size_t i = 0; i < samples; ++i) {
        d.dates.push_back(date + static_cast<double>(i) * 2 * kSecond);
    }
    d.marks.assign(samples, 0);
    d.marks.front() = 1;
    d.data_form_type = kRealTimeData;
    d.hard_stat[HardStatusField::RecognitionName] = FieldValue::Text(QStringLiteral("0012"));
    return d;
}

class DataFormRealTimeTest : public DataFormTest {
  protected:
    DataFormRealTimeTest() { clock_.SetNow(kRunStart); }

    // A window measuring at the interval. A logger is there as far as the run can tell, but no
    // device answers: the window's requests go nowhere and the samples are handed in through
    // Run(). (With no logger at all a run ends at its first request.)
    DataForm* Start(const QString& interval, const QString& journal = {}) {
        status_.Presence().MarkConnected();
        auto* form = new DataForm(DataFormPartsOf(status_, frontend_), settings_);
        forms_.push_back(form);
        form->SetSaveFlow([this](QWidget*, SettingsStore&, const DataSet&, QString*) {
            ++saves_;
            return save_result_;
        });
        form->SetJournalPath(journal);
        form->RealStart(interval);
        return form;
    }
    // What the protocol reaches: the application's RealDataForm.
    RealTimeWindow& Run() {
        EXPECT_NE(status_.RealDataForm(), nullptr);
        return *status_.RealDataForm();
    }
    static void DeleteClosedWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

struct SpanCase {
    const char* interval;
    double span;  // days
    double lead;  // how far the view starts before the first sample, days
};

TEST_F(DataFormRealTimeTest, FirstSampleShowsTheMovingWindow) {
    // 10 s × 10 is below the least span of ten minutes.
    const SpanCase cases[] = {{"10秒", 10 * kMinute, kMinute}, {"5分", 50 * kMinute, 5 * kMinute}};
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.interval);
        DataForm* form = Start(QString::fromUtf8(c.interval));
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(form->FileSaveCommand()->isEnabled());
        Run().AllDataSet(First(kRunStart, 20));

        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->RealFrame()->isVisible());
        EXPECT_TRUE(form->RealAutoCheck()->isChecked());
        EXPECT_FALSE(form->NavigationEnabled());
        EXPECT_FALSE(form->FileSaveCommand()->isEnabled());
        // No printing while the run measures, also with navigation on.
        EXPECT_FALSE(form->PrintOutCommand()->isEnabled());
        form->RealAutoCheck()->click();
        EXPECT_TRUE(form->NavigationEnabled());
        EXPECT_FALSE(form->GraphPrintOutCommand()->isEnabled());
        form->RealAutoCheck()->click();
        EXPECT_DOUBLE_EQ(form->ShownStart(), kRunStart - c.lead);
        EXPECT_DOUBLE_EQ(form->ShownEnd(), kRunStart - c.lead + c.span);
        EXPECT_DOUBLE_EQ(form->Channels()[0].shown_top, 22.5);
        EXPECT_DOUBLE_EQ(form->Channels()[0].shown_bottom, 17.5);
        EXPECT_GE(form->Data().dates.capacity(), RealTimeRecorder::kMaxSamples);
        EXPECT_GE(form->Data().channels[2].values.capacity(), RealTimeRecorder::kMaxSamples);
        form->RealEnd();
    }
}

TEST_F(DataFormRealTimeTest, LaterSamplesAreListedAndMoveTheWindowAtItsEnd) {
    DataForm* form = Start(QStringLiteral("10秒"));
    Run().AllDataSet(First(kRunStart, 20));
    const double window_end = kRunStart + 9 * kMinute;

    Run().OneDataSet(Sample(25), kRunStart + 300 * kSecond);
    EXPECT_EQ(form->ListView()->RowCount(), 2);
    EXPECT_FALSE(form->SavedFlag());
    EXPECT_DOUBLE_EQ(form->ShownStart(), kRunStart - kMinute);
    EXPECT_DOUBLE_EQ(form->Channels()[0].shown_top, 27.5);
    EXPECT_DOUBLE_EQ(form->Channels()[0].shown_bottom, 17.5);
    Run().OneDataSet(Sample(25), kRunStart + 400 * kSecond);
    EXPECT_EQ(form->Channels()[0].extremes.largest, 1u);  // a tie keeps the earliest
    EXPECT_EQ(form->Channels()[0].extremes.smallest, 0u);

    Run().OneDataSet(Sample(22), window_end);
    EXPECT_DOUBLE_EQ(form->ShownStart(), window_end - kMinute);
    EXPECT_DOUBLE_EQ(form->ShownEnd(), window_end + 9 * kMinute);
    EXPECT_DOUBLE_EQ(form->Channels()[0].shown_top, 24.5);
    EXPECT_DOUBLE_EQ(form->Channels()[0].shown_bottom, 19.5);

    // A sample dated before the one before it (a clock set back) keeps its date, and the view
    // follows it back.
    const double set_back = window_end - 2 * kMinute;
    Run().OneDataSet(Sample(21), set_back);
    EXPECT_EQ(form->Data().dates.back(), set_back);
    EXPECT_EQ(form->Data().hard_stat[HardStatusField::LastRecordTime].ToReal(), set_back);
    EXPECT_EQ(form->InfoText(2), FormatDate(set_back, u"yyyy/mm/dd hh:nn:ss"));
    EXPECT_EQ(form->InfoText(4), "5" + StatusWord(17));
    EXPECT_DOUBLE_EQ(form->ShownStart(), set_back - kMinute);
    EXPECT_EQ(form->Data().SampleCount(), 5u);
    EXPECT_EQ(form->ListView()->RowCount(), 5);
    // The window holds the run; the recorder keeps only the sample it handed over last.
    EXPECT_EQ(form->Recorder()->Data().SampleCount(), 1u);
    EXPECT_EQ(form->Recorder()->SampleCount(), 5u);
}

TEST_F(DataFormRealTimeTest, AutoScrollOffKeepsTheViewAndTickingAgainJumpsToTheWindow) {
    DataForm* form = Start(QStringLiteral("10秒"));
    Run().AllDataSet(First(kRunStart, 20));
    form->RealAutoCheck()->click();
    EXPECT_TRUE(form->NavigationEnabled());
    form->RunGraphCommand(GraphCommand::DateZoomIn);
    const double start = form->ShownStart();
    const double end = form->ShownEnd();
    EXPECT_GT(start, kRunStart - kMinute);

    Run().OneDataSet(Sample(30), kRunStart + 20 * kMinute);  // past the window's end
    EXPECT_EQ(form->ListView()->RowCount(), 2);
    EXPECT_EQ(form->ShownStart(), start);
    EXPECT_EQ(form->ShownEnd(), end);

    form->RealAutoCheck()->click();
    EXPECT_FALSE(form->NavigationEnabled());
    EXPECT_DOUBLE_EQ(form->ShownStart(), kRunStart + 19 * kMinute);
    EXPECT_DOUBLE_EQ(form->Channels()[0].shown_top, 32.5);
}

struct EndCase {
    const char* name;
    int samples;
    int how;  // 0 the end button, 1 the panel's button (RealDataForm), 2 unplugging
    bool asked;
    bool stays;
};

TEST_F(DataFormRealTimeTest, EndingTheRunKeepsTheSamplesOrClosesAnEmptyWindow) {
    const EndCase cases[] = {
        {"end button", 2, 0, true, true},
        {"panel's button", 2, 1, true, true},
        {"unplugging", 2, 2, true, true},
        {"no sample taken: closes without a question", 0, 1, false, false},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<DataForm> form = Start(QStringLiteral("2秒"));
        if (c.samples > 0) {
            Run().AllDataSet(First(kRunStart, 20));
            Run().OneDataSet(Sample(21), kRunStart + 2 * kSecond);
        }
        frontend_.questions.clear();
        frontend_.answers = {false};
        switch (c.how) {
            case 0:
                form->RealEndCommand()->click();
                break;
            case 1:
                Run().RealEnd();
                break;
            default:
                status_.Presence().SetDirectlyConnectedDevice(
                    {QStringLiteral("ZRK02001"), {}, 0, 3});
                status_.CheckDevicePresence();  // the bus is empty: the logger has gone
                EXPECT_EQ(status_.Presence().GetConnectionState(), 0);
                break;
        }
        EXPECT_EQ(status_.RealDataForm(), nullptr);
        EXPECT_EQ(frontend_.questions.size(), c.asked ? 1 : 0);
        DeleteClosedWindows();
        ASSERT_EQ(!form.isNull(), c.stays);
        if (!c.stays) {
            continue;
        }
        EXPECT_FALSE(form->IsMeasuring());
        EXPECT_EQ(form->Data().SampleCount(), 2u);
        EXPECT_EQ(form->Data().dates.capacity(), 2u);
        EXPECT_FALSE(form->RealFrame()->isVisible());
        EXPECT_FALSE(form->RealAutoCheck()->isChecked());
        EXPECT_TRUE(form->NavigationEnabled());
        EXPECT_TRUE(form->FileSaveCommand()->isEnabled());
        EXPECT_TRUE(form->PrintOutCommand()->isEnabled());
        EXPECT_TRUE(form->GraphPrintOutCommand()->isEnabled());
        // A late reply of the ended run is not taken.
        form->Recorder()->OneDataSet(Sample(22), kRunStart + 4 * kSecond);
        EXPECT_EQ(form->Data().SampleCount(), 2u);
    }
}

struct CloseCase {
    const char* name;
    bool answer;
    bool save_result;
    bool closes;
};

TEST_F(DataFormRealTimeTest, ClosingWhileMeasuringEndsTheRunThenAsksOnce) {
    const CloseCase cases[] = {
        {"No closes", false, true, true},
        {"Yes with a saved file closes", true, true, true},
        {"Yes with a failed save stays open, ended", true, false, false},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<DataForm> form = Start(QStringLiteral("10秒"));
        Run().AllDataSet(First(kRunStart, 20));
        frontend_.questions.clear();
        frontend_.answers = {c.answer};
        saves_ = 0;
        save_result_ = c.save_result;
        EXPECT_EQ(form->close(), c.closes);
        EXPECT_EQ(status_.RealDataForm(), nullptr);
        ASSERT_EQ(frontend_.questions.size(), 1);
        EXPECT_EQ(frontend_.questions.first(), " '" + form->Caption() + "' " + MessageText(51));
        EXPECT_EQ(saves_, c.answer ? 1 : 0);
        if (!c.closes) {
            EXPECT_FALSE(form->IsMeasuring());
            EXPECT_TRUE(form->isVisible());
            EXPECT_FALSE(form->RealFrame()->isVisible());
        }
    }
}

TEST_F(DataFormRealTimeTest, StopsAtHalfAMillionSamples) {
    DataForm* form = Start(QStringLiteral("2秒"));
    const std::size_t limit = RealTimeRecorder::kMaxSamples;
    Run().AllDataSet(First(kRunStart, 20, limit - 1));
    RealTimeWindow& run = Run();
    run.OneDataSet(Sample(21), kRunStart + 1);
    EXPECT_EQ(frontend_.messages, QStringList{MessageText(124)});
    EXPECT_EQ(MessageText(124), "リアルタイム測定を終了します");
    EXPECT_EQ(status_.RealDataForm(), nullptr);
    EXPECT_FALSE(form->IsMeasuring());
    EXPECT_EQ(form->Data().SampleCount(), limit);
    EXPECT_EQ(form->ListView()->RowCount(), static_cast<int>(limit));
    run.OneDataSet(Sample(22), kRunStart + 2);  // a reply after the limit is not taken
    EXPECT_EQ(form->Data().SampleCount(), limit);
    EXPECT_EQ(form->Data().channels[0].values.size(), limit);
}

// Regression: a run whose journal could not be made went on without a word, and a crash then
// lost every sample.
TEST_F(DataFormRealTimeTest, AJournalThatCannotBeMadeIsToldOnceAndTheRunGoesOn) {
    // A folder under a regular file cannot be made, even by root.
    QFile file(dir_.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString journal = dir_.filePath("file/varnel-controller/run.journal");
    DataForm* form = Start(QStringLiteral("2秒"), journal);
    // The message box serves events while it is up: the run takes a sample meanwhile.
    frontend_.while_message_shown = [&](const QString&) {
        Run().OneDataSet(Sample(30), kRunStart + 20 * kSecond);
    };
    Run().AllDataSet(First(kRunStart, 20));
    for (int i = 1; i < 4; ++i) {
        Run().OneDataSet(Sample(20 + i), kRunStart + 2 * i * kSecond);
    }
    ASSERT_TRUE(ServeEventsUntil([&] { return !frontend_.messages.isEmpty(); }, 5000))
        << "the user was not told";
    ServeEvents(50);
    ASSERT_EQ(frontend_.messages.size(), 1);
    const QString& told = frontend_.messages.first();
    EXPECT_TRUE(told.startsWith("リアルタイム測定の記録ファイル " + journal + " を書けません（"))
        << told.toStdString();
    EXPECT_TRUE(
        told.endsWith("）。この測定はプログラムが異常終了すると復元できません。測定は"
                      "続けます。"))
        << told.toStdString();
    EXPECT_TRUE(form->IsMeasuring());
    EXPECT_EQ(form->Data().SampleCount(), 5u);
    EXPECT_EQ(form->ListView()->RowCount(), 5);
    EXPECT_EQ(form->Data().channels[0].values.back(), 30);
    EXPECT_FALSE(QFileInfo::exists(journal));
    form->RealEnd();
}

// Regression: setting the computer's clock back stopped the run's requests until the local time
// caught up, and nothing marked or said the change; a sample dated before the one before it was
// moved up to it.
TEST_F(DataFormRealTimeTest, AClockSetBackIsToldMarkedAndTheRunGoesOn) {
    clock_.SetNow(kRunStart);
    DataForm* form = Start(QStringLiteral("10秒"));
    form->resize(1200, 900);
    Run().AllDataSet(First(kRunStart, 20));
    for (int i = 1; i < 30; ++i) {
        clock_.Pass(10);
        Run().OneDataSet(Sample(20 + i % 3), clock_.NowDayNumber());
    }
    const double before = clock_.NowDayNumber();
    // Daylight saving time ends while the next sample is awaited.
    clock_.SetNow(before - 3600 * kSecond);
    clock_.Pass(10);
    const double after = clock_.NowDayNumber();
    Run().OneDataSet(Sample(25), after);
    for (int i = 1; i < 10; ++i) {
        clock_.Pass(10);
        Run().OneDataSet(Sample(20 + i % 3), clock_.NowDayNumber());
    }
    ASSERT_TRUE(ServeEventsUntil([&] { return !frontend_.messages.isEmpty(); }, 5000))
        << "the change was not told";
    ASSERT_EQ(frontend_.messages.size(), 1);
    EXPECT_EQ(frontend_.messages.first(),
              MessageText(311).arg(FormatDate(before + 10 * kSecond, u"yyyy/mm/dd hh:nn:ss"),
                                   FormatDate(after, u"yyyy/mm/dd hh:nn:ss")));
    EXPECT_TRUE(form->IsMeasuring());
    const DataSet& data = form->Data();
    ASSERT_EQ(data.SampleCount(), 40u);
    EXPECT_EQ(data.dates[30], after);
    EXPECT_EQ(std::count(data.marks.begin(), data.marks.end(), 1), 2);
    EXPECT_EQ(data.marks[30], 1);
    // The view follows the newest samples to their dates.
    EXPECT_LE(form->ShownStart(), data.dates.back());
    EXPECT_GE(form->ShownEnd(), data.dates.back());
    form->FlushGraphs();
    // The graphs draw the samples after the change: the newest is shown and a point starts them.
    const GraphDrawing& drawing = form->Graph(0)->Drawing();
    EXPECT_EQ(drawing.curve.last_shown, 40u);
    EXPECT_FALSE(drawing.curve.points.empty());
    EXPECT_TRUE(drawing.curve.HasStatistics());
    EXPECT_TRUE(SaveScreenshot(*form, "DataForm-realtime-clock-set-back"));
    // Ended, the window keeps the dates as taken (a save writes them so).
    form->RealEnd();
    EXPECT_EQ(form->Data().dates[30], after);
}

}  // namespace

namespace {

TEST_F(DataFormRealTimeTest, ScrollingWindowTakesNoDragBoxAndItsPicture) {
    DataForm* form = Start(QStringLiteral("10秒"));
    form->resize(1200, 900);
    Run().AllDataSet(First(kRunStart, 20));
    for (int i = 1; i < 40; ++i) {
        const double x = i;
        Run().OneDataSet(Sample(20 + 2 * std::sin(x / 6)), kRunStart + 10 * x * kSecond);
    }
    form->FlushGraphs();
    // While the view scrolls by itself, a press on a graph starts no box.
    GraphPicture* graph = form->Graph(0);
    QTest::mousePress(graph, Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseMove(graph, QPoint(600, 200));
    EXPECT_FALSE(graph->ShowsDragBox());
    QTest::mouseRelease(graph, Qt::LeftButton, {}, QPoint(600, 200));
    EXPECT_FALSE(form->findChild<QPushButton*>("G_ZOOM_IN_Command0")->isEnabled());
    EXPECT_TRUE(SaveScreenshot(*form, "DataForm-realtime"));
}

}  // namespace
