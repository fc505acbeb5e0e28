// The command engine against a scripted port: replies stored per frame, pieces joined, error
// replies and time-outs resent up to their limits, port failures, progress and chaining; and on
// a port that tells when bytes arrive, the same runs with the port looked at only on news and at
// the time-out.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <optional>

#include "link/CommandControl.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "support/EventLoop.h"
#include "support/FakeSerialPort.h"

namespace {

class CommandControlTest : public testing::Test {
  protected:
    CommandControlTest() {
        engine_.SetRunFinishedHandler([this](const ReplyList& replies) {
            finished_ = true;
            ++runs_finished_;
            replies_ = replies;
            if (on_finished_) {
                on_finished_(replies);
            }
        });
        QObject::connect(&engine_, &CommandControl::BusyPointerChanged,
                         [this](bool busy) { busy_log_ << QStringLiteral("busy:%1").arg(busy); });
        ApplySettings(1000);
    }

    void ApplySettings(std::int32_t mouse_time, int port = 3) {
        port_number_ = port;
        PortSettings settings;
        settings.mouse_time = mouse_time;
        engine_.Port_Setting(port_number_, settings);
    }

    // Starts a run and serves events until it has been handed back (or a generous real-time
    // bound passes, which fails the test instead of hanging it).
    void Run(const FrameList& frames) {
        finished_ = false;
        engine_.ComStart(frames);
        QElapsedTimer guard;
        guard.start();
        while (!finished_ && guard.elapsed() < 20000) {
            ServeEvents(5);
        }
        ASSERT_TRUE(finished_) << "run did not end";
    }

    static FrameList Frames(std::initializer_list<const char*> texts) {
        FrameList frames;
        for (const char* t : texts) {
            frames.emplace_back(t);
        }
        return frames;
    }

    // Echoes "<code>" + data: "00 \r" → "00 OK\r".
    static QByteArray Echo(const QByteArray& frame) { return frame.left(2) + " OK\r"; }

    int CountFrames(const QByteArray& frame) const {
        return static_cast<int>(std::count(port_.frames.begin(), port_.frames.end(), frame));
    }

    // Each read of the tick moves it 20 ms, so time-outs come after a few dozen polls.
    ManualClock clock_{0, 20};
    FakeSerialPort port_;
    CommandControl engine_{port_, clock_, [this](std::int32_t ms) {
                               clock_.AdvanceTick(static_cast<std::uint32_t>(ms));
                               QCoreApplication::processEvents();
                           }};
    // Every change of the busy pointer, in order ("busy:1", "busy:0").
    QStringList busy_log_;
    int port_number_ = 3;
    bool finished_ = false;
    int runs_finished_ = 0;
    ReplyList replies_;
    std::function<void(const ReplyList&)> on_finished_;
};

TEST_F(CommandControlTest, ThreeFramesGiveThreeRepliesWithTheirCr) {
    port_.SetResponder(Echo);
    engine_.ComStart(Frames({"00 \r", "02 \r", "12 \r"}));
    EXPECT_EQ(engine_.Input_ProgressRatio(), 0.0);
    EXPECT_EQ(engine_.OutComCount(), 2);
    QElapsedTimer guard;
    guard.start();
    while (!finished_ && guard.elapsed() < 20000) {
        ServeEvents(5);
    }
    ASSERT_TRUE(finished_);
    EXPECT_EQ(replies_, (ReplyList{"00 OK\r", "02 OK\r", "12 OK\r"}));
    EXPECT_EQ(engine_.OutComCount(), 0);
    EXPECT_EQ(engine_.Input_ProgressRatio(), 100.0);
    // Byte by byte, in order, on the port chosen by the settings; the port stays open.
    EXPECT_EQ(port_.written, QByteArray("00 \r02 \r12 \r"));
    EXPECT_EQ(port_.write_calls, 12);
    EXPECT_EQ(port_.PortNumber(), 3);
    EXPECT_TRUE(port_.IsOpen());
    EXPECT_EQ(port_.settings_.baud_rate, 115200);
    EXPECT_EQ(port_.settings_.parity, 'n');
    EXPECT_EQ(port_.settings_.data_bits, 8);
    EXPECT_FALSE(port_.settings_.rts);
}

TEST_F(CommandControlTest, EverySettingOfTheLineReachesThePort) {
    PortSettings settings;
    settings.bitrate = "9600";
    settings.parity = "e";
    settings.datalength = "7";
    settings.stopbitlength = "1.5";
    settings.rts_Enabled = true;
    settings.BufferSize_In = 4096;
    settings.BufferSize_Out = 512;
    int port = 7;
    engine_.Port_Setting(port, settings);
    EXPECT_EQ(port_.PortNumber(), 7);
    EXPECT_EQ(port_.settings_.baud_rate, 9600);
    EXPECT_EQ(port_.settings_.parity, 'e');
    EXPECT_EQ(port_.settings_.data_bits, 7);
    EXPECT_EQ(port_.settings_.stop_bits, 1.5);
    EXPECT_TRUE(port_.settings_.rts);
    EXPECT_EQ(port_.settings_.input_buffer, 4096);
    EXPECT_EQ(port_.settings_.output_buffer, 512);

    settings.parity.clear();  // no parity given: none
    engine_.Port_Setting(port, settings);
    EXPECT_EQ(port_.settings_.parity, 'n');
}

TEST_F(CommandControlTest, RepliesAreReadAsTextOrAsBytesBySetting) {
    struct Case {
        std::uint8_t data_type;
        QString reply;
    };
    // The logger's code page gives "あ" for 82 A0; as bytes each is one character.
    const std::vector<Case> cases = {
        {PortSettings::kReplyText, QStringLiteral("あA\r")},
        {PortSettings::kReplyBytes, QString::fromLatin1("\x82\xa0"
                                                        "A\r")},
    };
    port_.SetResponder([](const QByteArray&) {
        return QByteArray(
            "\x82\xa0"
            "A\r");
    });
    for (const Case& c : cases) {
        PortSettings settings;
        settings.data_type = c.data_type;
        engine_.Port_Setting(port_number_, settings);
        Run(Frames({"00 \r"}));
        EXPECT_EQ(replies_, ReplyList{c.reply}) << int{c.data_type};
    }
}

TEST_F(CommandControlTest, PortZeroBecomesOneAndIsHandedBack) {
    ApplySettings(1000, 0);
    EXPECT_EQ(port_number_, 1);
    EXPECT_EQ(port_.PortNumber(), 1);
}

TEST_F(CommandControlTest, ReplyInPiecesOverSeveralPollsIsJoined) {
    port_.SetChunkSize(3);
    port_.SetResponder([](const QByteArray&) { return QByteArray("21 00011234,00021235,\r"); });
    Run(Frames({"21 00010002\r"}));
    EXPECT_EQ(replies_, (ReplyList{"21 00011234,00021235,\r"}));
    EXPECT_EQ(CountFrames("21 00010002\r"), 1);
}

TEST_F(CommandControlTest, ErrorReplyIsSentAgainAndTheTwentiethIsAccepted) {
    int sends = 0;
    port_.SetResponder([&](const QByteArray& frame) -> QByteArray {
        if (frame.startsWith("00")) {
            return ++sends < 3 ? QByteArray("ERR\r") : QByteArray("00 VRN10-TH20\r");
        }
        return QByteArray("ERR\r");
    });
    Run(Frames({"00 \r", "02 \r"}));
    // Two error replies to the first frame, then its good reply; the second frame gets errors
    // until the run's 20th error reply, which is stored as its reply.
    EXPECT_EQ(CountFrames("00 \r"), 3);
    EXPECT_EQ(CountFrames("02 \r"), 18);
    EXPECT_EQ(replies_, (ReplyList{"00 VRN10-TH20\r", "ERR\r"}));
}

TEST_F(CommandControlTest, NoReplyToTheSecondOfThreeFrames) {
    ApplySettings(5);  // the busy pointer shows during a run longer than 5 ms
    port_.SetResponder([](const QByteArray& frame) {
        return frame.startsWith("02") ? QByteArray() : Echo(frame);
    });
    Run(Frames({"00 \r", "02 \r", "12 \r"}));
    EXPECT_EQ(CountFrames("02 \r"), 5);
    EXPECT_EQ(CountFrames("12 \r"), 0);
    EXPECT_EQ(replies_, (ReplyList{"00 OK\r", "TimeOut", QString()}));
    EXPECT_TRUE(replies_[2].isNull());
    EXPECT_EQ(engine_.OutComCount(), 1);
    EXPECT_TRUE(busy_log_.contains("busy:1"));
    EXPECT_EQ(busy_log_.last(), "busy:0");
}

TEST_F(CommandControlTest, PortThatCannotOpen) {
    port_.fail_open = true;
    Run(Frames({"00 \r", "02 \r"}));
    EXPECT_EQ(replies_, (ReplyList{"ComPortError", QString()}));
    EXPECT_TRUE(port_.written.isEmpty());
    EXPECT_FALSE(port_.HasError());  // cleared once reported
}

TEST_F(CommandControlTest, ReadFailureMidRun) {
    port_.SetResponder([this](const QByteArray& frame) {
        if (frame.startsWith("02")) {
            port_.fail_reads = true;
        }
        return Echo(frame);
    });
    Run(Frames({"00 \r", "02 \r", "12 \r"}));
    EXPECT_EQ(replies_, (ReplyList{"00 OK\r", "ComPortError", QString()}));
    EXPECT_FALSE(port_.IsOpen());
}

// A device that streams without ever sending CR must not grow the receive buffer without end.
TEST_F(CommandControlTest, EndlessReplyIsBoundedAndTimesOut) {
    port_.SetResponder([](const QByteArray&) { return QByteArray(100000, 'x'); });
    Run(Frames({"00 \r"}));
    EXPECT_EQ(replies_, (ReplyList{"TimeOut"}));
    EXPECT_LE(engine_.ReceivedBytes(), CommandControl::kMaxReceiveBytes);
}

// On a precise 1 ms poll, 50 idle polls are not a time-out: idle polls count per 15.625 ms.
TEST_F(CommandControlTest, TimeOutIsCountedInElapsedTimeNotInPolls) {
    ManualClock fine_clock(0, 2);
    CommandControl engine(port_, fine_clock, [&](std::int32_t ms) {
        fine_clock.AdvanceTick(static_cast<std::uint32_t>(ms));
        QCoreApplication::processEvents();
    });
    int port = 3;
    engine.Port_Setting(port, PortSettings{});
    bool done = false;
    engine.SetRunFinishedHandler([&](const ReplyList& replies) {
        done = true;
        replies_ = replies;
    });
    port_.SetResponder([](const QByteArray&) { return QByteArray(); });
    engine.ComStart(Frames({"00 \r"}));
    const std::uint32_t start = fine_clock.TickMilliseconds();
    QElapsedTimer guard;
    guard.start();
    while (!done && guard.elapsed() < 30000) {
        ServeEvents(5);
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(replies_, (ReplyList{"TimeOut"}));
    // Five time-outs of 49 idle-tick lengths each, at the least.
    EXPECT_GE(fine_clock.TickMilliseconds() - start, 5 * 49 * 15.625);
}

TEST_F(CommandControlTest, NewRunAcceptedFromInsideTheFinishedHandler) {
    port_.SetResponder(Echo);
    on_finished_ = [this](const ReplyList&) {
        if (runs_finished_ == 1) {
            engine_.ComStart(Frames({"42 \r"}));
        }
    };
    Run(Frames({"00 \r"}));
    QElapsedTimer guard;
    guard.start();
    while (runs_finished_ < 2 && guard.elapsed() < 20000) {
        ServeEvents(5);
    }
    EXPECT_EQ(runs_finished_, 2);
    EXPECT_EQ(replies_, (ReplyList{"42 OK\r"}));
}

TEST_F(CommandControlTest, ComEntryResetLeavesNothingToSend) {
    engine_.ComEntryReset();
    EXPECT_EQ(engine_.OutComCount(), 0);
}

// A port that tells of its bytes as the real one does: news from the event loop when a reply (or
// its next piece) is waiting, or when reading has failed. It counts how often it is looked at.
class TellingPort final : public SerialPort {
  public:
    std::function<QByteArray(const QByteArray&)> responder;
    int chunk = 0;                // pieces of this many bytes, each with its own news (0: whole)
    QByteArray fail_reads_after;  // reading fails once a frame starting with this was sent
    std::vector<QByteArray> frames;
    int looks = 0;  // calls of InputCount
    int news_told = 0;

    void SetSettings(const SerialSettings&) override {}
    void SetPortNumber(int com_port) override { com_port_ = com_port; }
    int PortNumber() const override { return com_port_; }
    void Open() override { open_ = true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    std::int64_t InputCount() override {
        ++looks;
        error_ = error_ || fail_;
        return fail_ || pieces_.empty() ? 0 : pieces_.front().size();
    }
    QByteArray ReadAll() override {
        if (fail_ || pieces_.empty()) {
            error_ = true;
            return QByteArray();
        }
        const QByteArray piece = pieces_.front();
        pieces_.pop_front();
        if (!pieces_.empty()) {
            Tell();
        }
        return piece;
    }
    void Write(const QByteArray& bytes) override {
        frame_ += bytes;
        if (!frame_.endsWith('\r')) {
            return;
        }
        frames.push_back(frame_);
        fail_ = !fail_reads_after.isEmpty() && frame_.startsWith(fail_reads_after);
        const QByteArray reply = responder(frame_);
        frame_.clear();
        for (qsizetype at = 0; at<reply.size(); at += chunk> 0 ? chunk : reply.size()) {
            pieces_.push_back(reply.mid(at, chunk > 0 ? chunk : -1));
        }
        if (!pieces_.empty() || fail_) {
            Tell();
        }
    }
    void ClearInput() override { pieces_.clear(); }
    bool HasError() const override { return error_; }
    void ClearError() override { error_ = false; }
    bool NotifyOnInput(std::function<void()> news) override {
        news_ = std::move(news);
        return true;
    }

  private:
    void Tell() {
        ++news_told;
        QTimer::singleShot(0, &context_, [this] {
            if (news_) {
                news_();
            }
        });
    }

    QObject context_;  // news not yet told dies with the port
    std::function<void()> news_;
    std::deque<QByteArray> pieces_;
    QByteArray frame_;
    int com_port_ = 1;
    bool open_ = false;
    bool error_ = false;
    bool fail_ = false;
};

// The runs of the tests above, on a telling port and the real clock: the same replies and the same
// sends, while the port is looked at about once per piece of news and once per time-out instead
// of every millisecond (a time-out of 20 idle ticks is about 300 polls of 1 ms).
TEST(CommandControlTelling, SameRunsLookingOnlyOnNewsAndAtTheTimeOut) {
    struct Case {
        const char* what;
        std::function<QByteArray(const QByteArray&)> responder;
        int chunk;
        const char* fail_reads_after;
        ReplyList replies;
        std::vector<std::pair<QByteArray, int>> sends;
    };
    const auto echo = [](const QByteArray& frame) { return frame.left(2) + " OK\r"; };
    int errors = 0;
    const Case cases[] = {
        {"three replies", echo, 0, "", {"00 OK\r", "02 OK\r", "12 OK\r"}, {{"00 \r", 1}}},
        {"reply in pieces", echo, 2, "", {"00 OK\r", "02 OK\r", "12 OK\r"}, {{"12 \r", 1}}},
        {"no reply to the second frame",
         [&](const QByteArray& f) { return f.startsWith("02") ? QByteArray() : echo(f); },
         0,
         "",
         {"00 OK\r", "TimeOut", QString()},
         {{"02 \r", 5}, {"12 \r", 0}}},
        {"error replies resent",
         [&](const QByteArray& f) { return ++errors <= 2 ? QByteArray("ERR\r") : echo(f); },
         0,
         "",
         {"00 OK\r", "02 OK\r", "12 OK\r"},
         {{"00 \r", 3}}},
        {"read failure", echo, 0, "02", {"00 OK\r", "ComPortError", QString()}, {{"12 \r", 0}}},
    };
    SystemClock clock;
    const auto wait = [](std::int32_t ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TellingPort port;
        port.responder = c.responder;
        port.chunk = c.chunk;
        port.fail_reads_after = c.fail_reads_after;
        CommandControl engine(port, clock, wait);
        int number = 3;
        PortSettings settings;
        settings.timeout_time = 20;
        engine.Port_Setting(number, settings);
        std::optional<ReplyList> replies;
        engine.SetRunFinishedHandler([&](const ReplyList& r) { replies = r; });
        engine.ComStart({"00 \r", "02 \r", "12 \r"});
        ASSERT_TRUE(ServeEventsUntil([&] { return replies.has_value(); })) << "run did not end";
        EXPECT_EQ(*replies, c.replies);
        for (const auto& [frame, times] : c.sends) {
            EXPECT_EQ(std::count(port.frames.begin(), port.frames.end(), frame), times)
                << frame.constData();
        }
        const int timeouts = c.replies[1] == "TimeOut" ? 5 : 0;
        // A poll asks for the count until it reads 0: two questions when bytes were there.
        EXPECT_LE(port.looks, 2 * (port.news_told + 3 * timeouts + 3)) << "looked between news";
    }
}

}  // namespace
