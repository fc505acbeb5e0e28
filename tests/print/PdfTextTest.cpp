// Printed PDF files read back as text (pdftotext): the Japanese of a list print and a graph print
// comes back exactly as printed, not as the Kangxi radicals, compatibility ideographs and
// punctuation look-alikes whose glyphs the CJK face shares with it; and the print copy of that
// face has the installed glyphs under fewer code points. The files are left in the
// working folder (pdf-text-list.pdf, pdf-text-graph.pdf and PNGs of their first pages) for a
// person to look at.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>

#include "common/Format.h"
#include "dataview/DataFormRig.h"
#include "dataview/DataViewModel.h"
#include "print/PrintJob.h"
#include "print/PrintRules.h"
#include "print/SearchableFace.h"
#include "support/ProgramRun.h"

namespace {

// A line the user adds to the information text: ideographs that have radical twins (一 人 大 月
// 日) and punctuation whose glyphs lower code points share (the katakana middle dot, the
// full-width solidus). pdftotext reads every space as U+0020, the ideographic one too.
const QString kMemo = QStringLiteral("測定者 大月一人 一月の記録・温度／湿度");

QString Run(const QString& program, const QStringList& arguments) {
    const ProgramRun run = RunProgram(program, arguments, 60000);
    EXPECT_EQ(run.exit_code, 0) << program.toStdString() << ": " << run.err.toStdString();
    return run.out;
}

// The text of the file as pdftotext reads it, not normalised in any way.
QString PdfText(const QString& pdf) {
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

bool IsLookAlike(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0xF900 && c <= 0xFAFF);
}

// The radicals and compatibility ideographs in the text, as "U+XXXX" each.
QStringList LookAlikesIn(const QString& text) {
    QStringList found;
    for (const char32_t c : text.toUcs4()) {
        if (IsLookAlike(c)) {
            found << QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
        }
    }
    return found;
}

QString PrintToPdf(const PrintJob::Content& content, const QString& name) {
    const QString path = QDir::current().filePath(name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(path);
    EXPECT_TRUE(PrintJob::Print(printer, content));
    return path;
}

void RenderFirstPage(const QString& pdf) {
    QString prefix = pdf;
    prefix.chop(4);
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix});
}

// A graph picture as the window draws one: a curve and labels on black.
QImage GraphPicture() {
    QImage image(600, 240, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setPen(Qt::cyan);
    p.drawLine(20, 200, 580, 40);
    p.setPen(Qt::white);
    p.drawText(30, 30, ColumnTitle(kKindTemperatureC));
    return image;
}

// A list print and a graph print of a downloaded data set, with the information text the window
// hands the print dialog and a line the user typed. Every Japanese text printed reads back
// exactly, and no radical or compatibility ideograph appears anywhere.
TEST(PdfTextTest, JapaneseOfListAndGraphPrintsReadsBackAsPrinted) {
    const DataSet data = Downloaded(40);
    DataViewModel model;
    model.Load(data);
    const QString data_info = model.PrintInformation(0) + QStringLiteral("\r\n") + kMemo;
    const QImage picture = GraphPicture();
    struct Case {
        const char* file;
        bool graph_print;
    };
    for (const Case c : {Case{"pdf-text-list.pdf", false}, Case{"pdf-text-graph.pdf", true}}) {
        SCOPED_TRACE(c.file);
        PrintJob::Content content;
        content.graph_print = c.graph_print;
        const PrintRules::Range range{0, data.dates.size() - 1};
        content.info_lines =
            PrintRules::InfoLines(PrintRules::InfoTextFor(data_info, !c.graph_print, data, range));
        content.data = &data;
        content.range = range;
        if (c.graph_print) {
            content.images = {picture};
        }
        const QString pdf = PrintToPdf(content, QString::fromLatin1(c.file));
        const QString text = PdfText(pdf);
        RenderFirstPage(pdf);

        QStringList expected = {model.Caption(), QStringLiteral("VRN10-TH"), kMemo};
        if (!c.graph_print) {
            for (const int kind : {kKindDate, kKindTemperatureC, kKindHumidity, kKindDewPointC}) {
                expected << ColumnTitle(kind);
            }
            for (const int statistic : {1, 2, 3}) {  // 最高, 最低, 平均
                expected << MessageText(statistic).trimmed();
            }
            expected << FormatDate(data.dates[39], MessageText(25));
        }
        for (const QString& printed : expected) {
            EXPECT_TRUE(text.contains(printed)) << printed.toStdString();
        }
        EXPECT_EQ(LookAlikesIn(text).join(u' ').toStdString(), "");
        // The graph's labels are painted into its picture: they are no text of the file.
        if (c.graph_print) {
            EXPECT_FALSE(text.contains(ColumnTitle(kKindTemperatureC)));
        }
    }
}

// A radical or a compatibility ideograph printed on purpose is still printed and reads back as
// itself (it keeps the installed face), beside the ideographs it looks like.
TEST(PdfTextTest, LookAlikesPrintedOnPurposeReadBackAsThemselves) {
    PrintJob::Content content;
    const QString line = QStringLiteral("部首⽇と日 ⼀と一 髙﨑 ‧と・ 1～16 〜 2–3 ‒");
    content.info_lines = {line};
    content.graph_print = true;
    const QString pdf = PrintToPdf(content, QStringLiteral("pdf-text-look-alikes.pdf"));
    EXPECT_TRUE(PdfText(pdf).contains(line)) << PdfText(pdf).toStdString();
    QFile::remove(pdf);
}

// The print copy of the Japanese face has the installed face's glyphs and tables: every code
// point it keeps has the installed glyph, and it leaves out only the radicals, the compatibility
// ideographs and code points outside Japanese text whose glyph is shared. A face without
// look-alikes (the Latin one) is printed as it is.
TEST(PdfTextTest, PrintCopyHasTheInstalledGlyphsUnderFewerCodePoints) {
    QFont font;
    font.setPointSizeF(10.5);
    SearchableFace::Prepare(font);
    const QRawFont latin = QRawFont::fromFont(font, QFontDatabase::Latin);
    ASSERT_TRUE(latin.isValid());
    EXPECT_EQ(SearchableFace::ForPrint(latin), latin) << latin.familyName().toStdString();

    const QRawFont installed = QRawFont::fromFont(font, QFontDatabase::Japanese);
    ASSERT_TRUE(installed.isValid());
    const QRawFont copy = SearchableFace::ForPrint(installed);
    ASSERT_TRUE(copy.isValid());
    ASSERT_NE(copy, installed) << "no copy of " << installed.familyName().toStdString();
    EXPECT_EQ(copy.pixelSize(), installed.pixelSize());
    EXPECT_TRUE(copy.familyName().startsWith(installed.familyName() + u' '))
        << copy.familyName().toStdString();
    EXPECT_EQ(copy.styleName(), installed.styleName());
    // The head table differs only in the checksum of the whole file.
    const auto without_checksum = [](QByteArray head) {
        return head.replace(8, 4, QByteArray(4, '\0'));
    };
    EXPECT_EQ(without_checksum(copy.fontTable("head")),
              without_checksum(installed.fontTable("head")));
    for (const char* table : {"hhea", "hmtx", "vhea", "vmtx", "maxp", "OS/2", "post", "CFF ",
                              "glyf", "GSUB", "GPOS", "GDEF", "BASE", "VORG"}) {
        EXPECT_EQ(copy.fontTable(table), installed.fontTable(table)) << table;
    }
    EXPECT_NE(copy.fontTable("cmap"), installed.fontTable("cmap"));

    const auto japanese_text = [](char32_t c) {
        return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
               (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF9F);
    };
    int left_out = 0;
    std::map<quint32, std::vector<char32_t>> kept_glyphs;  // glyph, code points in order
    std::map<quint32, std::vector<char32_t>> left_out_glyphs;
    for (char32_t c = 0x20; c < 0x10000; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || !installed.supportsCharacter(c)) {
            continue;
        }
        const QString s = QString::fromUcs4(&c, 1);
        const quint32 glyph = installed.glyphIndexesForString(s).value(0);
        if (copy.supportsCharacter(c)) {
            EXPECT_EQ(copy.glyphIndexesForString(s).value(0), glyph)
                << std::hex << static_cast<uint>(c);
            kept_glyphs[glyph].push_back(c);
        } else {
            ++left_out;
            left_out_glyphs[glyph].push_back(c);
        }
        if (IsLookAlike(c)) {
            EXPECT_FALSE(copy.supportsCharacter(c)) << std::hex << static_cast<uint>(c);
        }
    }
    EXPECT_GT(left_out, 200);
    EXPECT_LT(left_out, 1000);
    // A character of Japanese text is left out only when it is a look-alike, or when its glyph
    // is shared with a higher code point the copy keeps (～ keeps the glyph 〜 had).
    for (const auto& [glyph, code_points] : left_out_glyphs) {
        for (const char32_t c : code_points) {
            const auto kept = kept_glyphs.find(glyph);
            const bool shadowed = kept != kept_glyphs.end() && kept->second.front() > c;
            EXPECT_TRUE(IsLookAlike(c) || !japanese_text(c) || shadowed)
                << std::hex << static_cast<uint>(c);
        }
    }
    // Every glyph the copy maps reads back as one code point.
    for (const auto& [glyph, code_points] : kept_glyphs) {
        if (code_points.size() > 1) {
            EXPECT_LT(code_points.front(), 0x2000u) << std::hex << static_cast<uint>(glyph);
        }
    }
}

}  // namespace
