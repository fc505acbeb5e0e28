// A real-time sample taken in by a full data window: at N close to 500,000 samples, one append
// (list row, window update, layout, the three graphs drawn, the information panel painted); and a
// whole run of 500,000 samples fed with a hand-set clock, with the peak resident set along the way.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "app/ApplicationStatus.h"
#include "app/Frontend.h"
#include "common/DayNumber.h"
#include "dataview/DataForm.h"
#include "dataview/RealTimeRecorder.h"
#include "platform/Clock.h"
#include "platform/Ftd2xx.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"

namespace {

constexpr double kSecond = 1.0 / 86400;
const double kStart = DayNumberFromParts(2019, 1, 11, 9, 5, 0);

std::vector<DataChannel> Sample(std::size_t i) {
    const double t = static_cast<double>(i);
    return {{kKindTemperatureC, {std::round(2150.0 + 800.0 * std::sin(t / 900.0)) / 100}},
            {kKindHumidity, {std::round(5500.0 + 2000.0 * std::cos(t / 700.0)) / 100}},
            {kKindDewPointC, {std::round(1200.0 + 500.0 * std::sin(t / 500.0)) / 100}}};
}

// The first hand-over of a run: one sample, or many to start near the limit.
DataSet FirstSamples(std::size_t count) {
    DataSet data;
    data.data_form_type = kRealTimeData;
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}, {kKindDewPointC, {}}};
    for (std::size_t i = 0; i < count; ++i) {
        data.dates.push_back(kStart + static_cast<double>(i) * 2 * kSecond);
        const std::vector<DataChannel> s = Sample(i);
        for (std::size_t c = 0; c < 3; ++c) {
            data.channels[c].values.push_back(s[c].values.front());
        }
    }
    data.marks.assign(count, 0);
    data.marks.front() = 1;
    data.hard_stat[HardStatusField::RecognitionName] = FieldValue::Text(QStringLiteral("0012"));
    return data;
}

long PeakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').front().toLong();
        }
    }
    return -1;
}

// The application state with no logger on an empty simulated bus, and a shown data window
// measuring every 2 seconds by a hand-set clock.
class RealTimeShell {
  public:
    RealTimeShell()
        : settings_(dir_.filePath(QStringLiteral("config"))),
          bus_(dir_.filePath(QStringLiteral("bus"))),
          ftdi_(MakeFtd2xx(bus_)),
          port_{PortPaths(bus_)},
          status_(settings_, clock_, frontend_, port_, *ftdi_) {
        QDir().mkpath(bus_);
        clock_.SetNow(kStart);
        form_ = std::make_unique<DataForm>(DataFormPartsOf(status_, frontend_), settings_);
        form_->setAttribute(Qt::WA_DeleteOnClose, false);
        form_->resize(1200, 900);
        form_->RealStart(QStringLiteral("2秒"));
    }

    void First(std::size_t count) {
        status_.RealDataForm()->AllDataSet(FirstSamples(count));
        form_->DataDispCheckValue(2, true);  // all three graphs shown
        QCoreApplication::processEvents();
        next_ = count;
    }

    // One more sample as the protocol hands it over, at its due time.
    void Next() {
        const double date = kStart + static_cast<double>(next_) * 2 * kSecond;
        clock_.SetNow(date);
        status_.RealDataForm()->OneDataSet(Sample(next_), date);
        ++next_;
    }

    DataForm& Form() { return *form_; }

  private:
    QTemporaryDir dir_;
    SettingsStore settings_;
    QString bus_;
    ManualClock clock_{0, 25};
    std::unique_ptr<Ftd2xx> ftdi_;
    QtSerialPortAdapter port_;
    // Shows nothing and answers No: the run's end must not wait for a hand.
    NullFrontend frontend_;
    ApplicationStatus status_;
    std::unique_ptr<DataForm> form_;
    std::size_t next_ = 0;
};

constexpr std::int64_t kAppends = 500;

// One append near the end of a run: N goes from 499,500 to 499,999 over the iterations. Each
// is counted with its graphs drawn and the information panel painted.
void BM_AppendAtHalfMillion(benchmark::State& state) {
    RealTimeShell shell;
    shell.First(RealTimeRecorder::kMaxSamples - kAppends);
    for (auto _ : state) {
        shell.Next();
        shell.Form().FlushGraphs();
        shell.Form().TopPanel()->repaint();
    }
    state.counters["samples"] = static_cast<double>(shell.Form().Data().SampleCount());
}
BENCHMARK(BM_AppendAtHalfMillion)->Iterations(kAppends)->Unit(benchmark::kMillisecond);

// A whole run, one sample at a time; the window serves its events (redraws) every 100 samples.
void BM_RunOfHalfAMillionSamples(benchmark::State& state) {
    for (auto _ : state) {
        RealTimeShell shell;
        shell.First(1);
        for (std::size_t n = 2; n <= RealTimeRecorder::kMaxSamples; ++n) {
            shell.Next();
            if (n % 100 == 0) {
                QCoreApplication::processEvents();
            }
            if (n == 10'000) {
                state.counters["peak_kb_at_10k"] = static_cast<double>(PeakResidentKb());
            }
        }
        state.counters["peak_kb_at_500k"] = static_cast<double>(PeakResidentKb());
        state.counters["samples"] = static_cast<double>(shell.Form().Data().SampleCount());
        state.counters["still_measuring"] = shell.Form().IsMeasuring() ? 1 : 0;
    }
}
BENCHMARK(BM_RunOfHalfAMillionSamples)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
