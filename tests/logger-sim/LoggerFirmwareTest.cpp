// The simulated logger's replies frame by frame, its rejections, and its recording model on the
// virtual clock: sampling, one-time end, loop wraps, reservations, stop, download flag, memory.
#include <gtest/gtest.h>

#include <QList>
#include <cmath>
#include <limits>
#include <vector>

#include "LoggerFirmware.h"
#include "SyntheticClimate.h"
#include "common/DayNumber.h"
#include "convert/Sensirion.h"

namespace {

// One second as a fraction of a day, the unit of every day number here.
constexpr double kSecond = 1.0 / 86400;

// 2024-01-15 10:00:00. A literal: a day number computed during static initialisation could
// run before the day-number helpers' own tables are set up.
constexpr double kJan15 = 45306.0 + 10.0 / 24;

// Sends a frame given without its CR and returns the reply with the CR stripped.
QByteArray Send(LoggerFirmware& logger, const QByteArray& frame) {
    // The CR is added on the way in and checked and stripped on the way out, so tests write frames
    // and replies without it.
    QByteArray reply = logger.HandleFrame(frame + '\r');
    EXPECT_TRUE(reply.endsWith('\r')) << frame.constData();
    reply.chop(1);
    return reply;
}

// The data field of a reply, as the PC takes it: the text after the blank.
QByteArray Data(const QByteArray& reply) {
    // With no blank, indexOf gives -1 and mid(0) returns the whole reply, so a reply of "01"
    // yields "01".
    return reply.mid(reply.indexOf(' ') + 1);
}

int Hex(const QByteArray& text) {
    bool ok = false;
    // A bad digit records a test failure and returns 0, so later checks go on with a plain value.
    const int value = text.toInt(&ok, 16);
    EXPECT_TRUE(ok) << text.constData();
    return value;
}

QByteArray Hex4(int value) {
    // Upper-case digits are needed because the firmware rejects lower-case ones; 1000 gives "3E8"
    // and then "03E8".
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

void ExpectMatchesClimate(const RawReading& raw, double day_number) {
    // Tolerances are 0.01 for temperature and 0.05 for humidity, measured against the synthetic
    // climate at the sample's time.
    const SENSIRION::DecodedSample decoded = SENSIRION::DecodeSample(raw.sot, raw.sorh);
    const ClimateReading climate = SyntheticClimate::At(day_number);
    EXPECT_NEAR(decoded.temperature_c, climate.temperature_c, 0.01);
    EXPECT_NEAR(decoded.humidity, climate.humidity, 0.05);
}

// Downloads the memory as the PC does: information from "23", "44" and "13", blocks of 1000
// with "21", the wrapped memory unrolled (oldest after the write position first), and the time
// of sample i = start + (written − count + i − 1) intervals. Checks each sample against the
// synthetic climate at that time.
void ExpectDownloadGivesTimeOrder(LoggerFirmware& logger, int interval_seconds) {
    // "23" gives the write position in bytes and each sample takes four bytes, so "23 0190" (400
    // bytes) means 100 samples.
    const int write_position = Hex(Data(Send(logger, "23 "))) / 4;
    const QByteArray mode = Data(Send(logger, "44 "));
    // A mode reply such as "44 0102" starts with 01 for loop mode and carries the loop count 2 in
    // its next two digits; one-time mode gives 0.
    const int loop_count = mode.startsWith("01") ? Hex(mode.mid(2, 2)) : 0;
    // Once the memory has wrapped every slot holds a sample, so the whole memory is read.
    const int count = loop_count > 0 ? LoggerFirmware::kMemorySamples : write_position;
    ASSERT_GT(count, 0);
    const QByteArray start_text = Data(Send(logger, "13 "));
    // The "13" text is six hex pairs: year after 2000, month, day, hour, minute, second.
    const double start = DayNumberFromParts(
        2000 + Hex(start_text.mid(0, 2)), Hex(start_text.mid(2, 2)), Hex(start_text.mid(4, 2)),
        Hex(start_text.mid(6, 2)), Hex(start_text.mid(8, 2)), Hex(start_text.mid(10, 2)));

    std::vector<QByteArray> groups;
    // Blocks of at most 1000 samples: a count of 2500 reads 1–1000, 1001–2000 and 2001–2500.
    for (int first = 1; first <= count; first += 1000) {
        const int last = std::min(first + 999, count);
        // For first 1001 and last 2000 the frame is "21 03E907D0".
        const QByteArray reply = Send(logger, "21 " + Hex4(first) + Hex4(last));
        ASSERT_TRUE(reply.startsWith("21 ")) << reply.left(10).constData();
        for (const QByteArray& group : Data(reply).split(',')) {
            groups.push_back(group);
        }
    }
    ASSERT_EQ(static_cast<int>(groups.size()), count);
    // In loop mode the slot at the write position holds the oldest sample, so rotating puts it
    // first: after 30100 samples the position is 100, and slots 101–15000 come before 1–100.
    if (loop_count > 0 && write_position < LoggerFirmware::kMemorySamples) {
        std::rotate(groups.begin(), groups.begin() + write_position, groups.end());
    }
    // The count of all samples ever written; loop counts above four are reported as four (see
    // LoopMemoryWrapsAndCountsUpToFour), so the times hold only for fewer than five wraps.
    const std::int64_t written =
        write_position + std::int64_t{LoggerFirmware::kMemorySamples} * loop_count;
    for (int i = 1; i <= count; ++i) {
        const QByteArray& group = groups[static_cast<std::size_t>(i - 1)];
        ASSERT_EQ(group.size(), 8) << i;
        const RawReading raw{static_cast<std::uint16_t>(Hex(group.left(4))),
                             static_cast<std::uint16_t>(Hex(group.mid(4)))};
        // After 30100 samples with count 15000, sample 1 lies 15100 intervals after the start.
        const double at =
            start + static_cast<double>(written - count + i - 1) * interval_seconds * kSecond;
        SCOPED_TRACE(testing::Message() << "sample " << i);
        ExpectMatchesClimate(raw, at);
        // Stops at the first bad sample, so one shifted time does not produce thousands of
        // failures.
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

// --- replies ---------------------------------------------------------------------------------

TEST(LoggerFirmwareReplies, EveryCommandInOneSession) {
    // Steps in order on one logger; later replies show what earlier frames changed.
    const struct {
        // Each step depends on the ones before it, so the order of the table matters.
        const char* frame;
        const char* reply;
    } steps[] = {
        {"00 ", "00 VRN10-TH20"},
        {"02 ", "02 18010F0A0000"},
        {"01 13010B0A141E", "01"},  // 2019-01-11 10:20:30
        {"02 ", "02 13010B0A141E"},
        // A fresh logger: nothing recorded, no reservation, no alarms, default name.
        {"12 ", "12 000A"},
        {"13 ", "13 000000000000"},
        {"15 ", "15 0000000000"},
        {"1A ", "1A 0000"},
        {"1B ", "1B 0000"},
        {"23 ", "23 0000"},
        {"42 ", "42 00"},
        {"44 ", "44 0000"},
        {"45 ", "45 03A0"},
        {"47 ", "47 30303030"},
        {"49 ", "49 00"},
        {"50 ", "50 00"},
        {"61 ", "61 0500"},
        {"63 ", "63 0512"},
        {"65 ", "65 4500"},
        {"67 ", "67 4487"},
        // Settings read back.
        {"18 8F3C", "18"},
        {"1A ", "1A 8F3C"},
        {"19 0BB8", "19"},
        {"1B ", "1B 0BB8"},
        {"1C 0105", "1C"},
        {"1D ", "1D 0105"},
        {"46 30303132", "46"},
        {"47 ", "47 30303132"},
        {"43 01", "43"},
        {"50 ", "50 01"},
        {"48 01", "48"},
        {"49 ", "49 01"},
        // A recording: its interval becomes the active one, a new download is due.
        {"11 0105", "11"},
        {"12 ", "12 0105"},
        {"1D ", "1D 0105"},
        {"13 ", "13 13010B0A141E"},
        {"42 ", "42 01"},
        {"23 ", "23 0004"},
        {"44 ", "44 0100"},
        {"49 ", "49 00"},
        // A reservation next to the running recording, then both ended by "17".
        {"14 1F0A1E", "14"},
        {"16 0002", "16"},
        {"15 ", "15 1F0A1E0002"},
        {"42 ", "42 05"},
        {"17 ", "17"},
        {"42 ", "42 00"},
        {"15 ", "15 0000000000"},
        {"23 ", "23 0004"},
    };
    // The clock starts at kJan15, so the first "02" gives 18010F0A0000: 2024-01-15 10:00:00 in hex
    // pairs.
    LoggerFirmware logger(kJan15);
    for (const auto& step : steps) {
        EXPECT_EQ(Send(logger, step.frame), QByteArray(step.reply)) << step.frame;
    }
}

TEST(LoggerFirmwareReplies, FirmwareVersionDigits) {
    const struct {
        FirmwareVersion version;
        const char* reply;
    } cases[] = {
        {{2, 0}, "00 VRN10-TH20"},
        {{0, 1}, "00 VRN10-TH01"},
        {{1, 10}, "00 VRN10-TH1A"},
        {{15, 15}, "00 VRN10-THFF"},
    };
    // Major and minor are one hex digit each after "TH": {1, 10} gives "1A" and {15, 15} gives
    // "FF".
    for (const auto& c : cases) {
        LoggerFirmware logger;
        logger.SetFirmwareVersion(c.version);
        EXPECT_EQ(Send(logger, "00 "), QByteArray(c.reply));
    }
}

TEST(LoggerFirmwareReplies, BatteryAndOperationStateBits) {
    const struct {
        bool low, fault, paused, reserved;
        const char* reply;
    } cases[] = {
        {true, false, false, false, "42 08"},
        {false, true, false, false, "42 10"},
        {false, false, true, false, "42 02"},
        {true, true, true, true, "42 1E"},
    };
    // The flags add up in the state byte: low 08, fault 10, paused 02, reserved 04, so all four
    // give 1E; a paused recording shows 02 without the 01 of a running one.
    for (const auto& c : cases) {
        LoggerFirmware logger(kJan15);
        logger.SetBatteryFlags(c.low, c.fault);
        if (c.paused) {
            Send(logger, "11 000A");
            logger.SetPaused(true);
        }
        if (c.reserved) {
            Send(logger, "14 1F0A1E");
            Send(logger, "16 000A");
        }
        EXPECT_EQ(Send(logger, "42 "), QByteArray(c.reply));
    }
    LoggerFirmware logger;
    logger.SetBatteryCount(0x1234);
    // The battery count comes back as four hex digits.
    EXPECT_EQ(Send(logger, "45 "), "45 1234");
}

TEST(LoggerFirmwareReplies, RejectsMalformedFramesAndBadParameters) {
    const char* frames[] = {
        "",                   // nothing
        "00 ",                // no CR
        "00\r",               // no blank
        "0 \r",               // code too short
        "99 \r",              // unknown code
        "1a \r",              // codes are upper case
        "00 X\r",             // parameter where none belongs
        "01 13010B0A14\r",    // parameter too short
        "01 13010B0A141G\r",  // not hexadecimal
        "01 13010b0A141E\r",  // lower-case digit
        "01 130D0B0A141E\r",  // month 13
        "01 13021E0A141E\r",  // 30 February
        "01 13010B18141E\r",  // hour 24
        "01 13010B0A3C1E\r",  // minute 60
        "11 020A\r",          // unit neither seconds nor minutes
        "11 0000\r",          // interval 0
        "14 000A1E\r",        // day 0
        "14 200A1E\r",        // day 32
        "14 1F181E\r",        // hour 24
        "16 0105\r",          // reservation interval without a start time
        "18 12345\r",         // alarm word of five digits
        "43 02\r",            // neither one-time nor loop
        "46 3030303\r",       // name of seven digits
        "48 00\r",            // only "01" marks the data downloaded
        "21 00010001\r",      // nothing recorded
    };
    // A fresh logger for each frame keeps one rejection from affecting the next, and the last
    // frame needs an empty memory; HandleFrame is called directly because some frames lack the CR
    // that Send would add.
    for (const char* frame : frames) {
        LoggerFirmware logger(kJan15);
        EXPECT_EQ(logger.HandleFrame(frame), "ERR\r")
            << QByteArray(frame).toPercentEncoding().constData();
    }
}

TEST(LoggerFirmwareReplies, BlockRangeMustLieInWrittenMemory) {
    LoggerFirmware logger(kJan15);
    // Interval of one second: the first sample is taken at once and a second one after a second,
    // so two samples are written.
    Send(logger, "11 0001");
    logger.AdvanceSeconds(1);  // two samples
    // Rejected ranges: first sample 0, first after last, last beyond the two written, and a last
    // of only three digits.
    for (const char* frame : {"21 00000001", "21 00020001", "21 00010003", "21 0001000"}) {
        EXPECT_EQ(Send(logger, frame), "ERR") << frame;
    }
    EXPECT_TRUE(Send(logger, "21 00010002").startsWith("21 "));
}

TEST(LoggerFirmwareReplies, OldFirmwareKnowsNoCorrectionNorActiveInterval) {
    LoggerFirmware logger;
    logger.SetFirmwareVersion({0, 1});
    // Firmware 0.1 answers ERR to the correction reads and to the active-interval commands; 0.2
    // answers "1D" with the default 000A.
    for (const char* frame : {"61 ", "63 ", "65 ", "67 ", "1C 0105", "1D "}) {
        EXPECT_EQ(Send(logger, frame), "ERR") << frame;
    }
    logger.SetFirmwareVersion({0, 2});
    EXPECT_EQ(Send(logger, "1D "), "1D 000A");
}

// --- clock and recording ---------------------------------------------------------------------

TEST(LoggerFirmwareRecording, ClockRunsAndSettingItKeepsTheRecordingPace) {
    LoggerFirmware logger(kJan15);
    // 3661.5 s is 1 h 1 min 1.5 s, so the clock reads 11:01:01 and the half second is dropped.
    logger.AdvanceSeconds(3661.5);
    EXPECT_EQ(Send(logger, "02 "), "02 18010F0B0101");

    Send(logger, "11 000A");  // first sample at once, then every 10 s
    // Samples at 0, 10 and 20 s give three by 25 s.
    logger.AdvanceSeconds(25);
    EXPECT_EQ(logger.TotalSamples(), 3);
    // The PC setting the clock (two hours on) neither adds nor drops samples.
    Send(logger, "01 18010F0D0000");
    // The next sample stays due 30 s into the recording, which is 5 s after the clock was set: 4 s
    // add nothing and the fifth second adds it, with the clock at 13:00:05.
    logger.AdvanceSeconds(4);
    EXPECT_EQ(logger.TotalSamples(), 3);
    logger.AdvanceSeconds(1);
    EXPECT_EQ(logger.TotalSamples(), 4);
    EXPECT_EQ(Send(logger, "02 "), "02 18010F0D0005");
}

TEST(LoggerFirmwareRecording, SamplesEveryIntervalFourBytesEach) {
    LoggerFirmware logger(kJan15);
    Send(logger, "43 00");
    Send(logger, "11 0001");
    EXPECT_EQ(logger.State(), LoggerFirmware::RunState::Recording);
    const std::pair<double, const char*> steps[] = {
        {0, "23 0004"}, {0.5, "23 0004"}, {0.5, "23 0008"}, {98, "23 0190"}};
    for (const auto& [seconds, reply] : steps) {
        logger.AdvanceSeconds(seconds);
        EXPECT_EQ(Send(logger, "23 "), QByteArray(reply));
    }
    ExpectDownloadGivesTimeOrder(logger, 1);
}

TEST(LoggerFirmwareRecording, OneTimeRecordingStopsWhenTheMemoryIsFull) {
    LoggerFirmware logger(kJan15);
    Send(logger, "43 00");
    Send(logger, "11 0002");
    // 14998 intervals give 14999 samples, so recording is still running; the 15000th sample fills
    // the memory and stops it, and 15000 × 4 = 60000 bytes is 0xEA60.
    logger.AdvanceSeconds(2 * 14998);
    EXPECT_EQ(Send(logger, "42 "), "42 01");
    logger.AdvanceSeconds(2);
    EXPECT_EQ(Send(logger, "42 "), "42 00");
    logger.AdvanceSeconds(3600);
    EXPECT_EQ(logger.TotalSamples(), 15000);
    EXPECT_EQ(Send(logger, "23 "), "23 EA60");
    EXPECT_EQ(Send(logger, "44 "), "44 0000");
    ExpectDownloadGivesTimeOrder(logger, 2);
}

TEST(LoggerFirmwareRecording, LoopMemoryWrapsAndCountsUpToFour) {
    const struct {
        std::int64_t samples;
        const char* position;
        const char* mode;
    } cases[] = {
        {1, "23 0004", "44 0100"},     {14999, "23 EA5C", "44 0100"}, {15000, "23 0000", "44 0101"},
        {15001, "23 0004", "44 0101"}, {30100, "23 0190", "44 0102"}, {60000, "23 0000", "44 0104"},
        {75000, "23 0000", "44 0104"}, {90123, "23 01EC", "44 0104"},
    };
    // Advancing samples − 1 seconds gives exactly that many samples, as the first is taken at
    // once; the position is (samples mod 15000) × 4 bytes and the loop count is samples / 15000,
    // capped at 4: 90123 leaves 123 samples, 492 bytes or 0x1EC, after six wraps reported as 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        LoggerFirmware logger(kJan15);
        Send(logger, "43 01");
        Send(logger, "11 0001");
        logger.AdvanceSeconds(static_cast<double>(c.samples - 1));
        EXPECT_EQ(logger.TotalSamples(), c.samples);
        EXPECT_EQ(Send(logger, "23 "), QByteArray(c.position));
        EXPECT_EQ(Send(logger, "44 "), QByteArray(c.mode));
        EXPECT_EQ(Send(logger, "42 "), "42 01");
    }
}

// Regression: a huge or endless clock step overflowed the skipped-sample and clock-second counts.
TEST(LoggerFirmwareRecording, HugeStepStopsTheClockAtTheLastDate) {
    // The last date the clock can reach; "02" shows it as 63 0C 1F 17 3B 3B, the year as its last
    // two digits 99.
    const double last = DayNumberFromParts(9999, 12, 31, 23, 59, 59);
    for (const double seconds : {1e20, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(seconds);
        LoggerFirmware logger(kJan15);
        Send(logger, "43 01");
        Send(logger, "11 0001");
        logger.AdvanceSeconds(seconds);
        EXPECT_EQ(Send(logger, "02 "), "02 630C1F173B3B");
        // Every second up to the last one was sampled; the memory ends with that last sample.
        const std::int64_t total = DayNumberToSeconds(last) - DayNumberToSeconds(kJan15) + 1;
        EXPECT_EQ(logger.TotalSamples(), total);
        // The slot of the last sample, 1-based: sample number total taken modulo the 15000 slots.
        EXPECT_EQ(logger.MemoryAt(static_cast<int>((total - 1) % 15000) + 1),
                  SyntheticClimate::RawAt(last));
        EXPECT_EQ(Send(logger, "44 "), "44 0104");
        // The clock stays at the last date, so further advances add no samples.
        logger.AdvanceSeconds(10);
        EXPECT_EQ(Send(logger, "02 "), "02 630C1F173B3B");
        EXPECT_EQ(logger.TotalSamples(), total);
    }
}

TEST(LoggerFirmwareRecording, WrappedMemoryUnrollsIntoTimeOrder) {
    const struct {
        int interval_seconds;
        double advance;
    } cases[] = {
        {1, 30099},          // two wraps and 100 samples
        {2, 2 * 15000 - 2},  // exactly one wrap: write position 0
        {2, 80000},          // 40001 samples due in one stretch, most never written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.advance);
        LoggerFirmware logger(kJan15);
        Send(logger, "43 01");
        // The "00" before the interval selects seconds as the unit; the interval follows as two
        // hex digits, so 2 gives "11 0002".
        Send(logger, "11 00" + QByteArray::number(c.interval_seconds, 16).rightJustified(2, '0'));
        logger.AdvanceSeconds(c.advance);
        ExpectDownloadGivesTimeOrder(logger, c.interval_seconds);
    }
}

TEST(LoggerFirmwareRecording, StopKeepsTheSamplesAndEndsSampling) {
    LoggerFirmware logger(kJan15);
    Send(logger, "11 000A");
    // Samples at 0, 10, …, 90 s make ten, or 40 bytes (0x28); after the stop, 600 s add none and
    // the start time stays at 10:00:00.
    logger.AdvanceSeconds(95);
    EXPECT_EQ(Send(logger, "17 "), "17");
    logger.AdvanceSeconds(600);
    EXPECT_EQ(logger.State(), LoggerFirmware::RunState::Stopped);
    EXPECT_EQ(Send(logger, "23 "), "23 0028");
    EXPECT_EQ(Send(logger, "13 "), "13 18010F0A0000");
    ExpectDownloadGivesTimeOrder(logger, 10);
}

TEST(LoggerFirmwareRecording, PauseSkipsTheSamplesDueMeanwhile) {
    LoggerFirmware logger(kJan15);
    Send(logger, "11 000A");
    logger.AdvanceSeconds(15);  // samples at 0 and 10 s
    logger.SetPaused(true);
    logger.AdvanceSeconds(100);
    EXPECT_EQ(logger.TotalSamples(), 2);
    logger.SetPaused(false);  // at 115 s: next sample at 120 s
    // The next sample stays on the 10 s grid of the recording, not on the moment the pause ended.
    logger.AdvanceSeconds(4);
    EXPECT_EQ(logger.TotalSamples(), 2);
    logger.AdvanceSeconds(1);
    EXPECT_EQ(logger.TotalSamples(), 3);
}

TEST(LoggerFirmwareRecording, DownloadFlagIsClearedByANewRecording) {
    LoggerFirmware logger(kJan15);
    Send(logger, "11 000A");
    logger.AdvanceSeconds(60);
    EXPECT_EQ(Send(logger, "49 "), "49 00");
    EXPECT_EQ(Send(logger, "48 01"), "48");
    EXPECT_EQ(Send(logger, "49 "), "49 01");
    Send(logger, "17 ");
    // Stopping keeps the download flag; only a new recording clears it, and that recording empties
    // the memory and takes one sample at once.
    EXPECT_EQ(Send(logger, "49 "), "49 01");
    Send(logger, "11 000A");
    EXPECT_EQ(Send(logger, "49 "), "49 00");
    EXPECT_EQ(Send(logger, "23 "), "23 0004");  // and the memory starts afresh
}

// --- reservation -----------------------------------------------------------------------------

TEST(LoggerFirmwareReservation, StartsAtTheNextOccurrenceOfDayHourMinute) {
    const struct {
        double clock;
        const char* start_frame;
        double expected;
    } cases[] = {
        {kJan15, "14 0F0A1E", DayNumberFromParts(2024, 1, 15, 10, 30)},
        {kJan15, "14 0F0900", DayNumberFromParts(2024, 2, 15, 9, 0)},  // today's has passed
        {kJan15, "14 0A0A1E", DayNumberFromParts(2024, 2, 10, 10, 30)},
        // No 31 February: the 31st of March.
        {DayNumberFromParts(2024, 2, 10, 8, 0), "14 1F0000", DayNumberFromParts(2024, 3, 31)},
        {DayNumberFromParts(2024, 12, 31, 23, 59, 30), "14 010000", DayNumberFromParts(2025, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start_frame);
        LoggerFirmware logger(c.clock);
        Send(logger, "43 01");
        EXPECT_EQ(Send(logger, c.start_frame), "14");
        // A start time alone does not arm the reservation; the "16" interval does, and the state
        // then shows the reserved bit 04.
        EXPECT_EQ(Send(logger, "42 "), "42 00");  // not armed before its interval
        EXPECT_EQ(Send(logger, "16 0105"), "16");
        EXPECT_EQ(Send(logger, "42 "), "42 04");
        EXPECT_EQ(Send(logger, "15 "), QByteArray("15 ") + (c.start_frame + 3) + "0105");
        EXPECT_NEAR(logger.ReservationStart(), c.expected, 1e-9);

        // One second before the start nothing is sampled; at the start the first sample is taken
        // at once, the reserved interval becomes the active one, and the reservation is cleared.
        logger.AdvanceSeconds((c.expected - c.clock) * 86400 - 1);
        EXPECT_EQ(logger.TotalSamples(), 0);
        logger.AdvanceSeconds(1);
        EXPECT_EQ(Send(logger, "42 "), "42 01");
        EXPECT_NEAR(logger.RecordStart(), c.expected, 1e-9);
        EXPECT_EQ(logger.TotalSamples(), 1);
        EXPECT_EQ(Send(logger, "12 "), "12 0105");
        EXPECT_EQ(Send(logger, "44 "), "44 0100");
        EXPECT_EQ(Send(logger, "15 "), "15 0000000000");
    }
}

TEST(LoggerFirmwareReservation, ReplacesTheRunningRecordingWhenItStarts) {
    LoggerFirmware logger(kJan15);
    Send(logger, "11 0001");
    Send(logger, "14 0F0A05");
    Send(logger, "16 000A");
    // 299 s at a 1 s interval give 300 samples; at 300 s (10:05:00) the reserved recording
    // replaces the running one and empties the memory, so samples at 300, 310 and 320 s leave
    // three.
    logger.AdvanceSeconds(299);
    EXPECT_EQ(logger.TotalSamples(), 300);
    logger.AdvanceSeconds(25);  // reserved start at 10:05:00, then 10 s samples
    EXPECT_EQ(logger.TotalSamples(), 3);
    EXPECT_EQ(Send(logger, "13 "), "13 18010F0A0500");
    ExpectDownloadGivesTimeOrder(logger, 10);
}

TEST(LoggerFirmwareReservation, StopCancelsIt) {
    LoggerFirmware logger(kJan15);
    Send(logger, "14 0F0A1E");
    Send(logger, "16 0105");
    EXPECT_EQ(Send(logger, "17 "), "17");
    EXPECT_EQ(Send(logger, "42 "), "42 00");
    logger.AdvanceSeconds(86400);
    EXPECT_EQ(logger.State(), LoggerFirmware::RunState::Stopped);
    EXPECT_EQ(logger.TotalSamples(), 0);
    // The stop also cleared the start time, so an interval on its own is refused, as in the reject
    // list.
    EXPECT_EQ(Send(logger, "16 0105"), "ERR");  // the start time went with it
}

TEST(LoggerFirmwareReservation, SettingTheClockMovesItsStart) {
    LoggerFirmware logger(kJan15);
    Send(logger, "14 0F0A1E");
    Send(logger, "16 0105");
    // Setting the clock to 11:00 puts today's 10:30 in the past, so the start moves to the 15th of
    // the next month.
    Send(logger, "01 18010F0B0000");  // 11:00: today's 10:30 has passed
    EXPECT_NEAR(logger.ReservationStart(), DayNumberFromParts(2024, 2, 15, 10, 30), 1e-9);
}

// --- measured values -------------------------------------------------------------------------

TEST(LoggerFirmwareMeasurement, BlockAndLiveReadingsDecodeToTheClimate) {
    LoggerFirmware logger(kJan15);
    Send(logger, "11 000A");
    // 990 s at a 10 s interval give 100 samples, at 0 to 990 s, which "21 00010064" reads as
    // samples 1 to 100.
    logger.AdvanceSeconds(990);
    const QList<QByteArray> groups = Data(Send(logger, "21 00010064")).split(',');
    ASSERT_EQ(groups.size(), 100);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        const QByteArray& group = groups[i];
        ExpectMatchesClimate({static_cast<std::uint16_t>(Hex(group.left(4))),
                              static_cast<std::uint16_t>(Hex(group.mid(4)))},
                             kJan15 + i * 10 * kSecond);
    }

    logger.AdvanceSeconds(12345);
    // "31" and "32" give the two raw words of a live reading at the current clock, decoded like a
    // stored sample.
    const RawReading live{static_cast<std::uint16_t>(Hex(Data(Send(logger, "31 ")))),
                          static_cast<std::uint16_t>(Hex(Data(Send(logger, "32 "))))};
    ExpectMatchesClimate(live, logger.Clock());
}

TEST(LoggerFirmwarePreload, GivesTheStatedMemoryInTimeOrder) {
    const struct {
        PreloadedRecording recording;
        const char* position;
        const char* mode;
        int interval_seconds;
    } cases[] = {
        {{3, 0, false, {false, 10}, DayNumberFromParts(2019, 1, 11, 10)}, "23 000C", "44 0000", 10},
        {{2500, 2, false, {true, 1}, DayNumberFromParts(2023, 6, 1)}, "23 2710", "44 0102", 60},
        {{15000, 0, false, {false, 2}, DayNumberFromParts(2023, 6, 1)}, "23 EA60", "44 0000", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        LoggerFirmware logger(kJan15);
        logger.Preload(c.recording);
        // None of these preloads runs, so the state byte is 00.
        EXPECT_EQ(Send(logger, "42 "), "42 00");
        EXPECT_EQ(Send(logger, "23 "), QByteArray(c.position));
        EXPECT_EQ(Send(logger, "44 "), QByteArray(c.mode));
        ExpectDownloadGivesTimeOrder(logger, c.interval_seconds);
    }
}

TEST(LoggerFirmwarePreload, RunningRecordingGoesOnAtItsPace) {
    LoggerFirmware logger(kJan15);
    PreloadedRecording recording;
    recording.write_position = 100;
    recording.interval = {false, 10};
    // A start 100 intervals back makes the 101st sample due now, so after 15 s the samples at 0
    // and 10 s give 102 in all.
    recording.start = kJan15 - 1000 * kSecond;  // the next sample falls due now
    recording.running = true;
    logger.Preload(recording);
    logger.AdvanceSeconds(15);
    EXPECT_EQ(logger.TotalSamples(), 102);
    ExpectDownloadGivesTimeOrder(logger, 10);
}

}  // namespace
