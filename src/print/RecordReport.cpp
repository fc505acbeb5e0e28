// The temperature-record report as an A4 PDF. The page's content is a column of blocks (the
// title, the lines about the data, the channel tables, the rows of the excursion list, the
// graphs); they are first placed on pages, so that the page count is known, then painted with
// the footer of each page.
#include "print/RecordReport.h"
#include "platform/SafeOutput.h"
#include "print/PdfCheck.h"
#include "text/OutputMessages.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <functional>

#include "common/DayNumber.h"
#include "common/Format.h"
#include "common/Identity.h"
#include "dataview/DataSetInfo.h"
#include "print/ReportGraph.h"
#include "print/ReportSheet.h"
#include "print/ReportTexts.h"
#include "print/SearchableFace.h"
#include "text/InfoTexts.h"
#include "text/LangageSet.h"

namespace RecordReport {

namespace {

using ReportTexts::Figure;

// A4 in mm and the room the content keeps from its edges; the footer sits in the bottom margin.
constexpr double kPageWidth = 210.0;
constexpr double kPageHeight = 297.0;
constexpr double kLeft = 15.0;
constexpr double kRight = kPageWidth - 15.0;
constexpr double kTop = 15.0;
constexpr double kBottom = kPageHeight - 20.0;
constexpr double kFooterTop = kPageHeight - 14.0;
constexpr int kDotsPerInch = 600;
constexpr double kMmPerInch = 25.4;

constexpr double kTitlePoints = 15.0;
constexpr double kBodyPoints = 9.0;
constexpr double kRow = 5.0;  // a line of the body text and a table row, mm
// Two channels to a table: wide enough for a time with its share and a date.
constexpr std::size_t kChannelsPerTable = 2;
constexpr double kLabelColumn = 58.0;
constexpr double kGraphHeight = 78.0;
// The excursions listed before the rest are only counted.
constexpr std::size_t kListedExcursions = 50;

// Catalogue keys of the report's texts.
enum Key : int {
    kDefaultTitle = 350,
    kKindLabel = 351,
    kCaptionLabel = 352,
    kPeriodLabel = 356,
    kPeriodText = 357,
    kIntervalLabel = 358,
    kIntervalText = 359,
    kSamplesLabel = 360,
    kSamplesText = 361,
    kMadeText = 362,
    kPageText = 363,
    kUpper = 364,
    kLower = 365,
    kMaximum = 367,
    kMinimum = 368,
    kAverage = 369,
    kSpread = 370,
    kMkt = 371,
    kActivation = 372,
    kAbove = 373,
    kBelow = 374,
    kInRange = 375,
    kCount = 376,
    kCountText = 377,
    kLongest = 378,
    kVerdict = 379,
    kLeftOut = 383,
    kListTitle = 384,
    kListChannel = 385,
    kListKind = 386,
    kListStart = 387,
    kListEnd = 388,
    kListDuration = 389,
    kListExtreme = 390,
    kKindAbove = 391,
    kKindBelow = 392,
    kMore = 393,
    kNoExcursions = 394,
    kGraphsTitle = 395,
    kNotWritten = 396,
    kNoFolder = 397,
    kFolderNotWritable = 398,
    kNoSamples = 399,
};

// The catalogue keys of the forced dates' label and of the note on the figures, and how many
// runs of them the report names.
constexpr int kForcedLabel = 222;
constexpr int kForcedNote = 229;
constexpr std::size_t kListedForcedRuns = 3;
// The lines the text about them takes at most (the last drawn smaller when it needs more).
constexpr int kForcedLines = 3;

QString ForcedLabel(int language) {
    return MessageText(language, kForcedLabel);
}

// Everything the blocks draw from.
struct Context {
    const DataSet& data;
    const Request& request;
    const RecordAnalysis& analysis;
    std::vector<ChannelLimits> limits;  // one per channel
    QString Text(int key) const { return ReportTexts::Text(request.language, key); }
};

// A piece of the page's column: its height, the height it needs below it on the same page (a
// heading keeps the first row it heads), and how it is drawn with its top at y.
struct Block {
    double height = 0;
    double keep = 0;
    std::function<void(ReportSheet&, double y)> draw;
};

void AddTitle(const Context& c, std::vector<Block>& blocks) {
    const QString title =
        c.request.title.isEmpty() ? c.Text(kDefaultTitle) : c.request.title.simplified();
    blocks.push_back({12.0, 0, [title](ReportSheet& sheet, double y) {
                          sheet.SetFontPoints(kTitlePoints);
                          sheet.Text(kLeft, y, title, kRight - kLeft);
                          sheet.Line(kLeft, y + 9.0, kRight, y + 9.0, 0.4);
                      }});
}

// "label: value" lines about the data.
void AddInformation(const Context& c, std::vector<Block>& blocks) {
    const int language = c.request.language;
    const DataSet& data = c.data;
    const HardStatus& r = data.hard_stat;
    const auto texts = InfoTexts(r, 0);
    using F = HardStatusField;
    // "10秒" in Japanese, "10 Second" in English.
    QString interval;
    if (!r[F::IntervalValue].IsEmpty()) {
        const QString unit = StatusWord(language, r[F::IntervalUnit]).trimmed();
        interval = r[F::IntervalValue].ToText() +
                   (language == static_cast<int>(Language::English) ? u' ' + unit : unit);
    }
    const std::vector<std::pair<QString, QString>> lines = {
        {c.Text(kKindLabel), ReportTexts::KindName(language, data.data_form_type)},
        {c.Text(kCaptionLabel), c.request.caption},
        {InfoFieldLabel(language, 0), texts[0]},
        {InfoFieldLabel(language, 5), texts[5]},
        {InfoFieldLabel(language, 6), texts[6]},
        {c.Text(kPeriodLabel), c.Text(kPeriodText)
                                   .arg(ReportTexts::DateText(data.dates.front()),
                                        ReportTexts::DateText(data.dates.back()))},
        {c.Text(kIntervalLabel),
         c.Text(kIntervalText)
             .arg(interval.isEmpty() ? QStringLiteral("-") : interval,
                  QString::number(ReportTexts::RoundedSeconds(c.analysis.median_interval_seconds),
                                  'g', 12))},
        {c.Text(kSamplesLabel), c.Text(kSamplesText)
                                    .arg(static_cast<qulonglong>(data.SampleCount()))
                                    .arg(static_cast<qulonglong>(c.analysis.gap_count))},
    };
    for (const auto& [label, value] : lines) {
        blocks.push_back({kRow, 0, [label, value](ReportSheet& sheet, double y) {
                              sheet.SetFontPoints(kBodyPoints);
                              sheet.TextFitted(kLeft, y, label, 37.0);
                              sheet.TextFitted(kLeft + 38.0, y, value, kRight - kLeft - 38.0);
                          }});
    }
    if (!data.forced_dates.empty()) {
        // The samples whose dates were forced into order, over a few lines, and that the
        // figures rest on them.
        const QString label = ForcedLabel(language);
        const QString value = ForcedDatesText(data.forced_dates, language, kListedForcedRuns);
        const QString note = MessageText(language, kForcedNote);
        blocks.push_back(
            {kRow * (kForcedLines + 1), 0, [label, value, note](ReportSheet& sheet, double y) {
                 sheet.SetFontPoints(kBodyPoints);
                 sheet.TextFitted(kLeft, y, label, 37.0);
                 sheet.TextWrapped(kLeft + 38.0, y, value, kRight - kLeft - 38.0, kForcedLines,
                                   kRow);
                 sheet.TextFitted(kLeft + 38.0, y + kRow * kForcedLines, note,
                                  kRight - kLeft - 38.0);
             }});
    }
    blocks.push_back({4.0, 0, [](ReportSheet&, double) {}});
}

// The rows of the channel table: a label and one text per channel.
using TableRow = std::pair<QString, std::vector<QString>>;

QString TimeAndShare(double seconds, double share) {
    return ReportTexts::Duration(seconds) + QStringLiteral(" (") + ReportTexts::Percent(share) +
           u')';
}

std::vector<TableRow> TableRows(const Context& c, std::size_t first, std::size_t end) {
    const int language = c.request.language;
    const auto row = [&](const QString& label, const std::function<QString(std::size_t)>& cell) {
        TableRow r{label, {}};
        for (std::size_t ch = first; ch < end; ++ch) {
            r.second.push_back(cell(ch));
        }
        return r;
    };
    const auto a = [&](std::size_t ch) -> const ChannelAnalysis& {
        return c.analysis.channels[ch];
    };
    // A channel without a value has no figures.
    const auto have = [&](std::size_t ch, const QString& text) {
        return a(ch).sample_count > 0 ? text : ReportTexts::NoFigure();
    };
    const QString date_label = QStringLiteral("  ") + ColumnTitle(language, kKindDate);
    std::vector<TableRow> rows = {
        row(QString(),
            [&](std::size_t ch) { return ColumnTitle(language, c.data.channels[ch].kind); }),
        row(c.Text(kUpper),
            [&](std::size_t ch) { return ReportTexts::LimitText(language, c.limits[ch].upper); }),
        row(c.Text(kLower),
            [&](std::size_t ch) { return ReportTexts::LimitText(language, c.limits[ch].lower); }),
        row(c.Text(kMaximum), [&](std::size_t ch) { return have(ch, Figure(a(ch).maximum)); }),
        row(date_label,
            [&](std::size_t ch) { return have(ch, ReportTexts::DateText(a(ch).maximum_date)); }),
        row(c.Text(kMinimum), [&](std::size_t ch) { return have(ch, Figure(a(ch).minimum)); }),
        row(date_label,
            [&](std::size_t ch) { return have(ch, ReportTexts::DateText(a(ch).minimum_date)); }),
        row(c.Text(kAverage), [&](std::size_t ch) { return have(ch, Figure(a(ch).average)); }),
        row(c.Text(kSpread),
            [&](std::size_t ch) { return have(ch, Figure(a(ch).standard_deviation)); }),
        row(c.Text(kMkt),
            [&](std::size_t ch) {
                const auto& mkt = a(ch).mean_kinetic_temperature;
                return mkt ? Figure(*mkt) : QStringLiteral("-");
            }),
        row(c.Text(kAbove),
            [&](std::size_t ch) { return TimeAndShare(a(ch).seconds_above, a(ch).share_above); }),
        row(c.Text(kBelow),
            [&](std::size_t ch) { return TimeAndShare(a(ch).seconds_below, a(ch).share_below); }),
        row(c.Text(kInRange),
            [&](std::size_t ch) {
                return TimeAndShare(a(ch).seconds_in_range, a(ch).share_in_range);
            }),
        row(c.Text(kCount),
            [&](std::size_t ch) {
                return c.Text(kCountText)
                    .arg(static_cast<qulonglong>(a(ch).excursions.size()))
                    .arg(static_cast<qulonglong>(a(ch).excursions_above))
                    .arg(static_cast<qulonglong>(a(ch).excursions_below));
            }),
        row(c.Text(kLongest),
            [&](std::size_t ch) {
                return a(ch).longest ? ReportTexts::Duration(a(ch).longest_seconds)
                                     : QStringLiteral("-");
            }),
        row(c.Text(kLeftOut), [&](std::size_t ch) { return QString::number(a(ch).skipped_count); }),
        row(c.Text(kVerdict),
            [&](std::size_t ch) { return ReportTexts::VerdictText(language, a(ch).verdict); }),
    };
    // The activation energy under the MKT, when a channel of the table has one.
    bool any_mkt = false;
    for (std::size_t ch = first; ch < end; ++ch) {
        any_mkt = any_mkt || a(ch).mean_kinetic_temperature.has_value();
    }
    if (any_mkt) {
        const auto mkt_row = std::find_if(
            rows.begin(), rows.end(), [&](const TableRow& r) { return r.first == c.Text(kMkt); });
        rows.insert(
            mkt_row + 1, row(QString(), [&](std::size_t ch) {
                return a(ch).mean_kinetic_temperature
                           ? c.Text(kActivation)
                                 .arg(QString::number(c.limits[ch].activation_energy, 'g', 12))
                           : QString();
            }));
    }
    return rows;
}

void DrawTable(ReportSheet& sheet, double y, const std::vector<TableRow>& rows,
               std::size_t columns) {
    sheet.SetFontPoints(kBodyPoints);
    const double column = (kRight - kLeft - kLabelColumn) / static_cast<double>(kChannelsPerTable);
    const double right = kLeft + kLabelColumn + column * static_cast<double>(columns);
    const double pad = (kRow - sheet.LineHeight()) / 2;
    sheet.Line(kLeft, y, right, y);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double top = y + kRow * static_cast<double>(r);
        // Never cut: a cell too wide for its column is drawn smaller.
        sheet.TextFitted(kLeft + 1.0, top + pad, rows[r].first, kLabelColumn - 2.0);
        for (std::size_t k = 0; k < rows[r].second.size(); ++k) {
            const double x = kLeft + kLabelColumn + column * static_cast<double>(k);
            sheet.TextFitted(x + 1.5, top + pad, rows[r].second[k], column - 2.5);
        }
        // A heavier rule under the channel names.
        sheet.Line(kLeft, top + kRow, right, top + kRow, r == 0 ? 0.35 : 0.1);
    }
    const double bottom = y + kRow * static_cast<double>(rows.size());
    for (std::size_t k = 0; k <= columns; ++k) {
        const double x = kLeft + kLabelColumn + column * static_cast<double>(k);
        sheet.Line(x, y, x, bottom);
    }
    sheet.Line(kLeft, y, kLeft, bottom);
}

void AddTables(const Context& c, std::vector<Block>& blocks) {
    const std::size_t channels = c.data.channels.size();
    for (std::size_t first = 0; first < channels; first += kChannelsPerTable) {
        const std::size_t end = std::min(channels, first + kChannelsPerTable);
        const std::vector<TableRow> rows = TableRows(c, first, end);
        const std::size_t columns = end - first;
        blocks.push_back({kRow * static_cast<double>(rows.size()) + 5.0, 0,
                          [rows, columns](ReportSheet& sheet, double y) {
                              DrawTable(sheet, y, rows, columns);
                          }});
    }
}

// The column edges of the excursion list, from the left margin.
constexpr std::array<double, 7> kListColumns = {0, 10, 46, 64, 102, 140, 160};

struct Listed {
    std::size_t channel;
    const Excursion* excursion;
};

void AddHeading(std::vector<Block>& blocks, const QString& text, double keep) {
    blocks.push_back({8.0, keep, [text](ReportSheet& sheet, double y) {
                          sheet.SetFontPoints(11.0);
                          sheet.Text(kLeft, y + 1.5, text);
                      }});
}

void AddExcursionList(const Context& c, std::vector<Block>& blocks) {
    const int language = c.request.language;
    std::vector<Listed> all;
    for (std::size_t ch = 0; ch < c.analysis.channels.size(); ++ch) {
        for (const Excursion& e : c.analysis.channels[ch].excursions) {
            all.push_back({ch, &e});
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const Listed& a, const Listed& b) {
        return a.excursion->start_date < b.excursion->start_date;
    });
    AddHeading(blocks, c.Text(kListTitle), 2 * kRow);
    const auto row_block = [](QStringList cells, bool rule_above) {
        return Block{kRow, 0, [cells, rule_above](ReportSheet& sheet, double y) {
                         sheet.SetFontPoints(kBodyPoints);
                         const double pad = (kRow - sheet.LineHeight()) / 2;
                         for (qsizetype k = 0; k < cells.size(); ++k) {
                             const auto column = static_cast<std::size_t>(k);
                             const double right = column + 1 < kListColumns.size()
                                                      ? kListColumns[column + 1]
                                                      : kRight - kLeft;
                             sheet.TextFitted(kLeft + kListColumns[column] + 1.0, y + pad, cells[k],
                                              right - kListColumns[column] - 2.0);
                         }
                         if (rule_above) {
                             sheet.Line(kLeft, y, kRight, y, 0.2);
                         }
                         sheet.Line(kLeft, y + kRow, kRight, y + kRow, 0.1);
                     }};
    };
    if (all.empty()) {
        blocks.push_back(row_block({QString(), c.Text(kNoExcursions)}, false));
        blocks.push_back({4.0, 0, [](ReportSheet&, double) {}});
        return;
    }
    blocks.push_back(row_block(
        {QStringLiteral("No."), c.Text(kListChannel), c.Text(kListKind), c.Text(kListStart),
         c.Text(kListEnd), c.Text(kListDuration), c.Text(kListExtreme)},
        true));
    const std::size_t listed = std::min(all.size(), kListedExcursions);
    for (std::size_t k = 0; k < listed; ++k) {
        const Excursion& e = *all[k].excursion;
        blocks.push_back(row_block(
            {QString::number(k + 1), ColumnTitle(language, c.data.channels[all[k].channel].kind),
             c.Text(e.kind == ExcursionKind::kAbove ? kKindAbove : kKindBelow),
             ReportTexts::DateText(e.start_date), ReportTexts::DateText(e.end_date),
             ReportTexts::Duration(e.seconds), Figure(e.extreme)},
            false));
    }
    if (all.size() > listed) {
        const QString more = c.Text(kMore).arg(static_cast<qulonglong>(all.size() - listed));
        blocks.push_back({kRow, 0, [more](ReportSheet& sheet, double y) {
                              sheet.SetFontPoints(kBodyPoints);
                              sheet.Text(kLeft + kListColumns[1] + 1.0, y + 0.5, more);
                          }});
    }
    blocks.push_back({4.0, 0, [](ReportSheet&, double) {}});
}

void AddGraphs(const Context& c, std::vector<Block>& blocks) {
    AddHeading(blocks, c.Text(kGraphsTitle), kGraphHeight);
    for (std::size_t ch = 0; ch < c.data.channels.size(); ++ch) {
        ReportGraph::Input in;
        in.data = &c.data;
        in.channel = ch;
        in.analysis = &c.analysis.channels[ch];
        in.limits = c.limits[ch];
        in.language = c.request.language;
        blocks.push_back({kGraphHeight, 0, [in](ReportSheet& sheet, double y) {
                              ReportGraph::Draw(
                                  sheet, QRectF(kLeft, y, kRight - kLeft, kGraphHeight - 6), in);
                          }});
    }
}

// The page each block goes on: the next one when it, or what it keeps with, does not fit.
std::vector<int> PlacePages(const std::vector<Block>& blocks, std::vector<double>& tops) {
    std::vector<int> pages;
    int page = 0;
    double y = kTop;
    for (const Block& b : blocks) {
        if (y + b.height + b.keep > kBottom && y > kTop) {
            ++page;
            y = kTop;
        }
        pages.push_back(page);
        tops.push_back(y);
        y += b.height;
    }
    return pages;
}

void DrawFooter(ReportSheet& sheet, const Context& c, const QString& made, int page, int pages) {
    sheet.SetFontPoints(8.0);
    sheet.Line(kLeft, kFooterTop - 1.5, kRight, kFooterTop - 1.5, 0.15);
    sheet.Text(kLeft, kFooterTop, c.Text(kMadeText).arg(made, AppTitle() + u' ' + VersionText()));
    sheet.TextRight(kRight, kFooterTop, c.Text(kPageText).arg(page).arg(pages));
}

// Paints the whole report on the writer. False when the painter does not start or end well.
bool Paint(QPdfWriter& writer, const Context& c) {
    std::vector<Block> blocks;
    AddTitle(c, blocks);
    AddInformation(c, blocks);
    AddTables(c, blocks);
    AddExcursionList(c, blocks);
    AddGraphs(c, blocks);
    std::vector<double> tops;
    const std::vector<int> pages = PlacePages(blocks, tops);
    const int page_count = pages.empty() ? 1 : pages.back() + 1;
    const QDateTime made_at =
        c.request.made_at.isValid() ? c.request.made_at : QDateTime::currentDateTime();
    const QString made = ReportTexts::DateText(DayNumberFromQDateTime(made_at));

    // Before the painter starts: making the print copy of the Japanese face clears the font
    // caches, which a painter at work does not survive.
    QFont body;
    body.setPointSizeF(kBodyPoints);
    SearchableFace::Prepare(body);
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    ReportSheet sheet(painter, kDotsPerInch / kMmPerInch);
    int page = 0;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        while (page < pages[k]) {
            DrawFooter(sheet, c, made, page + 1, page_count);
            writer.newPage();
            ++page;
        }
        blocks[k].draw(sheet, tops[k]);
    }
    DrawFooter(sheet, c, made, page + 1, page_count);
    return painter.end();
}

}  // namespace

QString WritePdf(const DataSet& data, const Request& request, const QString& path,
                 OutputFailure* failure) {
    const auto failed = [&](const QString& cause) {
        return ReportTexts::Text(request.language, kNotWritten)
            .arg(QDir::toNativeSeparators(path), cause);
    };
    if (data.dates.empty()) {
        return failed(ReportTexts::Text(request.language, kNoSamples));
    }
    // The report is made in memory and checked whole before anything on the disk changes; it
    // is then written beside the old file and renamed into place (a device or a FIFO is written
    // into), so any failure leaves an earlier file of that name as it was.
    std::vector<ChannelLimits> limits = request.limits;
    limits.resize(data.channels.size());
    const RecordAnalysis analysis = AnalyseRecord(data, limits);
    const Context context{data, request, analysis, limits};
    const QString title = request.title.isEmpty()
                              ? ReportTexts::Text(request.language, kDefaultTitle)
                              : request.title.simplified();
    QByteArray pdf;
    bool painted = false;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kDotsPerInch);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setTitle(title);
        writer.setCreator(AppTitle() + u' ' + VersionText());
        painted = Paint(writer, context);
    }
    OutputFailure written;
    if (!painted || !IsWholePdf(pdf)) {
        written.problem = OutputProblem::NotComplete;
    } else {
        written.problem = WriteWholeFile(path, pdf, &written.error_number);
    }
    if (failure != nullptr) {
        *failure = written;
    }
    switch (written.problem) {
        case OutputProblem::None:
            return QString();
        case OutputProblem::FolderMissing:
            return failed(ReportTexts::Text(request.language, kNoFolder));
        case OutputProblem::NoPermission:
            return failed(ReportTexts::Text(request.language, kFolderNotWritable));
        default:
            return failed(
                OutputProblemText(request.language, written.problem, written.error_number));
    }
}

}  // namespace RecordReport
