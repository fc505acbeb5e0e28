// Wall time of command runs over the real serial stack to varnel-logger-sim, which paces its
// replies at 115200 baud: one short frame, and one block of 1000 recorded samples.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "app/ApplicationStatus.h"
#include "app/Frontend.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"
#include "support/BuildPaths.h"
#include "support/EventLoop.h"

namespace {

// Rig holds one simulator process and one application stack, shared by every benchmark. Members
// are built in declaration order, so dir must come before bus, and bus before port and ftdi. The
// constructor body runs only after all of them exist.
struct Rig {
    Rig() {
        sim.setProgram(LoggerSimPath());
        sim.setArguments({"--bus", bus, "--preload", "1000", "--preload-interval", "10s"});
        sim.start();
        sim.waitForStarted();
        // Waits until the simulator has printed a whole line, giving up once 10 s pass with no new
        // output. That first line is then read and dropped.
        while (!sim.canReadLine() && sim.waitForReadyRead(10000)) {
        }
        sim.readLine();  // "pty: ..."
        int com = 3;
        app.Engine().Port_Setting(com, PortSettings{});
        // The handler stores the replies and sets done, which Run polls. It captures this, so the
        // Rig must outlive every run it starts.
        app.Engine().SetRunFinishedHandler([this](const ReplyList& r) {
            replies = r;
            done = true;
        });
    }
    ~Rig() {
        sim.terminate();
        sim.waitForFinished();
    }

    // Runs one frame list and returns its wall time in seconds.
    double Run(const FrameList& frames) {
        // done is cleared before ComStart, or the previous run's flag would end the wait at once.
        done = false;
        QElapsedTimer t;
        t.start();
        app.Engine().ComStart(frames);
        // The run's serial traffic is served inside this loop, so the measured time covers the
        // whole exchange.
        while (!done) {
            ServeEvents(1);
        }
        // Nanoseconds to seconds: 12,345,678 ns gives about 0.0123 s. This feeds SetIterationTime
        // because the benchmarks use manual time.
        return static_cast<double>(t.nsecsElapsed()) / 1e9;
    }

    QTemporaryDir dir;
    QString bus = dir.filePath("bus");
    SettingsStore settings{dir.filePath("config")};
    SystemClock clock;
    NullFrontend frontend;
    QtSerialPortAdapter port{PortPaths(bus)};
    Ftd2xxSimulated ftdi{bus};
    ApplicationStatus app{settings, clock, frontend, port, ftdi};
    QProcess sim;
    ReplyList replies;
    bool done = false;
};

// Set in main before any benchmark runs.
Rig* rig = nullptr;

void BM_OneFrameRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        state.SetIterationTime(rig->Run({"00 \r"}));
    }
}
BENCHMARK(BM_OneFrameRoundTrip)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_BlockOf1000Samples(benchmark::State& state) {
    for (auto _ : state) {
        state.SetIterationTime(rig->Run({"21 000103E8\r"}));
        // 1000 samples of eight characters each make at least 8000 characters. A shorter first
        // reply, or none, means the block did not arrive whole.
        if (rig->replies.empty() || rig->replies[0].size() < 8000) {
            state.SkipWithError("short block reply");
        }
    }
}
BENCHMARK(BM_BlockOf1000Samples)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Built after the QCoreApplication, whose Qt objects it needs. It lives until main returns.
    Rig shared;
    rig = &shared;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
