// A data window opened as the desktop opens it, in a whole process: a data file read and shown,
// or a downloaded data set shown after the last reply, timed phase by phase, with the memory held.
//
//   bench_dataform_open FILE.csv           the desktop's file opening (progress, read, window)
//   bench_dataform_open --downloaded N [R]  N downloaded samples shown R times (first one cold)
//
// Every phase ends with the list page on screen and its first paint (grab()). Prints one
// "key value" line per figure; times in ms, memory in kB.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/ApplicationStatus.h"
#include "app/GuiFrontend.h"
#include "app/MainForm.h"
#include "common/DayNumber.h"
#include "datafile/DataFileFlow.h"
#include "dataview/DataForm.h"
#include "dataview/DataListView.h"
#include "platform/Clock.h"
#include "platform/Ftd2xx.h"
#include "platform/PortPaths.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"

namespace {

using Steady = std::chrono::steady_clock;

double Ms(Steady::time_point from, Steady::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Resident set now, in kB, after the heap gave back what it could.
long ResidentKb() {
    malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r"); f != nullptr) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes the heap hands out now (small blocks and mapped ones).
long HeapKb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The desktop shell as main() makes it: settings in a temporary folder, an empty simulated bus
// (no logger), the application state, the front end and the main window on screen.
class Shell {
  public:
    Shell()
        : settings_(dir_.filePath(QStringLiteral("config"))),
          bus_(dir_.filePath(QStringLiteral("bus"))),
          ftdi_(MakeFtd2xx(bus_)),
          port_{PortPaths(bus_)},
          status_(settings_, clock_, frontend_, port_, *ftdi_),
          main_form_(settings_) {
        QDir().mkpath(bus_);
        frontend_.Listen(status_);
        frontend_.SetMainForm(&main_form_);
        main_form_.SetApplicationStatus(&status_, &frontend_);
        main_form_.show();
        QCoreApplication::processEvents();
    }

    ApplicationStatus& Status() { return status_; }
    GuiFrontend& Frontend() { return frontend_; }
    MainForm& Main() { return main_form_; }

  private:
    QTemporaryDir dir_;
    SettingsStore settings_;
    QString bus_;
    SystemClock clock_;
    std::unique_ptr<Ftd2xx> ftdi_;
    QtSerialPortAdapter port_;
    GuiFrontend frontend_;
    ApplicationStatus status_;
    MainForm main_form_;
};

// The events the new window left pending (its show, layout and paint), then the list page
// chosen and its first paint. Returns the time of the list paint alone.
double ShowListPage(MainForm& main_form) {
    QCoreApplication::processEvents();
    const Steady::time_point start = Steady::now();
    // The newest child window (the active one only once the main window is, which an
    // offscreen run may not have reached yet).
    const QList<QMdiSubWindow*> subs = main_form.MdiArea()->subWindowList();
    auto* form = subs.isEmpty() ? nullptr : qobject_cast<DataForm*>(subs.back()->widget());
    if (form == nullptr) {
        std::fprintf(stderr, "no data window was opened\n");
        std::exit(1);
    }
    form->SelectTab(1);
    const QPixmap shot = form->ListView()->grab();
    if (shot.isNull()) {
        std::fprintf(stderr, "the list did not paint\n");
        std::exit(1);
    }
    return Ms(start, Steady::now());
}

int OpenFile(const QString& path, Steady::time_point process_start) {
    Shell shell;
    const Steady::time_point shell_ready = Steady::now();
    const long resident_before = ResidentKb();
    const long heap_before = HeapKb();

    // As the desktop's file opener does for a dropped or named file.
    const Steady::time_point start = Steady::now();
    shell.Status().StartProgress(1);
    OpenDataFiles({path}, [&shell](DataSet data) { shell.Main().OpenDataWindow(std::move(data)); });
    shell.Status().EndProgress();
    const Steady::time_point window_done = Steady::now();
    const double list_paint = ShowListPage(shell.Main());
    const Steady::time_point end = Steady::now();

    const long resident_after = ResidentKb();
    const long heap_after = HeapKb();
    std::printf("startup_ms %.1f\n", Ms(process_start, shell_ready));
    std::printf("read_fill_layout_ms %.1f\n", Ms(start, window_done));
    std::printf("events_and_list_paint_ms %.1f\n", Ms(window_done, end));
    std::printf("list_paint_ms %.1f\n", list_paint);
    std::printf("open_total_ms %.1f\n", Ms(start, end));
    std::printf("process_to_painted_ms %.1f\n", Ms(process_start, end));
    std::printf("resident_before_kb %ld\nresident_after_kb %ld\n", resident_before, resident_after);
    std::printf("heap_before_kb %ld\nheap_after_kb %ld\n", heap_before, heap_after);
    std::printf("peak_resident_kb %ld\n", PeakResidentKb());
    return 0;
}

// A data set as the download hands it over: three channels at 10 s, one segment.
DataSet Downloaded(long n) {
    DataSet data;
    data.data_form_type = kDownloadedData;
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}, {kKindDewPointC, {}}};
    const double start = DayNumberFromParts(2019, 1, 11, 10, 0, 0);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i);
        data.dates.push_back(start + t * 10.0 / 86400.0);
        data.channels[0].values.push_back(std::round((22.0 + 3.0 * std::sin(t / 900.0)) * 100) /
                                          100);
        data.channels[1].values.push_back(std::round((55.0 + 10.0 * std::cos(t / 1300.0)) * 100) /
                                          100);
        data.channels[2].values.push_back(std::round((12.0 + 2.5 * std::sin(t / 1100.0)) * 100) /
                                          100);
    }
    data.marks.assign(static_cast<std::size_t>(n), 0);
    if (n > 0) {
        data.marks[0] = 1;
    }
    data.hard_stat[HardStatusField::RecognitionName] = FieldValue::Text("0012");
    data.hard_stat[HardStatusField::ModelName] = FieldValue::Text("VRN10-TH");
    data.hard_stat[HardStatusField::FirmwareVersion] = FieldValue::Text("v2.00");
    data.hard_stat[HardStatusField::IntervalValue] = FieldValue::Integer(10);
    data.hard_stat[HardStatusField::IntervalUnit] = FieldValue::Integer(0);
    return data;
}

int ShowDownloaded(long n, int repeat) {
    Shell shell;
    const DataSet data = Downloaded(n);
    std::vector<double> totals;
    for (int r = 0; r < repeat; ++r) {
        // The progress window is up while the logger is read; the last reply hands the data
        // set over, the window opens and the progress window closes.
        shell.Status().StartProgress(0);
        QCoreApplication::processEvents();
        const Steady::time_point start = Steady::now();
        QMdiSubWindow* sub = shell.Main().OpenDataWindow(data);
        shell.Status().EndProgress();
        const Steady::time_point window_done = Steady::now();
        ShowListPage(shell.Main());
        const Steady::time_point end = Steady::now();
        totals.push_back(Ms(start, end));
        std::printf("run %d: open_fill_layout_ms %.1f shown_and_list_painted_ms %.1f\n", r + 1,
                    Ms(start, window_done), Ms(start, end));
        // Gone without the save question, ready for the next run.
        delete sub;
        QCoreApplication::processEvents();
    }
    if (totals.size() > 1) {
        std::vector<double> warm(totals.begin() + 1, totals.end());
        std::sort(warm.begin(), warm.end());
        std::printf("first_ms %.1f\nwarm_median_ms %.1f\n", totals.front(), warm[warm.size() / 2]);
    }
    std::printf("peak_resident_kb %ld\n", PeakResidentKb());
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const Steady::time_point process_start = Steady::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() >= 2 && args[0] == QStringLiteral("--downloaded")) {
        const long n = args[1].toLong();
        const int repeat = args.size() >= 3 ? std::max(1, args[2].toInt()) : 1;
        return ShowDownloaded(n, repeat);
    }
    if (args.size() == 1 && QFile::exists(args[0])) {
        return OpenFile(args[0], process_start);
    }
    std::fprintf(stderr,
                 "usage: bench_dataform_open FILE.csv\n"
                 "       bench_dataform_open --downloaded SAMPLES [REPEAT]\n");
    return 2;
}
