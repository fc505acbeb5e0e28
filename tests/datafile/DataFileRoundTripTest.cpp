// A data set written by the writer and read back by the reader: the samples, the head fields and
// the file name come back.
#include <gtest/gtest.h>

#include <cmath>

#include "common/DayNumber.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileTestFiles.h"

namespace {

using F = HardStatusField;

// Builds 50 samples starting at 23:59:20 so they cross midnight. The step is in days: unit 1 means
// minutes, so 5 gives 300 / 86400; any other unit means seconds, so 10 gives 10 / 86400.
DataSet Recording(std::vector<int> kinds, int interval, int unit) {
    DataSet data;
    data.data_form_type = kDownloadedData;
    // Time stamps made as start + step * n, with their small binary errors.
    const double start = DayNumberFromParts(2019, 1, 11, 23, 59, 20);
    const double step = (unit == 1 ? 60.0 * interval : interval) / 86400.0;
    for (int i = 0; i < 50; ++i) {
        data.dates.push_back(start + step * i);
    }
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        DataChannel channel{kinds[k], {}};
        for (int i = 0; i < 50; ++i) {
            // Two decimals, as the download decoding rounds them.
            channel.values.push_back(std::round((i % 7) * 317.0 - 1000.0 + static_cast<double>(k)) /
                                     100.0);
        }
        data.channels.push_back(std::move(channel));
    }
    // The head is filled as a download would fill it; the file name is left unset for the reader
    // to take from the path.
    HardStatus& r = data.hard_stat;
    r[F::RecognitionName] = FieldValue::Text("0012");
    r[F::IntervalValue] = FieldValue::Integer(interval);
    r[F::IntervalUnit] = FieldValue::Integer(unit);
    r[F::ModelName] = FieldValue::Text("VRN10-TH");
    r[F::FirmwareVersion] = FieldValue::Text("v2.00");
    r[F::FirstRecordTime] = FieldValue::DateTime(data.dates.front());
    r[F::LastRecordTime] = FieldValue::DateTime(data.dates.back());
    r[F::RecordCount] = FieldValue::Integer(static_cast<std::int64_t>(data.dates.size()));
    return data;
}

TEST(DataFileRoundTrip, WrittenFileReadsBack) {
    const struct {
        const char* name;
        std::vector<int> kinds;
        int interval;
        int unit;
    } cases[] = {
        {"celsius, seconds", {kKindTemperatureC, kKindHumidity, kKindDewPointC}, 10, 0},
        {"fahrenheit, minutes", {kKindTemperatureF, kKindHumidity, kKindDewPointF}, 5, 1},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const DataSet written = Recording(c.kinds, c.interval, c.unit);
        // The file name has the same form as the head fields: recognition name, date and time.
        ASSERT_TRUE(WriteDataFile(folder.Path("0012_190111_235920.csv"), written)) << c.name;
        const auto read = ReadDataFile(folder.Path("0012_190111_235920.csv"));
        ASSERT_TRUE(read) << c.name;

        ASSERT_EQ(read->channels.size(), written.channels.size()) << c.name;
        for (std::size_t k = 0; k < written.channels.size(); ++k) {
            EXPECT_EQ(read->channels[k].kind, written.channels[k].kind) << c.name;
            EXPECT_EQ(read->channels[k].values, written.channels[k].values) << c.name;
        }
        ASSERT_EQ(read->dates.size(), written.dates.size()) << c.name;
        for (std::size_t i = 0; i < written.dates.size(); ++i) {
            // Compared in whole seconds, since the written dates carry binary error while the read
            // ones come from text.
            EXPECT_EQ(DayNumberToSeconds(read->dates[i]), DayNumberToSeconds(written.dates[i]))
                << c.name << " sample " << i + 1;
        }
        const HardStatus& r = read->hard_stat;
        EXPECT_EQ(r[F::RecognitionName], FieldValue::Text("0012")) << c.name;
        EXPECT_EQ(r[F::IntervalValue], FieldValue::Integer(c.interval)) << c.name;
        EXPECT_EQ(r[F::IntervalUnit], FieldValue::Integer(c.unit)) << c.name;
        EXPECT_EQ(r[F::ModelName], FieldValue::Text("VRN10-TH")) << c.name;
        EXPECT_EQ(r[F::FirmwareVersion], FieldValue::Text("v2.00")) << c.name;
        EXPECT_EQ(r[F::RecordCount], FieldValue::Integer(50)) << c.name;
        // The first and last times must match the dates the reader made, not the written ones.
        EXPECT_EQ(r[F::FirstRecordTime], FieldValue::DateTime(read->dates.front())) << c.name;
        EXPECT_EQ(r[F::LastRecordTime], FieldValue::DateTime(read->dates.back())) << c.name;
        EXPECT_EQ(r[F::DataFileName], FieldValue::Text("0012_190111_235920.csv")) << c.name;
        // The reader marks what it reads as kFileData even though the written set was
        // kDownloadedData.
        EXPECT_EQ(read->data_form_type, kFileData) << c.name;
    }
}

TEST(DataFileRoundTrip, MidnightWrittenAsTheDateAloneAndReadBack) {
    TempFolder folder;
    DataSet data = Recording({kKindTemperatureC}, 10, 0);
    // The middle date is exactly midnight, so its row is written with the date alone.
    data.dates = {DayNumberFromParts(2019, 1, 11, 23, 59, 50), DayNumberFromParts(2019, 1, 12),
                  DayNumberFromParts(2019, 1, 12, 0, 0, 10)};
    data.channels[0].values = {1, 2, 3};
    ASSERT_TRUE(WriteDataFile(folder.Path("m.csv"), data));
    EXPECT_TRUE(folder.Read("m.csv").contains("\r\n 2,2019/01/12,2\r\n"));
    const auto read = ReadDataFile(folder.Path("m.csv"));
    ASSERT_TRUE(read);
    // Exact equality holds here because each date comes straight from DayNumberFromParts rather
    // than from sums of a step.
    EXPECT_EQ(read->dates, data.dates);
}

// A missing value used to make the whole file unwritable (the writer refused it), and a cell
// without a number read back as 0: it is written as an empty cell and read back missing.
TEST(DataFileRoundTrip, MissingValuesWrittenEmptyAndReadBackMissing) {
    TempFolder folder;
    DataSet data = Recording({kKindTemperatureC, kKindHumidity}, 10, 0);
    // Keeps the first three Recording dates, 10 seconds apart, to match the three values set for
    // each channel.
    data.dates.resize(3);
    data.channels[0].values = {21.5, kMissingValue, 22};
    data.channels[1].values = {kMissingValue, kMissingValue, 40};
    ASSERT_TRUE(WriteDataFile(folder.Path("gaps.csv"), data));
    const QByteArray bytes = folder.Read("gaps.csv");
    EXPECT_TRUE(bytes.contains("\r\n 1,2019/01/11 23:59:20,21.5,\r\n")) << bytes.toStdString();
    // Both of sample 2's cells are missing, so its row ends in two empty cells.
    EXPECT_TRUE(bytes.contains("\r\n 2,2019/01/11 23:59:30,,\r\n")) << bytes.toStdString();
    const auto read = ReadDataFile(folder.Path("gaps.csv"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->SampleCount(), 3u);
    EXPECT_EQ(read->channels[0].values[0], 21.5);
    EXPECT_TRUE(IsMissing(read->channels[0].values[1]));
    EXPECT_EQ(read->channels[0].values[2], 22);
    EXPECT_TRUE(IsMissing(read->channels[1].values[0]));
    EXPECT_TRUE(IsMissing(read->channels[1].values[1]));
    EXPECT_EQ(read->channels[1].values[2], 40);
}

}  // namespace
