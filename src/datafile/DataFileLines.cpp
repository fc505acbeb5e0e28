// Splitting a data file into byte lines, and writing lines through a temporary file that only
// replaces the target once it is complete.
#include "datafile/DataFileLines.h"
#include "platform/HugePages.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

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

ReadResult<QByteArray> ReadFileBytes(const QString& path) {
    constexpr DataFileError kNotReadable{DataFileFailure::NotReadable, 0};
    // Only a regular file: a FIFO or a device could block or never end.
    const QFileInfo info(path);
    if (!info.isFile()) {
        return kNotReadable;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return kNotReadable;
    }
    const qint64 size = file.size();
    if (size < 0) {
        return kNotReadable;
    }
    if (size > kMaxDataFileBytes) {
        return DataFileError{DataFileFailure::TooLarge, 0};
    }
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    AdviseHugePages(bytes.constData(), static_cast<std::size_t>(size));
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(bytes.data() + done, size - done);
        if (got < 0) {
            return kNotReadable;
        }
        if (got == 0) {
            break;  // the file shrank while being read: keep what is there
        }
        done += got;
    }
    bytes.truncate(static_cast<qsizetype>(done));
    return bytes;
}

ReadResult<TextLines> ReadTextLines(const QString& path) {
    ReadResult<QByteArray> bytes = ReadFileBytes(path);
    if (!bytes) {
        return bytes.error();
    }
    return SplitTextLines(std::move(*bytes));
}

bool WriteTextLines(const QString& path, std::size_t line_count, const LineMaker& make_line) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    QByteArray chunk;
    chunk.reserve(kWriteChunkBytes + 4096);
    auto flush = [&]() {
        if (file.write(chunk) != chunk.size()) {
            return false;
        }
        chunk.resize(0);
        return true;
    };
    for (std::size_t i = 0; i < line_count; ++i) {
        if (!make_line(i, chunk)) {
            file.cancelWriting();
            return false;
        }
        chunk.append("\r\n", 2);
        if (chunk.size() >= kWriteChunkBytes && !flush()) {
            file.cancelWriting();
            return false;
        }
    }
    if (!flush()) {
        file.cancelWriting();
        return false;
    }
    // commit() flushes, syncs to disk and renames; on failure it removes the temporary file.
    return file.commit();
}

bool WriteTextLines(const QString& path, const QStringList& lines) {
    return WriteTextLines(path, static_cast<std::size_t>(lines.size()),
                          [&lines](std::size_t index, QByteArray& line) {
                              line.append(EncodeShiftJis(lines[static_cast<qsizetype>(index)]));
                              return true;
                          });
}
