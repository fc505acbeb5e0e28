// The printing on a QPrinter. The painter works in the printer's device pixels; every length is
// given in millimetres from the top left of the printable area and turned into pixels here, so
// that text keeps its true point size (a painter scaled to millimetres would shrink the font).
#include "print/PrintJob.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <algorithm>

#include "app/Twips.h"
#include "common/Format.h"
#include "print/SearchableFace.h"
#include "text/LangageSet.h"

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kFontPoints = 10.5;
// The rules and frames: a quarter of a millimetre, thin but visible on paper and in a PDF at any
// zoom (one device pixel of a 1200 dpi printer would all but vanish).
constexpr double kLineWidthMm = 0.25;
constexpr std::size_t kRowsBetweenEvents = 100;

QFont PrintFont() {
    QFont font;
    font.setPointSizeF(kFontPoints);
    return font;
}

void ServeEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
}

// A painter on the printable area, addressed in millimetres.
class Sheet {
  public:
    Sheet(QPainter& painter, const QPrinter& printer)
        : p_(painter),
          kx_(printer.logicalDpiX() / kMmPerInch),
          ky_(printer.logicalDpiY() / kMmPerInch),
          metrics_(PrintFont(), &printer) {
        p_.setFont(PrintFont());
        QPen pen(Qt::black);
        pen.setWidthF(kLineWidthMm * kx_);
        p_.setPen(pen);
        p_.setBrush(Qt::NoBrush);
        const QRawFont latin = QRawFont::fromFont(p_.font(), QFontDatabase::Latin);
        latin_as_is_ = SearchableFace::ForPrint(latin) == latin;
    }

    QPointF At(double x, double y) const { return {x * kx_, y * ky_}; }
    QRectF Area(double x, double y, double w, double h) const {
        return {At(x, y), At(x + w, y + h)};
    }

    // The text with its top at y. Plain ASCII (dates and values, most of a list) is drawn
    // directly when its face has no print copy: laying it out first would cost half as much
    // again and change nothing.
    void Text(double x, double y, const QString& text) {
        const QPointF baseline = At(x, y) + QPointF(0, metrics_.ascent());
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii && latin_as_is_) {
            p_.drawText(baseline, text);
        } else {
            SearchableFace::DrawText(p_, baseline, text);
        }
    }
    void TextCentred(const QRectF& area_mm, const QString& text) {
        p_.drawText(Area(area_mm.x(), area_mm.y(), area_mm.width(), area_mm.height()),
                    Qt::AlignCenter, text);
    }
    void Line(double x1, double y1, double x2, double y2) { p_.drawLine(At(x1, y1), At(x2, y2)); }
    void Frame(double x, double y, double w, double h) { p_.drawRect(Area(x, y, w, h)); }
    void Image(double x, double y, double w, double h, const QImage& image) {
        p_.drawImage(Area(x, y, w, h), image);
    }

  private:
    QPainter& p_;
    double kx_;
    double ky_;
    QFontMetricsF metrics_;
    bool latin_as_is_ = false;  // the face of Latin text has no print copy
};

// The information lines the plan puts on this page, from the top margin down.
void PrintInfo(Sheet& sheet, const PrintRules::PageLayout& layout, const QStringList& lines,
               const PrintRules::InfoPart& part) {
    for (std::size_t k = 0; k < part.count; ++k) {
        const double y = layout.top_margin + static_cast<double>(k) * layout.text_height;
        sheet.Text(layout.left_margin, y, lines[static_cast<qsizetype>(part.first + k)]);
    }
}

void PrintGraphs(QPrinter& printer, Sheet& sheet, const PrintRules::PageLayout& layout,
                 const PrintJob::Content& content, const PrintJob::Progress& progress) {
    if (progress) {
        progress(0);
    }
    std::vector<const QImage*> shown;
    std::vector<QSizeF> sizes;
    std::vector<double> heights;
    for (const QImage& image : content.images) {
        if (!image.isNull()) {
            shown.push_back(&image);
            sizes.push_back(PrintJob::ImageSizeMm(image, layout));
            heights.push_back(sizes.back().height());
        }
    }
    const PrintRules::GraphPlan plan =
        PrintRules::PlanGraphs(layout, static_cast<int>(content.info_lines.size()), heights);
    std::size_t next = 0;
    for (std::size_t p = 0; p < plan.pages.size(); ++p) {
        if (p > 0) {
            printer.newPage();
        }
        PrintInfo(sheet, layout, content.info_lines, plan.pages[p]);
        for (; next < shown.size() && plan.pictures[next].page == p; ++next) {
            ServeEvents();
            const double y = plan.pictures[next].top;
            const QSizeF& size = sizes[next];
            // On paper the dark screen background would be a block of ink: every colour inverted.
            QImage inverted = shown[next]->convertToFormat(QImage::Format_RGB32);
            inverted.invertPixels();
            sheet.Image(layout.left_margin, y, size.width(), size.height(), inverted);
            sheet.Frame(layout.left_margin, y, size.width(), size.height());
            if (progress) {
                progress(PrintRules::ProgressPercent(next + 1, shown.size()));
            }
        }
    }
}

// One row of the table with its top at y: the texts, the column rules, and the rule below it.
void PrintRow(Sheet& sheet, const PrintRules::PageLayout& layout, double y, std::size_t columns,
              const QString& date_text, const QStringList& value_texts) {
    sheet.Text(PrintRules::DateTextX(layout), y, date_text);
    for (std::size_t c = 0; c < columns; ++c) {
        sheet.Text(PrintRules::ValueTextX(layout, c), y, value_texts[static_cast<qsizetype>(c)]);
    }
    const double bottom = y + layout.line_height;
    sheet.Line(layout.table_left, y, layout.table_left, bottom);
    const double date_right = layout.table_left + layout.date_column_width;
    sheet.Line(date_right, y, date_right, bottom);
    for (std::size_t c = 0; c < columns; ++c) {
        const double x = date_right + static_cast<double>(c + 1) * layout.value_column_width;
        sheet.Line(x, y, x, bottom);
    }
    sheet.Line(layout.table_left, bottom, PrintRules::TableRight(layout, columns), bottom);
}

void PrintPageNumber(Sheet& sheet, const PrintRules::PageLayout& layout, int page) {
    const QRectF area(layout.left_margin, layout.bottom_edge,
                      layout.right_edge - layout.left_margin,
                      layout.page_height - layout.bottom_edge);
    sheet.TextCentred(area, QString::number(page));
}

void PrintList(QPrinter& printer, Sheet& sheet, const PrintRules::PageLayout& layout,
               const PrintJob::Content& content, const PrintJob::Progress& progress) {
    const auto info_lines = static_cast<int>(content.info_lines.size());
    if (content.data == nullptr || content.data->dates.empty()) {
        // No samples: the information alone, laid out as a graph print without pictures.
        const PrintRules::GraphPlan plan = PrintRules::PlanGraphs(layout, info_lines, {});
        for (std::size_t p = 0; p < plan.pages.size(); ++p) {
            if (p > 0) {
                printer.newPage();
            }
            PrintInfo(sheet, layout, content.info_lines, plan.pages[p]);
        }
        return;
    }
    const DataSet& data = *content.data;
    const std::size_t columns = data.channels.size();
    const QString date_pattern = MessageText(25);
    const QString number_pattern = MessageText(13);
    QStringList header;
    for (const DataChannel& channel : data.channels) {
        header << ColumnTitle(channel.kind);
    }
    const PrintRules::ListPlan plan = PrintRules::PlanList(layout, info_lines, content.range);
    const std::size_t pages = plan.pages.size();
    QStringList values;
    std::size_t rows_printed = 0;
    for (std::size_t p = 0; p < pages; ++p) {
        const PrintRules::ListPage& page = plan.pages[p];
        if (p > 0) {
            printer.newPage();
        }
        PrintInfo(sheet, layout, content.info_lines, page.info);
        // A page of information lines only has no header row either.
        if (page.rows > 0) {
            double y = page.header_top;
            sheet.Line(layout.table_left, y, PrintRules::TableRight(layout, columns), y);
            PrintRow(sheet, layout, y, columns, ColumnTitle(kKindDate), header);
            y += layout.line_height;
            const std::size_t end = std::min(page.first + page.rows, data.dates.size());
            for (std::size_t i = page.first; i < end; ++i) {
                values.clear();
                for (const DataChannel& channel : data.channels) {
                    values << (i < channel.values.size()
                                   ? FormatNumber(channel.values[i], number_pattern)
                                   : QString());
                }
                PrintRow(sheet, layout, y, columns, FormatDate(data.dates[i], date_pattern),
                         values);
                y += layout.line_height;
                if (++rows_printed % kRowsBetweenEvents == 0) {
                    ServeEvents();
                }
            }
        }
        if (plan.numbered) {
            PrintPageNumber(sheet, layout, static_cast<int>(p + 1));
        }
        if (progress) {
            progress(PrintRules::ProgressPercent(p + 1, pages));
        }
    }
}

}  // namespace

namespace PrintJob {

PrintRules::PageLayout PageLayoutFor(QPrinter& printer) {
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    const QFontMetricsF metrics(PrintFont(), &printer);
    // The height of a line of "A" (the font's whole line, as the text height of the old
    // platform's printer object measures it), in mm.
    const double a_height_mm = metrics.height() * kMmPerInch / printer.logicalDpiY();
    return PrintRules::MakePageLayout(printable.width(), printable.height(), a_height_mm);
}

QSizeF ImageSizeMm(const QImage& image, const PrintRules::PageLayout& layout) {
    if (image.isNull()) {
        return {};
    }
    const double mm_per_pixel = kMmPerInch / Twips::LogicalDpi() / image.devicePixelRatio();
    QSizeF size(image.width() * mm_per_pixel, image.height() * mm_per_pixel);
    const double room = layout.right_edge - layout.left_margin;
    if (size.width() > room && room > 0) {
        size *= room / size.width();
    }
    return size;
}

bool Print(QPrinter& printer, const Content& content, const Progress& progress) {
    if (!printer.isValid()) {
        return false;
    }
    // Before the painter starts: making the copy of the Japanese face clears the font caches.
    SearchableFace::Prepare(PrintFont());
    QPainter painter;
    // The test print: a printer that cannot be opened ends everything here, silently.
    if (!painter.begin(&printer)) {
        return false;
    }
    const PrintRules::PageLayout layout = PageLayoutFor(printer);
    Sheet sheet(painter, printer);
    sheet.Text(layout.left_margin, layout.top_margin, QStringLiteral(" "));

    if (content.graph_print) {
        PrintGraphs(printer, sheet, layout, content, progress);
    } else {
        PrintList(printer, sheet, layout, content, progress);
    }
    return painter.end();
}

}  // namespace PrintJob
