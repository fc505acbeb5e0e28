// LoggerFirmware: the logger's side of the serial line protocol. One frame in, one reply out, with
// the logger's whole state (clock, recording, ring memory, settings) on a virtual clock.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "SyntheticClimate.h"

// A record interval as the protocol carries it: a number 1..255 of seconds or of minutes.
struct LoggerInterval {
    bool minutes = false;
    int value = 10;

    int Seconds() const { return minutes ? value * 60 : value; }
    bool operator==(const LoggerInterval&) const = default;
};

// Firmware version as the "00" reply carries it: one hexadecimal digit each (0..15).
struct FirmwareVersion {
    int major = 2;
    int minor = 0;

    bool operator==(const FirmwareVersion&) const = default;
};

// The four two-point correction values, in hundredths of a degree (0..9999, sent as IIFF).
struct CorrectionValues {
    int reference_low = 500;    // "61": reference temperature at the 5 °C point
    int measured_low = 512;     // "63": measured temperature at the 5 °C point
    int reference_high = 4500;  // "65": reference temperature at the 45 °C point
    int measured_high = 4487;   // "67": measured temperature at the 45 °C point

    bool operator==(const CorrectionValues&) const = default;
};

// A recording put into the memory directly, for demonstrations and tests.
struct PreloadedRecording {
    int write_position = 0;  // samples written since the memory last wrapped, 0..15000
    int loops = 0;           // wraps so far; above 0 implies loop mode
    bool loop_mode = false;
    LoggerInterval interval;
    double start = 0.0;    // day number of the first sample, whole seconds
    bool running = false;  // keep recording after the preloaded samples
};

class LoggerFirmware {
  public:
    static constexpr int kMemorySamples = 15000;
    static constexpr int kMaxLoopCount = 4;
    static constexpr int kDefaultBatteryCount = 928;

    enum class RunState { Stopped, Recording, Paused };

    // The clock starts at the given day number (local time of the logger).
    explicit LoggerFirmware(double clock_day_number = 43831.0);  // 2020-01-01 00:00:00

    // One frame: two-character code, one blank, the parameter, CR. Returns the whole reply,
    // ending with CR; "ERR\r" for an unknown code, a bad parameter or a malformed frame.
    QByteArray HandleFrame(QByteArrayView frame);

    // The virtual clock. Advancing takes every sample and starts every reserved recording that
    // falls due on the way; setting the clock is what "01" does (a running recording keeps its
    // pace, a pending reservation is looked up again from the new time). Advancing stops at
    // 9999-12-31 23:59:59, the last second a date can show.
    void AdvanceSeconds(double seconds);
    void SetClock(double day_number);
    double Clock() const;

    // Settings that only the maker changes.
    void SetFirmwareVersion(FirmwareVersion version) { firmware_ = version; }
    FirmwareVersion Firmware() const { return firmware_; }
    void SetBatteryCount(int count) { battery_count_ = count; }
    // Battery state bits of "42": voltage low (bit 3), recording ended by a battery fault (bit 4).
    void SetBatteryFlags(bool low, bool fault);
    void SetCorrectionValues(const CorrectionValues& values) { correction_ = values; }

    // Replaces the memory with a finished (or still running) recording of the synthetic climate.
    void Preload(const PreloadedRecording& recording);
    // Pausing stops sampling without ending the recording; samples that fall due meanwhile are
    // not taken, and sampling goes on at the next interval after resuming.
    void SetPaused(bool paused);

    // State, for tests and the simulator's status line.
    RunState State() const { return state_; }
    bool IsReserved() const { return reservation_armed_; }
    // Day number at which the pending reservation starts; meaningful while IsReserved().
    double ReservationStart() const;
    // Samples written since the recording started, wraps included.
    std::int64_t TotalSamples() const { return total_samples_; }
    // Samples written since the memory last wrapped ("23" / 4).
    int WritePosition() const;
    // Wraps of the loop memory, at most kMaxLoopCount ("44").
    int LoopCount() const;
    // Positions of the memory that hold a sample (what "21" may ask for).
    int FilledSamples() const;
    bool HasRecording() const { return has_recording_; }
    bool RecordingIsLoop() const { return recording_loop_; }
    bool NextRecordingIsLoop() const { return next_loop_; }
    double RecordStart() const;
    LoggerInterval RecordInterval() const { return record_interval_; }
    LoggerInterval ActiveInterval() const { return active_interval_; }
    bool Downloaded() const { return downloaded_; }
    // Memory position 1..kMemorySamples.
    RawReading MemoryAt(int position) const;

    // One line "key=value ..." describing the state, for the simulator's "state" command.
    QString Describe() const;

  private:
    // The command table and its handlers, in FirmwareCommands.cpp.
    struct Commands;

    // The reply's data field (empty when the reply carries none), or nothing to reject the frame.
    std::optional<QByteArray> Dispatch(QByteArrayView code, QByteArrayView parameter);
    // The clock in whole seconds, as the logger shows and stamps it.
    std::int64_t ClockWholeSeconds() const;

    void StartRecording(std::int64_t start_seconds, LoggerInterval interval);
    void BeginRecording(std::int64_t start_seconds, LoggerInterval interval, bool loop);
    void StopRecording();
    void TakeDueSamples(double until_uptime, bool inclusive);
    void TakeSample();
    void MoveTo(double uptime);
    void ScheduleReservation();
    double ReservationDueUptime() const;

    // Clock: seconds since 1899-12-30 00:00, with a fraction. Uptime: seconds the logger has
    // run; samples are paced on it, so that setting the clock does not disturb a recording.
    double clock_seconds_;
    double uptime_ = 0.0;

    RunState state_ = RunState::Stopped;
    bool has_recording_ = false;
    std::int64_t record_start_seconds_ = 0;
    LoggerInterval record_interval_;
    LoggerInterval active_interval_;
    bool recording_loop_ = false;
    bool next_loop_ = false;
    std::int64_t total_samples_ = 0;
    double next_sample_uptime_ = 0.0;
    std::vector<RawReading> memory_;

    // Reservation: "14" stores the day, hour and minute, "16" arms it with its interval.
    std::optional<std::array<int, 3>> reservation_time_;
    bool reservation_armed_ = false;
    LoggerInterval reservation_interval_;
    std::int64_t reservation_due_seconds_ = 0;

    std::uint16_t upper_alarm_ = 0;
    std::uint16_t lower_alarm_ = 0;
    std::array<std::uint8_t, 4> name_ = {'0', '0', '0', '0'};
    bool downloaded_ = false;
    int battery_count_ = kDefaultBatteryCount;
    bool battery_low_ = false;
    bool battery_fault_ = false;
    FirmwareVersion firmware_;
    CorrectionValues correction_;
};
