// Names of the HardStatus fields.
#include "common/HardStatus.h"

#include <algorithm>

// Names follow the HardStatusField order, 0..33. A number past the end gives "" instead of failing
// the way the at() access of HardStatus does.
const char* HardStatusFieldName(std::size_t field) {
    static constexpr std::array<const char*, kHardStatusFieldCount> kNames = {
        "ModelName",
        "FirmwareVersion",
        "OperationState",
        "ReservationState",
        "BatteryState",
        "BatteryFault",
        "BatteryVoltage",
        "RecordStart",
        "IntervalValue",
        "IntervalUnit",
        "RecordCount",
        "WritePosition",
        "ReservedStart",
        "ReservedIntervalValue",
        "ReservedIntervalUnit",
        "RecordingMode",
        "LoopCount",
        "RecognitionName",
        "DownloadState",
        "UpperAlarmSwitch",
        "LowerAlarmSwitch",
        "UpperAlarmC",
        "LowerAlarmC",
        "UpperAlarmF",
        "LowerAlarmF",
        "LoggerClock",
        "FirstRecordTime",
        "LastRecordTime",
        "DataFileName",
        "RecordModeSetting",
        "MinimumIntervalSeconds",
        "ActiveIntervalValue",
        "ActiveIntervalUnit",
        "FirmwareNumber",
    };
    return field < kNames.size() ? kNames[field] : "";
}

std::int64_t CountOf(const FieldValue& value) {
    // A negative count is clamped to 0, and a Real 12.7 gives 12. A Text or DateTime gives 0 even
    // when it holds digits.
    return value.IsNumber() ? std::max<std::int64_t>(0, value.ToInteger()) : 0;
}

bool Holds(const FieldValue& value, StatusCode code) {
    // The comparison is on the double, so Real 5.0 holds kRecording but 5.5 holds no code. Text
    // "5" never holds a code.
    return value.IsNumber() && value.ToReal() == static_cast<int>(code);
}
