// Opening the range list of the print dialog for a 500,000-sample window: the list must open at
// once whatever the size (its entries are made only while they are shown).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include "common/DayNumber.h"
#include "print/PrintOutForm.h"

namespace {

// The end list must hold one entry for each of these samples.
constexpr std::size_t kSamples = 500'000;

DataSet LongRun() {
    DataSet data;
    data.data_form_type = kRealTimeData;
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}, {kKindDewPointC, {}}};
    const double start = DayNumberFromParts(2019, 1, 11, 9, 5, 0);
    for (std::size_t i = 0; i < kSamples; ++i) {
        // Samples are 2 s apart, as day fractions.
        data.dates.push_back(start + static_cast<double>(i) * 2.0 / 86400.0);
        data.channels[0].values.push_back(21.5);
        data.channels[1].values.push_back(55.0);
        data.channels[2].values.push_back(12.0);
    }
    data.marks.assign(kSamples, 0);
    return data;
}

void BM_OpenEndRangeList500k(benchmark::State& state) {
    const DataSet data = LongRun();
    PrintRequest request;
    request.caption = QStringLiteral("リアルタイムデータ");
    request.tab_num = 2;
    request.data_info = QStringLiteral("リアルタイムデータ");
    request.data = &data;
    PrintOutForm form(nullptr, request);
    form.show();
    auto* combo = form.findChild<QComboBox*>(QStringLiteral("ListEndCombo"));
    // Checked before timing, so a form that did not fill the list is never measured.
    if (combo == nullptr || combo->count() != static_cast<int>(kSamples)) {
        state.SkipWithError("no end list of 500,000 entries");
        return;
    }
    for (auto _ : state) {
        // Each show and hide is followed by processEvents, so the popup is actually laid out and
        // shown inside the timed iteration, not deferred past it.
        combo->showPopup();
        QApplication::processEvents();
        combo->hidePopup();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenEndRangeList500k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
