// Speed and memory of the data list with a full real-time run (500,000 samples): the list made,
// filled in its steps of 1,000 rows and its first screenful drawn, and the heap it adds per
// sample over the data set it shows.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "common/DayNumber.h"
#include "dataview/DataListModel.h"
#include "dataview/DataListView.h"

namespace {

constexpr std::size_t kSamples = 500'000;

DataSet RealTimeRun() {
    DataSet data;
    data.data_form_type = kRealTimeData;
    const double start = DayNumberFromParts(2019, 1, 11, 9, 5, 0);
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}, {kKindDewPointC, {}}};
    for (std::size_t i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i);
        data.dates.push_back(start + t * 10.0 / 86400.0);
        data.channels[0].values.push_back(std::round(2150.0 + 800.0 * std::sin(t / 900.0)) / 100);
        data.channels[1].values.push_back(std::round(5500.0 + 2000.0 * std::cos(t / 700.0)) / 100);
        data.channels[2].values.push_back(std::round(1200.0 + 500.0 * std::sin(t / 500.0)) / 100);
    }
    data.marks.assign(kSamples, 0);
    data.marks[0] = 1;
    return data;
}

const DataSet& Run() {
    static const DataSet data = RealTimeRun();
    return data;
}

// Bytes the heap holds for the program now.
std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

double DataSetBytesPerSample(const DataSet& data) {
    double bytes = static_cast<double>(data.dates.capacity() * sizeof(double) +
                                       data.marks.capacity() * sizeof(int));
    for (const DataChannel& channel : data.channels) {
        bytes += static_cast<double>(channel.values.capacity() * sizeof(double));
    }
    return bytes / static_cast<double>(data.SampleCount());
}

// The texts of the rows a list window shows at first.
void FormatFirstScreen(const DataListModel& model, benchmark::State& state) {
    constexpr int kRowsOnScreen = 40;
    for (int row = 0; row < kRowsOnScreen; ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            QString text = model.data(model.index(row, column)).toString();
            benchmark::DoNotOptimize(text);
        }
    }
    state.counters["rows"] = static_cast<double>(model.rowCount());
}

// The core alone: model made, filled, first screenful formatted.
void BM_ListModelFill(benchmark::State& state) {
    const DataSet& data = Run();
    for (auto _ : state) {
        DataListModel model;
        model.SetDataSet(&data);
        model.Fill([] { QCoreApplication::processEvents(); });
        FormatFirstScreen(model, state);
    }
    const std::size_t before = HeapInUse();
    {
        auto model = std::make_unique<DataListModel>();
        model->SetDataSet(&data);
        model->Fill({});
        state.counters["list_bytes_per_sample"] =
            static_cast<double>(HeapInUse() - before) / static_cast<double>(kSamples);
    }
    state.counters["data_set_bytes_per_sample"] = DataSetBytesPerSample(data);
}
BENCHMARK(BM_ListModelFill)->Unit(benchmark::kMillisecond);

// The list window: made, filled with the event loop served every 1,000 rows, and its first
// screenful drawn (every visible cell formatted and painted).
void BM_ListViewFill(benchmark::State& state) {
    const DataSet& data = Run();
    QImage screen(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        DataListView view;
        view.resize(screen.size());
        view.SetDataSet(&data);
        view.Fill();
        view.render(&screen);
        state.counters["rows"] = view.RowCount();
    }
    const std::size_t before = HeapInUse();
    {
        auto view = std::make_unique<DataListView>();
        view->resize(screen.size());
        view->SetDataSet(&data);
        view->Fill();
        view->render(&screen);
        state.counters["list_bytes_per_sample"] =
            static_cast<double>(HeapInUse() - before) / static_cast<double>(kSamples);
    }
}
BENCHMARK(BM_ListViewFill)->Unit(benchmark::kMillisecond);

// The same with the list on screen while it fills: every yield repaints it.
void BM_ListViewFillShown(benchmark::State& state) {
    const DataSet& data = Run();
    for (auto _ : state) {
        DataListView view;
        view.resize(800, 600);
        view.show();
        view.SetDataSet(&data);
        view.Fill();
        QCoreApplication::processEvents();
        state.counters["rows"] = view.RowCount();
    }
}
BENCHMARK(BM_ListViewFillShown)->Unit(benchmark::kMillisecond);

}  // namespace
