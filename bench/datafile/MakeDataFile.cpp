// Writes a data file like a full real-time run's: N samples at 2 s from 2019-01-11 00:00:00, three
// channels of realistic values, through the program's own writer. For whole-program comparisons.
#include <QCoreApplication>
#include <cmath>
#include <cstdio>

#include "common/DayNumber.h"
#include "datafile/DataFile.h"

// Exit codes: 2 for wrong usage, 1 when writing fails, 0 on success.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_make_data_file SAMPLES FILE.csv\n");
        return 2;
    }
    // atol gives 0 for text that is not a number. A zero or negative n writes a file with no
    // samples.
    const long n = std::atol(argv[1]);
    DataSet data;
    data.data_form_type = kRealTimeData;
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}, {kKindDewPointC, {}}};
    const double start = DayNumberFromParts(2019, 1, 11);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i);
        // Each date is built from whole seconds, start plus 2·i, and not by adding day fractions.
        // Sample 3 is exactly 6 s after the start.
        data.dates.push_back(
            DayNumberFromSeconds(static_cast<std::int64_t>(std::llround(start * 86400) + 2 * i)));
        // Scaling by 100, rounding and dividing back keeps two decimals, in the range 19.00 to
        // 25.00.
        data.channels[0].values.push_back(std::round((22.0 + 3.0 * std::sin(t / 900.0)) * 100) /
                                          100);
        data.channels[1].values.push_back(std::round((55.0 + 10.0 * std::cos(t / 1300.0)) * 100) /
                                          100);
        data.channels[2].values.push_back(std::round((12.0 + 2.5 * std::sin(t / 1100.0)) * 100) /
                                          100);
    }
    data.hard_stat[HardStatusField::RecognitionName] = FieldValue::Text("0012");
    data.hard_stat[HardStatusField::ModelName] = FieldValue::Text("VRN10-TH");
    data.hard_stat[HardStatusField::FirmwareVersion] = FieldValue::Text("v2.00");
    data.hard_stat[HardStatusField::IntervalValue] = FieldValue::Integer(2);
    data.hard_stat[HardStatusField::IntervalUnit] = FieldValue::Integer(0);
    data.hard_stat[HardStatusField::RecordCount] = FieldValue::Integer(n);
    // The first and last record times are skipped when there are no samples, since front() and
    // back() need a non-empty vector.
    if (n > 0) {
        data.hard_stat[HardStatusField::FirstRecordTime] = FieldValue::DateTime(data.dates.front());
        data.hard_stat[HardStatusField::LastRecordTime] = FieldValue::DateTime(data.dates.back());
    }
    return WriteDataFile(QString::fromLocal8Bit(argv[2]), data) ? 0 : 1;
}
