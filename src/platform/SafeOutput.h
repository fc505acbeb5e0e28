// SafeOutput: writes an output file so that nothing the user has is lost on the way.
//
// - A regular file (or a name not taken yet) is written to a new file beside it (nameless until
//   it is whole, where the file system allows, so a killed program leaves nothing behind),
//   flushed to the disk and renamed over the name only when whole; the folder is flushed too. Any
//   failure removes the new file and leaves an earlier file of that name as it was. A link is
//   followed: the file it points to is replaced, the link stays.
// - An existing name that is not a regular file (a device such as /dev/null, a FIFO, a socket)
//   is written into directly, as cp does; it is never renamed over.
// - A folder is refused.
//
// Every failure is kept as an OutputProblem with the system's error number, so that callers
// can say why ("disk full", "no permission", …).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>

#include "common/OutputProblem.h"

class SafeOutput {
  public:
    explicit SafeOutput(QString path);
    ~SafeOutput();
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;

    bool Open();
    bool Write(const char* data, std::size_t size);
    bool Write(const QByteArray& bytes) {
        return Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    // Puts the whole output in place. False (and the old file kept) on any failure.
    bool Commit();
    // Drops what was written; an earlier file of that name stays.
    void Cancel();

    // Stops with a problem found by the caller (a check of what was written); like Cancel.
    void Fail(OutputProblem problem);

    OutputProblem Problem() const { return problem_; }
    int ErrorNumber() const { return error_number_; }
    // True when the name is written into directly (a device, a FIFO, …).
    bool WritesInPlace() const { return in_place_; }
    const QString& Path() const { return path_; }

  private:
    bool FailWith(int error_number);
    QString TemporaryName(const QString& folder) const;
    // Opens a new named file in folder (where nameless files are not offered); its path, or
    // empty after a failure.
    QString MakeNamedFile(const QString& folder);

    QString path_;
    QString final_path_;
    QString folder_;
    QString temporary_path_;  // empty while the new file has no name yet
    int fd_ = -1;
    bool in_place_ = false;
    bool done_ = false;
    OutputProblem problem_ = OutputProblem::None;
    int error_number_ = 0;
};

// The problem an error number of a write stands for.
OutputProblem ProblemOfError(int error_number);

// Checked before anything is read or written: an output that is one of the inputs (the same
// file, also through a link or a second hard link) is refused with SameAsInput; an output that
// is a folder with IsFolder. Inputs that do not exist are ignored.
OutputProblem CheckOutputAgainstInputs(const QString& output, const QStringList& inputs);

// Why a file that another writer made (one that does not report its write errors, such as a
// printer's PDF file) came out cut short: TooLarge when it reached this process's file-size
// limit, DiskFull when its disk has (next to) no space left, NotComplete otherwise.
OutputProblem WhyCutShort(const QString& path);

// Writes bytes through a SafeOutput; the problem when it failed, or None.
OutputProblem WriteWholeFile(const QString& path, const QByteArray& bytes,
                             int* error_number = nullptr);

// Lets a write beyond the process's file-size limit fail with EFBIG instead of the signal
// SIGXFSZ ending the program: the writer then says the file could not be saved and keeps the
// old one.
void IgnoreFileSizeSignal();
