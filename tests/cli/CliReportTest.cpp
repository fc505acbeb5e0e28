// varnel-cli report: its exit statuses (0 written, 1 a file that does not read or a report that
// cannot be written, 2 a usage error) and what each leaves behind; and the limit options inspect
// shares with it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/DayNumber.h"
#include "datafile/DataFile.h"
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"

namespace {

// Thirty samples one minute apart (1/1440 of a day): the temperature cycles through 4 to 10 with i
// % 7 and the humidity through 40 to 50 with i % 11. For example, i = 29 gives 4 + 1 = 5 and 40 +
// 7 = 47.
DataSet Samples() {
    DataSet data;
    data.data_form_type = kDownloadedData;
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}};
    const double start = DayNumberFromParts(2026, 12, 13, 11, 0, 0);
    for (int i = 0; i < 30; ++i) {
        data.dates.push_back(start + i / 1440.0);
        data.channels[0].values.push_back(4 + i % 7);
        data.channels[1].values.push_back(40 + i % 11);
    }
    data.hard_stat[HardStatusField::RecognitionName] = FieldValue::Text(QStringLiteral("0012"));
    return data;
}

TEST(CliReportTest, ExitStatusesAndWhatIsLeft) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("in.csv"));
    // in.csv must read cleanly, because every case expected to exit with 0 reads it.
    ASSERT_TRUE(WriteDataFile(csv, Samples()));
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // bad.csv holds a single line with no title line, which gives the exit status 1 and the "no
    // title line" message.
    file.write("no title line here\r\n");
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));

    const struct {
        QStringList args;
        int status;
        const char* said;  // on standard error, in English
    } cases[] = {
        {{"report", csv, "-o", pdf}, 0, ""},
        {{"report", csv, "-o", pdf, "--upper", "8", "--lower", "-2.5", "--humidity-upper", "45",
          "--humidity-lower", "41", "--delta-h", "90", "--title", "Cold room 3"},
         0,
         ""},
        // An upper limit below the lower one cannot be meant; equal ones may stand.
        {{"report", csv, "-o", pdf, "--upper", "2", "--lower", "9"},
         2,
         "--upper 2.0 is below --lower 9.0"},
        {{"report", csv, "-o", pdf, "--upper", "5", "--lower", "5"}, 0, ""},
        {{"report", bad, "-o", pdf}, 1, "no title line"},
        {{"report", dir.filePath("none.csv"), "-o", pdf}, 1, "the file is missing"},
        {{"report", csv, "-o", dir.filePath("no-folder/out.pdf")}, 1, "the folder does not exist"},
        {{"report", csv}, 2, "-o REPORT.pdf is required"},
        {{"report", "-o", pdf}, 2, "the file is missing"},
        {{"report", csv, "-o"}, 2, "option -o needs a value"},
        {{"report", csv, "-o", pdf, "--upper", "warm"}, 2, "--upper takes a number"},
        {{"report", csv, "-o", pdf, "--lower", "nan"}, 2, "--lower takes a number"},
        {{"report", csv, "-o", pdf, "--humidity-upper", "inf"}, 2, "--humidity-upper takes"},
        {{"report", csv, "-o", pdf, "--delta-h", "0"}, 2, "--delta-h takes a positive number"},
        {{"report", csv, "-o", pdf, "--delta-h", "-83"}, 2, "--delta-h takes a positive number"},
        {{"report", csv, "-o", pdf, "--colour"}, 2, "unexpected argument: --colour"},
        {{"inspect", csv, "--json", "--upper", "1e999"}, 2, "--upper takes a number"},
        {{"inspect", csv, "--json", "--upper", "8"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // The report is deleted before each run, so the existence check below sees only what this
        // run wrote.
        QFile::remove(pdf);
        const ProgramRun run =
            RunProgram(CliPath(), c.args, 60000, ProgramEnvironment(dir.path(), "C"));
        EXPECT_EQ(run.exit_code, c.status) << run.err.toStdString();
        // QString::contains with an empty string is true, so an empty expected message leaves the
        // standard error of a successful run unchecked.
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        // A report is expected only from report with status 0; inspect exiting with 0 must still
        // leave no out.pdf behind.
        const bool written = c.status == 0 && c.args.first() == u"report";
        EXPECT_EQ(QFile::exists(pdf), written);
        if (written) {
            QFile out(pdf);
            ASSERT_TRUE(out.open(QIODevice::ReadOnly));
            // The first five bytes must be the PDF header.
            EXPECT_TRUE(out.read(5) == "%PDF-");
        }
        // Nothing but the inputs and the report: no temporary file is left beside them.
        QStringList found = QDir(dir.path()).entryList(QDir::Files);
        // QDir built from a path sorts entries by name, so this list must stay in alphabetical
        // order for the equality to hold.
        QStringList expected = {"bad.csv", "in.csv"};
        if (written) {
            expected << "out.pdf";
        }
        EXPECT_EQ(found, expected);
    }
}

}  // namespace
