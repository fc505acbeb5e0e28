// The reply parsers with the examples of every code, the identification number, and the
// display texts.
#include "ProtocolRig.h"
#include "convert/Sensirion.h"
#include "text/InfoTexts.h"
#include "text/LangageSet.h"

namespace {

using F = HardStatusField;

class ReplyParsersTest : public ProtocolRig {
  protected:
    // Builds a whole reply frame (code, space, data and carriage return) and hands it to the
    // parser under that code. The result lands in the working record, not the published one.
    bool Parse(const QString& code, const QString& data) {
        return status.Protocol().ParseReply(code, code + " " + data + "\r");
    }
    const FieldValue& Field(F f) { return Working()[f]; }
};

TEST_F(ReplyParsersTest, Identification) {
    // The last two characters give the firmware version: "20" gives v2.00 and 2.0, "1A" gives
    // v1.10 and 1.1. A wrong model prefix or a non-hex "G" is rejected and leaves the fields as
    // they were.
    EXPECT_TRUE(Parse("00", "VRN10-TH20"));
    EXPECT_EQ(Field(F::FirmwareVersion).text(), "v2.00");
    EXPECT_EQ(Field(F::FirmwareNumber).ToReal(), 2.0);
    EXPECT_EQ(Field(F::ModelName).text(), "VRN10-TH");
    EXPECT_EQ(Field(F::MinimumIntervalSeconds).ToInteger(), 2);
    EXPECT_TRUE(Parse("00", "VRN10-TH1A"));
    EXPECT_EQ(Field(F::FirmwareVersion).text(), "v1.10");
    EXPECT_EQ(Field(F::FirmwareNumber).ToReal(), 1.1);
    EXPECT_EQ(status.Protocol().LastFirmwareNumber(), 1.1);
    EXPECT_FALSE(Parse("00", "XYZ10-TH20"));
    EXPECT_FALSE(Parse("00", "VRN10-THG0"));
    EXPECT_EQ(Field(F::FirmwareVersion).text(), "v1.10");  // unchanged by the failures
}

TEST_F(ReplyParsersTest, DatesIntervalsAndReservation) {
    // The data is six hex bytes for year after 2000, month, day, hour, minute and second, so 13 01
    // 0B 0A 14 1E is 2019-01-11 10:20:30.
    EXPECT_TRUE(Parse("02", "13010B0A141E"));
    EXPECT_DOUBLE_EQ(Field(F::LoggerClock).ToReal(), DayNumberFromParts(2019, 1, 11, 10, 20, 30));
    EXPECT_TRUE(Parse("13", "13041F000000"));  // 31 April is 1 May
    EXPECT_DOUBLE_EQ(Field(F::RecordStart).ToReal(), DayNumberFromParts(2019, 5, 1));
    // Each bad case breaks one field of a valid date: year byte 0x64, month 0x0D, day 0, hour
    // 0x18, minute 0x3C, second 0x3C, a missing second byte, or non-hex digits.
    for (const char* bad : {"640101000000", "130D01000000", "130100000000", "130101180000",
                            "1301010A3C00", "1301010A003C", "1301010A00", "13010B0A14ZZ"}) {
        EXPECT_FALSE(Parse("02", bad)) << bad;
    }
    // Interval replies are a unit byte followed by a value byte; a zero value is rejected.
    EXPECT_TRUE(Parse("12", "0105"));
    EXPECT_EQ(Field(F::IntervalUnit).ToInteger(), 1);
    EXPECT_EQ(Field(F::IntervalValue).ToInteger(), 5);
    EXPECT_FALSE(Parse("12", "0000"));
    EXPECT_TRUE(Parse("1D", "000A"));
    EXPECT_EQ(Field(F::ActiveIntervalUnit).ToInteger(), 0);
    EXPECT_EQ(Field(F::ActiveIntervalValue).ToInteger(), 10);

    // A reservation is day, hour, minute, interval unit and interval value, so 1F 0A 1E 01 05 is
    // day 31 at 10:30, every 5 of unit 1. Day 0x20 (32) and a zero value are both rejected.
    EXPECT_TRUE(Parse("15", "1F0A1E0105"));
    const DateTimeParts start = SplitDayNumber(Field(F::ReservedStart).ToReal());
    EXPECT_EQ(start.day, 31);
    EXPECT_EQ(start.hour, 10);
    EXPECT_EQ(start.minute, 30);
    EXPECT_EQ(Field(F::ReservedIntervalUnit).ToInteger(), 1);
    EXPECT_EQ(Field(F::ReservedIntervalValue).ToInteger(), 5);
    EXPECT_FALSE(Parse("15", "200A1E0105"));
    EXPECT_FALSE(Parse("15", "1F0A1E0100"));
}

TEST_F(ReplyParsersTest, Alarms) {
    EXPECT_TRUE(Parse("1A", "0000"));
    EXPECT_EQ(Field(F::UpperAlarmSwitch).ToInteger(), 3);
    EXPECT_TRUE(Field(F::UpperAlarmC).IsEmpty());
    // Identity correction before any read: raw 0 is −40.58 °C, rounded to −40.6.
    EXPECT_TRUE(Parse("1A", "8000"));
    EXPECT_EQ(Field(F::UpperAlarmSwitch).ToInteger(), 2);
    EXPECT_DOUBLE_EQ(Field(F::UpperAlarmC).ToReal(), -40.6);
    EXPECT_DOUBLE_EQ(Field(F::UpperAlarmF).ToReal(), -40.6 * 1.8 + 32);
    EXPECT_TRUE(Parse("1B", "1559"));
    EXPECT_EQ(Field(F::LowerAlarmSwitch).ToInteger(), 3);
    EXPECT_DOUBLE_EQ(Field(F::LowerAlarmC).ToReal(), 15.0);
    // After clearing, an "ERR" reply fails with or without the echoed code in front, and the field
    // stays empty.
    status.Protocol().ClearHardStatus();
    EXPECT_FALSE(status.Protocol().ParseReply("1B", "1B ERR\r"));
    EXPECT_FALSE(status.Protocol().ParseReply("1B", "ERR\r"));
    EXPECT_TRUE(Field(F::LowerAlarmSwitch).IsEmpty());
}

TEST_F(ReplyParsersTest, StateMemoryModeBatteryFlags) {
    EXPECT_TRUE(Parse("42", "15"));  // bits 0, 2, 4
    EXPECT_EQ(Field(F::OperationState).ToInteger(), 5);
    EXPECT_EQ(Field(F::ReservationState).ToInteger(), 8);
    EXPECT_EQ(Field(F::BatteryState).ToInteger(), 9);
    EXPECT_EQ(Field(F::BatteryFault).ToInteger(), 12);
    status.Protocol().ClearHardStatus();
    // A state byte with bits 0 and 1 both set is refused as a whole, so none of the four fields is
    // written.
    EXPECT_FALSE(Parse("42", "13"));  // bits 0 and 1 both set
    for (F f : {F::OperationState, F::ReservationState, F::BatteryState, F::BatteryFault}) {
        EXPECT_TRUE(Field(f).IsEmpty());
    }
    // 0xEA60 is 60000; the record count and the write position both come out as a quarter of that.
    EXPECT_TRUE(Parse("23", "EA60"));
    EXPECT_EQ(Field(F::RecordCount).ToInteger(), 15000);
    EXPECT_EQ(Field(F::WritePosition).ToInteger(), 15000);
    EXPECT_TRUE(Parse("44", "0105"));
    // The first byte picks the mode: 01 gives 14 and 00 gives 13. The loop count shows 3 for a
    // second byte of 03, but 0 for 05 and 0 in mode 13.
    EXPECT_EQ(Field(F::RecordingMode).ToInteger(), 14);
    EXPECT_EQ(Field(F::LoopCount).ToInteger(), 0);
    EXPECT_TRUE(Parse("44", "0103"));
    EXPECT_EQ(Field(F::LoopCount).ToInteger(), 3);
    EXPECT_TRUE(Parse("44", "0003"));
    EXPECT_EQ(Field(F::RecordingMode).ToInteger(), 13);
    EXPECT_EQ(Field(F::LoopCount).ToInteger(), 0);
    EXPECT_TRUE(Parse("45", "03A0"));  // 928
    EXPECT_DOUBLE_EQ(Field(F::BatteryVoltage).ToReal(), 2.9);
    EXPECT_TRUE(Parse("49", "00"));
    EXPECT_EQ(Field(F::DownloadState).ToInteger(), 15);
    EXPECT_TRUE(Parse("49", "01"));
    EXPECT_EQ(Field(F::DownloadState).ToInteger(), 16);
    EXPECT_TRUE(Parse("50", "01"));
    EXPECT_EQ(Field(F::RecordModeSetting).ToInteger(), 14);
    EXPECT_TRUE(Parse("50", "02"));
    EXPECT_EQ(Field(F::RecordModeSetting).ToInteger(), 13);
    EXPECT_FALSE(Parse("17", ""));  // no parser
}

TEST_F(ReplyParsersTest, RecognitionName) {
    // Each pair of hex digits is one character, so 30 30 31 32 reads as 0012. A zero byte fails
    // and sets the name to 0000, while letters pass the parser and still show 0000.
    EXPECT_TRUE(Parse("47", "30303132"));
    EXPECT_EQ(Field(F::RecognitionName).text(), "0012");
    EXPECT_FALSE(Parse("47", "30300032"));  // a zero byte
    EXPECT_EQ(Field(F::RecognitionName).text(), "0000");
    EXPECT_TRUE(Parse("47", "41424344"));  // not a number
    EXPECT_EQ(Field(F::RecognitionName).text(), "0000");
}

TEST_F(ReplyParsersTest, IdentificationNumber) {
    // The number is kept to four digits: shorter ones are padded with zeros, longer ones keep
    // their last four, spaces are trimmed, and empty or non-numeric text gives 0000.
    const std::pair<const char*, const char*> cases[] = {
        {"12", "0012"},   {"abc", "0000"}, {"12345", "2345"}, {"7", "0007"},
        {" 42 ", "0042"}, {"", "0000"},    {"0012", "0012"}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(CommandZRK02001::IdentificationNumber(value), expected) << value;
    }
}

TEST_F(ReplyParsersTest, InfoTexts) {
    HardStatus r;
    r[F::RecognitionName] = FieldValue::Text("0012");
    r[F::FirstRecordTime] = FieldValue::DateTime(DayNumberFromParts(2019, 1, 11, 9, 5, 7));
    r[F::IntervalValue] = FieldValue::Integer(10);
    r[F::IntervalUnit] = FieldValue::Integer(0);
    r[F::RecordCount] = FieldValue::Integer(3);
    r[F::OperationState] = FieldValue::Integer(5);
    r[F::ReservationState] = FieldValue::Integer(8);
    r[F::BatteryVoltage] = FieldValue::Real(2.9);
    r[F::RecordModeSetting] = FieldValue::Integer(14);
    r[F::UpperAlarmSwitch] = FieldValue::Integer(2);
    r[F::UpperAlarmC] = FieldValue::Real(35);
    r[F::UpperAlarmF] = FieldValue::Real(95);
    r[F::LowerAlarmSwitch] = FieldValue::Integer(3);
    r[F::LoopCount] = FieldValue::Integer(2);
    r[F::ReservedStart] = FieldValue::DateTime(DayNumberFromParts(2000, 1, 31, 10, 30, 0));
    r[F::ReservedIntervalValue] = FieldValue::Integer(5);
    r[F::ReservedIntervalUnit] = FieldValue::Integer(1);
    // The second argument picks the temperature unit for the alarm at index 14: 0 shows the
    // Celsius value and 1 the Fahrenheit one.
    auto t = InfoTexts(r, 0);
    auto U = [](const char* s) { return QString::fromUtf8(s); };
    EXPECT_EQ(t[0], "0012");
    EXPECT_EQ(t[1], "2019/01/11 09:05:07");
    EXPECT_EQ(t[2], "");
    EXPECT_EQ(t[3], U("10秒"));
    EXPECT_EQ(t[4], U("3点"));
    // Index 7 follows the reservation state. A state of 8 gives the reservation text even with an
    // operation state set, while 7 gives the recording text.
    EXPECT_EQ(t[7], U("予約登録中"));  // whatever the operation state
    EXPECT_EQ(t[8], "2.9V");
    EXPECT_EQ(t[9], U("記録無し"));
    EXPECT_EQ(t[10], U("ループ"));
    // Upper switch 2 shows the alarm value, while lower switch 3 shows OFF at index 15.
    EXPECT_EQ(t[14], U("35.0℃"));
    EXPECT_EQ(t[15], U("ＯＦＦ"));
    EXPECT_EQ(t[16], U("2回"));
    EXPECT_EQ(t[17], U("31日 10時30分"));
    EXPECT_EQ(t[18], U("5分"));
    EXPECT_EQ(InfoTexts(r, 1)[14], U("95.0°Ｆ"));
    r[F::ReservationState] = FieldValue::Integer(7);
    EXPECT_EQ(InfoTexts(r, 0)[7], U("記録中"));
    // An empty record gives the none-registered text for the reservation start.
    EXPECT_EQ(InfoTexts(HardStatus{}, 0)[17], U("登録無し"));
}

}  // namespace
