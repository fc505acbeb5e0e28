// What the core announces, watched through its signals alone: a whole download (record
// published, progress rising, data set ready, chain ended with success) and failing chains with
// their typed outcome.
#include <QSignalSpy>
#include <QTimer>

#include "ProtocolRig.h"
#include "text/LangageSet.h"

namespace {

using F = HardStatusField;
using Outcome = ChainResult::Outcome;

class OperationChainTest : public ProtocolRig {
  protected:
    ChainResult LastChain(const QSignalSpy& spy) const {
        return spy.last().at(0).value<ChainResult>();
    }
};

TEST_F(OperationChainTest, AWholeDownloadThroughTheSignals) {
    PreloadedRecording rec;
    rec.write_position = 2500;
    rec.interval = {false, 2};
    rec.start = DayNumberFromParts(2019, 1, 11, 9, 0, 0);
    firmware.Preload(rec);
    QSignalSpy connected(&status.Presence(), &LoggerPresence::LoggerConnected);
    QSignalSpy ended(&status.Chain(), &OperationChain::OperationChainEnded);
    ConnectLogger();
    ASSERT_EQ(connected.count(), 1);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(LastChain(ended).operation, kConnect);
    EXPECT_EQ(LastChain(ended).outcome, Outcome::Succeeded);

    QSignalSpy published(&status.Record(), &LoggerRecord::HardStatusPublished);
    QSignalSpy progress(&status.Progress(), &ProgressLogic::ProgressChanged);
    QSignalSpy ready(&status, &ApplicationStatus::DataSetReady);
    // The progress timer ticks between blocks (the fake port answers faster than its 100 ms).
    before_reply = [this](const QByteArray& frame) {
        if (frame.startsWith("21")) {
            status.Progress().ProgressTick();
        }
        return QByteArray();
    };
    status.RequestOperation(kStopAndDownload);
    EXPECT_TRUE(status.Chain().ChainRunning());
    ASSERT_TRUE(ended.wait(60000));

    const ChainResult result = LastChain(ended);
    EXPECT_EQ(result.operation, kStopAndDownload);
    EXPECT_EQ(result.outcome, Outcome::Succeeded);
    EXPECT_FALSE(result.message.has_value());
    EXPECT_FALSE(status.Chain().ChainRunning());

    // The read after the stop, then the downloaded mark.
    ASSERT_EQ(published.count(), 2);
    EXPECT_EQ(published.first().at(0).value<HardStatus>()[F::RecordCount].ToInteger(), 2500);
    EXPECT_EQ(published.last().at(0).value<HardStatus>()[F::DownloadState].ToInteger(), 16);

    ASSERT_GE(progress.count(), 3);
    double previous = -1;
    for (const QList<QVariant>& args : progress) {
        const double rate = args.at(0).toDouble();
        EXPECT_GE(rate, previous);
        EXPECT_LE(rate, 50.0);  // the logger's half of the bar
        previous = rate;
    }
    EXPECT_EQ(progress.first().at(1).toString(), MessageText(46));

    ASSERT_EQ(ready.count(), 1);
    EXPECT_EQ(ready.first().at(0).value<DataSet>().SampleCount(), 2500u);
}

// Each failing chain ends once, with the message that decided it; news is not a failure.
TEST_F(OperationChainTest, TypedOutcomes) {
    struct Case {
        const char* name;
        // The logger's reply to every frame of the chain; none: the firmware answers.
        std::function<QByteArray(const QByteArray&)> reply;
        std::uint16_t op;
        Outcome outcome;
        std::optional<MessageId> message;
    };
    const Case cases[] = {
        {"nothing recorded", nullptr, kStopAndDownload, Outcome::Failed, MessageId::NoDownloadData},
        {"a setting went through", nullptr, kSetClock, Outcome::News, MessageId::SettingDone},
        {"three bad echoes", [](const QByteArray&) { return QByteArray("99 X\r"); },
         kReadInformation, Outcome::Failed, MessageId::CommunicationError},
        {"no reply at all", [](const QByteArray&) { return QByteArray(""); }, kReadInformation,
         Outcome::Failed, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        before_reply = nullptr;
        ConnectLogger();
        before_reply = c.reply;
        QSignalSpy ended(&status.Chain(), &OperationChain::OperationChainEnded);
        Request(c.op);
        ASSERT_EQ(ended.count(), 1);
        const ChainResult result = LastChain(ended);
        EXPECT_EQ(result.operation, c.op);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.message, c.message);
        if (c.message) {
            EXPECT_EQ(result.text, MessageText(*c.message));
        } else {
            EXPECT_EQ(result.text, CommandControl::kTimeOut);
        }
        EXPECT_TRUE(frontend.LastPanelEnabled());
    }
}

// Unplugged in the middle of a chain: it ends at once as "未接続", and the dropped replies end
// nothing a second time.
TEST_F(OperationChainTest, UnpluggingEndsTheChainAsNotConnected) {
    ConnectLogger();
    QSignalSpy ended(&status.Chain(), &OperationChain::OperationChainEnded);
    QSignalSpy left(&status.Presence(), &LoggerPresence::LoggerDisconnected);
    before_reply = [](const QByteArray&) { return QByteArray(""); };
    status.RequestOperation(kReadInformation);
    ASSERT_TRUE(SimulatedBus::RemoveDevice(bus, QStringLiteral("logger")));
    status.CheckDevicePresence();
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(LastChain(ended).message, MessageId::NotConnected);
    EXPECT_EQ(left.count(), 1);
    RunUntilIdle();
    EXPECT_EQ(ended.count(), 1);
}

// Regression (found by the random-use test): pulled out during a download and plugged in again
// before the download's run had ended, the new connection's run replaced the old one, whose end
// never came: the download's progress display stayed up for good, and files handed over waited
// for it forever.
TEST_F(OperationChainTest, UnpluggedAndBackDuringADownloadLeavesNoProgressUp) {
    PreloadedRecording rec;
    rec.write_position = 2500;
    rec.interval = {false, 2};
    rec.start = DayNumberFromParts(2019, 1, 11, 9, 0, 0);
    firmware.Preload(rec);
    ConnectLogger();
    QSignalSpy ended(&status.Chain(), &OperationChain::OperationChainEnded);
    int blocks = 0;
    before_reply = [this, &blocks](const QByteArray& frame) {
        if (frame.startsWith("21") && ++blocks == 2) {
            QTimer::singleShot(0, &status, [this] {
                ASSERT_TRUE(SimulatedBus::RemoveDevice(bus, QStringLiteral("logger")));
                status.CheckDevicePresence();
                PlugLogger();
                status.CheckDevicePresence();
            });
        }
        return QByteArray();
    };
    status.RequestOperation(kStopAndDownload);
    RunUntilIdle();
    ASSERT_GE(ended.count(), 2);
    EXPECT_EQ(ended.first().at(0).value<ChainResult>().message, MessageId::NotConnected);
    EXPECT_EQ(LastChain(ended).operation, kConnect);
    EXPECT_FALSE(status.ProgressShown());
    EXPECT_FALSE(frontend.progress_shown);
    EXPECT_EQ(frontend.log.filter("main:").last(), "main:1");
}

// Regression (found by the random-use test): pulled out and plugged in again while the first
// block request waited to be sent, the download's run was replaced before its progress display
// opened; the display then opened and stayed up for good.
TEST_F(OperationChainTest, UnpluggedAndBackBeforeTheFirstBlockLeavesNoProgressUp) {
    PreloadedRecording rec;
    rec.write_position = 2500;
    rec.interval = {false, 2};
    rec.start = DayNumberFromParts(2019, 1, 11, 9, 0, 0);
    firmware.Preload(rec);
    ConnectLogger();
    bool done = false;
    // The read after the stop is published and the block requests start at once: the logger
    // goes and comes back while the first of them waits.
    QObject::connect(&status.Record(), &LoggerRecord::HardStatusPublished, &status, [this, &done] {
        if (done) {
            return;
        }
        done = true;
        QTimer::singleShot(0, &status, [this] {
            ASSERT_TRUE(SimulatedBus::RemoveDevice(bus, QStringLiteral("logger")));
            status.CheckDevicePresence();
            PlugLogger();
            status.CheckDevicePresence();
        });
    });
    status.RequestOperation(kStopAndDownload);
    RunUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_FALSE(status.Chain().ChainRunning());
    EXPECT_FALSE(status.ProgressShown());
    EXPECT_FALSE(frontend.progress_shown);
    EXPECT_EQ(frontend.log.filter("main:").last(), "main:1");
}

}  // namespace
