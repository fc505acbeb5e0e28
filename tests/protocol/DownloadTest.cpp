// Downloads through the firmware model: the 4 → 5 → 15 chain, time stamps, block requests, the
// loop memory put back into time order, and every way the blocks can fail to add up.
#include "ProtocolRig.h"
#include "convert/Sensirion.h"
#include "text/LangageSet.h"

namespace {

using F = HardStatusField;

// Each test preloads the firmware model's memory, connects, requests kStopAndDownload and then
// checks the frames sent, the window handed to the frontend and the published record; before_reply
// lets a test replace or spoil single replies.
class DownloadTest : public ProtocolRig {
  protected:
    // Builds a recording in the firmware model: write_position is how many samples the current
    // pass has written, and loops is how many full passes came before it. Loop mode is on just
    // when loops is above zero.
    void Preload(int write_position, int loops, LoggerInterval interval, double start) {
        PreloadedRecording rec;
        rec.write_position = write_position;
        rec.loops = loops;
        rec.loop_mode = loops > 0;
        rec.interval = interval;
        rec.start = start;
        firmware.Preload(rec);
    }

    // The value the download must show for a raw memory sample.
    double ExpectedTemperature(int memory_position) const {
        // Memory positions count from 1, as the callers show: samples i = 0..2 use positions i +
        // 1, and the wrapped test reads positions 1 to 15000.
        const RawReading raw = firmware.MemoryAt(memory_position);
        SorelCorrectionModule line;
        // Builds the correction line here from fixed read values and rounds to hundredths, so the
        // download is compared against a separate computation instead of against its own result.
        line.SetReadValues(std::vector<double>{5.00, 45.00, 5.12, 44.87});
        return RoundToHundredths(
            line.ApplyCorrection(SENSIRION::DecodeSample(raw.sot, raw.sorh).temperature_c));
    }

    // FramesSince(0) covers every frame sent since the rig started; only the block requests, which
    // start with 21, are kept.
    QStringList BlockFrames() const { return FramesSince(0).filter(QRegularExpression("^21 ")); }

    // Fixed start of every preloaded recording as a day number; each date check is an offset from
    // it.
    const double start_ = DayNumberFromParts(2019, 1, 11, 10, 0, 0);
};

TEST_F(DownloadTest, ThreeSamplesAtTenSeconds) {
    // {false, 10} spaces samples ten seconds apart, which the dates at 0, 10 and 20 seconds past
    // the start confirm.
    Preload(3, 0, {false, 10}, start_);
    ConnectLogger();
    const std::size_t mark = port.frames.size();
    Request(kStopAndDownload);

    const QStringList frames = FramesSince(mark);
    EXPECT_EQ(frames.first(), "17 \r");
    // One request covers the whole range, from hex 0001 to 0003 inclusive, so it asks for three
    // samples.
    EXPECT_EQ(BlockFrames(), QStringList{"21 00010003\r"});
    // 48 01 is the last frame of a successful download; none of the failure paths below ever send
    // it.
    EXPECT_EQ(frames.last(), "48 01\r");

    ASSERT_EQ(frontend.opened_windows.size(), 1u);
    const DataSet& data = frontend.opened_windows[0];
    ASSERT_EQ(data.SampleCount(), 3u);
    const int seconds[] = {0, 10, 20};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SplitDayNumber(data.dates[i]), (DateTimeParts{2019, 1, 11, 10, 0, seconds[i]}));
        EXPECT_DOUBLE_EQ(data.channels[0].values[static_cast<std::size_t>(i)],
                         ExpectedTemperature(i + 1));
    }
    EXPECT_EQ(data.marks, (std::vector<int>{1, 0, 0}));
    // These are the kinds in the default temperature mode; FahrenheitChannels shows 11 and 14
    // becoming 12 and 15, while 13 stays.
    EXPECT_EQ(data.channels[0].kind, 11);
    EXPECT_EQ(data.channels[1].kind, 13);
    EXPECT_EQ(data.channels[2].kind, 14);
    EXPECT_EQ(data.data_form_type, kDownloadedData);
    EXPECT_EQ(data.hard_stat[F::IntervalValue].ToInteger(), 10);
    EXPECT_EQ(data.hard_stat[F::RecordCount].ToInteger(), 3);

    // Marked downloaded in the logger and in the published record; progress over.
    EXPECT_TRUE(firmware.Downloaded());
    EXPECT_EQ(Published()[F::DownloadState].ToInteger(), 16);
    EXPECT_FALSE(frontend.progress_shown);
    EXPECT_FALSE(status.ProgressShown());
    EXPECT_TRUE(frontend.LastPanelEnabled());
    EXPECT_TRUE(status.Protocol().Download().dates.empty());  // arrays freed
}

TEST_F(DownloadTest, BlocksOfAThousand) {
    Preload(2500, 0, {false, 2}, start_);
    ConnectLogger();
    Request(kStopAndDownload);
    // 2500 samples are split into requests of at most 1000: 0x0001–0x03E8 (1–1000), 0x03E9–0x07D0
    // (1001–2000) and 0x07D1–0x09C4 (2001–2500).
    EXPECT_EQ(BlockFrames(), (QStringList{"21 000103E8\r", "21 03E907D0\r", "21 07D109C4\r"}));
    ASSERT_EQ(frontend.opened_windows.size(), 1u);
    EXPECT_EQ(frontend.opened_windows[0].SampleCount(), 2500u);
}

TEST_F(DownloadTest, WrappedLoopMemoryComesBackInTimeOrder) {
    // Two full passes of 15000 plus 100 samples in the third make 30100 samples at one-minute
    // spacing. Memory keeps the last 15000, which fall 15100 through 30099 minutes after the
    // start.
    Preload(100, 2, {true, 1}, start_);
    ConnectLogger();
    Request(kStopAndDownload);
    ASSERT_EQ(frontend.opened_windows.size(), 1u);
    const DataSet& data = frontend.opened_windows[0];
    ASSERT_EQ(data.SampleCount(), 15000u);
    const double minute = 1.0 / 1440;
    EXPECT_EQ(SplitDayNumber(data.dates.front()), SplitDayNumber(start_ + 15100 * minute));
    EXPECT_EQ(SplitDayNumber(data.dates.back()), SplitDayNumber(start_ + 30099 * minute));
    // The oldest sample is the one after the write position.
    EXPECT_DOUBLE_EQ(data.channels[0].values.front(), ExpectedTemperature(101));
    // Positions 101..15000 fill indices 0..14899, and positions 1..100 follow from index 14900, so
    // the order wraps at the end of memory.
    EXPECT_DOUBLE_EQ(data.channels[0].values[14899], ExpectedTemperature(15000));
    EXPECT_DOUBLE_EQ(data.channels[0].values[14900], ExpectedTemperature(1));
    EXPECT_DOUBLE_EQ(data.channels[0].values.back(), ExpectedTemperature(100));
    EXPECT_EQ(data.hard_stat[F::LoopCount].ToInteger(), 2);
}

TEST_F(DownloadTest, TrailingCommaOrNotGivesTheSameSamples) {
    Preload(5, 0, {false, 10}, start_);
    ConnectLogger();
    Request(kStopAndDownload);
    // The first download above used the firmware's replies unchanged. From here each block reply
    // toggles its trailing comma, dropping it when present and adding it when absent, and the
    // second download must give the same channels 0 and 1.
    before_reply = [this](const QByteArray& frame) {
        if (!frame.startsWith("21")) {
            return QByteArray();
        }
        QByteArray reply = firmware.HandleFrame(frame);
        reply.chop(1);  // CR
        return (reply.endsWith(',') ? reply.chopped(1) : reply + ",") + "\r";
    };
    Request(kStopAndDownload);
    ASSERT_EQ(frontend.opened_windows.size(), 2u);
    EXPECT_EQ(frontend.opened_windows[0].channels[0].values,
              frontend.opened_windows[1].channels[0].values);
    EXPECT_EQ(frontend.opened_windows[0].channels[1].values,
              frontend.opened_windows[1].channels[1].values);
}

TEST_F(DownloadTest, BlocksThatDoNotAddUpFail) {
    // The offsets assume a reply that starts with the three-character echo "21 " and has
    // eight-digit groups: index 3 is the first group's first digit and index 11 the comma after
    // it. The missing-sample case searches for the last comma from size − 2, so a trailing comma
    // is skipped and the final group is the one cut.
    const struct {
        const char* what;
        std::function<QByteArray(QByteArray)> spoil;  // the block reply without its CR
    } cases[] = {
        {"one sample missing",
         [](QByteArray r) { return r.left(r.lastIndexOf(',', r.size() - 2) + 1); }},
        // Regression: ",," used to count as an extra sample of value 0.
        {"empty group", [](QByteArray r) { return r.replace(11, 1, ",,"); }},
        {"seven digits", [](QByteArray r) { return r.remove(3, 1); }},
        {"not hexadecimal", [](QByteArray r) { return r.replace(3, 1, "G"); }},
        {"no echo and blank", [](QByteArray r) { return r.mid(3); }},
    };
    Preload(3, 0, {false, 10}, start_);
    ConnectLogger();
    // ConnectLogger runs once; every failing case leaves the logger not downloaded, so the same
    // recording can be requested again for the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t mark = port.frames.size();
        frontend.messages.clear();
        before_reply = [&](const QByteArray& frame) {
            if (!frame.startsWith("21")) {
                return QByteArray();
            }
            // The spoiled reply gets its CR back, so only its content differs from a real reply.
            return c.spoil(firmware.HandleFrame(frame).chopped(1)) + "\r";
        };
        Request(kStopAndDownload);
        EXPECT_TRUE(frontend.opened_windows.empty());
        EXPECT_FALSE(FramesSince(mark).contains("48 01\r"));
        EXPECT_FALSE(frontend.progress_shown);
        EXPECT_FALSE(firmware.Downloaded());
        EXPECT_TRUE(frontend.LastPanelEnabled());
        // A reply without its echo fails the reply check (and is asked again) before assembly.
        if (std::string(c.what) != "no echo and blank") {
            EXPECT_EQ(frontend.messages, QStringList{MessageText(45)});
        }
    }
}

// Regression: a short block followed by a long one shifted samples against their time stamps.
TEST_F(DownloadTest, EveryBlockMustHoldWhatItWasAskedFor) {
    // 1500 samples give two requests, 0001–03E8 and 03E9–05DC. The first loses its last group and
    // the second gains it, so the total still adds up to 1500 and only a per-block count can catch
    // the shift.
    Preload(1500, 0, {false, 10}, start_);
    ConnectLogger();
    QByteArray moved;
    before_reply = [&](const QByteArray& frame) {
        if (!frame.startsWith("21")) {
            return QByteArray();
        }
        QByteArray reply = firmware.HandleFrame(frame).chopped(1);
        if (frame.startsWith("21 0001")) {
            // The first block's last group goes missing here and turns up after the second.
            const qsizetype cut = reply.lastIndexOf(',');
            moved = reply.mid(cut + 1);
            return reply.left(cut) + "\r";
        }
        // For the second block, moved already holds the group cut from the first, because the
        // blocks are requested in order.
        return reply + "," + moved + "\r";
    };
    Request(kStopAndDownload);
    EXPECT_TRUE(frontend.opened_windows.empty());
    EXPECT_EQ(frontend.messages, QStringList{MessageText(45)});
}

TEST_F(DownloadTest, FahrenheitChannels) {
    // Mode 1 switches the downloaded channels to Fahrenheit, as the changed kinds and the ×1.8 +
    // 32 value show; it is set before connecting.
    status.TempUnit().SaveTempMode(1);
    Preload(3, 0, {false, 10}, start_);
    ConnectLogger();
    Request(kStopAndDownload);
    ASSERT_EQ(frontend.opened_windows.size(), 1u);
    const DataSet& data = frontend.opened_windows[0];
    EXPECT_EQ(data.channels[0].kind, 12);
    EXPECT_EQ(data.channels[1].kind, 13);
    EXPECT_EQ(data.channels[2].kind, 15);
    // ExpectedTemperature rounds the Celsius value to hundredths, an error of up to 0.005 that
    // ×1.8 turns into 0.009; the tolerance of 0.011 covers that.
    EXPECT_NEAR(data.channels[0].values[0], ExpectedTemperature(1) * 1.8 + 32, 0.011);
}

TEST_F(DownloadTest, NothingRecordedMeansNoDownload) {
    // Without Preload the firmware holds no samples; the stop frame 17 is still sent first, but no
    // block request follows.
    ConnectLogger();
    const std::size_t mark = port.frames.size();
    Request(kStopAndDownload);
    EXPECT_EQ(frontend.messages, QStringList{MessageText(44)});
    EXPECT_TRUE(BlockFrames().isEmpty());
    EXPECT_EQ(FramesSince(mark).first(), "17 \r");
    EXPECT_TRUE(frontend.LastPanelEnabled());
}

// Regression: without a start time every sample was dated 1899-12-30 and the logger marked
// downloaded.
TEST_F(DownloadTest, NoStartTimeFailsTheDownload) {
    Preload(3, 0, {false, 10}, start_);
    ConnectLogger();
    // The 13 reply is replaced with one that gives no usable start time. The download must then
    // fail before any block request and leave the logger not downloaded.
    before_reply = [](const QByteArray& frame) {
        return frame.startsWith("13") ? QByteArray("13 FF0000000000\r") : QByteArray();
    };
    Request(kStopAndDownload);
    EXPECT_EQ(frontend.messages, QStringList{MessageText(45)});
    EXPECT_TRUE(BlockFrames().isEmpty());
    EXPECT_FALSE(firmware.Downloaded());
}

// Regression: without an interval every sample was dated at the start time, and the logger was
// marked downloaded.
TEST_F(DownloadTest, NoIntervalFailsTheDownload) {
    Preload(3, 0, {false, 10}, start_);
    // The hook is set before connecting, so the 12 and 1D replies carry non-hex digits during the
    // connection read too, leaving ActiveIntervalValue empty as the assert checks.
    before_reply = [](const QByteArray& frame) {
        if (frame.startsWith("12") || frame.startsWith("1D")) {
            return frame.left(2) + QByteArray(" ZZZZ\r");
        }
        return QByteArray();
    };
    ConnectLogger();
    ASSERT_TRUE(Published()[F::ActiveIntervalValue].IsEmpty());
    const std::size_t mark = port.frames.size();
    Request(kStopAndDownload);
    EXPECT_EQ(frontend.messages, QStringList{MessageText(45)});
    EXPECT_TRUE(BlockFrames().isEmpty());
    EXPECT_FALSE(FramesSince(mark).contains("48 01\r"));
    EXPECT_FALSE(firmware.Downloaded());
    EXPECT_TRUE(frontend.opened_windows.empty());
}

}  // namespace
