// PrintOutForm: the print dialog of a data window. It prints the shown graphs or a list of a
// chosen range of samples, with the information text before them, on a system printer or into
// a PDF file. The rules (layout, estimate, range lists, information text) are PrintRules; the
// drawing is PrintJob.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "common/DataSet.h"
#include "print/PrintRules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTemporaryFile;
class PrintProgressPicture;
class RangeListModel;

// What the data window hands to the dialog.
struct PrintRequest {
    // The data window's page the print was asked from: its graphs or its list.
    static constexpr int kGraphTab = 1;
    static constexpr int kListTab = 2;

    QString caption;          // the data window's caption
    int tab_num = kGraphTab;  // kGraphTab: graph print; kListTab: list print
    QString data_info;        // lines joined by CR LF
    // One picture per channel; null for a channel whose graph is not shown.
    std::vector<QImage> graph_images;
    // The value columns and dates; must outlive the dialog (it is modal over its window).
    const DataSet* data = nullptr;
    // Where the PDF entry proposes to write: the folder and the file name (with ".pdf").
    QString pdf_folder;
    QString pdf_name;
};

class PrintOutForm final : public QDialog {
    Q_OBJECT

  public:
    // Asks for the path of the PDF file to write, proposing a full path; empty when cancelled.
    using PdfPathChooser = std::function<QString(QWidget* parent, const QString& proposed)>;

    PrintOutForm(QWidget* owner, PrintRequest request);
    ~PrintOutForm() override;

    // The PDF entry's chooser: by default a save dialog; tests set the path without one.
    PdfPathChooser choose_pdf_path;
    // Shows a failure of the PDF entry (a message box by default; tests read it instead).
    std::function<void(QWidget* parent, const QString& text)> show_failure;

    bool ListPrint() const { return list_print_; }
    PrintRules::Range SelectedRange() const { return range_; }
    // The index in PrinterCombo of the entry that writes a PDF file (always the last).
    int PdfEntry() const;
    // Whether the last OK reached the end of the print.
    bool Printed() const { return printed_; }

    // The OK button's action: prints and closes. A PDF file name that is not chosen prints
    // nothing and keeps the dialog open; a printer that cannot be printed to closes it silently.
    // A PDF file is printed to a temporary file first and checked whole before it replaces
    // anything; when it cannot be written the old file stays and the failure is shown with why.
    void PrintOut();

    // Controls, by the names the window gives them.
    // The graph print's frame for PrintRequest::kGraphTab, the list print's for kListTab.
    QGroupBox* PrintFrame(int tab_num) const {
        return tab_num == PrintRequest::kGraphTab ? print_frame1_ : print_frame2_;
    }
    QGroupBox* PrintOutSelectFrame() const { return select_frame_; }
    QComboBox* ListStartCombo() const { return start_combo_; }
    QComboBox* ListEndCombo() const { return end_combo_; }
    QLabel* ListAllPageNumLabel() const { return page_estimate_label_; }
    QComboBox* PrinterCombo() const { return printer_combo_; }
    QCheckBox* InfoCheck() const { return info_check_; }
    QPlainTextEdit* InfoText() const { return info_text_; }
    QWidget* ProgressPicture() const;
    QPushButton* OKCommand() const { return ok_command_; }
    QPushButton* CancelCommand() const { return cancel_command_; }

  private:
    void BuildControls();
    void FillPrinterList();
    void ChoosePrinter(int index);
    void ChooseKind(int tab_num);
    void ChooseStart(int index);
    void ChooseEnd(int index);
    void RefreshInfo();
    void RefreshEstimate();
    // The information text as printed: the lines joined by CR LF.
    QString InfoTextCrLf() const;
    // A printer for the chosen entry; for the PDF entry the file is asked for (null when not).
    std::unique_ptr<QPrinter> PrinterForPrinting();
    void ShowProgress(int percent);
    // Puts the printed temporary PDF in place of pdf_target_; the reason when it failed.
    QString PlacePdf(bool printed);

    PrintRequest request_;
    bool list_print_ = false;
    bool printed_ = false;
    // The PDF file chosen for this print, and the temporary file the printer writes first.
    QString pdf_target_;
    std::unique_ptr<QTemporaryFile> pdf_scratch_;
    PrintRules::Range range_;
    PrintRules::PageLayout layout_;

    QGroupBox* select_frame_ = nullptr;
    QRadioButton* select_option_[2] = {nullptr, nullptr};
    QGroupBox* print_frame1_ = nullptr;
    QGroupBox* print_frame2_ = nullptr;
    QLabel* graph_print_label_ = nullptr;
    QLabel* start_label_ = nullptr;
    QLabel* end_label_ = nullptr;
    QComboBox* start_combo_ = nullptr;
    QComboBox* end_combo_ = nullptr;
    RangeListModel* range_model_ = nullptr;
    QLabel* page_estimate_label_ = nullptr;
    QGroupBox* printer_frame_ = nullptr;
    QComboBox* printer_combo_ = nullptr;
    QGroupBox* info_frame_ = nullptr;
    QCheckBox* info_check_ = nullptr;
    QPlainTextEdit* info_text_ = nullptr;
    PrintProgressPicture* progress_ = nullptr;
    QPushButton* ok_command_ = nullptr;
    QPushButton* cancel_command_ = nullptr;
};

// The data window's print buttons: sets the dialog up for the request and shows it modally over
// owner; returns when it has closed (after printing, or cancelled).
void RecDataPrintOut(QWidget* owner, const PrintRequest& request);
