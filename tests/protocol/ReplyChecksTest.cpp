// The reply checks: transport failures, the echo check with its repeat count, and "1D" exempt.
#include "ProtocolRig.h"
#include "text/LangageSet.h"

namespace {

using F = HardStatusField;

class ReplyChecksTest : public ProtocolRig {};

// Whether the "1D" reply is an error text or an empty line, the read-information chain raises no
// message and still publishes the rest of the record, as the model name shows.
TEST_F(ReplyChecksTest, ActiveIntervalReplyIsExempt) {
    ConnectLogger();
    for (const char* reply : {"ERR\r", "\r"}) {
        before_reply = [reply](const QByteArray& frame) {
            return frame.startsWith("1D") ? QByteArray(reply) : QByteArray();
        };
        frontend.messages.clear();
        Request(kReadInformation);
        EXPECT_TRUE(frontend.messages.isEmpty()) << reply;
        EXPECT_EQ(Published()[F::ModelName].text(), "VRN10-TH");
        // The active interval stands in from the record interval.
        EXPECT_EQ(Published()[F::ActiveIntervalValue].ToInteger(),
                  Published()[F::IntervalValue].ToInteger());
    }
}

// Each "42" reply echoes "43", so it fails the echo check. The three "00 \r" frames show that a
// failure restarts the whole operation from its first frame, not just the failing one. After the
// third failure the user gets one message, the failure count is back at 0, the published record is
// untouched and the panel is enabled again.
TEST_F(ReplyChecksTest, EchoFailuresRepeatTwiceThenGiveUp) {
    ConnectLogger();
    const HardStatus before = Published();
    int bad = 0;
    before_reply = [&bad](const QByteArray& frame) {
        if (frame.startsWith("42")) {
            ++bad;
            return QByteArray("43 00\r");
        }
        return QByteArray();
    };
    const std::size_t mark = port.frames.size();
    Request(kReadInformation);
    EXPECT_EQ(bad, 3);  // the whole operation sent three times
    EXPECT_EQ(FramesSince(mark).count("00 \r"), 3);
    EXPECT_EQ(frontend.messages, QStringList{MessageText(123)});
    EXPECT_EQ(status.Protocol().EchoFailureCount(), 0);
    EXPECT_EQ(Published(), before);
    EXPECT_TRUE(frontend.LastPanelEnabled());

    // Two failures, then a good reply: passes, and the count is back at 0.
    bad = 0;
    before_reply = [&bad](const QByteArray& frame) {
        // The pre-increment makes only the first two tries fail; the third reply passes the echo
        // check.
        if (frame.startsWith("42") && ++bad <= 2) {
            return QByteArray("43 00\r");
        }
        return QByteArray();
    };
    frontend.messages.clear();
    Request(kReadInformation);
    EXPECT_TRUE(frontend.messages.isEmpty());
    EXPECT_EQ(status.Protocol().EchoFailureCount(), 0);
}

TEST_F(ReplyChecksTest, EchoAnywhereInTheReplyPasses) {
    ConnectLogger();
    // The reply carries "47" after two other characters, so the echo does not have to open the
    // reply.
    before_reply = [](const QByteArray& frame) {
        return frame.startsWith("47") ? QByteArray("xx47\r") : QByteArray();
    };
    Request(kReadInformation);
    EXPECT_TRUE(frontend.messages.isEmpty());
}

TEST_F(ReplyChecksTest, TransportFailureShowsTheMarkerAndKeepsThePublishedRecord) {
    ConnectLogger();
    const HardStatus before = Published();
    // An empty reply is a transport failure, not an echo failure. "12" goes out five times in all,
    // the chain ends there so "13" is never sent, and the marker text is shown as it stands.
    before_reply = [](const QByteArray& frame) {
        return frame.startsWith("12") ? QByteArray("") : QByteArray();  // no reply at all
    };
    const std::size_t mark = port.frames.size();
    Request(kReadInformation);
    EXPECT_EQ(frontend.messages, QStringList{"TimeOut"});
    EXPECT_EQ(FramesSince(mark).count("12 \r"), 5);
    EXPECT_FALSE(FramesSince(mark).contains("13 \r"));
    EXPECT_EQ(Published(), before);
    EXPECT_TRUE(frontend.LastPanelEnabled());

    frontend.messages.clear();
    // A read failure raised during the "23" exchange shows the port-error marker instead of the
    // timeout one.
    before_reply = [this](const QByteArray& frame) {
        if (frame.startsWith("23")) {
            port.fail_reads = true;
        }
        return QByteArray();
    };
    Request(kReadInformation);
    port.fail_reads = false;
    EXPECT_EQ(frontend.messages, QStringList{"ComPortError"});
}

// Regression: a failed operation during a file load closed the load's progress display and enabled
// the main window under it.
TEST_F(ReplyChecksTest, RecoveryKeepsTheProgressOfAFileLoad) {
    ConnectLogger();
    // An open progress display stands for a file load under way. The timeout recovery below must
    // leave it shown, keep "main:0" as the last main entry logged, and never close it.
    status.StartProgress(1);
    before_reply = [](const QByteArray& frame) {
        return frame.startsWith("12") ? QByteArray("") : QByteArray();
    };
    Request(kReadInformation);
    EXPECT_EQ(frontend.messages, QStringList{"TimeOut"});
    EXPECT_TRUE(status.ProgressShown());
    EXPECT_EQ(frontend.log.filter("main:").last(), "main:0");
    EXPECT_FALSE(frontend.log.contains("progress-close"));
}

}  // namespace
