// One graph redraw of 1,000 × 250 pixels over 500,000 shown samples: the whole drawing (grids,
// curve with at most two lines per pixel column, masks, labels, statistics), a plain polyline
// through every shown sample as the yardstick, and the curve pass alone, as a data window draws
// it: from the range index of the values. The pass also alternating between two views (nothing
// kept from the drawing before can be used), and the index built for the whole run.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <cmath>
#include <random>

#include "common/DayNumber.h"
#include "dataview/CurvePass.h"
#include "dataview/GraphPainter.h"
#include "dataview/RangeIndex.h"

namespace {

constexpr int kSamples = 500'000;
const QSize kGraphSize(1000, 250);

// A room temperature logged every 10 seconds for about 58 days: a daily swing, a slow drift, and
// sensor noise in steps of 0.1 degree.
DataSet TemperatureRun() {
    DataSet data;
    data.channels = {{kKindTemperatureC, {}}};
    const double start = DayNumberFromParts(2019, 1, 11, 9, 5, 0);
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0, 0.15);
    data.dates.reserve(kSamples);
    data.channels[0].values.reserve(kSamples);
    for (int k = 0; k < kSamples; ++k) {
        const double day = k * 10.0 / 86400.0;
        const double value =
            21.5 + 4 * std::sin(2 * M_PI * day) + 1.5 * std::sin(day / 9) + noise(rng);
        data.dates.push_back(start + day);
        data.channels[0].values.push_back(std::round(value * 10) / 10);
    }
    data.marks.assign(kSamples, 0);
    data.marks[0] = 1;
    return data;
}

const DataSet& Run() {
    static const DataSet data = TemperatureRun();
    return data;
}

const RangeIndex& RunIndex() {
    static const RangeIndex index = [] {
        RangeIndex built;
        built.Build(Run().channels[0].values);
        return built;
    }();
    return index;
}

GraphDrawInput WholeRun() {
    GraphDrawInput in;
    in.data = &Run();
    in.index = &RunIndex();
    in.dates = {Run().dates.front(), Run().dates.back()};
    in.values = {10, 32};
    in.size = kGraphSize;
    in.font = QFont();
    return in;
}

void BM_FullRedraw(benchmark::State& state) {
    const GraphDrawInput in = WholeRun();
    GraphDrawing drawing;
    DrawChannelGraph(in, drawing);  // first drawing: image and glyph caches made
    for (auto _ : state) {
        DrawChannelGraph(in, drawing);
        benchmark::DoNotOptimize(drawing.image.constBits());
    }
    state.counters["lines"] = static_cast<double>(drawing.curve.lines.size());
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_NaivePolyline(benchmark::State& state) {
    const GraphDrawInput in = WholeRun();
    GraphDrawing drawing;
    DrawNaivePolyline(in, drawing);
    for (auto _ : state) {
        DrawNaivePolyline(in, drawing);
        benchmark::DoNotOptimize(drawing.image.constBits());
    }
}
BENCHMARK(BM_NaivePolyline)->Unit(benchmark::kMillisecond);

void BM_CurvePassAlone(benchmark::State& state) {
    const GraphDrawInput whole = WholeRun();
    GraphDrawing drawing;
    DrawChannelGraph(whole, drawing);  // the scales of the full drawing
    CurvePass::Input in;
    in.dates = &Run().dates;
    in.values = &Run().channels[0].values;
    in.marks = &Run().marks;
    in.shown_start = whole.dates.low;
    in.shown_end = whole.dates.high;
    in.days_per_pixel = drawing.date_scale.days_per_pixel;
    in.centre = drawing.date_scale.centre;
    in.index = &RunIndex();
    CurvePass::Result result;
    for (auto _ : state) {
        CurvePass::Run(in, result);
        benchmark::DoNotOptimize(result.lines.data());
    }
}
BENCHMARK(BM_CurvePassAlone)->Unit(benchmark::kMillisecond);

// The pass over two views in turn, the second moved right by a twentieth of the whole run (as the
// move button moves it): the shown samples differ each time, so their sum is added up each time.
void BM_CurvePassMovedView(benchmark::State& state) {
    const GraphDrawInput whole = WholeRun();
    GraphDrawing drawing;
    DrawChannelGraph(whole, drawing);
    CurvePass::Input in;
    in.dates = &Run().dates;
    in.values = &Run().channels[0].values;
    in.marks = &Run().marks;
    in.days_per_pixel = drawing.date_scale.days_per_pixel;
    in.centre = drawing.date_scale.centre;
    in.index = &RunIndex();
    const double shift = (whole.dates.high - whole.dates.low) / 20;
    CurvePass::Result result;
    bool moved = false;
    for (auto _ : state) {
        in.shown_start = whole.dates.low + (moved ? shift : 0);
        in.shown_end = whole.dates.high + (moved ? shift : 0);
        moved = !moved;
        CurvePass::Run(in, result);
        benchmark::DoNotOptimize(result.lines.data());
    }
}
BENCHMARK(BM_CurvePassMovedView)->Unit(benchmark::kMillisecond);

// The index of the 500,000 values built from scratch, as a data window builds it on opening.
void BM_RangeIndexBuild(benchmark::State& state) {
    RangeIndex index;
    for (auto _ : state) {
        index.Build(Run().channels[0].values);
        benchmark::DoNotOptimize(index.Size());
    }
    state.counters["bytes_per_sample"] = index.BytesPerSample();
}
BENCHMARK(BM_RangeIndexBuild)->Unit(benchmark::kMillisecond);

}  // namespace
