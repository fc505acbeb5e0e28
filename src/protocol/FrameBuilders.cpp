// The frames of every operation, with their parameters taken from the recording settings.
#include <algorithm>
#include <cmath>

#include "common/DayNumber.h"
#include "common/LeadingNumber.h"
#include "convert/Sensirion.h"
#include "convert/SorelCorrectionModule.h"
#include "platform/Clock.h"
#include "platform/ShiftJisCodec.h"
#include "protocol/CommandZRK02001.h"
#include "protocol/ProtocolHost.h"
#include "protocol/ReplyText.h"

// Closes the port and clears the working record before queuing the reads, so that the replies
// parsed fill a fresh record. The five trailing codes are added only when the last firmware number
// is above 0.01; the echo check skips the reply of "1D". SendList then applies the port settings
// and starts the engine.
void CommandZRK02001::AddReadList() {
    host_.Engine().Port_Close();
    ClearHardStatus();
    for (const char* code :
         {"00", "02", "12", "13", "15", "23", "42", "44", "45", "47", "49", "50", "1A", "1B"}) {
        AddCommand(QString::fromLatin1(code));
    }
    if (last_firmware_number_ > 0.01) {
        for (const char* code : {"61", "63", "65", "67", "1D"}) {
            AddCommand(QString::fromLatin1(code));
        }
    }
    SendList();
}

void CommandZRK02001::AddNameFrame(const HardStatus& settings) {
    // The name is padded with four spaces and cut to four characters, so "AB" becomes "AB  " and
    // "ABCDEF" becomes "ABCD". Each Shift JIS byte of the result goes into the parameter as two
    // hex digits.
    const QString name = (settings[HardStatusField::RecognitionName].ToText() + "    ").left(4);
    QString parameter;
    for (const char byte : EncodeShiftJis(IdentificationNumber(name))) {
        parameter += Hex(static_cast<unsigned char>(byte), 2);
    }
    AddFrame(QStringLiteral("46"), BuildFrame(QStringLiteral("46"), parameter));
}

void CommandZRK02001::AddModeFrame(const HardStatus& settings) {
    const FieldValue& mode = settings[HardStatusField::RecordModeSetting];
    // Only a numeric mode of 14 sends "01"; any other value, an empty one included, sends "00".
    const bool loop = mode.IsNumber() && mode.ToReal() == 14;
    AddFrame(QStringLiteral("43"),
             BuildFrame(QStringLiteral("43"), loop ? QStringLiteral("01") : QStringLiteral("00")));
}

void CommandZRK02001::AddClockFrame() {
    const DateTimeParts now = SplitDayNumber(host_.GetClock().NowDayNumber());
    // The year is sent modulo 100, and each part goes in as two hex digits: an hour of 13 becomes
    // "0D".
    const QString parameter = Hex(static_cast<std::uint32_t>(now.year % 100), 2) +
                              Hex(static_cast<std::uint32_t>(now.month), 2) +
                              Hex(static_cast<std::uint32_t>(now.day), 2) +
                              Hex(static_cast<std::uint32_t>(now.hour), 2) +
                              Hex(static_cast<std::uint32_t>(now.minute), 2) +
                              Hex(static_cast<std::uint32_t>(now.second), 2);
    AddFrame(QStringLiteral("01"), BuildFrame(QStringLiteral("01"), parameter));
}

void CommandZRK02001::AddAlarmFrames(const HardStatus& settings) {
    AddAlarmFrame(QStringLiteral("18"), settings[HardStatusField::UpperAlarmC],
                  settings[HardStatusField::UpperAlarmSwitch], kDefaultUpperAlarmC);
    AddAlarmFrame(QStringLiteral("19"), settings[HardStatusField::LowerAlarmC],
                  settings[HardStatusField::LowerAlarmSwitch], kDefaultLowerAlarmC);
}

void CommandZRK02001::AddAlarmFrame(const QString& code, const FieldValue& limit,
                                    const FieldValue& sw, double default_limit) {
    // A switch the logger reported no word for is sent off, with the dialog's default limit.
    const bool on = sw.IsNumber() && sw.ToReal() == 2;
    // The stored limit is used only when the switch has a value and the limit is a number;
    // otherwise the default limit is sent.
    const double celsius = (!sw.IsEmpty() && limit.IsNumber()) ? limit.ToReal() : default_limit;
    // The correction is removed before converting, because a download applies it again to each
    // decoded temperature.
    const double raw = SENSIRION::TemperatureToRaw(correction_.RemoveCorrection(celsius));
    // The raw value must fit the 15 bits below the switch: below −40.58 °C it would be negative
    // (and turn an OFF alarm ON near +290 °C), above about 1280 °C it has no value at all.
    double rounded = std::isnan(raw) ? (celsius > 0 ? 0x7FFF : 0) : RoundHalfEven(raw);
    rounded = std::clamp(rounded, 0.0, static_cast<double>(0x7FFF));
    // Bit 15 carries the switch. For example, a raw value of 6000 with the alarm on gives 0x8000 |
    // 6000, sent as four hex digits.
    const auto word = static_cast<std::uint32_t>(rounded) | (on ? 0x8000u : 0u);
    AddFrame(code, BuildFrame(code, Hex(word, 4)));
}

QString CommandZRK02001::IntervalParameter(const FieldValue& unit, const FieldValue& value) {
    // A unit of 1 means minutes and gives "01"; anything else gives "00". Only the low eight bits
    // of the value are sent, so 300 goes out as 44, written "2C".
    const bool minutes = unit.IsNumber() && unit.ToReal() == 1;
    return (minutes ? QStringLiteral("01") : QStringLiteral("00")) +
           Hex(static_cast<std::uint32_t>(value.ToInteger()) & 0xFF, 2);
}

void CommandZRK02001::AddIntervalFrame(const HardStatus& settings) {
    AddFrame(QStringLiteral("11"),
             BuildFrame(QStringLiteral("11"),
                        IntervalParameter(settings[HardStatusField::IntervalUnit],
                                          settings[HardStatusField::IntervalValue])));
}

void CommandZRK02001::AddReservationFrames(const HardStatus& settings) {
    // Only the day, hour and minute of the reserved start are sent.
    const DateTimeParts start = SplitDayNumber(settings[HardStatusField::ReservedStart].ToReal());
    AddFrame(
        QStringLiteral("14"),
        BuildFrame(QStringLiteral("14"), Hex(static_cast<std::uint32_t>(start.day), 2) +
                                             Hex(static_cast<std::uint32_t>(start.hour), 2) +
                                             Hex(static_cast<std::uint32_t>(start.minute), 2)));
    // The reservation repeats the recording interval under code "16", built the same way as the
    // "11" frame.
    AddFrame(QStringLiteral("16"),
             BuildFrame(QStringLiteral("16"),
                        IntervalParameter(settings[HardStatusField::IntervalUnit],
                                          settings[HardStatusField::IntervalValue])));
}

void CommandZRK02001::AddActiveIntervalFrame(const HardStatus& settings) {
    AddFrame(QStringLiteral("1C"),
             BuildFrame(QStringLiteral("1C"),
                        IntervalParameter(settings[HardStatusField::IntervalUnit],
                                          settings[HardStatusField::IntervalValue])));
}

void CommandZRK02001::AddMeasureFrames() {
    // CheckEchoes also requires each of these two replies to carry a reading no greater than
    // 0xFFFF, so a bad reading causes the list to run again.
    AddCommand(QStringLiteral("31"));
    AddCommand(QStringLiteral("32"));
}

void CommandZRK02001::AddBlockRequests() {
    // A negative or missing count is clamped to 0, so no block is requested.
    const std::int64_t count =
        std::max<std::int64_t>(0, hard_status_[HardStatusField::RecordCount].ToInteger());
    // Each block asks for up to kBlockSamples records as "SSSSEEEE", the layout BlockRange reads
    // back. A count of 2500 gives 0001–03E8, 03E9–07D0 and 07D1–09C4.
    for (std::int64_t first = 1; first <= count; first += kBlockSamples) {
        const std::int64_t last = std::min<std::int64_t>(first + kBlockSamples - 1, count);
        AddFrame(QStringLiteral("21"),
                 BuildFrame(QStringLiteral("21"), Hex(static_cast<std::uint32_t>(first), 4) +
                                                      Hex(static_cast<std::uint32_t>(last), 4)));
    }
}
