// Connecting a logger: the line pulse, the port search, identification, and the information
// read with its correction taken before the alarm limits.
#include <QDir>

#include "ProtocolRig.h"
#include "convert/Sensirion.h"
#include "text/LangageSet.h"

namespace {

using F = HardStatusField;

class ConnectAndReadTest : public ProtocolRig {};

const QStringList kReadList14 = {"00 \r", "02 \r", "12 \r", "13 \r", "15 \r", "23 \r", "42 \r",
                                 "44 \r", "45 \r", "47 \r", "49 \r", "50 \r", "1A \r", "1B \r"};

TEST_F(ConnectAndReadTest, LoggerOnTheReportedPortIsIdentifiedAndRead) {
    ConnectLogger(3);
    // Identify on COM3, then the 19-frame read of firmware above 0.01, on COM3 too.
    QStringList expected = {"00 \r"};
    expected << kReadList14 << "61 \r"
             << "63 \r"
             << "65 \r"
             << "67 \r"
             << "1D \r";
    EXPECT_EQ(FramesSince(0), expected);
    EXPECT_TRUE(std::all_of(port.frame_ports.begin(), port.frame_ports.end(),
                            [](int p) { return p == 3; }));
    EXPECT_EQ(port.settings_.baud_rate, 115200);

    const HardStatus r = Published();
    EXPECT_EQ(r[F::ModelName].text(), "VRN10-TH");
    EXPECT_EQ(r[F::FirmwareVersion].text(), "v2.00");
    EXPECT_EQ(r[F::FirmwareNumber].ToReal(), 2.0);
    EXPECT_EQ(r[F::BatteryVoltage].ToReal(), 2.9);
    EXPECT_EQ(r[F::RecognitionName].text(), "0000");
    EXPECT_EQ(r[F::LoggerClock].kind(), FieldValue::Kind::DateTime);
    EXPECT_EQ(r[F::OperationState].ToInteger(), 4);
    EXPECT_EQ(r[F::ReservationState].ToInteger(), 7);
    EXPECT_EQ(r[F::MinimumIntervalSeconds].ToInteger(), 2);
    EXPECT_EQ(status.Protocol().LoggerPort(), 3);
    EXPECT_TRUE(frontend.LastPanelEnabled());
    EXPECT_TRUE(frontend.messages.isEmpty());
}

TEST_F(ConnectAndReadTest, OldFirmwareReadsFourteenFrames) {
    firmware.SetFirmwareVersion({0, 1});
    ConnectLogger(3);
    QStringList expected = {"00 \r"};
    expected << kReadList14;
    EXPECT_EQ(FramesSince(0), expected);
    EXPECT_EQ(Published()[F::FirmwareVersion].text(), "v0.01");
    EXPECT_EQ(status.Protocol().LastFirmwareNumber(), 0.01);
}

TEST_F(ConnectAndReadTest, UnknownPortSearchesDownFromSixteen) {
    ConnectLogger(0);
    // COM16 down to COM4 cannot be opened; COM3 answers.
    std::vector<int> tried;
    for (int p : port.open_ports) {
        if (tried.empty() || tried.back() != p) {
            tried.push_back(p);
        }
    }
    EXPECT_EQ(tried, (std::vector<int>{16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(Published()[F::ModelName].text(), "VRN10-TH");
    EXPECT_TRUE(frontend.messages.isEmpty());
}

TEST_F(ConnectAndReadTest, PortAboveSixteenIsRefused) {
    ConnectLogger(17);
    EXPECT_EQ(frontend.messages, QStringList{MessageText(61)});
    EXPECT_TRUE(port.frames.empty());
    // No run started, so the panel must be enabled after the message.
    EXPECT_TRUE(frontend.LastPanelEnabled());
}

TEST_F(ConnectAndReadTest, NoAnswerOnAnyPortAsksToRetry) {
    logger_com = 99;  // nothing answers anywhere
    frontend.answers = {true, false};
    ConnectLogger(0);
    const QString question = MessageText(107) + "\r\n" + MessageText(87);
    EXPECT_EQ(frontend.questions, (QStringList{question, question}));
    // Yes connected afresh (a second line pulse); No stopped, and the panel is usable again.
    QFile log(SimulatedBus::LineLogPath(bus));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count('\n'), 4);
    EXPECT_TRUE(frontend.LastPanelEnabled());
    EXPECT_TRUE(Published()[F::ModelName].IsEmpty());
}

TEST_F(ConnectAndReadTest, AlarmLimitsUseTheCorrectionOfTheSameRead) {
    ConnectLogger(3);
    // Store alarm words directly, then change the logger's correction before the next read.
    firmware.HandleFrame(QByteArray("18 9D24\r"));  // ON, raw 0x1D24
    firmware.HandleFrame(QByteArray("19 1559\r"));  // OFF, raw 0x1559
    firmware.SetCorrectionValues({500, 520, 4500, 4480});
    Request(kReadInformation);

    SorelCorrectionModule line;
    line.SetReadValues(std::vector<double>{5.00, 45.00, 5.20, 44.80});
    const double upper = line.ApplyCorrection(SENSIRION::RawToTemperature(0x1D24));
    const HardStatus r = Published();
    EXPECT_EQ(r[F::UpperAlarmSwitch].ToInteger(), 2);
    EXPECT_EQ(r[F::LowerAlarmSwitch].ToInteger(), 3);
    EXPECT_DOUBLE_EQ(r[F::UpperAlarmC].ToReal(), std::round(upper * 10) / 10);
    EXPECT_DOUBLE_EQ(r[F::UpperAlarmF].ToReal(), r[F::UpperAlarmC].ToReal() * 1.8 + 32);
    EXPECT_EQ(status.Correction().Gain(), line.Gain());
}

// A read that misses some correction values must not mix them with another read's values.
TEST_F(ConnectAndReadTest, IncompleteCorrectionKeepsThePreviousLine) {
    ConnectLogger(3);
    const double gain = status.Correction().Gain();
    ASSERT_NE(gain, 1.0);
    firmware.SetCorrectionValues({500, 600, 4500, 4400});
    before_reply = [](const QByteArray& frame) {
        return frame.startsWith("63") ? QByteArray("63 \r") : QByteArray();
    };
    Request(kReadInformation);
    EXPECT_EQ(status.Correction().Gain(), gain);
}

// Regression: a logger without correction values inherited the line of the logger before it.
TEST_F(ConnectAndReadTest, ANewLoggerStartsWithoutTheLastOnesCorrection) {
    ConnectLogger(3);
    ASSERT_NE(status.Correction().Gain(), 1.0);
    QFile::remove(QDir(bus).filePath("logger.device"));
    status.CheckDevicePresence();
    ASSERT_EQ(status.Presence().GetConnectionState(), 0);
    firmware.SetFirmwareVersion({0, 1});  // reads no correction values
    ConnectLogger(3);
    EXPECT_EQ(status.Correction().Gain(), 1.0);
    EXPECT_EQ(status.Correction().Offset(), 0.0);
}

}  // namespace
