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
    kSetIntervalOnly = 19,
};
