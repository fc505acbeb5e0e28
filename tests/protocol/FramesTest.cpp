// The exact bytes of every setting operation, taken from the recording settings, and what each
// result handler publishes.
#include "ProtocolRig.h"
#include "text/LangageSet.h"

namespace {

using F = HardStatusField;

// Each test connects, stores a settings record, runs one operation and compares the exact frames
// sent, mostly against the fixed values from Settings().
class FramesTest : public ProtocolRig {
  protected:
    FramesTest() {
        // An identity correction, so that alarm words are the plain sensor values.
        firmware.SetCorrectionValues({500, 500, 4500, 4500});
    }

    // RecognitionName "0012" is sent as its ASCII bytes 30 30 31 32. ReservedStart becomes 14
    // 0C081E: day 0C, hour 08, minute 1E. Interval value 5 with unit 1 becomes 0105, unit byte
    // first.
    HardStatus Settings() {
        HardStatus s;
        s[F::RecognitionName] = FieldValue::Text("0012");
        s[F::RecordModeSetting] = FieldValue::Integer(14);
        s[F::IntervalValue] = FieldValue::Integer(5);
        s[F::IntervalUnit] = FieldValue::Integer(1);
        s[F::UpperAlarmSwitch] = FieldValue::Integer(2);
        s[F::UpperAlarmC] = FieldValue::Real(35.0);
        s[F::LowerAlarmSwitch] = FieldValue::Integer(3);
        s[F::LowerAlarmC] = FieldValue::Real(15.0);
        s[F::ReservedStart] = FieldValue::DateTime(DayNumberFromParts(2019, 1, 12, 8, 30, 0));
        return s;
    }

    // Clears frontend.log and marks the frame count before the request, so the caller sees only
    // this operation's frames and log lines.
    QStringList Run(std::uint16_t op, const HardStatus& record) {
        status.Record().SetRecordSettings(record);
        const std::size_t mark = port.frames.size();
        frontend.log.clear();
        Request(op);
        return FramesSince(mark);
    }

    // The 19-frame read that follows a setting or a stop; it is the same list as the connection
    // read of firmware above 0.01.
    static QStringList ReadList() {
        return {"00 \r", "02 \r", "12 \r", "13 \r", "15 \r", "23 \r", "42 \r",
                "44 \r", "45 \r", "47 \r", "49 \r", "50 \r", "1A \r", "1B \r",
                "61 \r", "63 \r", "65 \r", "67 \r", "1D \r"};
    }
};

TEST_F(FramesTest, FrameWithoutParameterKeepsItsBlank) {
    // The blank after the command stays even with no parameter; the byte check pins it as 0x20
    // before the CR.
    EXPECT_EQ(CommandZRK02001::BuildFrame("00", {}), "00 \r");
    EXPECT_EQ(CommandZRK02001::BuildFrame("00", {}).toLatin1(), QByteArray("\x30\x30\x20\x0D"));
}

TEST_F(FramesTest, StartRecording) {
    ConnectLogger();
    // The clock frame 13010B0A141E reads byte by byte as 19, 1, 11, 10, 20, 30, the same moment
    // RecordStart publishes below. The order is name, mode, clock, upper, lower, interval, then
    // three reads.
    const QStringList frames = Run(kStartRecording, Settings());
    // 35.0 °C is raw 7460.42 → 7460 = 1D24, with the switch bit; 15.0 °C is raw 5465 = 1559.
    EXPECT_EQ(frames, (QStringList{"46 30303132\r", "43 01\r", "01 13010B0A141E\r", "18 9D24\r",
                                   "19 1559\r", "11 0105\r", "42 \r", "13 \r", "1D \r"}));
    const HardStatus r = Published();
    EXPECT_EQ(r[F::RecognitionName].text(), "0012");
    EXPECT_EQ(r[F::RecordCount].ToInteger(), 0);
    EXPECT_EQ(r[F::LoopCount].ToInteger(), 0);
    EXPECT_EQ(r[F::DownloadState].ToInteger(), 15);
    EXPECT_EQ(r[F::OperationState].ToInteger(), 5);  // recording, from "42"
    EXPECT_DOUBLE_EQ(r[F::RecordStart].ToReal(), DayNumberFromParts(2019, 1, 11, 10, 20, 30));
    EXPECT_EQ(r[F::ActiveIntervalValue].ToInteger(), 5);
    EXPECT_EQ(r[F::ActiveIntervalUnit].ToInteger(), 1);
    EXPECT_EQ(firmware.State(), LoggerFirmware::RunState::Recording);
    EXPECT_TRUE(firmware.RecordingIsLoop());
}

TEST_F(FramesTest, ReserveAndStop) {
    ConnectLogger();
    // Reserving sends the start time as 14 and the interval as 16, where starting uses 11, then
    // reads everything back.
    QStringList expected = {"46 30303132\r", "43 01\r",     "01 13010B0A141E\r", "18 9D24\r",
                            "19 1559\r",     "14 0C081E\r", "16 0105\r"};
    expected << ReadList();
    EXPECT_EQ(Run(kReserveRecording, Settings()), expected);
    EXPECT_TRUE(firmware.IsReserved());
    EXPECT_EQ(Published()[F::ReservationState].ToInteger(), 8);

    // Stopping is the single 17 frame followed by the full read; afterwards the reservation is
    // gone.
    QStringList stop = {"17 \r"};
    stop << ReadList();
    EXPECT_EQ(Run(kStopRecording, Settings()), stop);
    EXPECT_FALSE(firmware.IsReserved());
    EXPECT_EQ(Published()[F::ReservationState].ToInteger(), 7);
}

TEST_F(FramesTest, SingleSettingsShowTheirMessageBeforeTheReadIsParsed) {
    ConnectLogger();
    const struct {
        std::uint16_t op;
        const char* frame;
    } cases[] = {{kSetClock, "01 13010B0A141E\r"},
                 {kSetRecognitionName, "46 30303132\r"},
                 {kSetRecordMode, "43 01\r"},
                 {kSetIntervalOnly, "1C 0105\r"}};
    // Each single setting sends its one frame, then the full read. Run clears the log on each
    // pass, so the filter sees only this operation's message and update lines, in that order.
    for (const auto& c : cases) {
        QStringList expected = {QString::fromLatin1(c.frame)};
        expected << ReadList();
        EXPECT_EQ(Run(c.op, Settings()), expected) << c.op;
        EXPECT_EQ(frontend.log.filter(QRegularExpression("^(message|update)")),
                  (QStringList{"message:" + MessageText(101), "update"}))
            << c.op;
    }
    const HardStatus r = Published();
    EXPECT_EQ(r[F::RecognitionName].text(), "0012");
    EXPECT_EQ(r[F::RecordModeSetting].ToInteger(), 14);
    EXPECT_EQ(r[F::ActiveIntervalValue].ToInteger(), 5);
}

TEST_F(FramesTest, AlarmWordsStayInRange) {
    ConnectLogger();
    const struct {
        FieldValue sw;
        FieldValue limit;
        const char* upper_frame;
    } cases[] = {
        // The switch only sets bit 15; an OFF limit is still sent.
        {FieldValue::Integer(3), FieldValue::Real(35.0), "18 1D24\r"},
        // Below −40.58 °C the raw value would be negative and turn the switch bit on.
        {FieldValue::Integer(3), FieldValue::Real(-60.0), "18 0000\r"},
        {FieldValue::Integer(2), FieldValue::Real(-60.0), "18 8000\r"},
        // Above the 15 bits, and above any real root of the inverse formula.
        {FieldValue::Integer(3), FieldValue::Real(300.0), "18 7FFF\r"},
        {FieldValue::Integer(2), FieldValue::Real(3000.0), "18 FFFF\r"},
        // No switch reported: sent OFF with the default upper limit of 35.0 °C.
        {FieldValue(), FieldValue(), "18 1D24\r"},
    };
    // frames[3] is the upper alarm frame, after name, mode and clock; the ASSERT keeps the index
    // valid if a run sends fewer frames. For 35.0, switch 3 gives 1D24 and switch 2 adds bit 15
    // (0x8000) to give 9D24.
    for (const auto& c : cases) {
        HardStatus s = Settings();
        s[F::UpperAlarmSwitch] = c.sw;
        s[F::UpperAlarmC] = c.limit;
        const QStringList frames = Run(kStartRecording, s);
        ASSERT_GE(frames.size(), 4);
        EXPECT_EQ(frames[3], QString::fromLatin1(c.upper_frame));
    }
    HardStatus s = Settings();
    s[F::LowerAlarmSwitch] = FieldValue();
    EXPECT_EQ(Run(kStartRecording, s)[4], "19 1559\r");  // default lower limit 15.0 °C
}

// frames[5] is the interval frame, unit byte then value byte: unit 0 with 10 is 00 0A, and unit 1
// with 240 is 01 F0, so 240 still fits in one byte.
TEST_F(FramesTest, IntervalFrames) {
    ConnectLogger();
    HardStatus s = Settings();
    s[F::IntervalUnit] = FieldValue::Integer(0);
    s[F::IntervalValue] = FieldValue::Integer(10);
    EXPECT_EQ(Run(kStartRecording, s)[5], "11 000A\r");
    s[F::IntervalUnit] = FieldValue::Integer(1);
    s[F::IntervalValue] = FieldValue::Integer(240);
    EXPECT_EQ(Run(kStartRecording, s)[5], "11 01F0\r");
}

}  // namespace
