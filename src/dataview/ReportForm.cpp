// The report dialog: its controls, the limit lines on the data window's graphs while it is open,
// and the writing of the report.
#include "dataview/ReportForm.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Identity.h"
#include "datafile/DataFileFlow.h"
#include "dataview/DataForm.h"
#include "print/RecordReport.h"
#include "text/LangageSet.h"

namespace {

constexpr int kDialogTitle = 261;
constexpr int kUpperLabel = 262;
constexpr int kLowerLabel = 263;
constexpr int kEnergyLabel = 264;
constexpr int kTitleLabel = 265;
constexpr int kCreateCaption = 266;
constexpr int kCloseCaption = 267;
constexpr int kEmptyLimitHint = 268;
constexpr int kSaveDialogTitle = 271;
constexpr int kWrittenText = 272;
constexpr int kNotWrittenText = 273;
constexpr int kFieldOfChannelText = 274;

// Creates an edit owned by `parent` and names it for accessibility; only the upper edit of a row
// becomes its label's buddy, so the name is what tells the channel and the limit of each edit
// apart.
QLineEdit* NewEdit(const QString& text, const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setAccessibleName(name);
    return edit;
}

// The proposed name of the report: the name a save of the data would propose, as a PDF.
QString ProposedReportName(const DataForm& window) {
    // A ".csv" ending in any case is cut before ".pdf" is added: "run.CSV" becomes "run.pdf",
    // while "run.txt" becomes "run.txt.pdf".
    QString name = window.DefaultFileName();
    if (name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        name.chop(4);
    }
    return name + QStringLiteral(".pdf");
}

}  // namespace

// CustomizeWindowHint drops the default frame buttons, so the dialog keeps only its title bar and
// close button.
ReportForm::ReportForm(DataForm& window, SettingsStore& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      window_(&window),
      settings_(settings) {
    setObjectName(QStringLiteral("ReportForm"));
    setWindowTitle(MessageText(kDialogTitle));
    setAccessibleName(MessageText(kDialogTitle));
    if (parent != nullptr) {
        setWindowIcon(parent->window()->windowIcon());
    }
    // The lines are drawn at once, so a download's logger alarms show on the graphs before
    // anything is typed.
    BuildControls(ReportFormRules::InitialForm(window.Data()));
    ShowLines();
}

ReportForm::~ReportForm() {
    // The window may be gone before the dialog; the QPointer is then null and no lines are
    // cleared.
    if (!window_.isNull()) {
        window_->ShowLimitLines({});
    }
}

void ReportForm::BuildControls(const ReportFormRules::Form& form) {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(MessageText(kUpperLabel), this), 0, 1);
    grid->addWidget(new QLabel(MessageText(kLowerLabel), this), 0, 2);
    // Row 0 of the grid holds the column captions; the channels start at row 1.
    int line = 1;
    for (const ReportFormRules::Row& row : form.rows) {
        auto* label = new QLabel(row.label, this);
        const QString of = MessageText(kFieldOfChannelText);
        RowEdits edits{NewEdit(row.upper, of.arg(row.label, MessageText(kUpperLabel)), this),
                       NewEdit(row.lower, of.arg(row.label, MessageText(kLowerLabel)), this)};
        label->setBuddy(edits.upper);
        grid->addWidget(label, line, 0);
        grid->addWidget(edits.upper, line, 1);
        grid->addWidget(edits.lower, line, 2);
        // Every keystroke in either limit redraws the lines; a field that does not read yet simply
        // draws nothing.
        for (QLineEdit* edit : {edits.upper, edits.lower}) {
            connect(edit, &QLineEdit::textChanged, this, &ReportForm::ShowLines);
        }
        // rows_[c] belongs to form.rows[c]; Create relies on this to find the edits named by a
        // Problem's row.
        rows_.push_back(edits);
        ++line;
    }
    auto* hint = new QLabel(MessageText(kEmptyLimitHint), this);
    grid->addWidget(hint, line++, 0, 1, 3);
    auto* energy_label = new QLabel(MessageText(kEnergyLabel), this);
    energy_ = NewEdit(form.activation_energy, MessageText(kEnergyLabel), this);
    energy_label->setBuddy(energy_);
    grid->addWidget(energy_label, line, 0);
    grid->addWidget(energy_, line++, 1);
    auto* title_label = new QLabel(MessageText(kTitleLabel), this);
    title_ = NewEdit(form.title, MessageText(kTitleLabel), this);
    title_label->setBuddy(title_);
    grid->addWidget(title_label, line, 0);
    grid->addWidget(title_, line++, 1, 1, 2);

    create_ = new QPushButton(MessageText(kCreateCaption), this);
    close_ = new QPushButton(MessageText(kCloseCaption), this);
    // The create button is the default, so Enter in any edit makes the report.
    create_->setDefault(true);
    connect(create_, &QPushButton::clicked, this, [this] { Create(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(create_);
    buttons->addWidget(close_);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    // The dialog takes its contents' size and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    if (!rows_.empty()) {
        rows_.front().upper->setFocus();
    }
}

// The rows are rebuilt from the data set for their kinds and labels, and the typed text is laid
// over them, row by row, as far as both reach; with the window gone the form has no rows and only
// the energy and the title are kept.
ReportFormRules::Form ReportForm::CurrentForm() const {
    ReportFormRules::Form form =
        window_.isNull() ? ReportFormRules::Form{} : ReportFormRules::InitialForm(window_->Data());
    for (std::size_t c = 0; c < rows_.size() && c < form.rows.size(); ++c) {
        form.rows[c].upper = rows_[c].upper->text();
        form.rows[c].lower = rows_[c].lower->text();
    }
    form.activation_energy = energy_->text();
    form.title = title_->text();
    return form;
}

void ReportForm::ShowLines() {
    if (!window_.isNull()) {
        window_->ShowLimitLines(ReportFormRules::LimitLines(CurrentForm()));
    }
}

void ReportForm::Tell(const QString& text, QWidget* over) {
    // Without `over` the message is told over the dialog; a null window passed as `over` falls
    // back to it too.
    QWidget* parent = over != nullptr ? over : this;
    if (show_message) {
        show_message(parent, text);
        return;
    }
    QMessageBox::information(parent, AppTitle(), text);
}

bool ReportForm::Create() {
    if (window_.isNull()) {
        return false;
    }
    // The form is read first: a field that does not read stops here, before any file is asked for.
    const ReportFormRules::Form form = CurrentForm();
    const ReportFormRules::Reading reading = ReportFormRules::Read(form);
    if (reading.problem) {
        const ReportFormRules::Problem& problem = *reading.problem;
        // An activation-energy problem carries row 0 but is not tied to a row, so it starts at the
        // energy edit; a limit problem picks that row's upper or lower edit.
        QLineEdit* field = energy_;
        if (problem.field != ReportFormRules::Field::kActivationEnergy) {
            const RowEdits& row = rows_[static_cast<std::size_t>(problem.row)];
            field = problem.field == ReportFormRules::Field::kUpper ? row.upper : row.lower;
        }
        Tell(problem.text);
        field->setFocus();
        field->selectAll();
        return false;
    }
    const QString path = AskReportFileName(this, settings_, MessageText(kSaveDialogTitle),
                                           ProposedReportName(*window_));
    // An empty path means the file question was cancelled; the window is checked again because it
    // may have closed while that question was open.
    if (path.isEmpty() || window_.isNull()) {
        return false;
    }
    RecordReport::Request request;
    request.title = form.title.trimmed();
    request.caption = window_->Caption();
    // Each channel's limits already carry the activation energy Read found.
    request.limits = reading.limits;
    request.language = CurrentLanguage();
    request.made_at = QDateTime::currentDateTime();
    // The wait cursor is restored whatever WritePdf returns; an empty failure text means the file
    // was written.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString failure = RecordReport::WritePdf(window_->Data(), request, path);
    QGuiApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        // On failure the dialog stays open over the data, so the user can change something and
        // create again.
        Tell(MessageText(kNotWrittenText).arg(failure));
        return false;
    }
    // Set only after a successful write; a failed attempt keeps the path of the last report that
    // was written.
    written_path_ = path;
    // The dialog goes first and the news is told over the window the report came from: once it
    // is answered the focus is back there, as after any of the window's messages (told by the
    // dialog, it went with the dialog and no window had the focus).
    accept();
    Tell(MessageText(kWrittenText).arg(path), window_);
    ReturnFocus();
    return true;
}

void ReportForm::ReturnFocus() {
    if (window_.isNull()) {
        return;
    }
    // When the window lives in an MDI area, its sub-window is made active first, and then the
    // window is activated.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window_->parentWidget());
        sub != nullptr && sub->mdiArea() != nullptr) {
        sub->mdiArea()->setActiveSubWindow(sub);
    }
    window_->activateWindow();
    // Focus goes back to the child that last had it inside the window, or to the window itself
    // when none did.
    QWidget* last = window_->focusWidget();
    (last != nullptr ? last : window_.data())->setFocus(Qt::OtherFocusReason);
}
