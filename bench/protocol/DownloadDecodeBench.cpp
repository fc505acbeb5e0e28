// A full 15,000-sample download after the blocks have arrived: time stamps, block assembly with
// its checks, ring unrolling, decoding, correction, rounding and the hand-over of the data set.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "LoggerFirmware.h"
#include "app/ApplicationStatus.h"
#include "app/Frontend.h"
#include "common/DayNumber.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "protocol/CommandZRK02001.h"
#include "support/FakeSerialPort.h"

namespace {

void BM_DownloadOf15000Samples(benchmark::State& state) {
    QTemporaryDir dir;
    SettingsStore settings(dir.path());
    ManualClock clock;
    NullFrontend frontend;
    FakeSerialPort port;
    Ftd2xxSimulated ftdi(dir.filePath("bus"));
    ApplicationStatus app(settings, clock, frontend, port, ftdi);
    CommandZRK02001& protocol = app.Protocol();
    app.Correction().SetReadValues(std::vector<double>{5.00, 45.00, 5.12, 44.87});

    // A loop memory that has wrapped: the unrolling is part of the work.
    LoggerFirmware firmware;
    PreloadedRecording recording;
    recording.write_position = 4321;
    recording.loops = 2;
    recording.loop_mode = true;
    recording.interval = {false, 10};
    recording.start = DayNumberFromParts(2019, 1, 11, 10, 0, 0);
    firmware.Preload(recording);

    // The information read that precedes a download, answered by the firmware model.
    protocol.SetLastFirmwareNumber(2.0);
    protocol.ResetCommandList(kReadInformation);
    ReplyList read_replies;
    for (const char* code : {"00", "02", "12", "13", "15", "23", "42", "44", "45", "47", "49", "50",
                             "1A", "1B", "61", "63", "65", "67", "1D"}) {
        protocol.AddCommand(code);
        read_replies.push_back(QString::fromLatin1(firmware.HandleFrame(QByteArray(code) + " \r")));
    }
    protocol.HandleReplies(read_replies);
    protocol.ResetCommandList(kDownload);
    protocol.AddBlockRequests();
    ReplyList replies;
    for (const QByteArray& frame : protocol.OutputComm()) {
        replies.push_back(QString::fromLatin1(firmware.HandleFrame(frame)));
    }

    for (auto _ : state) {
        protocol.PrepareTimeStamps();
        if (!protocol.AssembleDownload(replies)) {
            state.SkipWithError("assembly failed");
            break;
        }
        protocol.HandOverDownload();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 15000);
}
BENCHMARK(BM_DownloadOf15000Samples)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
