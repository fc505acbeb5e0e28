// The record analysis of a full real-time run: 500,000 samples of temperature, humidity and dew
// point, every sample checked against both limits of its channel, with some excursions and gaps,
// and the MKT of the temperature.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "dataview/RecordAnalysis.h"

namespace {

DataSet BenchData(std::size_t n) {
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 0.3);
    DataSet data;
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}, {kKindDewPointC, {}}};
    for (DataChannel& c : data.channels) {
        c.values.reserve(n);
    }
    data.dates.reserve(n);
    double date = 45000.0;
    for (std::size_t i = 0; i < n; ++i) {
        // Every 50,000th interval is an hour long: a gap.
        date += (i % 50000 == 49999 ? 3600.0 : 10.0) / 86400;
        data.dates.push_back(date);
        const double wave = std::sin(static_cast<double>(i) * 1e-3);
        data.channels[0].values.push_back(5.0 + 3.5 * wave + noise(rng));
        data.channels[1].values.push_back(55.0 + 20.0 * wave + noise(rng));
        data.channels[2].values.push_back(-2.0 + 3.0 * wave + noise(rng));
    }
    return data;
}

void BM_RecordAnalysis(benchmark::State& state) {
    const DataSet data = BenchData(static_cast<std::size_t>(state.range(0)));
    std::vector<ChannelLimits> limits(3);
    limits[0].lower = 2.0;
    limits[0].upper = 8.0;
    limits[1].lower = 40.0;
    limits[1].upper = 70.0;
    limits[2].upper = 0.0;
    std::size_t excursions = 0;
    for (auto _ : state) {
        const RecordAnalysis r = AnalyseRecord(data, limits);
        excursions = r.channels[0].excursions.size() + r.channels[1].excursions.size() +
                     r.channels[2].excursions.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["excursions"] = static_cast<double>(excursions);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordAnalysis)->Arg(500000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
