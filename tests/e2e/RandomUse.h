// A seeded random-use run of the whole desktop against varnel-logger-sim: at every step a seeded
// generator picks one thing a person could do right now (a button, an option, a list entry, a
// tab, typing, a menu item, answering a box, a file dialog, closing a window, dropping files) or
// a thing the logger does (unplugged, plugged, a fault, its clock moving, a weak battery), and
// after every step the run checks that nothing was lost and nobody is kept waiting.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct RandomUseOptions {
    std::uint64_t seed = 1;
    int steps = 300;
    QString simulator;  // the varnel-logger-sim program
    // Every step is printed as it is taken (for watching a long run).
    bool verbose = false;
};

struct RandomUseResult {
    bool ok = true;
    int steps_done = 0;
    double seconds = 0;
    // What broke, and the steps taken up to it.
    QString failure;
    QStringList steps;
    // What the run did, counted: windows opened, saves, downloads, runs, restarts...
    QStringList tallies;
};

// Runs one seed in this process (a QApplication must exist). The same seed makes the same
// choices; the logger and the timers run in real time.
RandomUseResult RunRandomUse(const RandomUseOptions& options);
