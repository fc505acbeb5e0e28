// A list print of 15,000 rows (a full download: temperature, humidity and dew point) into an A4
// PDF file, with the information lines before it: PrintJob alone, no dialog.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>

#include "common/DayNumber.h"
#include "print/PrintJob.h"

namespace {

// Range ends are inclusive, so the print covers rows 0 to kRows - 1.
constexpr std::size_t kRows = 15'000;

DataSet DownloadedRun() {
    DataSet data;
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}, {kKindDewPointC, {}}};
    const double start = DayNumberFromParts(2019, 1, 11, 9, 5, 0);
    for (std::size_t i = 0; i < kRows; ++i) {
        const double x = static_cast<double>(i);
        // Dates are day numbers, so a 10 s interval adds 10 / 86400 of a day per row.
        data.dates.push_back(start + x * 10.0 / 86400.0);
        data.channels[0].values.push_back(21.5 + std::sin(x / 50));
        data.channels[1].values.push_back(55.0 - 5 * std::cos(x / 70));
        data.channels[2].values.push_back(12.0 + std::sin(x / 60));
    }
    // One mark per row, all zero, so marks stay as long as the channels.
    data.marks.assign(kRows, 0);
    return data;
}

void BM_PrintList15000(benchmark::State& state) {
    const DataSet data = DownloadedRun();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    PrintJob::Content content;
    content.graph_print = false;
    content.info_lines = {QStringLiteral("ダウンロードデータ - 識別番号:0012"), QString(),
                          QStringLiteral("識別番号 0012"), QString(),
                          QStringLiteral("機種名 VRN10-TH")};
    content.data = &data;
    // {0, 14999} spans every row of the data set.
    content.range = {0, kRows - 1};
    int last_percent = 0;
    for (auto _ : state) {
        // A fresh printer each iteration makes each run write the whole file again to the same
        // path.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(path);
        const bool printed =
            PrintJob::Print(printer, content, [&](int percent) { last_percent = percent; });
        // A print counts as finished only when Print returns true and the last progress call
        // reported 100. Otherwise the benchmark stops at once.
        if (!printed || last_percent != 100) {
            state.SkipWithError("the print did not finish");
            return;
        }
    }
    // This is the size of the PDF left by the last iteration.
    state.counters["pdf_kB"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
    // kIsIterationInvariantRate multiplies the count by the iterations and divides by the time,
    // giving rows per second.
    state.counters["rows_per_s"] = benchmark::Counter(
        static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PrintList15000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
