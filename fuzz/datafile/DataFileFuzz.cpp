// libFuzzer target for the data file reader: any bytes as a file must be read or refused without
// a crash or a hang, and what is read must be a sound data set that writes and reads back alike.
#include <unistd.h>

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "datafile/DataFile.h"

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

// What every data set the reader returns must hold.
void CheckSound(const DataSet& data, const QString& path) {
    const std::size_t n = data.SampleCount();
    Check(n >= 1);
    Check(!data.channels.empty());
    for (const DataChannel& channel : data.channels) {
        Check(channel.kind >= kKindTemperatureC && channel.kind <= kKindDewPointF);
        Check(channel.values.size() == n);
        for (const double v : channel.values) {
            Check(std::isfinite(v));
        }
    }
    for (const double d : data.dates) {
        Check(std::isfinite(d));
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

// Written and read again, the samples come back: same kinds, same dates, values to 15 digits.
void CheckRoundTrip(DataSet data) {
    // Head texts are free text; one holding both title words would become the title line.
    data.hard_stat[HardStatusField::RecognitionName] = FieldValue();
    data.hard_stat[HardStatusField::ModelName] = FieldValue();
    data.hard_stat[HardStatusField::FirmwareVersion] = FieldValue();
    const QString path = ScratchPath("-again.csv");
    Check(WriteDataFile(path, data));
    const std::optional<DataSet> again = ReadDataFile(path);
    Check(again.has_value());
    Check(again->dates == data.dates);
    Check(again->channels.size() == data.channels.size());
    for (std::size_t c = 0; c < data.channels.size(); ++c) {
        const DataChannel& a = data.channels[c];
        const DataChannel& b = again->channels[c];
        Check(a.kind == b.kind && a.values.size() == b.values.size());
        for (std::size_t i = 0; i < a.values.size(); ++i) {
            Check(std::fabs(a.values[i] - b.values[i]) <= 1e-14 * std::fabs(a.values[i]));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = ScratchPath(".csv");
    if (!WriteBytes(path, data, size)) {
        return 0;
    }
    std::size_t calls = 0;
    const std::optional<DataSet> read = ReadDataFile(path, [&calls] { ++calls; });
    if (read) {
        CheckSound(*read, path);
        if (FarFromOverflow(*read)) {
            CheckRoundTrip(*read);
        }
    }
    return 0;
}
