// The numbered logger operations: every exchange with the logger is one of these.
#pragma once

#include <cstdint>

enum LoggerOperation : std::uint16_t {
    kConnect = 0,
    kIdentify = 1,
    kReadInformation = 2,
    kStartRecording = 3,
    kStopAndDownload = 4,
    kDownload = 5,
    kReserveRecording = 7,
    kStopRecording = 8,
    kSetClock = 9,
    kSetRecognitionName = 10,
    kSetRecordMode = 11,
    kRealTimeFirst = 13,
    kRealTimeNext = 14,
    kMarkDownloaded = 15,
    // A start or a reservation that failed after its first frames may have set the logger going
    // with part of the settings: this one stops it again and reads it.
    kUndoStart = 16,
    kSetIntervalOnly = 19,
};
