// The display texts of a logger information record, as the panel, the data windows, the data
// file and the printout show them.
#include "text/InfoTexts.h"

#include "common/Format.h"
#include "common/TempMode.h"
#include "text/LangageSet.h"

namespace {

// Only a number compares, so an empty or text value never equals the key.
bool Is(const FieldValue& value, int number) {
    return value.IsNumber() && value.ToReal() == number;
}

QString DateText(const FieldValue& value, int pattern_key) {
    // An empty value gives the empty text instead of being passed to FormatDate.
    return value.IsEmpty() ? QString() : FormatDate(value.ToReal(), MessageText(pattern_key));
}

QString AlarmText(const FieldValue& sw, const FieldValue& celsius, const FieldValue& fahrenheit,
                  std::uint8_t temp_mode) {
    // A switch value of 3 shows status word 3 in place of any limit.
    if (Is(sw, 3)) {
        return StatusWord(3);
    }
    // The Fahrenheit field is used only when temp_mode is kFahrenheit, and any other mode reads
    // the Celsius one. The unit suffix follows the same choice (message 10 or 15).
    const FieldValue& limit = temp_mode == kFahrenheit ? fahrenheit : celsius;
    if (!limit.IsNumber()) {
        return QString();
    }
    return FormatNumber(limit.ToReal(), MessageText(12)) +
           MessageText(temp_mode == kFahrenheit ? 10 : 15);
}

}  // namespace

std::array<QString, 22> InfoTexts(const HardStatus& r, std::uint8_t temp_mode) {
    using F = HardStatusField;
    // Indexes 11, 12, 13, 19 and 20 are never filled and stay empty.
    std::array<QString, 22> t;
    t[0] = r[F::RecognitionName].ToText();
    t[1] = DateText(r[F::FirstRecordTime], 25);
    t[2] = DateText(r[F::LastRecordTime], 25);
    t[3] = r[F::IntervalValue].ToText() + StatusWord(r[F::IntervalUnit]);
    t[4] = r[F::RecordCount].ToText() + StatusWord(17);
    t[5] = r[F::ModelName].ToText();
    t[6] = r[F::FirmwareVersion].ToText();
    // A reservation state of 8 shows the reservation word instead of the operation state.
    t[7] = Is(r[F::ReservationState], 8) ? StatusWord(8) : StatusWord(r[F::OperationState]);
    t[8] = r[F::BatteryVoltage].IsNumber()
               ? FormatNumber(r[F::BatteryVoltage].ToReal(), MessageText(12)) + u'V'
               : QString();
    // An empty start shows message 85 in place of a date.
    t[9] = r[F::RecordStart].IsEmpty() ? MessageText(85) : DateText(r[F::RecordStart], 25);
    t[10] = StatusWord(r[F::RecordModeSetting]);
    t[14] = AlarmText(r[F::UpperAlarmSwitch], r[F::UpperAlarmC], r[F::UpperAlarmF], temp_mode);
    t[15] = AlarmText(r[F::LowerAlarmSwitch], r[F::LowerAlarmC], r[F::LowerAlarmF], temp_mode);
    t[16] = r[F::LoopCount].ToText() + MessageText(76);
    // Reserved starts use date pattern 17 rather than 25, and an empty one shows message 109.
    t[17] = r[F::ReservedStart].IsEmpty() ? MessageText(109) : DateText(r[F::ReservedStart], 17);
    t[18] = r[F::ReservedIntervalValue].ToText() + StatusWord(r[F::ReservedIntervalUnit]);
    t[21] = r[F::ActiveIntervalValue].ToText() + StatusWord(r[F::ActiveIntervalUnit]);
    return t;
}
