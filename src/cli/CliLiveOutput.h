// CliLiveOutput: the samples of a real-time measurement as lines on standard output, written
// the moment each arrives — as the data file's sample lines, as JSON lines, or in the InfluxDB
// line protocol — and the writer and the watch that notice when the reader of a pipe has gone
// away.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "common/DataSet.h"

class QSocketNotifier;
class QTimer;

namespace CliLiveOutput {

enum class Format { Csv, JsonLines, Influx };

// "csv", "jsonl" or "influx".
std::optional<Format> FormatOf(const QString& name);

// One sample: its number (from 1), its date (a local day number), one value per channel, and
// the logger's identification number.
struct Sample {
    std::size_t number = 1;
    double date = 0.0;
    std::vector<DataChannel> channels;  // each with the one value of this sample
    QString logger_id;
    // A later sample that starts a new segment: the first after a change of the computer's
    // clock or after a time the logger did not answer.
    bool new_segment = false;
};

// The newest sample of a data set (which must hold at least one), numbered `number`.
Sample NewestSample(const DataSet& data, std::size_t number, const QString& logger_id);

// Whole nanoseconds since the Unix epoch of a local day number (to the second).
qint64 UnixNanoseconds(double date);

// The data file's line of the sample (number, date, values), without its line end.
QByteArray CsvLine(const Sample& sample);
// {"logger":…,"number":…,"date":"yyyy/mm/dd hh:nn:ss","time":"2026-12-13T11:04:38+09:00",
//  "temperature_c":…, …}: the data file's date text, the same moment in ISO 8601 with the offset
// from UTC, and one number per value column under its field name; "new_segment":true on a sample
// that starts a new segment.
QByteArray JsonLine(const Sample& sample);
// varnel,logger=ID field=value,… nanoseconds (the tag is left out for a logger without an id).
QByteArray InfluxLine(const Sample& sample);
QByteArray Line(Format format, const Sample& sample);

// Writes lines to a file descriptor, each at once and whole. Writing to a pipe whose reader has
// gone gives an error instead of SIGPIPE (the signal is ignored while a writer exists); after
// that the writer counts as closed and writes nothing more.
class LineWriter {
  public:
    explicit LineWriter(int fd);
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // Writes the line and a line feed; false once the descriptor refuses it.
    bool Write(const QByteArray& line);
    // True when a write has failed, or the descriptor is a pipe with no reader left.
    bool Closed();
    // The error of the write that failed, other than a reader that went away (EPIPE, which
    // ends a stream normally): a full disk, a closed descriptor. 0 when there was none.
    int Error() const { return error_; }

  private:
    int fd_;
    bool closed_ = false;
    int error_ = 0;
    void (*previous_sigpipe_)(int) = nullptr;
};

// Notices the reader of a pipe or socket going away while nothing is written, so that a run
// with minutes between its samples does not hold the logger until its next write fails. On a
// pipe the event loop watches the descriptor for the error its writing end reports then; on a
// socket (whose incoming bytes would wake that watch for nothing) it looks four times a second.
// A terminal or a file is not watched: it has no reader to lose.
class ReaderWatch {
  public:
    // Calls on_gone once, from the event loop, when writer finds its reader gone.
    ReaderWatch(LineWriter& writer, int fd, std::function<void()> on_gone);
    ~ReaderWatch();
    ReaderWatch(const ReaderWatch&) = delete;
    ReaderWatch& operator=(const ReaderWatch&) = delete;

    // Whether the descriptor is watched at all (a pipe or a socket).
    bool Watching() const;

  private:
    void Look();

    LineWriter& writer_;
    std::function<void()> on_gone_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QTimer> timer_;
};

}  // namespace CliLiveOutput
