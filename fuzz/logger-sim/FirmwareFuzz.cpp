// libFuzzer target for the simulated logger's firmware: any frames, clock steps and simulator
// controls in any order get well-formed replies and leave the memory counters in range.
#include <QByteArray>
#include <QByteArrayView>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "LoggerFirmware.h"
#include "common/DayNumber.h"

namespace {

// 2024-01-15 10:00:00.
constexpr double kStartClock = 45306.0 + 10.0 / 24;
constexpr int kMaxCostlySteps = 16;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::uint32_t Bytes(QByteArrayView piece, qsizetype at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype k = at + i;
        value = (value << 8) | (k < piece.size() ? static_cast<std::uint8_t>(piece[k]) : 0u);
    }
    return value;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// What must hold of the logger after every step.
void CheckState(const LoggerFirmware& logger) {
    Check(logger.WritePosition() >= 0 && logger.WritePosition() <= LoggerFirmware::kMemorySamples);
    Check(logger.LoopCount() >= 0 && logger.LoopCount() <= LoggerFirmware::kMaxLoopCount);
    Check(logger.FilledSamples() >= 0 && logger.FilledSamples() <= LoggerFirmware::kMemorySamples);
    Check(logger.TotalSamples() >= 0);
    Check(logger.HasRecording() || logger.TotalSamples() == 0);
    Check(std::isfinite(logger.Clock()));
}

// A block reply carries exactly the groups asked for: eight hexadecimal digits each, commas
// between them.
void CheckBlock(QByteArrayView parameter, QByteArrayView data) {
    const int first = QByteArray(parameter.first(4).data(), 4).toInt(nullptr, 16);
    const int last = QByteArray(parameter.sliced(4).data(), 4).toInt(nullptr, 16);
    const qsizetype groups = last - first + 1;
    Check(groups >= 1 && data.size() == groups * 9 - 1);
    for (qsizetype i = 0; i < data.size(); ++i) {
        Check(i % 9 == 8 ? data[i] == ',' : IsHexDigit(data[i]));
    }
}

void SendFrame(LoggerFirmware& logger, QByteArrayView frame) {
    const QByteArray reply = logger.HandleFrame(frame);
    Check(reply.endsWith('\r'));
    if (reply == "ERR\r") {
        return;
    }
    // A good reply: the frame's code, then either CR or a blank, a data field and CR.
    Check(frame.size() >= 4 && reply.startsWith(frame.first(2)));
    const QByteArrayView rest = QByteArrayView(reply).sliced(2);
    Check(rest == "\r" || (rest.size() > 2 && rest[0] == ' '));
    const QByteArrayView data =
        rest.size() > 2 ? rest.sliced(1, rest.size() - 2) : QByteArrayView();
    Check(!data.contains('\r') && !data.contains(' '));

    const QByteArrayView code = frame.first(2);
    const QByteArrayView parameter = frame.sliced(3, frame.size() - 4);
    if (code == "21") {
        CheckBlock(parameter, data);
    }
    if (code == "01") {
        // The clock reads back as it was set.
        Check(logger.HandleFrame("02 \r") == "02 " + parameter.toByteArray() + '\r');
    }
}

void Advance(LoggerFirmware& logger, QByteArrayView piece) {
    const std::uint32_t e = Bytes(piece, 1, 1);
    const int exponent = e >= 0xC0 ? 33 + static_cast<int>(e & 0x3F) : static_cast<int>(e % 33);
    const double seconds =
        e == 0xFF ? std::numeric_limits<double>::infinity()
                  : std::ldexp(static_cast<double>(Bytes(piece, 2, 2)) / 65536.0, exponent);
    const double before = logger.Clock();
    logger.AdvanceSeconds(seconds);
    // The clock moves by exactly the time advanced (a reservation that starts on the way only
    // takes off the rounding of its start), or as far as the last date and stops there.
    const double moved = (logger.Clock() - before) * 86400.0;
    const DateTimeParts last{9999, 12, 31, 23, 59, 59};
    Check(std::fabs(moved - seconds) < 1e-3 ||
          (SplitDayNumber(logger.Clock()) == last && moved < seconds));
}

void Preload(LoggerFirmware& logger, QByteArrayView piece) {
    const std::uint32_t flags = Bytes(piece, 7, 1);
    PreloadedRecording recording;
    recording.write_position = static_cast<int>(Bytes(piece, 1, 2) % 15001);
    recording.loop_mode = (flags & 1) != 0;
    recording.loops = static_cast<int>(Bytes(piece, 3, 3) % ((flags & 8) != 0 ? 6 : 1000001));
    recording.running = (flags & 2) != 0;
    recording.interval = {(flags & 4) != 0, static_cast<int>(Bytes(piece, 6, 1) % 255 + 1)};
    // As the simulator's options place it: the samples end at the clock.
    const double samples = static_cast<double>(recording.loops) * LoggerFirmware::kMemorySamples +
                           recording.write_position;
    recording.start =
        (flags & 16) != 0
            ? std::floor(logger.Clock() * 86400.0) / 86400.0
            : std::floor(logger.Clock() * 86400.0 - samples * recording.interval.Seconds()) /
                  86400.0;
    logger.Preload(recording);
}

void Control(LoggerFirmware& logger, QByteArrayView piece) {
    const std::uint32_t version = Bytes(piece, 1, 1);
    const std::uint32_t flags = Bytes(piece, 2, 1);
    logger.SetFirmwareVersion({static_cast<int>(version >> 4), static_cast<int>(version & 15)});
    logger.SetBatteryFlags((flags & 1) != 0, (flags & 2) != 0);
    logger.SetBatteryCount(static_cast<int>(Bytes(piece, 3, 2)));
    if ((flags & 4) != 0) {
        logger.SetPaused(true);
    }
    if ((flags & 8) != 0) {
        logger.SetPaused(false);
    }
}

}  // namespace

// Input: pieces split after each CR. A piece is a frame, unless its first byte is
//   '~'  advance the clock: byte e and a two-byte m give m / 65536 * 2^(e mod 33) seconds (up
//        to 136 years); e from 0xC0 on gives 2^(33 + (e & 0x3F)) instead, as far as the control
//        channel's "advance" and the clock speed-up reach, and 0xFF an endless step;
//   '^'  preload a recording as the simulator's options do: write position (two bytes), loop
//        count (three bytes), interval number, flags (bit 0 loop mode, bit 1 keep running, bit 2
//        minutes, bit 3 loop count modulo 6, bit 4 start at the clock instead of before it);
//   '!'  simulator controls: firmware version (major in the high four bits), flags (bit 0
//        battery low, bit 1 battery fault, bit 2 pause, bit 3 resume), battery count (two bytes).
// At most 16 clock steps and preloads are taken from one input, so that no input runs long.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoggerFirmware logger(kStartClock);
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    int costly = 0;
    qsizetype start = 0;
    while (start < input.size()) {
        qsizetype end = input.indexOf('\r', start);
        end = end < 0 ? input.size() : end + 1;
        const QByteArrayView piece = input.sliced(start, end - start);
        start = end;
        switch (piece[0]) {
            case '~':
                if (++costly <= kMaxCostlySteps) {
                    Advance(logger, piece);
                }
                break;
            case '^':
                if (++costly <= kMaxCostlySteps) {
                    Preload(logger, piece);
                }
                break;
            case '!':
                Control(logger, piece);
                break;
            default:
                SendFrame(logger, piece);
                break;
        }
        CheckState(logger);
    }
    // The simulator's status line is made from any state.
    Check(!logger.Describe().isEmpty());
    return 0;
}
