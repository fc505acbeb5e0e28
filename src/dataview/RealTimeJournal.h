// RealTimeJournal: every sample of a real-time run kept in a file as it is taken, so that a run
// whose program crashed or was killed can be opened again at the next start.
//
// The file, little-endian throughout:
//   header   "VRNLJRNL", u32 format version (1), u32 header size (all of the header),
//            u64 run number (random, tells one run's file from the next one's at the same path),
//            u16 channel count, i32 value kind per channel, u16 length + UTF-8 interval text,
//            u8 field count, per field u8 HardStatus field number + one FieldValue
//            (u8 kind, then i64 / f64 / u32 length + UTF-8 text), u32 CRC-32 of the bytes before.
//   records  f64 date, f64 per channel, u32 CRC-32 of the record number (u32) and the bytes
//            before it in the record; every record has the same size.
// A run killed while a record was being written leaves a short or damaged last record: the
// samples end at the record before it, and the reader says so. Damage anywhere else means the
// file is not what this program wrote, and it is rejected as a whole.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "common/DataSet.h"
#include "platform/FileLock.h"

namespace RealTimeJournal {

inline constexpr std::uint32_t kFormatVersion = 1;

// $XDG_STATE_HOME (or ~/.local/state) + "/varnel-controller": each run's journal goes there.
QString DefaultFolder();
// The journal of a new run in folder: "realtime-yyyyMMdd-HHmmss-<random>.journal". Each run
// has a file of its own, so a run never replaces the journal of another (running at the same
// time, or ended and not yet saved).
QString NewPath(const QString& folder);
// The journals in folder that no running program holds (their runs ended without their data
// being saved or discarded: the program crashed or was killed), oldest first. A journal of an
// earlier release ("realtime.journal") counts too.
QStringList LeftBehind(const QString& folder);
// The journals in folder that a running program holds: runs still going on (or ended and not yet
// saved or discarded), newest first. Not left behind, and not to be recovered.
QStringList InUse(const QString& folder);

// What a data window needs of the run besides the samples.
struct Header {
    QString interval_text;  // as the run was started with ("10秒", "5分")
    std::vector<int> channel_kinds;
    // Recognition name, model name, firmware version, interval value and unit.
    HardStatus info;

    bool operator==(const Header& other) const = default;
};

// The header of a run from its first data set as the recorder keeps it.
Header HeaderOf(const DataSet& first, const QString& interval_text);

// The file of one run, held for as long as its samples are not saved or discarded: the claim
// locks the file, which tells other programs (and this one at its next start) that the run is
// not left behind. A file at the same path that is not the claimed run's is never removed.
class Claim {
  public:
    Claim() = default;
    // The journal now at path; an empty claim when there is none or another holder has it.
    static Claim Of(const QString& path);
    bool Holds() const { return !path_.isEmpty(); }
    const QString& Path() const { return path_; }
    // Removes the file if it is still the one claimed, and lets the lock go; the claim is empty
    // afterwards.
    void Release();

  private:
    QString path_;
    std::uint64_t run_ = 0;
    std::shared_ptr<FileLock> lock_;  // shared by the copies of the claim
};

// Appends the samples of a run. Records are collected in a buffer and handed to the operating
// system (write, no fsync) by Flush, and by Append once the oldest buffered record is a second
// old or the buffer is full; bytes handed over survive the program being killed.
//
// A journal that cannot be made or written (a read-only folder, a full disk) fails once: the
// writer closes and says why, and later samples are not tried. What it leaves never poses as a
// run it cannot give back: a file without its whole header or without one whole sample goes; a
// file with whole samples stays claimed, for those samples.
class Writer {
  public:
    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Creates the file and its folder, writes the header and claims the file; false (and
    // Failed) when any of it fails.
    bool Open(const QString& path, const Header& header);
    bool IsOpen() const { return file_.isOpen(); }
    // One sample: its date and one value per channel of the header (missing ones are 0).
    void Append(double date, std::span<const double> values);
    // Hands the buffered records to the operating system; false when a write has failed.
    bool Flush();
    // The journal could not be made or a write to it failed; Error says why (the system's
    // words). It stays so until the next Open.
    bool Failed() const { return failed_; }
    const QString& Error() const { return error_; }
    // Flushes and closes; the file stays for its owner to release.
    void Close();
    // The file written, for its owner to release when the data has been saved or discarded.
    Claim& FileClaim() { return claim_; }
    std::uint64_t RecordCount() const { return records_; }

  private:
    QFile file_;
    Claim claim_;
    std::size_t channels_ = 0;
    std::uint64_t records_ = 0;
    QByteArray buffer_;
    std::chrono::steady_clock::time_point oldest_;
    // Bytes of records the operating system has taken.
    qint64 written_ = 0;
    bool failed_ = false;
    QString error_;

    // Writes bytes; how many the system took (error_ says why when not all).
    qint64 WriteAll(const QByteArray& bytes);
    // Gives up the journal after a failed write.
    void Fail();
};

enum class Problem {
    None,
    Unreadable,      // the file could not be opened or read
    NotAJournal,     // wrong magic: some other file
    UnknownVersion,  // a journal of a later format
    BadHeader,       // header cut short, implausible or failing its check
    BadRecord,       // a record before the last one fails its check
    NoSample,        // not one complete sample (an empty file included: its header never came)
};

struct ReadResult {
    enum class Outcome { Missing, Recovered, Rejected };
    Outcome outcome = Outcome::Missing;
    Header header;
    // A real-time data set as a data window holds it (information dates and count set).
    DataSet data;
    // The last record was cut short or damaged and is left out.
    bool torn_end = false;
    Problem problem = Problem::None;
    std::uint64_t bad_record = 0;  // 1-based, for BadRecord
};

ReadResult Read(const QString& path);

// Why a journal was rejected, in English or Japanese.
QString ProblemText(const ReadResult& result, bool japanese);

// What a run tells its user when its journal at path cannot be written (why: the system's
// words): the run goes on without crash protection. In English or Japanese.
QString WriteFailedText(const QString& path, const QString& why, bool japanese);

// Renames a rejected journal to "<path>.rejected-yyyyMMdd-hhmmss" (a number added when taken);
// the new path, or nothing when it could not be renamed.
std::optional<QString> SetAside(const QString& path);

// The CRC-32 (IEEE 802.3) of data, continued from crc.
std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace RealTimeJournal
