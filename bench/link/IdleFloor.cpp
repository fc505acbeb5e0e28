// The floor of a waiting program on this machine: a bare Qt event loop with the two 100 ms ticks
// a real-time run keeps (the device watch and the pacing), doing nothing else, for as many
// seconds as its argument says. idle-cost.sh measures it beside the programs.
#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    int ticks = 0;
    QTimer watch;
    QTimer pacing;
    QObject::connect(&watch, &QTimer::timeout, [&ticks] { ++ticks; });
    QObject::connect(&pacing, &QTimer::timeout, [&ticks] { ++ticks; });
    watch.start(100);
    // Started out of step with the first, as a run's pacing is.
    QTimer::singleShot(37, [&pacing] { pacing.start(100); });
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    const int result = QCoreApplication::exec();
    return ticks > 0 ? result : 1;
}
