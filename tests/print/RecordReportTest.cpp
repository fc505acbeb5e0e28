// The temperature-record report read back from its PDF (pdftotext): the period, the limits, the
// MKT, the times, the excursion counts and the verdicts appear exactly as `varnel-cli inspect
// --json` gives them, in either language, with the footer on every page; and a report that
// cannot be written leaves nothing behind and says why. The report of the first case is left in
// the working folder (record-report-ja.pdf and a PNG of its first page) for a person to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>

#include "common/DayNumber.h"
#include "common/Format.h"
#include "common/Identity.h"
#include "datafile/DataFile.h"
#include "print/RecordReport.h"
#include "print/ReportTexts.h"
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"
#include "text/LangageSet.h"

namespace {

constexpr double kMinute = 1.0 / 1440;

// Twenty samples a minute apart. Temperature against 2..8 °C: above at samples 3-4 (two
// minutes), below at sample 7 (one minute), equal to the upper limit at 9-10 (in range), above
// again at the last sample (it counts the median interval, one minute): 3 excursions, 180 s
// above, 60 s below, 960 s in range. Humidity stays within 30..70 %RH.
DataSet Recorded() {
    DataSet data;
    data.data_form_type = kDownloadedData;
    data.channels = {
        {kKindTemperatureC, {5, 5, 9, 9.5, 5, 5, 1, 5, 8, 8, 5, 5, 5, 5, 5, 5, 5, 5, 5, 9}},
        {kKindHumidity, {}}};
    const double start = DayNumberFromParts(2026, 12, 13, 11, 4, 38);
    for (int i = 0; i < 20; ++i) {
        data.dates.push_back(start + i * kMinute);
        data.channels[1].values.push_back(50 + i % 3);
    }
    HardStatus& info = data.hard_stat;
    info[HardStatusField::RecognitionName] = FieldValue::Text(QStringLiteral("0012"));
    info[HardStatusField::ModelName] = FieldValue::Text(QStringLiteral("VRN10-TH"));
    info[HardStatusField::FirmwareVersion] = FieldValue::Text(QStringLiteral("v2.00"));
    info[HardStatusField::IntervalValue] = FieldValue::Integer(1);
    info[HardStatusField::IntervalUnit] = FieldValue::Integer(1);
    return data;
}

QString PdfText(const QString& pdf) {
    const ProgramRun run = RunProgram(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, 60000);
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    return run.out;
}

// The line of the text that starts with `label` (after blanks), blanks run together.
QString LineOf(const QString& text, const QString& label) {
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed().startsWith(label)) {
            return line.simplified();
        }
    }
    return QString();
}

QString Figure(const QJsonValue& value) {
    return FormatNumber(value.toDouble(), u"0.00");
}

// hh:mm:ss of a number of seconds, worked out here rather than by the report's own code.
QString Clock(double seconds) {
    const auto s = static_cast<qint64>(seconds + 0.5);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

TEST(RecordReportTest, PdfHoldsTheFiguresOfInspectJsonInEitherLanguage) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("record.csv"));
    ASSERT_TRUE(WriteDataFile(csv, Recorded()));
    const QStringList limits = {"--upper",          "8",  "--lower",          "2",
                                "--humidity-upper", "70", "--humidity-lower", "30"};

    const ProgramRun inspect =
        RunProgram(CliPath(), QStringList{"inspect", csv, "--json"} + limits, 60000);
    ASSERT_EQ(inspect.exit_code, 0) << inspect.err.toStdString();
    const QJsonObject summary = QJsonDocument::fromJson(inspect.out.toUtf8()).object();
    const QJsonObject temperature = summary["channels"]["temperature_c"].toObject();
    const QJsonObject humidity = summary["channels"]["humidity"].toObject();
    // The fixture's known answers, so that a wrong figure in both places is caught too.
    EXPECT_EQ(summary["period"]["first"].toString(), "2026/12/13 11:04:38");
    EXPECT_EQ(summary["period"]["last"].toString(), "2026/12/13 11:23:38");
    EXPECT_EQ(temperature["excursions"].toInt(), 3);
    EXPECT_EQ(temperature["seconds_above"].toDouble(), 180);
    EXPECT_EQ(temperature["seconds_below"].toDouble(), 60);
    EXPECT_EQ(temperature["seconds_in_range"].toDouble(), 960);
    EXPECT_EQ(temperature["verdict"].toString(), "out");
    EXPECT_EQ(humidity["verdict"].toString(), "within");
    EXPECT_TRUE(humidity["mean_kinetic_temperature"].isNull());
    ASSERT_TRUE(temperature["mean_kinetic_temperature"].isDouble());

    struct Case {
        const char* lang;
        Language language;
        const char* file;
    };
    for (const Case c : {Case{"ja_JP.UTF-8", Language::Japanese, "record-report-ja.pdf"},
                         Case{"C", Language::English, "record-report-en.pdf"}}) {
        SCOPED_TRACE(c.lang);
        const int l = static_cast<int>(c.language);
        const QString pdf = QDir::current().filePath(QString::fromLatin1(c.file));
        const ProgramRun report =
            RunProgram(CliPath(), QStringList{"report", csv, "-o", pdf} + limits, 60000,
                       ProgramEnvironment(dir.path(), c.lang));
        ASSERT_EQ(report.exit_code, 0) << report.err.toStdString();
        const QString text = PdfText(pdf);

        EXPECT_TRUE(text.contains(MessageText(l, 357).arg(summary["period"]["first"].toString(),
                                                          summary["period"]["last"].toString())));
        // Each row holds the temperature's figure, then the humidity's.
        const auto row = [&](int key, const QString& t, const QString& h) {
            const QString line = LineOf(text, MessageText(l, key));
            EXPECT_TRUE(line.contains(t + u' ' + h))
                << MessageText(l, key).toStdString() << ": " << line.toStdString();
        };
        row(364, Figure(temperature["limits"]["upper"]), Figure(humidity["limits"]["upper"]));
        row(365, Figure(temperature["limits"]["lower"]), Figure(humidity["limits"]["lower"]));
        row(371, Figure(temperature["mean_kinetic_temperature"]), "-");
        const auto time = [](const QJsonObject& o, const char* side) {
            return Clock(o[QStringLiteral("seconds_%1").arg(side)].toDouble()) + " (" +
                   Figure(o[QStringLiteral("percent_%1").arg(side)]) + "%)";
        };
        row(373, time(temperature, "above"), time(humidity, "above"));
        row(374, time(temperature, "below"), time(humidity, "below"));
        row(375, time(temperature, "in_range"), time(humidity, "in_range"));
        const auto count = [&](const QJsonObject& o) {
            return MessageText(l, 377)
                .arg(o["excursions"].toInt())
                .arg(o["excursions_above"].toInt())
                .arg(o["excursions_below"].toInt());
        };
        row(376, count(temperature), count(humidity));
        const auto verdict = [&](const QJsonObject& o) {
            return MessageText(l, o["verdict"].toString() == "out" ? 381 : 380);
        };
        row(379, verdict(temperature), verdict(humidity));

        // The footer on every page: when it was made, the program's version, "page n / m".
        const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
        ASSERT_GE(pages.size(), 2);
        for (qsizetype p = 0; p < pages.size(); ++p) {
            EXPECT_TRUE(pages[p].contains(VersionText())) << p;
            EXPECT_TRUE(pages[p].contains(MessageText(l, 363).arg(p + 1).arg(pages.size()))) << p;
        }
        if (c.language == Language::Japanese) {
            const QString prefix = pdf.left(pdf.size() - 4);
            RunProgram(QStringLiteral("pdftoppm"),
                       {"-png", "-r", "100", "-f", "1", "-l", "1", pdf, prefix}, 60000);
        } else {
            QFile::remove(pdf);
        }
    }
}

// Times past a day keep counting hours (a clock time would wrap at 24), and figures round half
// away from zero on their decimal value, negatives too.
TEST(RecordReportTest, TimesAndFiguresAsPrinted) {
    const struct {
        double seconds;
        const char* text;
    } times[] = {{0, "00:00:00"},    {59.5, "00:01:00"},
                 {59.4, "00:00:59"}, {5 * 86400.0 + 10861, "123:01:01"},
                 {-3, "00:00:00"},   {std::nan(""), "00:00:00"}};
    for (const auto& t : times) {
        EXPECT_EQ(ReportTexts::Duration(t.seconds), t.text) << t.seconds;
    }
    const struct {
        double value;
        const char* text;
    } figures[] = {{2.675, "2.68"}, {-2.675, "-2.68"}, {-0.004, "0.00"}, {1e6 / 3, "333333.33"}};
    for (const auto& f : figures) {
        EXPECT_EQ(ReportTexts::Figure(f.value), f.text) << f.value;
        EXPECT_EQ(ReportTexts::RoundedFigure(f.value), QString::fromLatin1(f.text).toDouble());
    }
    EXPECT_EQ(ReportTexts::Percent(0.123456), "12.35%");
    // A figure that is not a number used to print as "" (a blank cell) and go to JSON as 0.
    for (const double odd : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_EQ(ReportTexts::Figure(odd), QStringLiteral("—"));
        EXPECT_TRUE(std::isnan(ReportTexts::RoundedFigure(odd)));
        EXPECT_TRUE(std::isnan(ReportTexts::RoundedSeconds(odd)));
    }
    // A limit keeps the digits it was given (7.999 used to print as 8.00).
    const struct {
        double limit;
        const char* text;
    } limits[] = {{8, "8.00"},   {7.999, "7.999"},    {-12.125, "-12.125"}, {25.5, "25.50"},
                  {0.1, "0.10"}, {1e-7, "0.0000001"}, {2.675, "2.675"}};
    for (const auto& l : limits) {
        EXPECT_EQ(ReportTexts::LimitFigure(l.limit), l.text) << l.limit;
    }
}

// Four faults of the report's page: the count of 500,000 excursions was cut ("500000 (above
// 250000, below 25…"), a limit of 7.999 printed as 8.00, a channel without a value printed
// figures that were not numbers as blank cells, and dates forced into order went unsaid.
TEST(RecordReportTest, CellsWholeLimitsAsGivenNoFiguresAndForcedDates) {
    QTemporaryDir dir;
    DataSet data;
    data.data_form_type = kFileData;
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}};
    const double start = DayNumberFromParts(2026, 12, 13, 11, 0, 0);
    constexpr int kSamples = 500'000;
    for (int i = 0; i < kSamples; ++i) {
        data.dates.push_back(start + i * 10.0 / 86400);
        data.channels[0].values.push_back(i % 2 == 0 ? 0.0 : 10.0);
        data.channels[1].values.push_back(kMissingValue);
    }
    data.forced_dates = {{2, 4, 13, 15}, {9, 9, 20, 20}};
    RecordReport::Request request;
    request.language = static_cast<int>(Language::English);
    request.limits.resize(2);
    request.limits[0].upper = 7.999;
    request.limits[0].lower = 2;
    const QString pdf = dir.filePath(QStringLiteral("whole.pdf"));
    ASSERT_EQ(RecordReport::WritePdf(data, request, pdf), QString());
    const QString text = PdfText(pdf);

    EXPECT_TRUE(text.contains(QStringLiteral("500000 (above 250000, below 250000)")))
        << LineOf(text, MessageText(1, 376)).toStdString();
    EXPECT_FALSE(LineOf(text, MessageText(1, 376)).contains(u'…'));
    EXPECT_TRUE(LineOf(text, MessageText(1, 364)).contains(QStringLiteral("7.999")))
        << LineOf(text, MessageText(1, 364)).toStdString();
    EXPECT_TRUE(LineOf(text, MessageText(1, 365)).contains(QStringLiteral("2.00")));
    // The humidity has no value: a dash for each figure, and every value counted as left out.
    for (const int key : {367, 368, 369, 370}) {
        EXPECT_TRUE(LineOf(text, MessageText(1, key)).endsWith(QStringLiteral("—")))
            << LineOf(text, MessageText(1, key)).toStdString();
    }
    EXPECT_TRUE(LineOf(text, MessageText(1, 383)).endsWith(QStringLiteral("0 500000")))
        << LineOf(text, MessageText(1, 383)).toStdString();
    // The samples whose dates were forced, over the lines they take, and that the figures rest
    // on them.
    EXPECT_TRUE(LineOf(text, MessageText(1, 222)).contains(QStringLiteral("4 samples")))
        << LineOf(text, MessageText(1, 222)).toStdString();
    const QString whole = text.simplified();
    EXPECT_TRUE(whole.contains(QStringLiteral("samples 3–5 (lines 13–15), sample 10 (line 20)")))
        << whole.toStdString();
    EXPECT_TRUE(whole.contains(MessageText(1, 229)));
}

// A report that cannot be written says why, in the request's language, and leaves no file.
TEST(RecordReportTest, FailedWriteLeavesNothingAndSaysWhy) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QDir(dir.path()).mkdir(QStringLiteral("a-folder"));
    const struct {
        const char* path;
        int cause;  // catalogue key of the cause; 0: the system's own words
    } cases[] = {
        {"missing/report.pdf", 397},
        {"a-file/report.pdf", 397},
        {"a-folder", 0},
    };
    RecordReport::Request request;
    request.language = static_cast<int>(Language::English);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = dir.filePath(QString::fromLatin1(c.path));
        const QString reason = RecordReport::WritePdf(Recorded(), request, path);
        EXPECT_TRUE(reason.startsWith(MessageText(1, 396).arg(path, QString())))
            << reason.toStdString();
        EXPECT_GT(reason.size(), MessageText(1, 396).arg(path, QString()).size());
        if (c.cause != 0) {
            EXPECT_TRUE(reason.endsWith(MessageText(1, c.cause))) << reason.toStdString();
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList({"a-file", "a-folder"}));
        EXPECT_TRUE(QDir(dir.filePath("a-folder")).isEmpty());
    }
    // No samples: nothing to report.
    const QString path = dir.filePath(QStringLiteral("empty.pdf"));
    EXPECT_TRUE(RecordReport::WritePdf(DataSet{}, request, path).endsWith(MessageText(1, 399)));
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
