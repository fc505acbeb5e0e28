// The real-time journal's cost per sample: a record appended to the buffer, and a record handed
// to the operating system at once (one write per sample, as a run does at its intervals of 2 s
// and more).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <vector>

#include "dataview/RealTimeJournal.h"

namespace {

RealTimeJournal::Header BenchHeader() {
    RealTimeJournal::Header header;
    header.interval_text = QStringLiteral("2秒");
    header.channel_kinds = {kKindTemperatureC, kKindHumidity, kKindDewPointC};
    header.info[HardStatusField::RecognitionName] = FieldValue::Text(QStringLiteral("0012"));
    return header;
}

void Run(benchmark::State& state, bool flush_each) {
    QTemporaryDir dir;
    RealTimeJournal::Writer writer;
    if (!writer.Open(dir.filePath("realtime.journal"), BenchHeader())) {
        state.SkipWithError("cannot create the journal");
        return;
    }
    std::vector<double> values = {21.5, 55.0, 12.0};
    double date = 43476.0;
    for (auto _ : state) {
        date += 2.0 / 86400;
        values[0] += 0.01;
        writer.Append(date, values);
        if (flush_each) {
            writer.Flush();
        }
    }
    writer.Close();
    state.SetItemsProcessed(state.iterations());
}

void BM_JournalAppendBuffered(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_JournalAppendBuffered);

void BM_JournalAppendAndFlush(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_JournalAppendAndFlush);

}  // namespace

BENCHMARK_MAIN();
