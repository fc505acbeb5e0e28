// Where this build put the programs the tests start, and where the tests leave screenshots.
// The paths are absolute and differ in every checkout, so they live in one small source made
// at configure time (BuildPaths.cpp in the build folder), never on a compiler command line:
// a clean checkout elsewhere then compiles that one file again and reuses every other test
// object from the compiler cache.
#pragma once

#include <QString>

QString LoggerSimPath();
QString CliPath();
QString SaveUntilKilledPath();
QString ScreenshotFolder();
