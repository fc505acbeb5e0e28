// RecordReport: the temperature-record report of a data set as an A4 PDF. The figures are those
// of AnalyseRecord; this lays them out with the program's printing code: the title, what the data
// is and where it came from, the period, a table per channel, the excursions, and each channel's
// graph with its limit lines and excursions, black on white, with the date the report was made,
// the program's version and the page number on every page. The text of the PDF is searchable.
#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

#include "common/DataSet.h"
#include "common/OutputProblem.h"
#include "dataview/RecordAnalysis.h"

namespace RecordReport {

struct Request {
    // The report's title; empty gives the catalogue's default title.
    QString title;
    // What the data window shows as its caption (a file's name, "ダウンロードデータ…").
    QString caption;
    // The limits and activation energy of each channel, in the order of the data set's channels
    // (missing entries: no limits, the default activation energy).
    std::vector<ChannelLimits> limits;
    // The language of the report's texts (Language::Japanese or Language::English as int).
    int language = 0;
    // When the report is made; printed on every page.
    QDateTime made_at;
};

// Writes the report of `data` to `path` as an A4 PDF. The file appears whole or not at all: it
// is made in memory, checked to end with its trailer, written to a temporary file beside it and
// renamed into place (a device or a FIFO is written into instead). Returns the empty text when
// written, otherwise why not (in the request's language); nothing is left behind on a failure
// and an earlier file of that name stays. failure, when given, gets the reason as a value.
// Needs a QGuiApplication (fonts); safe under the offscreen platform.
QString WritePdf(const DataSet& data, const Request& request, const QString& path,
                 OutputFailure* failure = nullptr);

}  // namespace RecordReport
