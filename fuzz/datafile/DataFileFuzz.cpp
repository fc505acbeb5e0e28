// libFuzzer target for the data file reader: any bytes as a file must be read or refused without
// a crash or a hang; read in one part, in two and in five (the sample lines split at other places)
// they must give the same data set, or the same failure on the same line, and let the user
// interface run as often; and what is read must be a sound data set that writes and reads back
// alike. Every input is read in its parts one after another on the calling thread; one input in
// kWholeWay (chosen by its bytes, so that an input that fails fails alone too) goes the whole way:
// its parts on threads of their own, the file on disk read by ReadDataFile, and the writer's
// own file read back. (Starting threads costs a sanitized run about ten times what reading a
// small file does, so reading every input so would reach a tenth of the inputs.)
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

#include "datafile/DataFile.h"
#include "datafile/DataFileReader.h"
#include "datafile/DataFileWriter.h"
#include "platform/ShiftJisCodec.h"

namespace {

// Files live in memory-backed /dev/shm when there is one, so each run costs no disk I/O.
QString ScratchPath(const char* suffix) {
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return QString::asprintf("%s/varnel-datafile-fuzz-%d%s", folder, static_cast<int>(getpid()),
                             suffix);
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool WriteBytes(const QString& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

// The same number, bit for bit (two missing values are the same).
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

bool SameValues(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameBits(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

// Two reads of the same bytes give the same: the same data set, or the same failure and line.
void CheckSameRead(const DataFileResult& a, const DataFileResult& b) {
    Check(a.has_value() == b.has_value());
    if (!a) {
        Check(a.error() == b.error());
        return;
    }
    Check(SameValues(a->dates, b->dates));
    Check(a->date_title == b->date_title);
    Check(a->forced_dates == b->forced_dates);
    Check(a->channels.size() == b->channels.size());
    for (std::size_t c = 0; c < a->channels.size(); ++c) {
        Check(a->channels[c].kind == b->channels[c].kind);
        Check(SameValues(a->channels[c].values, b->channels[c].values));
    }
    Check(a->hard_stat == b->hard_stat);
}

// What every data set the reader returns must hold: values finite or missing, dates finite, and
// the samples whose dates a window forces into order named as FindForcedDates names them, each
// run with the lines of its first and last sample in order.
void CheckSound(const DataSet& data, const QString& path) {
    const std::size_t n = data.SampleCount();
    Check(n >= 1);
    Check(!data.channels.empty());
    for (const DataChannel& channel : data.channels) {
        Check(channel.kind >= kKindTemperatureC && channel.kind <= kKindDewPointF);
        Check(channel.values.size() == n);
        for (const double v : channel.values) {
            Check(std::isfinite(v) || IsMissing(v));
        }
    }
    for (const double d : data.dates) {
        Check(std::isfinite(d));
    }
    const std::vector<ForcedDateRun> forced = FindForcedDates(data.dates);
    Check(forced.size() == data.forced_dates.size());
    qsizetype line_before = 0;
    for (std::size_t k = 0; k < forced.size(); ++k) {
        const ForcedDateRun& run = data.forced_dates[k];
        Check(run.first == forced[k].first && run.last == forced[k].last);
        Check(run.first_line > line_before && run.last_line >= run.first_line);
        Check(run.last_line - run.first_line >= static_cast<qsizetype>(run.last - run.first));
        line_before = run.last_line;
    }
    Check(data.data_form_type == kFileData);
    Check(data.hard_stat[HardStatusField::RecordCount].ToInteger() == static_cast<std::int64_t>(n));
    Check(data.hard_stat[HardStatusField::DataFileName].ToText() ==
          path.mid(path.lastIndexOf(u'/') + 1));
}

bool FarFromOverflow(const DataSet& data) {
    for (const DataChannel& channel : data.channels) {
        for (const double v : channel.values) {
            if (std::fabs(v) > 1e300) {
                return false;  // 15 digits could round it up past the largest double
            }
        }
    }
    return true;
}

// The bytes WriteDataFile writes for a data set, made in memory from the same parts: the head,
// an empty line, the title row and the sample rows, each ended by CR LF.
QByteArray WrittenBytes(const DataSet& data) {
    QByteArray bytes;
    for (const QString& line : BuildInfoLines(data.data_form_type, data.hard_stat)) {
        bytes += EncodeShiftJis(line);
        bytes += "\r\n";
    }
    bytes += "\r\n";
    const ColumnTable table = BuildColumnTable(data.channels, data.dates);
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        JoinRow(table, row, bytes);
        bytes += "\r\n";
    }
    return bytes;
}

// Written and read again, the samples come back: same kinds, same dates, values to 15 digits,
// missing values missing again (written as empty cells). Written by WriteDataFile to a file, or
// made in memory as it makes them.
void CheckRoundTrip(DataSet data, bool to_file) {
    // Head texts are free text; one holding both title words would become the title line.
    data.hard_stat[HardStatusField::RecognitionName] = FieldValue();
    data.hard_stat[HardStatusField::ModelName] = FieldValue();
    data.hard_stat[HardStatusField::FirmwareVersion] = FieldValue();
    const QString path = ScratchPath("-again.csv");
    std::optional<DataSet> again;
    if (to_file) {
        Check(WriteDataFile(path, data));
        again = ReadDataFile(path);
    } else {
        again = ReadDataFileBytes(WrittenBytes(data), path, {}, 1, PartThreads::kCalling);
    }
    Check(again.has_value());
    Check(again->dates == data.dates);
    Check(again->channels.size() == data.channels.size());
    for (std::size_t c = 0; c < data.channels.size(); ++c) {
        const DataChannel& a = data.channels[c];
        const DataChannel& b = again->channels[c];
        Check(a.kind == b.kind && a.values.size() == b.values.size());
        for (std::size_t i = 0; i < a.values.size(); ++i) {
            if (IsMissing(a.values[i])) {
                Check(IsMissing(b.values[i]));
                continue;
            }
            Check(std::fabs(a.values[i] - b.values[i]) <= 1e-14 * std::fabs(a.values[i]));
        }
    }
    Check(again->forced_dates.size() == data.forced_dates.size());
}

// One input in this many goes the whole way (see the top of the file).
constexpr std::size_t kWholeWay = 128;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = ScratchPath(".csv");
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool whole_way =
        std::hash<std::string_view>{}(std::string_view(bytes.constData(), size)) % kWholeWay == 0;
    // The sample lines read in one part, and split into two and five: the same result, and the
    // user interface let run as often.
    std::size_t calls_one = 0;
    const DataFileResult one = ReadDataFileBytes(
        bytes, path, [&calls_one] { ++calls_one; }, 1, PartThreads::kCalling);
    for (const PartThreads threads : {PartThreads::kCalling, PartThreads::kOwn}) {
        if (threads == PartThreads::kOwn && !whole_way) {
            continue;
        }
        for (const std::size_t parts : {std::size_t{2}, std::size_t{5}}) {
            std::size_t calls = 0;
            const DataFileResult split = ReadDataFileBytes(
                bytes, path, [&calls] { ++calls; }, parts, threads);
            CheckSameRead(one, split);
            Check(calls == calls_one);
        }
    }
    // The file itself reads as its bytes do.
    if (whole_way && WriteBytes(path, data, size)) {
        CheckSameRead(one, ReadDataFile(path));
    }
    if (one) {
        CheckSound(*one, path);
        if (FarFromOverflow(*one)) {
            CheckRoundTrip(*one, whole_way);
        }
    }
    return 0;
}
