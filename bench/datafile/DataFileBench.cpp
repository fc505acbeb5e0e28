// Speed and memory of the data file with a full real-time run: 500,000 samples of temperature,
// humidity and dew point written and read back.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

#include "common/DayNumber.h"
#include "datafile/DataFile.h"

namespace {

// The sample count is used three times: to reserve the vectors, as the written record count, and
// as the count each read must return.
constexpr std::size_t kSamples = 500'000;

// Readings as a real-time run makes them: two decimals, a step of 10 seconds.
DataSet RealTimeRun() {
    DataSet data;
    data.data_form_type = kRealTimeData;
    // Consecutive samples are 10/86400 of a day apart, so sample 6 falls 60 seconds after this
    // start.
    const double start = DayNumberFromParts(2019, 1, 11, 9, 5, 0);
    data.dates.reserve(kSamples);
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}, {kKindDewPointC, {}}};
    for (DataChannel& channel : data.channels) {
        channel.values.reserve(kSamples);
    }
    for (std::size_t i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i);
        data.dates.push_back(start + t * 10.0 / 86400.0);
        // The value is rounded in hundredths and then divided by 100, which leaves two decimals.
        // At i = 0 it is round(2150) / 100 = 21.50, and the whole run stays between 13.50 and
        // 29.50.
        data.channels[0].values.push_back(std::round(2150.0 + 800.0 * std::sin(t / 900.0)) / 100);
        data.channels[1].values.push_back(std::round(5500.0 + 2000.0 * std::cos(t / 700.0)) / 100);
        data.channels[2].values.push_back(std::round(1200.0 + 500.0 * std::sin(t / 500.0)) / 100);
    }
    using F = HardStatusField;
    data.hard_stat[F::RecognitionName] = FieldValue::Text("0012");
    data.hard_stat[F::IntervalValue] = FieldValue::Integer(10);
    data.hard_stat[F::IntervalUnit] = FieldValue::Integer(0);
    data.hard_stat[F::RecordCount] = FieldValue::Integer(static_cast<std::int64_t>(kSamples));
    // front() and back() are only valid because kSamples is not zero.
    data.hard_stat[F::FirstRecordTime] = FieldValue::DateTime(data.dates.front());
    data.hard_stat[F::LastRecordTime] = FieldValue::DateTime(data.dates.back());
    return data;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux, ru_maxrss is the peak in kilobytes, so dividing by 1024 gives megabytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// This runs after the timing loop. It reports the size of the file the last iteration left and the
// process peak so far.
void ReportFile(benchmark::State& state, const QString& path) {
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

void BM_WriteDataFile(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("run.csv");
    // The data set is built before the loop, so only the writing is timed. Each iteration
    // overwrites the same path.
    const DataSet data = RealTimeRun();
    for (auto _ : state) {
        if (!WriteDataFile(path, data)) {
            state.SkipWithError("write failed");
            return;
        }
    }
    ReportFile(state, path);
}

void BM_ReadDataFile(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("run.csv");
    // The file is written once, outside the timing, and every iteration then reads that same file.
    if (!WriteDataFile(path, RealTimeRun())) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        DataFileResult data = ReadDataFile(path);
        // A read counts as failed if the result is empty or holds any count other than kSamples.
        if (!data || data->SampleCount() != kSamples) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(data);
    }
    ReportFile(state, path);
}

}  // namespace

// Wall-clock time is used because file input and output are not spent on the process's CPU.
BENCHMARK(BM_WriteDataFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadDataFile)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
