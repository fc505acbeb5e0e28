// Splitting a data file into byte lines, and writing lines through a temporary file that only
// replaces the target once it is complete.
#include "datafile/DataFileLines.h"
#include "platform/HugePages.h"
#include "platform/SafeOutput.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/ShiftJisCodec.h"

namespace {

// Lines are gathered into chunks of this size before they go to the file.
constexpr qsizetype kWriteChunkBytes = qsizetype{1} << 18;

}  // namespace

QString TextLines::Text(std::size_t index) const {
    const std::string_view line = (*this)[index];
    return DecodeShiftJis(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
}

ReadResult<TextLines> SplitTextLines(QByteArray bytes) {
    if (bytes.size() > kMaxDataFileBytes) {
        return DataFileError{DataFileFailure::TooLarge, 0};
    }
    TextLines lines;
    const char* const data = bytes.constData();
    const auto size = static_cast<std::size_t>(bytes.size());
    // Every line but the last ends at a CR, so this is enough room for all of them.
    const auto cr_count = static_cast<std::size_t>(std::count(data, data + size, '\r'));
    lines.spans_.reserve(std::min(cr_count + 1, kMaxDataFileLines + 1));
    AdviseHugePages(lines.spans_.data(), lines.spans_.capacity() * sizeof(TextLines::Span));
    std::size_t pos = 0;
    while (pos < size) {
        const void* cr = std::memchr(data + pos, '\r', size - pos);
        const std::size_t end =
            cr == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(cr) - data);
        lines.spans_.push_back({static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(end)});
        if (lines.spans_.size() > kMaxDataFileLines) {
            return DataFileError{DataFileFailure::TooManyLines,
                                 static_cast<qsizetype>(lines.spans_.size())};
        }
        pos = end + 1;
        if (pos < size && data[pos] == '\n') {
            ++pos;
        }
    }
    lines.bytes_ = std::move(bytes);
    return lines;
}

namespace {

constexpr DataFileError kNotReadable{DataFileFailure::NotReadable, 0};

// Opens a regular file for reading and gives its size, or why it cannot be read. Only a regular
// file: a FIFO or a device could block or never end.
ReadResult<qint64> OpenToRead(QFile& file) {
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly)) {
        return kNotReadable;
    }
    const qint64 size = file.size();
    if (size < 0) {
        return kNotReadable;
    }
    if (size > kMaxDataFileBytes) {
        return DataFileError{DataFileFailure::TooLarge, 0};
    }
    return size;
}

// Reads up to size bytes into data; how many were read (fewer when the file shrank meanwhile), or
// none when a read failed.
std::optional<qint64> ReadInto(QFile& file, char* data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(data + done, size - done);
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;  // the file shrank while being read: keep what is there
        }
        done += got;
    }
    return done;
}

// ReadInto for a large buffer that was never written: the first write to each of its pages
// costs most (the system clears the page first), so while this thread reads the first half, a
// second one writes the second half's pages once.
std::optional<qint64> ReadIntoFresh(QFile& file, char* data, qint64 size) {
    const qint64 half = size / 2;
    std::thread toucher;
    if (size >= 2 * static_cast<qint64>(kHugePageBytes) &&
        std::thread::hardware_concurrency() > 1) {
        try {
            toucher = std::thread([data, half, size] {
                std::memset(data + half, 0, static_cast<std::size_t>(size - half));
            });
        } catch (const std::system_error&) {
            // no second thread: the read writes every page itself
        }
    }
    const std::optional<qint64> first = ReadInto(file, data, half);
    if (toucher.joinable()) {
        toucher.join();
    }
    if (!first || *first < half) {
        return first;  // a failure, or the file shrank
    }
    const std::optional<qint64> second = ReadInto(file, data + half, size - half);
    if (!second) {
        return std::nullopt;
    }
    return half + *second;
}

}  // namespace

ReadResult<FileBytes> ReadFileBytes(const QString& path) {
    QFile file(path);
    const ReadResult<qint64> size = OpenToRead(file);
    if (!size) {
        return size.error();
    }
    auto bytes = static_cast<std::size_t>(*size);
    if (bytes >= kHugePageBytes) {
        // Whole blocks, so that huge pages back all of the buffer.
        bytes = (bytes + kAllocatorBytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes -
                kAllocatorBytes;
    }
    FileBytes out;
    out.data_.reset(new char[std::max<std::size_t>(bytes, 1)]);
    if (bytes >= kHugePageBytes) {
        AdviseHugePagesOfBlocks(out.data_.get(), bytes);
    }
    const std::optional<qint64> done = ReadIntoFresh(file, out.data_.get(), *size);
    if (!done) {
        return kNotReadable;
    }
    out.size_ = static_cast<std::size_t>(*done);
    return out;
}

ReadResult<TextLines> ReadTextLines(const QString& path) {
    QFile file(path);
    const ReadResult<qint64> size = OpenToRead(file);
    if (!size) {
        return size.error();
    }
    QByteArray bytes(static_cast<qsizetype>(*size), Qt::Uninitialized);
    AdviseHugePages(bytes.constData(), static_cast<std::size_t>(*size));
    const std::optional<qint64> done = ReadInto(file, bytes.data(), *size);
    if (!done) {
        return kNotReadable;
    }
    bytes.truncate(static_cast<qsizetype>(*done));
    return SplitTextLines(std::move(bytes));
}

bool WriteTextLines(const QString& path, std::size_t line_count, const LineMaker& make_line,
                    OutputFailure* failure) {
    SafeOutput file(path);
    const auto failed = [&](OutputProblem problem) {
        file.Fail(problem);
        if (failure != nullptr) {
            *failure = {file.Problem(), file.ErrorNumber()};
        }
        return false;
    };
    if (!file.Open()) {
        return failed(file.Problem());
    }
    QByteArray chunk;
    chunk.reserve(kWriteChunkBytes + 4096);
    for (std::size_t i = 0; i < line_count; ++i) {
        if (!make_line(i, chunk)) {
            return failed(OutputProblem::NotComplete);
        }
        chunk.append("\r\n", 2);
        if (chunk.size() >= kWriteChunkBytes) {
            if (!file.Write(chunk)) {
                return failed(file.Problem());
            }
            chunk.resize(0);
        }
    }
    // Commit flushes to the disk and renames; on failure the temporary file goes.
    if (!file.Write(chunk) || !file.Commit()) {
        return failed(file.Problem());
    }
    return true;
}

bool WriteTextLines(const QString& path, const QStringList& lines) {
    return WriteTextLines(path, static_cast<std::size_t>(lines.size()),
                          [&lines](std::size_t index, QByteArray& line) {
                              line.append(EncodeShiftJis(lines[static_cast<qsizetype>(index)]));
                              return true;
                          });
}
