// The print dialog and the printing, through PDF files read back with poppler's tools: what a
// list print and a graph print put on paper, the range lists, the information text and page
// estimate, and a printer that cannot be printed to. The files are left in the working folder
// (print-list.pdf, print-graph.pdf and PNGs of their first pages; print-long-info.pdf and
// print-graph-long-info.pdf and PNGs of all their pages) for a person to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <functional>
#include <optional>

#include "common/Format.h"
#include "dataview/DataFormRig.h"
#include "print/PrintJob.h"
#include "print/PrintOutForm.h"
#include "support/BoxAnswerer.h"
#include "support/EventLoop.h"
#include "support/FileSizeLimit.h"
#include "support/ProgramRun.h"
#include "support/Screenshot.h"
#include "text/OutputMessages.h"

namespace {

// A poppler tool's standard output; a failing run fails the test.
QString Run(const QString& program, const QStringList& arguments) {
    const ProgramRun run = RunProgram(program, arguments, 60000);
    if (run.exit_code != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << run.err.toStdString();
        return {};
    }
    return run.out;
}

// Texts compared in compatibility form: the CJK font maps some ideographs (日) to their Kangxi
// radical look-alikes when the PDF is read back, and half-width kana become full-width.
QString Plain(const QString& text) {
    return text.normalized(QString::NormalizationForm_KC);
}

// The text of every page, in page order (pdftotext ends each page with a form feed).
QStringList PdfPages(const QString& pdf) {
    QStringList pages = Plain(Run(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
                            .split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

int PdfPageCount(const QString& pdf) {
    for (const QString& line : Run(QStringLiteral("pdfinfo"), {pdf}).split(u'\n')) {
        if (line.startsWith(QStringLiteral("Pages:"))) {
            return line.mid(6).trimmed().toInt();
        }
    }
    return -1;
}

// The images drawn in the file (pdfimages lists two header lines, then one line per image).
int PdfImageCount(const QString& pdf) {
    const QStringList lines = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(u'\n', Qt::SkipEmptyParts);
    return static_cast<int>(lines.size()) - 2;
}

void RenderFirstPage(const QString& pdf) {
    QString prefix = pdf;
    prefix.chop(4);
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix});
}

// Every page of the file as a PNG beside it.
void RenderPages(const QString& pdf) {
    QString prefix = pdf;
    prefix.chop(4);
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf, prefix});
}

// The last non-blank line of a page.
QString LastLine(const QString& page) {
    QStringList lines = page.split(u'\n');
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) {
        lines.removeLast();
    }
    return lines.isEmpty() ? QString() : lines.back().trimmed();
}

// Lines added to the information text: "memo 1 end" … "memo n end", each on a line of its own.
QString MemoLines(int n) {
    QString lines;
    for (int i = 1; i <= n; ++i) {
        lines += QStringLiteral("\nmemo %1 end").arg(i);
    }
    return lines;
}

// Each memo line printed once, in order; where the last one ends in the text.
qsizetype ExpectMemoLinesInOrder(const QString& text, int n) {
    qsizetype at = 0;
    for (int i = 1; i <= n; ++i) {
        const QString line = QStringLiteral("memo %1 end").arg(i);
        EXPECT_EQ(text.count(line), 1) << line.toStdString();
        const qsizetype found = text.indexOf(line, at);
        EXPECT_GE(found, at) << line.toStdString() << " out of order";
        at = found < 0 ? at : found + line.size();
    }
    return at;
}

QString DateText(double date) {
    return FormatDate(date, QStringLiteral("yyyy/mm/dd hh:nn:ss"));
}

// The layout of the PDF entry's printer (A4).
PrintRules::PageLayout A4Layout() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return PrintJob::PageLayoutFor(printer);
}

// Clicks a button that opens the print dialog modally; act runs on the dialog once it is up.
// The dialog is cancelled afterwards if act left it open. True when the dialog came up.
bool WithPrintDialog(QAbstractButton* button, const std::function<void(PrintOutForm&)>& act) {
    bool seen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* form = qobject_cast<PrintOutForm*>(QApplication::activeModalWidget());
        if (form == nullptr || seen) {
            return;
        }
        seen = true;
        timer.stop();
        act(*form);
        if (form->isVisible()) {
            form->reject();
        }
    });
    timer.start(20);
    button->click();
    return seen;
}

class PrintOutFormTest : public DataFormTest {
  protected:
    // A dialog over the data set, as the data window would open it.
    std::unique_ptr<PrintOutForm> Dialog(const DataSet& data, int tab_num,
                                         std::vector<QImage> images = {}) {
        PrintRequest request;
        request.caption = QStringLiteral("ﾃﾞｰﾀ 0012");
        request.tab_num = tab_num;
        request.data_info = QStringLiteral("ﾃﾞｰﾀ 0012\r\n\r\n機種 VRN10-TH");
        request.graph_images = std::move(images);
        request.data = &data;
        request.pdf_folder = QDir::tempPath();
        request.pdf_name = QStringLiteral("0012.pdf");
        return std::make_unique<PrintOutForm>(nullptr, request);
    }

    // Prints to a PDF file in the working folder through the dialog's PDF entry.
    static QString PrintToPdf(PrintOutForm& form, const QString& name) {
        const QString path = QDir::current().filePath(name);
        QFile::remove(path);
        form.choose_pdf_path = [path](QWidget*, const QString&) { return path; };
        form.PrinterCombo()->setCurrentIndex(form.PdfEntry());
        form.OKCommand()->click();
        return path;
    }

    static void ChooseRange(PrintOutForm& form, int start, int end) {
        form.ListEndCombo()->setCurrentIndex(end);
        form.ListStartCombo()->setCurrentIndex(start);
    }
};

TEST_F(PrintOutFormTest, ListPrintHasTheHeaderAndExactlyTheRowsOfTheRange) {
    const DataSet data = Downloaded(250);
    auto form = Dialog(data, PrintRequest::kListTab);
    // Without the information text, whose statistics name dates of the range too.
    form->InfoCheck()->setChecked(false);
    ChooseRange(*form, 10, 20);
    const QString pdf = PrintToPdf(*form, QStringLiteral("print-range.pdf"));
    EXPECT_TRUE(form->Printed());
    EXPECT_FALSE(form->isVisible());

    const QString text = PdfPages(pdf).join(QString());
    EXPECT_TRUE(text.contains(Plain(ColumnTitle(kKindDate))));
    for (const DataChannel& channel : data.channels) {
        EXPECT_TRUE(text.contains(Plain(ColumnTitle(channel.kind)))) << channel.kind;
    }
    for (std::size_t i = 5; i < 30; ++i) {
        const bool in_range = i >= 10 && i <= 20;
        EXPECT_EQ(text.count(DateText(data.dates[i])), in_range ? 1 : 0) << "sample " << i;
    }
    const QString row_10 = FormatNumber(data.channels[1].values[10], QStringLiteral("0.00"));
    EXPECT_TRUE(text.contains(row_10));
    QFile::remove(pdf);
}

TEST_F(PrintOutFormTest, PageNumbersAppearOnlyWhenTheListNeedsMoreThanOnePage) {
    const int rows_per_page = PrintRules::RowsPerPage(A4Layout());
    struct Case {
        const char* file;
        int rows;
        int pages;
    };
    // The information text is left out, so a page holds rows_per_page rows less the header.
    const Case cases[] = {
        {"print-short.pdf", 20, 1},
        {"print-list.pdf", 2 * rows_per_page + rows_per_page / 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const DataSet data = Downloaded(static_cast<std::size_t>(c.rows));
        auto form = Dialog(data, PrintRequest::kListTab);
        form->InfoCheck()->setChecked(false);
        ChooseRange(*form, 0, c.rows - 1);
        const QString pdf = PrintToPdf(*form, QString::fromLatin1(c.file));
        ASSERT_EQ(PdfPageCount(pdf), c.pages);
        const QStringList pages = PdfPages(pdf);
        ASSERT_EQ(pages.size(), c.pages);
        if (c.pages == 1) {
            // The last line is the last sample's row, with no number below it.
            EXPECT_TRUE(LastLine(pages[0]).startsWith(DateText(data.dates.back())));
        } else {
            for (int p = 0; p < c.pages; ++p) {
                EXPECT_EQ(LastLine(pages[p]), QString::number(p + 1)) << "page " << p + 1;
            }
            EXPECT_EQ(pages.join(QString()).count(DateText(data.dates.back())), 1);
            RenderFirstPage(pdf);
        }
    }
    QFile::remove(QDir::current().filePath(QStringLiteral("print-short.pdf")));
}

TEST_F(PrintOutFormTest, InformationTextIsPrintedAndCountedOnlyWhenTicked) {
    const int rows_per_page = PrintRules::RowsPerPage(A4Layout());
    const DataSet data = Downloaded(static_cast<std::size_t>(rows_per_page));
    struct Case {
        bool ticked;
        int estimate;
    };
    // All but a few rows of a page: the information lines push the estimate to a second page.
    for (const Case c : {Case{true, 2}, Case{false, 1}}) {
        SCOPED_TRACE(c.ticked);
        auto form = Dialog(data, PrintRequest::kListTab);
        ChooseRange(*form, 0, rows_per_page - 5);
        form->InfoCheck()->setChecked(c.ticked);
        EXPECT_EQ(form->InfoText()->isEnabled(), c.ticked);
        EXPECT_EQ(form->ListAllPageNumLabel()->text(), PrintRules::PageEstimateText(c.estimate));
        const QString pdf = PrintToPdf(*form, QStringLiteral("print-info.pdf"));
        const QString text = PdfPages(pdf).join(QString());
        EXPECT_EQ(text.contains(QStringLiteral("VRN10-TH")), c.ticked);
        EXPECT_EQ(text.contains(Plain(MessageText(3).trimmed())), c.ticked);  // the averages
        EXPECT_TRUE(text.contains(DateText(data.dates[0])));
        QFile::remove(pdf);
    }
}

TEST_F(PrintOutFormTest, EditedInformationTextIsWhatIsPrintedAndCounted) {
    const DataSet data = Downloaded(30);
    auto form = Dialog(data, PrintRequest::kListTab);
    QString many_lines = QStringLiteral("手書きのメモ");
    for (int i = 0; i < PrintRules::RowsPerPage(A4Layout()); ++i) {
        many_lines += QStringLiteral("\nx");
    }
    form->InfoText()->setPlainText(many_lines);
    EXPECT_EQ(form->ListAllPageNumLabel()->text(), PrintRules::PageEstimateText(2));
    form->InfoText()->setPlainText(QStringLiteral("手書きのメモ"));
    EXPECT_EQ(form->ListAllPageNumLabel()->text(), PrintRules::PageEstimateText(1));
    const QString pdf = PrintToPdf(*form, QStringLiteral("print-edited.pdf"));
    const QString text = PdfPages(pdf).join(QString());
    EXPECT_TRUE(text.contains(Plain(QStringLiteral("手書きのメモ"))));
    EXPECT_FALSE(text.contains(QStringLiteral("VRN10-TH")));
    QFile::remove(pdf);
}

// Information lines past the first page ran over the page number and were lost.
TEST_F(PrintOutFormTest, LongInformationRunsOnOverPagesBeforeTheList) {
    const DataSet data = Downloaded(250);
    auto form = Dialog(data, PrintRequest::kListTab);
    form->PrinterCombo()->setCurrentIndex(form->PdfEntry());
    form->InfoText()->setPlainText(form->InfoText()->toPlainText() + MemoLines(120));
    // The estimate counts the 100 rows of the range and every information line.
    const auto info_lines = form->InfoText()->document()->blockCount();
    EXPECT_EQ(form->ListAllPageNumLabel()->text(),
              PrintRules::PageEstimateText(PrintRules::PageEstimate(100, info_lines, A4Layout())));
    const QString pdf = PrintToPdf(*form, QStringLiteral("print-long-info.pdf"));
    const int page_count = PdfPageCount(pdf);
    EXPECT_GT(page_count, 3);

    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), page_count);
    // Each page ends with its number, alone on its line: nothing printed over or below it.
    for (int p = 0; p < page_count; ++p) {
        EXPECT_EQ(LastLine(pages[p]).toStdString(), std::to_string(p + 1)) << "page " << p + 1;
    }
    const QString text = pages.join(QString());
    const qsizetype list_at = ExpectMemoLinesInOrder(text, 120);
    // The list follows the last line, its header row first, with every row of the range once.
    const qsizetype header_at = text.indexOf(Plain(ColumnTitle(kKindDate)));
    EXPECT_GT(header_at, list_at);
    const QString list = text.mid(header_at);
    for (std::size_t i = 0; i < 110; ++i) {
        EXPECT_EQ(list.count(DateText(data.dates[i])), i < 100 ? 1 : 0) << "sample " << i;
    }
    RenderPages(pdf);
}

TEST_F(PrintOutFormTest, GraphPrintRunsLongInformationOnOverPagesBeforeThePictures) {
    const DataSet data = Downloaded(50);
    std::vector<QImage> images(3, QImage(600, 300, QImage::Format_RGB32));
    for (QImage& image : images) {
        image.fill(Qt::darkBlue);
    }
    auto form = Dialog(data, PrintRequest::kGraphTab, images);
    form->InfoText()->setPlainText(form->InfoText()->toPlainText() + MemoLines(120));
    const auto info_lines = form->InfoText()->document()->blockCount();
    const QString pdf = PrintToPdf(*form, QStringLiteral("print-graph-long-info.pdf"));

    // As many pages as the plan lays out: the pictures under the information, none cut off.
    const PrintRules::PageLayout layout = A4Layout();
    std::vector<double> heights;
    for (const QImage& image : images) {
        heights.push_back(PrintJob::ImageSizeMm(image, layout).height());
    }
    const PrintRules::GraphPlan plan = PrintRules::PlanGraphs(layout, info_lines, heights);
    ASSERT_GT(plan.pages.size(), 2U);
    EXPECT_EQ(PdfPageCount(pdf), static_cast<int>(plan.pages.size()));
    EXPECT_EQ(PdfImageCount(pdf), 3);
    ExpectMemoLinesInOrder(PdfPages(pdf).join(QString()), 120);
    RenderPages(pdf);
}

// Regression: opening a range list laid it out around the current entry, which measures every
// entry first: four seconds with 500,000 samples, the whole program frozen meanwhile. The lists
// drop down instead (bench_print_range_list: 500,000 entries open in about 20 ms), showing the
// chosen entry.
TEST_F(PrintOutFormTest, RangeListsDropDownAtTheChosenEntry) {
    const DataSet data = Downloaded(250);
    auto form = Dialog(data, PrintRequest::kListTab);
    form->show();
    for (QComboBox* combo : {form->ListStartCombo(), form->ListEndCombo()}) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        EXPECT_EQ(combo->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, combo), 0)
            << combo->objectName().toStdString();
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(list->currentIndex().row(), combo->currentIndex());
        EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
        SaveScreenshot(*list->window(), QStringLiteral("PrintRangeList-") + combo->objectName());
        combo->hidePopup();
    }
}

TEST_F(PrintOutFormTest, StatisticsNameTheEarlierOfTwoEqualMaxima) {
    DataSet data = Downloaded(10);
    data.channels[0].values = {20, 21, 22, 30, 25, 24, 23, 30, 22, 21};
    auto form = Dialog(data, PrintRequest::kListTab);
    const QString expected = MessageText(1) + QStringLiteral(" 30.00 - ") + DateText(data.dates[3]);
    EXPECT_TRUE(form->InfoText()->toPlainText().contains(expected));
    EXPECT_FALSE(form->InfoText()->toPlainText().contains(DateText(data.dates[7]) + u' '));
    // The range after the first maximum names the second.
    ChooseRange(*form, 5, 9);
    EXPECT_TRUE(form->InfoText()->toPlainText().contains(
        MessageText(1) + QStringLiteral(" 30.00 - ") + DateText(data.dates[7])));
    const QString pdf = PrintToPdf(*form, QStringLiteral("print-stats.pdf"));
    EXPECT_TRUE(PdfPages(pdf).join(QString()).contains(QStringLiteral("30.00 - ") +
                                                       DateText(data.dates[7])));
    QFile::remove(pdf);
}

TEST_F(PrintOutFormTest, GraphPrintFromTheWindowPrintsOnlyTheShownGraphs) {
    DataForm* window = Open(Downloaded(400));
    // Dew point starts without a graph; the humidity graph is closed too.
    window->DataDispCheckValue(1, false);
    ASSERT_TRUE(window->GraphPrintOutCommand()->isEnabled());
    QString pdf;
    const bool seen = WithPrintDialog(window->GraphPrintOutCommand(), [&](PrintOutForm& form) {
        EXPECT_FALSE(form.ListPrint());
        EXPECT_FALSE(form.PrintFrame(PrintRequest::kGraphTab)->isHidden());
        EXPECT_TRUE(form.PrintFrame(PrintRequest::kListTab)->isHidden());
        EXPECT_TRUE(form.PrintOutSelectFrame()->isHidden());
        pdf = PrintToPdf(form, QStringLiteral("print-graph-one.pdf"));
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(PdfImageCount(pdf), 1);
    QFile::remove(pdf);

    window->DataDispCheckValue(1, true);
    ASSERT_TRUE(WithPrintDialog(window->GraphPrintOutCommand(), [&](PrintOutForm& form) {
        pdf = PrintToPdf(form, QStringLiteral("print-graph.pdf"));
    }));
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_EQ(PdfImageCount(pdf), 2);
    const QString text = PdfPages(pdf).join(QString());
    EXPECT_TRUE(text.contains(Plain(window->Caption())));
    EXPECT_TRUE(text.contains(QStringLiteral("VRN10-TH")));
    RenderFirstPage(pdf);
}

TEST_F(PrintOutFormTest, ListPrintFromTheWindowStartsWithTheFirstHundredSamples) {
    DataForm* window = Open(Downloaded(250));
    window->SelectTab(1);
    ASSERT_TRUE(window->PrintOutCommand()->isEnabled());
    const bool seen = WithPrintDialog(window->PrintOutCommand(), [&](PrintOutForm& form) {
        EXPECT_TRUE(form.ListPrint());
        EXPECT_EQ(form.windowTitle(), MessageText(71) + QStringLiteral("   (") + window->Caption() +
                                          QStringLiteral(")"));
        EXPECT_EQ(form.SelectedRange(), (PrintRules::Range{0, 99}));
        EXPECT_EQ(form.ListStartCombo()->count(), 250);
        EXPECT_EQ(form.ListStartCombo()->currentText(),
                  QStringLiteral("1 - ") + DateText(window->Data().dates[0]));
        EXPECT_EQ(form.ListEndCombo()->currentText(),
                  QStringLiteral("100 - ") + DateText(window->Data().dates[99]));
        EXPECT_TRUE(form.ProgressPicture()->isHidden());
        EXPECT_TRUE(form.InfoCheck()->isChecked());
        EXPECT_TRUE(form.InfoText()->toPlainText().startsWith(window->Caption()));
        SaveScreenshot(form, QStringLiteral("print-out-form"));
        // A start after the end moves the end; an end before the start moves the start.
        form.ListStartCombo()->setCurrentIndex(149);
        EXPECT_EQ(form.ListEndCombo()->currentIndex(), 149);
        form.ListEndCombo()->setCurrentIndex(120);
        EXPECT_EQ(form.ListStartCombo()->currentIndex(), 120);
        form.CancelCommand()->click();
    });
    EXPECT_TRUE(seen);
}

// A PDF file that cannot be written whole (a missing folder, a disk that fills: here a
// file-size limit) leaves an earlier file of that name as it was and says why; it used to close
// without a word and leave a PDF cut short in place of the good one.
TEST_F(PrintOutFormTest, APdfFileThatCannotBeWrittenSaysWhyAndKeepsTheOldOne) {
    const DataSet data = Downloaded(50);
    const QString old_pdf = QDir::current().filePath(QStringLiteral("kept.pdf"));
    {
        auto form = Dialog(data, PrintRequest::kListTab);
        form->show();
        ASSERT_EQ(PrintToPdf(*form, QStringLiteral("kept.pdf")), old_pdf);
        ASSERT_TRUE(form->Printed());
    }
    QFile file(old_pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    const struct {
        const char* name;
        QString path;
        rlim_t size_limit;
        QString why;
    } cases[] = {
        {"missing folder", QDir::current().filePath(QStringLiteral("no-such-folder/print.pdf")),
         RLIM_INFINITY, OutputProblemText(OutputProblem::FolderMissing)},
        {"disk full", old_pdf, static_cast<rlim_t>(good.size() / 2),
         OutputProblemText(OutputProblem::TooLarge)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = Dialog(data, PrintRequest::kListTab);
        form->show();
        QStringList said;
        form->show_failure = [&said](QWidget*, const QString& text) { said << text; };
        form->choose_pdf_path = [&c](QWidget*, const QString&) { return c.path; };
        form->PrinterCombo()->setCurrentIndex(form->PdfEntry());
        {
            std::optional<FileSizeLimit> limit;
            if (c.size_limit != RLIM_INFINITY) {
                limit.emplace(c.size_limit);
            }
            form->OKCommand()->click();
        }
        EXPECT_FALSE(form->Printed());
        EXPECT_FALSE(form->isVisible());
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said.front().startsWith(MessageText(58))) << said.front().toStdString();
        EXPECT_TRUE(said.front().contains(c.why)) << said.front().toStdString();
    }
    EXPECT_FALSE(QFile::exists(cases[0].path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), good);
}

TEST_F(PrintOutFormTest, ACancelledFileChoicePrintsNothing) {
    const DataSet data = Downloaded(50);
    auto form = Dialog(data, PrintRequest::kGraphTab);
    form->show();
    QString proposed;
    form->choose_pdf_path = [&proposed](QWidget*, const QString& p) {
        proposed = p;
        return QString();
    };
    form->PrinterCombo()->setCurrentIndex(form->PdfEntry());
    form->OKCommand()->click();
    EXPECT_FALSE(form->Printed());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->OKCommand()->isEnabled());
    EXPECT_EQ(proposed, QDir(QDir::tempPath()).filePath(QStringLiteral("0012.pdf")));
}

}  // namespace
