// Real-time measurement: the first sample opens the window's data set, later ones are appended;
// a reply without a reading is asked again and never handed over as a made-up sample.
#include "ProtocolRig.h"
#include "protocol/RealTimeWindow.h"
#include "text/LangageSet.h"

namespace {

class RecordingRealWindow final : public RealTimeWindow {
  public:
    void AllDataSet(const DataSet& data) override { first.push_back(data); }
    void OneDataSet(const std::vector<DataChannel>& sample, double date) override {
        later.push_back(sample);
        later_dates.push_back(date);
    }
    void RealEnd() override { ++ends; }
    std::vector<DataSet> first;
    std::vector<std::vector<DataChannel>> later;
    std::vector<double> later_dates;
    int ends = 0;
};

class RealTimeTest : public ProtocolRig {
  protected:
    RealTimeTest() {
        firmware.SetCorrectionValues({500, 500, 4500, 4500});  // identity line
        before_reply = [](const QByteArray& frame) {
            if (frame.startsWith("31")) {
                return QByteArray("31 1A2C\r");
            }
            if (frame.startsWith("32")) {
                return QByteArray("32 06B8\r");
            }
            return QByteArray();
        };
    }
    RecordingRealWindow window_;
};

TEST_F(RealTimeTest, FirstAndLaterSamplesCelsiusAndFahrenheit) {
    ConnectLogger();
    status.SetRealDataForm(&window_);
    const std::size_t mark = port.frames.size();
    const int closes = port.open_calls;
    Request(kRealTimeFirst);
    ASSERT_EQ(window_.first.size(), 1u);
    const DataSet& first = window_.first[0];
    EXPECT_EQ(first.data_form_type, kRealTimeData);
    EXPECT_EQ(first.dates, std::vector<double>{clock.NowDayNumber()});
    EXPECT_EQ(first.marks, std::vector<int>{1});
    ASSERT_EQ(first.channels.size(), 3u);
    EXPECT_EQ(first.channels[0].kind, 11);
    EXPECT_EQ(first.channels[0].values, std::vector<double>{27.4});
    EXPECT_EQ(first.channels[1].kind, 13);
    EXPECT_EQ(first.channels[1].values, std::vector<double>{57.73});
    EXPECT_EQ(first.channels[2].kind, 14);
    EXPECT_EQ(first.channels[2].values, std::vector<double>{18.33});
    EXPECT_EQ(first.hard_stat[HardStatusField::ModelName].text(), "VRN10-TH");

    status.TempUnit().SaveTempMode(1);
    Request(kRealTimeNext);
    ASSERT_EQ(window_.later.size(), 1u);
    const auto& next = window_.later[0];
    EXPECT_EQ(next[0].kind, 12);
    EXPECT_EQ(next[0].values, std::vector<double>{81.32});
    EXPECT_EQ(next[1].values, std::vector<double>{57.73});
    EXPECT_EQ(next[2].kind, 15);
    EXPECT_EQ(next[2].values, std::vector<double>{64.99});

    EXPECT_EQ(FramesSince(mark), (QStringList{"31 \r", "32 \r", "31 \r", "32 \r"}));
    // The port stays open from one measurement to the next.
    EXPECT_EQ(port.open_calls, closes + 1);
}

// Regression: a reading that is not a number was handed over as a −40.58 °C sample.
// Regression: a reading above 0xFFFF passed the echo check but gave no sample, so the run
// stalled without a message or a new request.
TEST_F(RealTimeTest, ReplyWithoutAUsableReadingIsAskedAgainThenGivesUp) {
    for (const QByteArray& reply : {QByteArray("31 ZZ\r"), QByteArray("31 10000\r")}) {
        SCOPED_TRACE(reply.toStdString());
        frontend.messages.clear();
        window_.ends = 0;
        before_reply = nullptr;
        ConnectLogger();
        status.SetRealDataForm(&window_);
        before_reply = [reply](const QByteArray& frame) {
            return frame.startsWith("31") ? reply : QByteArray();
        };
        const std::size_t mark = port.frames.size();
        Request(kRealTimeFirst);
        EXPECT_TRUE(window_.first.empty());
        EXPECT_EQ(FramesSince(mark).count("31 \r"), 3);
        EXPECT_EQ(frontend.messages, QStringList{MessageText(123)});
        EXPECT_EQ(window_.ends, 1);
        EXPECT_EQ(status.Protocol().EchoFailureCount(), 0);
    }
}

// Ending the run while a measurement is under way: its failed replies are dropped silently.
TEST_F(RealTimeTest, RepliesAfterTheWindowWentAreDropped) {
    ConnectLogger();
    before_reply = [this](const QByteArray& frame) {
        if (frame.startsWith("31")) {
            port.fail_reads = true;  // the port goes while the measurement is out
        }
        return QByteArray();
    };
    Request(kRealTimeFirst);
    port.fail_reads = false;
    EXPECT_TRUE(frontend.messages.isEmpty());
    EXPECT_TRUE(frontend.LastPanelEnabled());
}

}  // namespace
