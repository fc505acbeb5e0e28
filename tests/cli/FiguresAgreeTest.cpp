// The smallest, largest and average value of a channel, as every place that shows them works them
// out: the list print's statistics, the graph's statistics line (with and without the range index
// of the values), the temperature-record report, and inspect (text and --json). On one small data
// set with missing values, infinities, a channel with no reading and a channel shorter than the
// dates, every place must show the same figures with the same dates.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QStringList>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cli/CliJson.h"
#include "common/DayNumber.h"
#include "common/Format.h"
#include "dataview/CurvePass.h"
#include "dataview/DataSetInfo.h"
#include "dataview/DataViewModel.h"
#include "dataview/RecordAnalysis.h"
#include "print/RangeStatistics.h"
#include "text/LangageSet.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// What a place shows for one channel, as text: the largest and the smallest value with the date
// of its sample, and the average; all "—" when it shows no figures.
struct Figures {
    QString largest = QStringLiteral("—");
    QString largest_at = QStringLiteral("—");
    QString smallest = QStringLiteral("—");
    QString smallest_at = QStringLiteral("—");
    QString average = QStringLiteral("—");

    bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Figures& f) {
    return os << "max " << f.largest.toStdString() << " at " << f.largest_at.toStdString()
              << ", min " << f.smallest.toStdString() << " at " << f.smallest_at.toStdString()
              << ", average " << f.average.toStdString();
}

QString Number(double value) {
    return FormatNumber(value, u"0.00");
}

QString Date(double day_number) {
    return FormatDate(day_number, MessageText(25));
}

// Eight samples ten seconds apart. Temperature: missing values, both infinities and a tie for the
// smallest value; the first humidity channel has nothing but missing values; the dew point has no
// reading (missing values and infinities only); the second humidity channel has values for the
// first two samples only.
DataSet Fixture() {
    DataSet data;
    data.data_form_type = kFileData;
    const double start = DayNumberFromParts(2019, 1, 11, 10, 0, 0);
    for (int k = 0; k < 8; ++k) {
        data.dates.push_back(start + k * 10.0 / 86400);
    }
    data.marks.assign(8, 0);
    data.channels = {
        {kKindTemperatureC, {kNaN, 21.5, kInf, 19.25, -kInf, 23.0, kNaN, 19.25}},
        {kKindHumidity, std::vector<double>(8, kNaN)},
        {kKindDewPointC, {kInf, kNaN, -kInf, kInf, kNaN, kNaN, -kInf, kNaN}},
        {kKindHumidity, {45, 40}},
    };
    return data;
}

// The one answer: readings only (no missing value, no infinity), the earliest of equal values,
// and nothing for a channel without a reading.
std::vector<Figures> Expected() {
    return {
        {"23.00", "2019/01/11 10:00:50", "19.25", "2019/01/11 10:00:30", "20.75"},
        {},
        {},
        {"45.00", "2019/01/11 10:00:00", "40.00", "2019/01/11 10:00:10", "42.50"},
    };
}

// The statistics text of the list print and of inspect: per channel a block of its title, the
// largest and the smallest value each with its date, and the average.
std::vector<Figures> FromStatisticsText(const QString& text) {
    std::vector<Figures> out;
    const QString crlf = QStringLiteral("\r\n");
    const auto extreme = [](const QString& line, int label, QString& value, QString& at) {
        const QString rest = line.mid(MessageText(label).size()).trimmed();
        const qsizetype dash = rest.indexOf(QStringLiteral(" - "));
        value = dash < 0 ? rest : rest.left(dash);
        at = dash < 0 ? rest : rest.mid(dash + 3);
    };
    for (const QString& block : text.split(crlf + crlf, Qt::SkipEmptyParts)) {
        const QStringList lines = block.split(crlf);
        Figures f;
        if (lines.size() == 4) {
            extreme(lines[1], 1, f.largest, f.largest_at);
            extreme(lines[2], 2, f.smallest, f.smallest_at);
            f.average = lines[3].mid(MessageText(3).size()).trimmed();
        }
        out.push_back(f);
    }
    return out;
}

// The graph's statistics line over every sample, as the data window draws it from its data set.
std::vector<Figures> FromGraph(const DataViewModel& model, bool with_index) {
    const DataSet& data = model.Data();
    std::vector<Figures> out;
    for (std::size_t c = 0; c < data.channels.size(); ++c) {
        CurvePass::Input in;
        in.dates = &data.dates;
        in.values = &data.channels[c].values;
        in.marks = &data.marks;
        in.shown_start = data.dates.front();
        in.shown_end = data.dates.back();
        in.days_per_pixel = 1.0 / 86400;
        in.index = with_index ? &model.Channels()[c].index : nullptr;
        CurvePass::Result r;
        CurvePass::Run(in, r);
        Figures f;
        if (r.HasStatistics()) {
            const std::vector<double>& v = data.channels[c].values;
            f = {Number(v[r.largest - 1]), Date(data.dates[r.largest - 1]),
                 Number(v[r.smallest - 1]), Date(data.dates[r.smallest - 1]), Number(r.average)};
        }
        out.push_back(f);
    }
    return out;
}

std::vector<Figures> FromReport(const DataSet& data) {
    std::vector<Figures> out;
    for (const ChannelAnalysis& a : AnalyseRecord(data, {}).channels) {
        Figures f;
        if (a.sample_count > 0) {
            f = {Number(a.maximum), Date(a.maximum_date), Number(a.minimum), Date(a.minimum_date),
                 Number(a.average)};
        }
        out.push_back(f);
    }
    return out;
}

// inspect --json: numbers as they are (averages to hundredths), dates in ISO 8601 with the
// offset; null where there is no figure.
std::vector<Figures> FromJson(const DataSet& data) {
    const QJsonObject channels = SummaryObject(data, QString()).value("channels").toObject();
    const auto number = [](const QJsonValue& v) {
        return v.isDouble() ? Number(v.toDouble()) : QStringLiteral("—");
    };
    const auto date = [](const QJsonValue& v) {
        return v.isString() ? v.toString().left(19).replace(u'-', u'/').replace(u'T', u' ')
                            : QStringLiteral("—");
    };
    std::vector<Figures> out;
    for (const QString& key : ChannelKeys(data)) {
        const QJsonObject o = channels.value(key).toObject();
        out.push_back({number(o.value("max")), date(o.value("max_at")), number(o.value("min")),
                       date(o.value("min_at")), number(o.value("average"))});
    }
    return out;
}

TEST(FiguresAgree, EveryPlaceShowsTheSameStatistics) {
    DataViewModel window;  // the data window, whose data the list, the graph and prints show
    window.Load(Fixture());
    const DataSet& shown = window.Data();
    const std::size_t n = shown.SampleCount();
    // What varnel-cli holds after reading a data file.
    const DataSet read = WindowDataSet(Fixture());

    const struct {
        const char* place;
        std::vector<Figures> figures;
    } places[] = {
        {"list print", FromStatisticsText(RangeStatisticsText(shown, 0, n - 1))},
        {"graph", FromGraph(window, true)},
        {"graph without the index", FromGraph(window, false)},
        {"report from the data window", FromReport(shown)},
        {"report from varnel-cli", FromReport(read)},
        {"inspect", FromStatisticsText(RangeStatisticsText(read, 0, n - 1))},
        {"inspect --json", FromJson(read)},
    };
    const std::vector<Figures> expected = Expected();
    for (const auto& p : places) {
        if (p.figures.size() != expected.size()) {
            ADD_FAILURE() << p.place << " shows " << p.figures.size() << " channels";
            continue;
        }
        for (std::size_t c = 0; c < expected.size(); ++c) {
            EXPECT_EQ(p.figures[c], expected[c]) << p.place << ", channel " << c + 1;
        }
    }
}

// The averages agree to the last bit, not only in the digits shown: the graph adds the shown
// samples up in the same order as the report. Readings of a day's run at hundredths, whose sums
// round differently in different orders of adding.
TEST(FiguresAgree, AveragesAgreeToTheLastBit) {
    DataSet data = Fixture();
    data.dates.clear();
    data.channels = {{kKindTemperatureC, {}}};
    std::vector<double>& values = data.channels[0].values;
    for (int k = 0; k < 1001; ++k) {
        data.dates.push_back(43000 + k / 1440.0);
        values.push_back(20 + (k * 7919 % 1013) / 100.0);
    }
    data.marks.assign(data.dates.size(), 0);
    DataViewModel window;
    window.Load(data);
    const double report = AnalyseRecord(window.Data(), {}).channels[0].average;
    for (const bool with_index : {true, false}) {
        CurvePass::Input in;
        in.dates = &window.Data().dates;
        in.values = &window.Data().channels[0].values;
        in.shown_start = data.dates.front();
        in.shown_end = data.dates.back();
        in.days_per_pixel = 1.0 / 1440;
        in.index = with_index ? &window.Channels()[0].index : nullptr;
        CurvePass::Result r;
        CurvePass::Run(in, r);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r.average), std::bit_cast<std::uint64_t>(report))
            << (with_index ? "with" : "without") << " the index: " << r.average << " and "
            << report;
    }
}

}  // namespace
