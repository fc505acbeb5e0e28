// The print dialog: its controls, the printer list, the range lists over a model that formats
// its entries when they are shown, the information text and page estimate, and the print.
#include "print/PrintOutForm.h"
#include "datafile/DataFileFlow.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTemporaryFile>

#include "app/Twips.h"
#include "common/Identity.h"
#include "platform/SafeOutput.h"
#include "print/PdfCheck.h"
#include "print/PrintJob.h"
#include "text/LangageSet.h"
#include "text/OutputMessages.h"

namespace {

// The entry of the printer list that writes a PDF file instead of printing.
QString PdfEntryName() {
    return QStringLiteral("PDFファイル");
}

// Gives a control its object name; screen readers read its caption, or a name set apart.
template <typename W>
W* Named(W* widget, const QString& name) {
    // Returns the same pointer, so creating, naming and storing a control fit in one expression;
    // the template keeps the derived type, so no cast is needed at the call site.
    widget->setObjectName(name);
    return widget;
}

// A combo box that fills its list again each time it is opened.
class RefreshingCombo final : public QComboBox {
  public:
    using QComboBox::QComboBox;
    // Called, when set, just before the list opens, so the entries can be rebuilt first; left
    // unset, the box behaves as a plain QComboBox.
    std::function<void()> before_popup;

    void showPopup() override {
        if (before_popup) {
            before_popup();
        }
        // The base popup opens only after before_popup has run, so it shows the rebuilt list.
        QComboBox::showPopup();
    }
};

// The range lists hold one entry per sample; 500,000 samples are common after a long real-time
// run, so an entry is kept only while it is shown.
void SetUpRangeCombo(QComboBox* combo) {
    // The box is sized from 20 characters rather than from its entries, so a model of many rows is
    // not measured to fit the box.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(20);
    // A drop-down list, not a list laid out around the current entry: the latter measures every
    // entry before it opens, seconds for 500,000.
    combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    if (auto* view = qobject_cast<QListView*>(combo->view()); view != nullptr) {
        // With uniform item sizes the view takes one row's height for all, so opening or scrolling
        // a long list does not ask the model for every row's text.
        view->setUniformItemSizes(true);
    }
}

QStringList PrinterNames() {
    QStringList names;
    // Asked anew on each call, so FillPrinterList sees the printers as they stand when the list is
    // opened.
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        // A printer without a name cannot be chosen again: it is left out.
        if (!info.printerName().isEmpty()) {
            names << info.printerName();
        }
    }
    return names;
}

QString DefaultPdfPath(QWidget* parent, const QString& proposed) {
    // The default choose_pdf_path; PrinterForPrinting treats an empty result as no file chosen.
    return AskPdfFileName(parent, MessageText(71), proposed);
}

}  // namespace

// The range lists' entries, "i - yyyy/mm/dd hh:nn:ss", formatted when a list asks for them.
class RangeListModel final : public QAbstractListModel {
  public:
    // Only the pointer is kept, so the DataSet must outlive the range lists; a null pointer gives
    // empty lists.
    RangeListModel(const DataSet* data, QObject* parent)
        : QAbstractListModel(parent), data_(data) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // A flat list: any valid parent has no rows under it, as a list model requires.
        if (parent.isValid() || data_ == nullptr) {
            return 0;
        }
        // One row per sample date, so a combo box index is the sample index that PrintRules works
        // with.
        return static_cast<int>(data_->dates.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Only display text is served; every other role gets an empty QVariant, so nothing else is
        // built per row.
        if (!index.isValid() || data_ == nullptr || role != Qt::DisplayRole) {
            return {};
        }
        const auto i = static_cast<std::size_t>(index.row());
        // The text is made on each request and never stored, so memory stays flat however many
        // samples there are; a row past the dates gets an empty value.
        return i < data_->dates.size() ? PrintRules::RangeEntryText(i, data_->dates[i])
                                       : QVariant();
    }

  private:
    const DataSet* data_;
};

// The progress bar: light blue up to the share done, "印刷中  N%" centred on it.
class PrintProgressPicture final : public QWidget {
  public:
    explicit PrintProgressPicture(QWidget* parent) : QWidget(parent) {}
    void SetPercent(int percent) {
        // Clamped so an out-of-range value still draws within the widget: 130 draws a full bar and
        // reads 100.
        percent_ = std::clamp(percent, 0, 100);
        setAccessibleDescription(PrintRules::ProgressText(percent_));
        // update only schedules a paint; ShowProgress adds an immediate repaint.
        update();
    }
    int Percent() const { return percent_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Computed in floating point: at 50 on a 300-pixel bar the fill is 150 pixels wide, and
        // fractions are not cut off.
        p.fillRect(QRectF(0, 0, width() * percent_ / 100.0, height()), QColor(128, 128, 255));
        p.setPen(Qt::black);
        // Shrunk by one so the right and bottom edges of the outline fall inside the widget
        // instead of just outside it.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawText(rect(), Qt::AlignCenter, PrintRules::ProgressText(percent_));
    }

  private:
    int percent_ = 0;
};

PrintOutForm::PrintOutForm(QWidget* owner, PrintRequest request)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      choose_pdf_path(&DefaultPdfPath),
      show_failure([](QWidget* parent, const QString& text) {
          // choose_pdf_path and show_failure are called through these members, so replacing them
          // changes how a file is asked for and how a failure is shown.
          QMessageBox::warning(parent, AppTitle(), text);
      }),
      request_(std::move(request)) {
    // Screen readers name the dialog by its title.
    setObjectName(QStringLiteral("PrintOutForm"));
    setModal(true);
    // Must come first: every later call here uses the controls it makes, and FillPrinterList sets
    // layout_ before ChooseKind refreshes the estimate.
    BuildControls();

    progress_->hide();
    setWindowTitle(MessageText(71) + QStringLiteral("   (") + request_.caption +
                   QStringLiteral(")"));
    FillPrinterList();
    info_check_->setChecked(true);
    info_text_->setEnabled(true);
    ChooseKind(1);
    // The second call, with the request's tab, decides which frame ends up shown.
    ChooseKind(request_.tab_num);
    if (owner != nullptr) {
        // Takes the icon of the owner's top-level window, so this tool window shows the same icon.
        setWindowIcon(owner->window()->windowIcon());
    }
}

PrintOutForm::~PrintOutForm() = default;

QWidget* PrintOutForm::ProgressPicture() const {
    return progress_;
}

int PrintOutForm::PdfEntry() const {
    // The PDF entry is always last, appended after every printer name; with no printers it is
    // index 0.
    return printer_combo_->count() - 1;
}

void PrintOutForm::BuildControls() {
    // Sizes and positions here are given to Twips in its units and turned into pixels there.
    setFixedSize(Twips::ToPixels(8475, 4785));

    // The choice of the kind of print; the data window has made it already, so it stays hidden.
    select_frame_ = Named(new QGroupBox(MessageText(72), this), "PrintOutSelectFrame");
    Twips::Place(select_frame_, 120, 120, 4000, 1980);
    for (int i = 0; i < 2; ++i) {
        select_option_[i] = Named(new QRadioButton(MessageText(i == 0 ? 41 : 66), select_frame_),
                                  QStringLiteral("PrintOutSelectOption%1").arg(i + 1));
        Twips::Place(select_option_[i], 240, 400 + 500 * i, 3000, 330);
    }
    select_frame_->hide();

    print_frame1_ = Named(new QGroupBox(MessageText(41), this), "PrintFrame1");
    Twips::Place(print_frame1_, 120, 120, 4000, 1980);
    graph_print_label_ = Named(new QLabel(MessageText(113), print_frame1_), "GraohPrintLabel");
    Twips::Place(graph_print_label_, 240, 700, 3640, 330);

    print_frame2_ = Named(new QGroupBox(MessageText(66), this), "PrintFrame2");
    // Both print frames share one place; ChooseKind shows one and hides the other.
    Twips::Place(print_frame2_, 120, 120, 4000, 1980);
    start_label_ = Named(new QLabel(MessageText(77), print_frame2_), "ListStartLabel");
    Twips::Place(start_label_, 240, 420, 600, 330);
    start_combo_ = Named(new QComboBox(print_frame2_), "ListStartCombo");
    start_combo_->setAccessibleName(MessageText(77));  // "開始"
    Twips::Place(start_combo_, 840, 380, 3000, 390);
    end_label_ = Named(new QLabel(MessageText(93), print_frame2_), "ListEndLabel");
    Twips::Place(end_label_, 240, 960, 600, 330);
    end_combo_ = Named(new QComboBox(print_frame2_), "ListEndCombo");
    end_combo_->setAccessibleName(MessageText(93));  // "終了"
    Twips::Place(end_combo_, 840, 920, 3000, 390);
    page_estimate_label_ = Named(new QLabel(print_frame2_), "ListAllPageNumLabel");
    page_estimate_label_->setAccessibleName(MessageText(258));  // "印刷ページ数"
    Twips::Place(page_estimate_label_, 840, 1460, 3000, 330);
    // One model serves both range lists; ChooseKind attaches it only when a list print is first
    // chosen.
    range_model_ = new RangeListModel(request_.data, this);
    for (QComboBox* combo : {start_combo_, end_combo_}) {
        SetUpRangeCombo(combo);
    }

    printer_frame_ = Named(new QGroupBox(MessageText(59), this), "PrinterFrame");
    Twips::Place(printer_frame_, 120, 2220, 4000, 900);
    auto* printers = new RefreshingCombo(printer_frame_);
    // Refilled just before the list opens; FillPrinterList keeps the current name when it still
    // exists.
    printers->before_popup = [this] { FillPrinterList(); };
    printer_combo_ = Named<QComboBox>(printers, "PrinterCombo");
    printer_combo_->setAccessibleName(MessageText(59));  // "ﾌﾟﾘﾝﾀｰ選択"
    Twips::Place(printer_combo_, 240, 380, 3600, 390);

    progress_ = Named(new PrintProgressPicture(this), "PrintProgressPicture");
    progress_->setAccessibleName(MessageText(259));  // "印刷の進み具合"
    Twips::Place(progress_, 120, 3300, 4000, 330);

    info_frame_ = Named(new QGroupBox(MessageText(49), this), "InfoFrame");
    Twips::Place(info_frame_, 4240, 120, 4115, 3540);
    info_check_ = Named(new QCheckBox(MessageText(120), info_frame_), "InfoCheck");
    Twips::Place(info_check_, 200, 320, 3700, 330);
    info_text_ = Named(new QPlainTextEdit(info_frame_), "InfoText");
    info_text_->setAccessibleName(MessageText(49));  // "ﾃﾞｰﾀ情報"
    // Tab leaves the text for the buttons, as everywhere else in the dialog.
    info_text_->setTabChangesFocus(true);
    info_text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    info_text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    Twips::Place(info_text_, 200, 740, 3715, 2640);

    ok_command_ = Named(new QPushButton(MessageText(71), this), "OKCommand");
    Twips::Place(ok_command_, 5640, 3840, 1290, 420);
    ok_command_->setDefault(true);
    cancel_command_ = Named(new QPushButton(MessageText(38), this), "CancelCommand");
    Twips::Place(cancel_command_, 7065, 3840, 1290, 420);

    // currentIndexChanged also fires when code sets an index; ChooseStart and ChooseEnd block the
    // other list before moving it, so they never call each other.
    connect(start_combo_, &QComboBox::currentIndexChanged, this, &PrintOutForm::ChooseStart);
    connect(end_combo_, &QComboBox::currentIndexChanged, this, &PrintOutForm::ChooseEnd);
    connect(printer_combo_, &QComboBox::currentIndexChanged, this, &PrintOutForm::ChoosePrinter);
    // Unticking keeps the text as typed but takes its lines out of the page estimate.
    connect(info_check_, &QCheckBox::toggled, this, [this](bool ticked) {
        info_text_->setEnabled(ticked);
        RefreshEstimate();
    });
    connect(info_text_, &QPlainTextEdit::textChanged, this, &PrintOutForm::RefreshEstimate);
    connect(ok_command_, &QPushButton::clicked, this, &PrintOutForm::PrintOut);
    connect(cancel_command_, &QPushButton::clicked, this, &QDialog::reject);
}

void PrintOutForm::FillPrinterList() {
    // The name chosen before, or the system's default printer; the PDF entry without printers.
    QString current = printer_combo_->currentText();
    if (current.isEmpty()) {
        current = QPrinterInfo::defaultPrinterName();
    }
    const QStringList names = PrinterNames();
    {
        // Blocked so clearing and refilling do not call ChoosePrinter for each passing index; it
        // is called once after the block ends.
        const QSignalBlocker block(printer_combo_);
        printer_combo_->clear();
        printer_combo_->addItems(names);
        printer_combo_->addItem(PdfEntryName());
        const int index = printer_combo_->findText(current);
        // Example: printers A and B with a remembered name C no longer present give index 0 (A);
        // with no printers only the PDF entry exists, at index 0.
        printer_combo_->setCurrentIndex(index >= 0 ? index : (names.isEmpty() ? PdfEntry() : 0));
    }
    // Called even when the index did not change, since the printer under that name may now have
    // another page.
    ChoosePrinter(printer_combo_->currentIndex());
}

void PrintOutForm::ChoosePrinter(int index) {
    std::unique_ptr<QPrinter> printer;
    // Any index before the last is a system printer; the PDF entry and -1 both measure an A4 PDF
    // page, the same page PrinterForPrinting uses for a PDF.
    if (index >= 0 && index < PdfEntry()) {
        printer = std::make_unique<QPrinter>(
            QPrinterInfo::printerInfo(printer_combo_->itemText(index)), QPrinter::HighResolution);
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
    }
    // The printer is made only to measure its page and is freed when this method returns; layout_
    // feeds the page estimate.
    layout_ = PrintJob::PageLayoutFor(*printer);
    RefreshEstimate();
}

void PrintOutForm::ChooseKind(int tab_num) {
    // Any tab other than kListTab means a graph print.
    list_print_ = tab_num == PrintRequest::kListTab;
    // Blocked so checking the hidden radio button emits no toggled signal.
    const QSignalBlocker block(select_option_[list_print_ ? 1 : 0]);
    select_option_[list_print_ ? 1 : 0]->setChecked(true);
    select_frame_->hide();
    QGroupBox* shown = list_print_ ? print_frame2_ : print_frame1_;
    QGroupBox* hidden = list_print_ ? print_frame1_ : print_frame2_;
    // The shown frame is moved back to the shared place each time.
    shown->move(Twips::PointToPixels(120, 120));
    shown->setEnabled(true);
    shown->show();
    hidden->hide();
    // The model is attached once; later calls find it attached and keep the range the user chose.
    if (list_print_ && start_combo_->model() != range_model_) {
        const QSignalBlocker block_start(start_combo_);
        // setModel moves the current indexes; without the blockers ChooseStart and ChooseEnd would
        // run on a half-set range and overwrite range_.
        const QSignalBlocker block_end(end_combo_);
        start_combo_->setModel(range_model_);
        end_combo_->setModel(range_model_);
        const std::size_t n = request_.data != nullptr ? request_.data->dates.size() : 0;
        range_ = PrintRules::InitialRange(n);
        // With no samples the lists keep no current entry and range_ stays as InitialRange(0)
        // gives it.
        if (n > 0) {
            start_combo_->setCurrentIndex(static_cast<int>(range_.start));
            end_combo_->setCurrentIndex(static_cast<int>(range_.end));
        }
    }
    RefreshInfo();
}

void PrintOutForm::ChooseStart(int index) {
    // -1 comes when a list is emptied or its model is reset; the range is then kept unchanged.
    if (index < 0) {
        return;
    }
    // PrintRules may move the end as well; the end list is then moved to match without calling
    // ChooseEnd back.
    range_ = PrintRules::ChooseStart(range_, static_cast<std::size_t>(index));
    const QSignalBlocker block(end_combo_);
    end_combo_->setCurrentIndex(static_cast<int>(range_.end));
    RefreshInfo();
}

void PrintOutForm::ChooseEnd(int index) {
    if (index < 0) {
        return;
    }
    range_ = PrintRules::ChooseEnd(range_, static_cast<std::size_t>(index));
    const QSignalBlocker block(start_combo_);
    start_combo_->setCurrentIndex(static_cast<int>(range_.start));
    RefreshInfo();
}

void PrintOutForm::RefreshInfo() {
    // An empty DataSet is passed when the request has no data, so InfoTextFor always receives a
    // reference.
    static const DataSet kNoData;
    const QString text =
        PrintRules::InfoTextFor(request_.data_info, list_print_,
                                request_.data != nullptr ? *request_.data : kNoData, range_);
    // The text box keeps one line per line; CR LF is put back when the text is read.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    info_text_->setPlainText(shown);  // refreshes the estimate through its change
    RefreshEstimate();
}

QString PrintOutForm::InfoTextCrLf() const {
    QString text = info_text_->toPlainText();
    // Example: "a\nb" becomes "a\r\nb", the line ends InfoTextFor produced and InfoLines splits
    // on.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

void PrintOutForm::RefreshEstimate() {
    // A graph print has no page estimate; its label sits in the hidden list frame.
    if (!list_print_) {
        return;
    }
    // Both ends count: start 10 and end 19 give 10 rows.
    const std::size_t rows = range_.end - range_.start + 1;
    // Unticked, the lines are not printed, so they take no room in the estimate.
    const int info_lines = info_check_->isChecked()
                               ? static_cast<int>(PrintRules::InfoLines(InfoTextCrLf()).size())
                               : 0;
    const QString estimate =
        PrintRules::PageEstimateText(PrintRules::PageEstimate(rows, info_lines, layout_));
    page_estimate_label_->setText(estimate);
    page_estimate_label_->setAccessibleDescription(estimate);
}

std::unique_ptr<QPrinter> PrintOutForm::PrinterForPrinting() {
    const int index = printer_combo_->currentIndex();
    // The same split as ChoosePrinter: anything before the last entry is a system printer.
    if (index >= 0 && index < PdfEntry()) {
        return std::make_unique<QPrinter>(
            QPrinterInfo::printerInfo(printer_combo_->itemText(index)), QPrinter::HighResolution);
    }
    const QString proposed = QDir(request_.pdf_folder).filePath(request_.pdf_name);
    // With no chooser set, choosing the PDF entry prints nothing.
    const QString path = choose_pdf_path ? choose_pdf_path(this, proposed) : QString();
    if (path.isEmpty()) {
        return nullptr;
    }
    // The printer writes a temporary file; only a whole PDF is put in place of the chosen one.
    pdf_scratch_ = std::make_unique<QTemporaryFile>(
        QDir::temp().filePath(QStringLiteral("varnel-print-XXXXXX.pdf")));
    if (!pdf_scratch_->open()) {
        pdf_scratch_.reset();
        // Set even on failure: PrintOut tells "no file chosen" from "no scratch file" by whether
        // pdf_target_ is empty.
        pdf_target_ = path;
        return nullptr;
    }
    // Closed so QPrinter can open the path itself; the file stays on disk until pdf_scratch_ is
    // reset.
    pdf_scratch_->close();
    pdf_target_ = path;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // The printer writes only the scratch file; the chosen path is untouched until PlacePdf.
    printer->setOutputFileName(pdf_scratch_->fileName());
    printer->setDocName(request_.caption);
    return printer;
}

QString PrintOutForm::PlacePdf(bool printed) {
    // Starts as NotComplete, so a failed print, a missing scratch file or one that cannot be
    // reopened all report an incomplete file; only a whole PDF written without error clears it.
    OutputFailure failure{OutputProblem::NotComplete, 0};
    if (printed && pdf_scratch_ != nullptr && pdf_scratch_->open()) {
        const QByteArray pdf = pdf_scratch_->readAll();
        pdf_scratch_->close();
        // A PDF failing IsWholePdf never replaces the chosen file; the reason given then comes
        // from WhyCutShort on the scratch file.
        failure.problem = IsWholePdf(pdf) ? WriteWholeFile(pdf_target_, pdf, &failure.error_number)
                                          : WhyCutShort(pdf_scratch_->fileName());
    }
    // The scratch file is removed on every path, success or not.
    pdf_scratch_.reset();
    if (failure.problem == OutputProblem::None) {
        // An empty text means success; PrintOut shows a message only for a non-empty one.
        return QString();
    }
    return FailureWithReason(MessageText(58),
                             OutputProblemText(failure.problem, failure.error_number));
}

void PrintOutForm::ShowProgress(int percent) {
    progress_->SetPercent(percent);
    // Painted at once rather than scheduled, so each percent shows even when no events are served
    // before the next step of the print.
    progress_->repaint();
}

void PrintOutForm::PrintOut() {
    printed_ = false;
    // Cleared so a target left by an earlier attempt cannot be taken for this one.
    pdf_target_.clear();
    std::unique_ptr<QPrinter> printer = PrinterForPrinting();
    if (printer == nullptr) {
        if (!pdf_target_.isEmpty()) {
            // A file was chosen but no temporary file could be made for it.
            show_failure(this, PlacePdf(false));
        }
        return;  // no file chosen: nothing printed, the dialog stays
    }
    // Every direct child is disabled, buttons included, so nothing can start a second print or
    // cancel while Print serves events; only the progress bar is enabled again.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setEnabled(false);
    }
    progress_->setEnabled(true);
    progress_->SetPercent(0);
    progress_->show();

    PrintJob::Content content;
    content.graph_print = !list_print_;
    if (info_check_->isChecked()) {
        content.info_lines = PrintRules::InfoLines(InfoTextCrLf());
    }
    // Copied for either kind of print; PrintJob reads the images only for a graph print.
    content.images = request_.graph_images;
    content.data = request_.data;
    content.range = range_;
    // A printer that cannot be printed to ends the print without a word; the dialog closes.
    printed_ = PrintJob::Print(*printer, content, [this](int percent) { ShowProgress(percent); });
    // PlacePdf must come after this, or it would check a file still being written.
    printer.reset();  // ends the PDF file
    if (!pdf_target_.isEmpty()) {
        const QString failure = PlacePdf(printed_);
        if (!failure.isEmpty()) {
            // A file that could not be put in place counts as not printed, even though drawing
            // succeeded.
            printed_ = false;
            show_failure(this, failure);
        }
    }
    // The dialog closes after every print attempt, failed or not, once any failure message has
    // been shown.
    accept();
}

void RecDataPrintOut(QWidget* owner, const PrintRequest& request) {
    // The form lives on the stack; it is destroyed when exec returns, and its scratch file with it
    // if one remains.
    PrintOutForm form(owner, request);
    form.exec();
}
