// HardStatus: the logger information record of 34 numbered fields (0..33), each a FieldValue.
// The same layout carries the recording setup to the protocol (RecordSettings).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/FieldValue.h"

enum class HardStatusField : std::size_t {
    ModelName = 0,
    FirmwareVersion = 1,
    OperationState = 2,
    ReservationState = 3,
    BatteryState = 4,
    BatteryFault = 5,
    BatteryVoltage = 6,
    RecordStart = 7,
    IntervalValue = 8,
    IntervalUnit = 9,
    RecordCount = 10,
    WritePosition = 11,
    ReservedStart = 12,
    ReservedIntervalValue = 13,
    ReservedIntervalUnit = 14,
    RecordingMode = 15,
    LoopCount = 16,
    RecognitionName = 17,
    DownloadState = 18,
    UpperAlarmSwitch = 19,
    LowerAlarmSwitch = 20,
    UpperAlarmC = 21,
    LowerAlarmC = 22,
    UpperAlarmF = 23,
    LowerAlarmF = 24,
    LoggerClock = 25,
    FirstRecordTime = 26,
    LastRecordTime = 27,
    DataFileName = 28,
    RecordModeSetting = 29,
    MinimumIntervalSeconds = 30,
    ActiveIntervalValue = 31,
    ActiveIntervalUnit = 32,
    FirmwareNumber = 33,
};

inline constexpr std::size_t kHardStatusFieldCount = 34;

// The state values the information record holds in its state fields (their texts are the
// catalogue's status words of the same number).
enum StatusCode : int {
    kAlarmOn = 2,
    kAlarmOff = 3,
    kStopped = 4,
    kRecording = 5,
    kPaused = 6,
    kReserved = 8,
    kBatteryReplace = 10,
    kBatteryFaultEnded = 12,
    kOneTime = 13,
    kLoop = 14,
    kNotDownloaded = 15,
    kDownloaded = 16,
};

// True when the field holds the number of the state value.
bool Holds(const FieldValue& value, StatusCode code);

// The alarm limits a logger gets when it reported no word for an alarm, or the alarm was never
// set: 35.0 °C upper, 15.0 °C lower (the setup dialog's defaults).
inline constexpr double kDefaultUpperAlarmC = 35.0;
inline constexpr double kDefaultLowerAlarmC = 15.0;

// A count field (records, write position, loops): an empty or unreadable count is none at all.
std::int64_t CountOf(const FieldValue& value);

// The field names as written above, indexed by field number (for listings such as JSON output).
const char* HardStatusFieldName(std::size_t field);

struct HardStatus {
    std::array<FieldValue, kHardStatusFieldCount> fields{};

    FieldValue& operator[](HardStatusField field) {
        return fields.at(static_cast<std::size_t>(field));
    }
    const FieldValue& operator[](HardStatusField field) const {
        return fields.at(static_cast<std::size_t>(field));
    }
    // By field number, 0..33.
    FieldValue& operator[](std::size_t field) { return fields.at(field); }
    const FieldValue& operator[](std::size_t field) const { return fields.at(field); }

    // Every field back to empty.
    void Clear() { fields.fill(FieldValue()); }

    bool operator==(const HardStatus& other) const = default;
};

// RecordSettings shares the layout; only some fields are used (see the recording setup).
using RecordSettingsRecord = HardStatus;
