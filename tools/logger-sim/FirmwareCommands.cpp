// The logger's command table: each two-character command code with its parameter length and one
// short handler, plus the hexadecimal field readers and writers the handlers share.
#include <QDate>
#include <algorithm>
#include <iterator>

#include "LoggerFirmware.h"
#include "common/DayNumber.h"

namespace {

// A handler's answer: the reply's data field (empty when the reply carries none), or nothing to
// reject the frame with "ERR".
using Reply = std::optional<QByteArray>;

QByteArray Hex(int value, int digits) {
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

// Upper-case hexadecimal digits only, as the PC sends them.
std::optional<int> ParseHex(QByteArrayView digits) {
    if (digits.isEmpty() || digits.size() > 6) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

// Two-digit hexadecimal fields of a fixed-length parameter.
std::optional<std::vector<int>> ParseHexPairs(QByteArrayView parameter) {
    std::vector<int> values;
    for (qsizetype i = 0; i + 1 < parameter.size(); i += 2) {
        const std::optional<int> value = ParseHex(parameter.sliced(i, 2));
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

// FFVV: "00" seconds or "01" minutes, then the number 1..255.
std::optional<LoggerInterval> ParseInterval(QByteArrayView parameter) {
    const auto fields = ParseHexPairs(parameter);
    if (!fields || (*fields)[0] > 1 || (*fields)[1] == 0) {
        return std::nullopt;
    }
    return LoggerInterval{(*fields)[0] == 1, (*fields)[1]};
}

QByteArray FormatInterval(const LoggerInterval& interval) {
    return Hex(interval.minutes ? 1 : 0, 2) + Hex(interval.value, 2);
}

// YYMMDDhhmmss of a whole-second time.
QByteArray FormatDateTime(std::int64_t seconds) {
    const DateTimeParts parts = SplitDayNumber(DayNumberFromSeconds(seconds));
    return Hex(((parts.year - 2000) % 100 + 100) % 100, 2) + Hex(parts.month, 2) +
           Hex(parts.day, 2) + Hex(parts.hour, 2) + Hex(parts.minute, 2) + Hex(parts.second, 2);
}

// IIFF: two decimal digits of the integer part and two of the fraction.
QByteArray FormatCorrection(int hundredths) {
    return QByteArray::number(std::clamp(hundredths, 0, 9999)).rightJustified(4, '0');
}

// An alarm word: four hexadecimal digits, stored as they come.
Reply WriteWord(std::uint16_t& word, QByteArrayView parameter) {
    const auto value = ParseHex(parameter);
    if (!value) {
        return std::nullopt;
    }
    word = static_cast<std::uint16_t>(*value);
    return QByteArray();
}

}  // namespace

// Nested in LoggerFirmware so that the handlers work on its state directly, while nothing outside
// this file gets a way in.
struct LoggerFirmware::Commands {
    using Handler = Reply (*)(LoggerFirmware& logger, QByteArrayView parameter);

    struct Entry {
        const char* code;
        int parameter_length;  // the frame is rejected before the handler runs otherwise
        bool needs_correction_firmware;
        Handler handler;
    };
    static const Entry kTable[];

    // --- identity and clock ---------------------------------------------------------------------

    static Reply ReadModel(LoggerFirmware& logger, QByteArrayView) {
        return QByteArrayLiteral("VRN10-TH") + Hex(logger.firmware_.major & 0xF, 1) +
               Hex(logger.firmware_.minor & 0xF, 1);
    }

    // YYMMDDhhmmss; only years 2000..2099 fit the two digits.
    static Reply WriteClock(LoggerFirmware& logger, QByteArrayView parameter) {
        const auto f = ParseHexPairs(parameter);
        if (!f) {
            return std::nullopt;
        }
        const int year = 2000 + (*f)[0], month = (*f)[1], day = (*f)[2];
        const int hour = (*f)[3], minute = (*f)[4], second = (*f)[5];
        if (year > 2099 || !QDate::isValid(year, month, day) || hour > 23 || minute > 59 ||
            second > 59) {
            return std::nullopt;
        }
        logger.SetClock(DayNumberFromParts(year, month, day, hour, minute, second));
        return QByteArray();
    }

    static Reply ReadClock(LoggerFirmware& logger, QByteArrayView) {
        return FormatDateTime(logger.ClockWholeSeconds());
    }

    // --- recording ------------------------------------------------------------------------------

    static Reply StartRecordingNow(LoggerFirmware& logger, QByteArrayView parameter) {
        const auto interval = ParseInterval(parameter);
        if (!interval) {
            return std::nullopt;
        }
        logger.StartRecording(logger.ClockWholeSeconds(), *interval);
        return QByteArray();
    }

    static Reply ReadRecordInterval(LoggerFirmware& logger, QByteArrayView) {
        return FormatInterval(logger.record_interval_);
    }

    // Zeros before the first recording: there is no start to show yet.
    static Reply ReadRecordStart(LoggerFirmware& logger, QByteArrayView) {
        return logger.has_recording_ ? FormatDateTime(logger.record_start_seconds_)
                                     : QByteArray(12, '0');
    }

    // Stop ends the recording and throws away a pending reservation with its start time, so that a
    // later "16" has nothing to arm.
    static Reply StopRecordingAndReservation(LoggerFirmware& logger, QByteArrayView) {
        logger.StopRecording();
        logger.reservation_armed_ = false;
        logger.reservation_time_.reset();
        return QByteArray();
    }

    // The mode of the next recording: "00" one-time, "01" loop.
    static Reply WriteRecordMode(LoggerFirmware& logger, QByteArrayView parameter) {
        if (parameter != "00" && parameter != "01") {
            return std::nullopt;
        }
        logger.next_loop_ = parameter == "01";
        return QByteArray();
    }

    static Reply ReadRecordMode(LoggerFirmware& logger, QByteArrayView) {
        return QByteArray(logger.next_loop_ ? "01" : "00");
    }

    static Reply WriteActiveInterval(LoggerFirmware& logger, QByteArrayView parameter) {
        const auto interval = ParseInterval(parameter);
        if (!interval) {
            return std::nullopt;
        }
        logger.active_interval_ = *interval;
        return QByteArray();
    }

    static Reply ReadActiveInterval(LoggerFirmware& logger, QByteArrayView) {
        return FormatInterval(logger.active_interval_);
    }

    // --- reservation ----------------------------------------------------------------------------

    // DDhhmm: storing a new time disarms the reservation until "16" gives it an interval again.
    static Reply WriteReservationTime(LoggerFirmware& logger, QByteArrayView parameter) {
        const auto f = ParseHexPairs(parameter);
        if (!f || (*f)[0] < 1 || (*f)[0] > 31 || (*f)[1] > 23 || (*f)[2] > 59) {
            return std::nullopt;
        }
        logger.reservation_time_ = std::array<int, 3>{(*f)[0], (*f)[1], (*f)[2]};
        logger.reservation_armed_ = false;
        return QByteArray();
    }

    // DDhhmmFFVV while armed, zeros otherwise.
    static Reply ReadReservation(LoggerFirmware& logger, QByteArrayView) {
        if (!logger.reservation_armed_) {
            return QByteArray(10, '0');
        }
        const auto& t = *logger.reservation_time_;
        return Hex(t[0], 2) + Hex(t[1], 2) + Hex(t[2], 2) +
               FormatInterval(logger.reservation_interval_);
    }

    // Needs the start time from "14" first.
    static Reply ArmReservation(LoggerFirmware& logger, QByteArrayView parameter) {
        const auto interval = ParseInterval(parameter);
        if (!interval || !logger.reservation_time_) {
            return std::nullopt;
        }
        logger.reservation_interval_ = *interval;
        logger.reservation_armed_ = true;
        logger.ScheduleReservation();
        return QByteArray();
    }

    // --- alarm words ----------------------------------------------------------------------------

    static Reply WriteUpperAlarm(LoggerFirmware& logger, QByteArrayView parameter) {
        return WriteWord(logger.upper_alarm_, parameter);
    }

    static Reply WriteLowerAlarm(LoggerFirmware& logger, QByteArrayView parameter) {
        return WriteWord(logger.lower_alarm_, parameter);
    }

    static Reply ReadUpperAlarm(LoggerFirmware& logger, QByteArrayView) {
        return Hex(logger.upper_alarm_, 4);
    }

    static Reply ReadLowerAlarm(LoggerFirmware& logger, QByteArrayView) {
        return Hex(logger.lower_alarm_, 4);
    }

    // --- memory and download --------------------------------------------------------------------

    // FFFFLLLL: memory positions first..last, each sample as SOT and SORH words, comma-separated.
    // Only positions that hold a sample may be asked for.
    static Reply ReadBlock(LoggerFirmware& logger, QByteArrayView parameter) {
        const auto first = ParseHex(parameter.first(4));
        const auto last = ParseHex(parameter.sliced(4));
        if (!first || !last || *first < 1 || *first > *last || *last > logger.FilledSamples()) {
            return std::nullopt;
        }
        QByteArray data;
        data.reserve((*last - *first + 1) * 9);
        for (int position = *first; position <= *last; ++position) {
            if (position != *first) {
                data += ',';
            }
            const RawReading& sample = logger.memory_[static_cast<std::size_t>(position - 1)];
            data += Hex(sample.sot, 4) + Hex(sample.sorh, 4);
        }
        return data;
    }

    // In bytes: four per sample.
    static Reply ReadWritePosition(LoggerFirmware& logger, QByteArrayView) {
        return Hex(logger.WritePosition() * 4, 4);
    }

    // The running recording's mode, then its wraps.
    static Reply ReadLoopState(LoggerFirmware& logger, QByteArrayView) {
        return QByteArray(logger.recording_loop_ ? "01" : "00") + Hex(logger.LoopCount(), 2);
    }

    // The PC marks a finished download with "01"; nothing else is accepted.
    static Reply MarkDownloaded(LoggerFirmware& logger, QByteArrayView parameter) {
        if (parameter != "01") {
            return std::nullopt;
        }
        logger.downloaded_ = true;
        return QByteArray();
    }

    static Reply ReadDownloaded(LoggerFirmware& logger, QByteArrayView) {
        return Hex(logger.downloaded_ ? 1 : 0, 2);
    }

    // --- live readings, operation state, battery and name ---------------------------------------

    static Reply ReadLiveTemperature(LoggerFirmware& logger, QByteArrayView) {
        return Hex(SyntheticClimate::RawAt(logger.Clock()).sot, 4);
    }

    static Reply ReadLiveHumidity(LoggerFirmware& logger, QByteArrayView) {
        return Hex(SyntheticClimate::RawAt(logger.Clock()).sorh, 4);
    }

    // Bit 0 recording, bit 1 paused, bit 2 reservation armed, bit 3 battery low, bit 4 recording
    // ended by a battery fault.
    static Reply ReadOperationState(LoggerFirmware& logger, QByteArrayView) {
        int bits = 0;
        if (logger.state_ == RunState::Recording) {
            bits = 1;
        } else if (logger.state_ == RunState::Paused) {
            bits = 2;
        }
        bits |= (logger.reservation_armed_ ? 4 : 0) | (logger.battery_low_ ? 8 : 0) |
                (logger.battery_fault_ ? 16 : 0);
        return Hex(bits, 2);
    }

    static Reply ReadBatteryCount(LoggerFirmware& logger, QByteArrayView) {
        return Hex(logger.battery_count_ & 0xFFFF, 4);
    }

    // Four name bytes, two hexadecimal digits each.
    static Reply WriteName(LoggerFirmware& logger, QByteArrayView parameter) {
        const auto bytes = ParseHexPairs(parameter);
        if (!bytes) {
            return std::nullopt;
        }
        std::copy(bytes->begin(), bytes->end(), logger.name_.begin());
        return QByteArray();
    }

    static Reply ReadName(LoggerFirmware& logger, QByteArrayView) {
        QByteArray data;
        for (const std::uint8_t byte : logger.name_) {
            data += Hex(byte, 2);
        }
        return data;
    }

    // --- correction values ----------------------------------------------------------------------

    static Reply ReadReferenceLow(LoggerFirmware& logger, QByteArrayView) {
        return FormatCorrection(logger.correction_.reference_low);
    }

    static Reply ReadMeasuredLow(LoggerFirmware& logger, QByteArrayView) {
        return FormatCorrection(logger.correction_.measured_low);
    }

    static Reply ReadReferenceHigh(LoggerFirmware& logger, QByteArrayView) {
        return FormatCorrection(logger.correction_.reference_high);
    }

    static Reply ReadMeasuredHigh(LoggerFirmware& logger, QByteArrayView) {
        return FormatCorrection(logger.correction_.measured_high);
    }
};

// --- the table -------------------------------------------------------------------------------

// Code, parameter length, whether firmware 0.01 and older lack it, handler.
const LoggerFirmware::Commands::Entry LoggerFirmware::Commands::kTable[] = {
    {"00", 0, false, &ReadModel},
    {"01", 12, false, &WriteClock},
    {"02", 0, false, &ReadClock},
    {"11", 4, false, &StartRecordingNow},
    {"12", 0, false, &ReadRecordInterval},
    {"13", 0, false, &ReadRecordStart},
    {"14", 6, false, &WriteReservationTime},
    {"15", 0, false, &ReadReservation},
    {"16", 4, false, &ArmReservation},
    {"17", 0, false, &StopRecordingAndReservation},
    {"18", 4, false, &WriteUpperAlarm},
    {"19", 4, false, &WriteLowerAlarm},
    {"1A", 0, false, &ReadUpperAlarm},
    {"1B", 0, false, &ReadLowerAlarm},
    {"1C", 4, true, &WriteActiveInterval},
    {"1D", 0, true, &ReadActiveInterval},
    {"21", 8, false, &ReadBlock},
    {"23", 0, false, &ReadWritePosition},
    {"31", 0, false, &ReadLiveTemperature},
    {"32", 0, false, &ReadLiveHumidity},
    {"42", 0, false, &ReadOperationState},
    {"43", 2, false, &WriteRecordMode},
    {"44", 0, false, &ReadLoopState},
    {"45", 0, false, &ReadBatteryCount},
    {"46", 8, false, &WriteName},
    {"47", 0, false, &ReadName},
    {"48", 2, false, &MarkDownloaded},
    {"49", 0, false, &ReadDownloaded},
    {"50", 0, false, &ReadRecordMode},
    {"61", 0, true, &ReadReferenceLow},
    {"63", 0, true, &ReadMeasuredLow},
    {"65", 0, true, &ReadReferenceHigh},
    {"67", 0, true, &ReadMeasuredHigh},
};

// The length is checked before the handler runs, so a handler may slice its parameter freely.
Reply LoggerFirmware::Dispatch(QByteArrayView code, QByteArrayView parameter) {
    const auto command =
        std::find_if(std::begin(Commands::kTable), std::end(Commands::kTable),
                     [&](const Commands::Entry& entry) { return code == entry.code; });
    if (command == std::end(Commands::kTable) || parameter.size() != command->parameter_length) {
        return std::nullopt;
    }
    // Firmware 0.01 and older knows neither the correction values nor the active interval.
    if (command->needs_correction_firmware && firmware_.major * 100 + firmware_.minor <= 1) {
        return std::nullopt;
    }
    return command->handler(*this, parameter);
}
