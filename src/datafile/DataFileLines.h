// Lines of a data file as code-page-932 bytes: the line splitting of the reader and the safe
// (temporary file, then rename) line writer.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "common/OutputProblem.h"
#include "datafile/DataFileError.h"

// The most lines a data file may hold: a title line and up to a million more.
inline constexpr std::size_t kMaxDataFileLines = 1'000'001;
// A larger file is refused before it is read; a million samples of five values take about 60 MB.
inline constexpr std::int64_t kMaxDataFileBytes = std::int64_t{128} << 20;

// The lines of a file: one byte buffer and where each line lies in it. In code page 932 the bytes
// of ",", CR and LF never occur inside a two-byte character, so lines and fields are found on the
// bytes and only text cells need decoding.
class TextLines {
  public:
    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    std::string_view operator[](std::size_t index) const {
        const Span& s = spans_[index];
        return std::string_view(bytes_.constData() + s.begin, s.end - s.begin);
    }
    // The line decoded from code page 932.
    QString Text(std::size_t index) const;
    // Whether the last line was followed by a line end (CR or CR LF). A file whose writer stopped
    // part way through its last line has none there.
    bool LastLineEnded() const {
        return !spans_.empty() && spans_.back().end < static_cast<std::size_t>(bytes_.size());
    }

  private:
    struct Span {
        std::uint32_t begin;
        std::uint32_t end;
    };
    QByteArray bytes_;
    std::vector<Span> spans_;

    friend ReadResult<TextLines> SplitTextLines(QByteArray bytes);
};

// Splits bytes into lines: a line ends at CR, at CR LF or at the end of the bytes, and its end is
// not part of it; a lone LF stays inside the line. Bytes ending with a line end hold no empty
// line after it, and no bytes hold no line. More than kMaxDataFileBytes bytes fails as TooLarge
// (no line), more than kMaxDataFileLines lines as TooManyLines on the first line past the limit.
ReadResult<TextLines> SplitTextLines(QByteArray bytes);

// A whole file's bytes, in memory that huge pages can back (whole 2 MiB blocks when it is large).
class FileBytes {
  public:
    std::string_view View() const { return {data_.get(), size_}; }

  private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;

    friend ReadResult<FileBytes> ReadFileBytes(const QString& path);
};

// Reads a whole regular file. Fails as NotReadable when the path is not a readable regular file,
// and as TooLarge (before reading) when it has more than kMaxDataFileBytes bytes. A file that
// shrinks while it is read gives the bytes that were there.
ReadResult<FileBytes> ReadFileBytes(const QString& path);

// Reads a whole regular file and splits it; fails as ReadFileBytes and SplitTextLines do.
ReadResult<TextLines> ReadTextLines(const QString& path);

// Makes line `index` (code-page-932 bytes, without its line end) by appending it to `line`.
using LineMaker = std::function<bool(std::size_t index, QByteArray& line)>;

// Writes line_count lines, each followed by CR LF, to a temporary file beside path and moves it
// over path once all is written and flushed (a device or a FIFO is written into directly, never
// replaced). When make_line returns false, or anything fails, the temporary file is removed,
// path is left as it was, the result is false and failure (when given) says why.
bool WriteTextLines(const QString& path, std::size_t line_count, const LineMaker& make_line,
                    OutputFailure* failure = nullptr);

// The same for text lines, encoded in code page 932 ("?" for a character it cannot hold).
bool WriteTextLines(const QString& path, const QStringList& lines);
