// The open and save flow of data files on the toolkit's file dialogs and message boxes; the
// naming rules it applies are in SaveNameRules.
#include "datafile/DataFileFlow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "common/Identity.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileReader.h"
#include "datafile/SaveNameRules.h"
#include "dataview/DataSetInfo.h"
#include "text/LangageSet.h"
#include "text/OutputMessages.h"

namespace {

// The catalogue key of why a file handed over is not a data file.
constexpr int kNotADataFileName = 230;

DataFileFlowUser& User() {
    static DataFileFlowUser user;
    return user;
}

QStringList RunFileDialog(QFileDialog& dialog) {
    if (User().run_file_dialog) {
        return User().run_file_dialog(dialog);
    }
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

bool AskYesNo(QWidget* parent, const QString& text) {
    if (User().ask_yes_no) {
        return User().ask_yes_no(parent, text);
    }
    return QMessageBox::question(parent, AppTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void ShowMessage(QWidget* parent, const QString& text) {
    if (User().show_message) {
        User().show_message(parent, text);
        return;
    }
    QMessageBox::information(parent, AppTitle(), text);
}

// Both dialogs: the toolkit's own (non-native) dialog, so that every platform and every test
// sees the same controls; modal to the main window; one "*.csv" filter.
void SetUpDialog(QFileDialog& dialog, const QString& title, const QString& dir_path) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setWindowTitle(title);
    dialog.setAccessibleName(title);
    dialog.setNameFilter(DataFileFilter());
    dialog.setDirectory(DialogFolder(dir_path));
}

// The first chosen path as the dialog hands it over, or an empty text.
QString FirstPath(const QStringList& chosen) {
    return chosen.isEmpty() ? QString() : DialogPath(chosen.first());
}

// AskOpenFileName: the chosen file's path ("DirPath" remembered), or an empty text.
QString AskOpenFileName(QWidget* parent, SettingsStore& settings) {
    QFileDialog dialog(parent);
    SetUpDialog(dialog, MessageText(55), LoadDirPath(settings));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The file and its folder must exist.
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString path = FirstPath(RunFileDialog(dialog));
    if (!path.isEmpty()) {
        StoreDirPath(settings, path);
    }
    return path;
}

// AskSaveFileName: the path to write (always with ".csv"), or an empty text. The dialog asks
// before replacing the name it returns; when ".csv" is appended after it and that file exists,
// the question is asked here, and No ends the save.
QString AskSaveFileName(QWidget* parent, SettingsStore& settings, const QString& default_name) {
    QFileDialog dialog(parent);
    SetUpDialog(dialog, MessageText(56), LoadDirPath(settings));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(ProposedSaveName(default_name));
    const QString chosen = FirstPath(RunFileDialog(dialog));
    if (chosen.isEmpty()) {
        return QString();
    }
    const QString path = SavePathFor(chosen);
    if (NeedsReplaceQuestion(chosen, QFileInfo::exists(path)) &&
        !AskYesNo(parent, ReplaceQuestionText(path))) {
        return QString();
    }
    StoreDirPath(settings, path);
    return path;
}

// The path a report is written to: ".pdf" appended when the chosen name does not end in it.
QString ReportPathFor(const QString& chosen) {
    return chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
               ? chosen
               : chosen + QStringLiteral(".pdf");
}

// What opening one data file came to: whether it opened, why not, and what the user is told
// about a file that opened (the samples whose dates were forced into order).
struct Opening {
    bool opened = false;
    QString failure;  // why it did not open; empty when it did, or no path was given
    QString note;     // about the opened file; empty when there is nothing to say
};

// A file's name as a message names it: "/folder/name.csv" in quotes.
QString Quoted(const QString& path) {
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

// OpenDataFile with a known path: the file read and handed to a window, or why not.
Opening OpenOneDataFile(const QString& path, const std::function<void(DataSet)>& open_window) {
    const int language = CurrentLanguage();
    if (!IsDataFilePath(path)) {
        return {false, path.isEmpty() ? QString() : MessageText(language, kNotADataFileName), {}};
    }
    // While a large file is read, the progress display is drawn, but no input, drop or file
    // list from another instance starts a second opening in the middle of this one.
    DataFileResult data = ReadDataFile(path, [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
    });
    if (!data) {
        return {false, DataFileFailureText(data.error(), language), {}};
    }
    data->data_form_type = kFileData;
    const QString note = ForcedDatesText(data->forced_dates, language);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
    if (open_window) {
        open_window(WindowDataSet(std::move(*data)));
    }
    return {true, {}, note};
}

// One message about the files of one opening: those that did not open, each with why, under
// "ファイル開けませんでした"; then the notes of those that did. Empty when there is nothing to say.
QString OpeningMessage(const std::vector<std::pair<QString, Opening>>& files) {
    QStringList failures;
    QStringList notes;
    for (const auto& [path, opening] : files) {
        if (!opening.failure.isEmpty()) {
            failures << Quoted(path) + u'\n' + opening.failure;
        }
        if (!opening.note.isEmpty()) {
            notes << Quoted(path) + u'\n' + opening.note;
        }
    }
    QStringList parts;
    if (!failures.isEmpty()) {
        parts << MessageText(57) + QStringLiteral("\n\n") + failures.join(QStringLiteral("\n\n"));
    }
    if (!notes.isEmpty()) {
        parts << notes.join(QStringLiteral("\n\n"));
    }
    return parts.join(QStringLiteral("\n\n"));
}

// Runs a PDF save dialog: the name chosen with ".pdf" added where it lacks it, or empty when the
// dialog was cancelled or the longer name, which exists, is not to be replaced. The dialog asked
// about the name it returned; a name made longer here is asked about here.
QString ChosenPdfPath(QWidget* parent, QFileDialog& dialog) {
    const QString chosen = FirstPath(RunFileDialog(dialog));
    if (chosen.isEmpty()) {
        return QString();
    }
    const QString path = ReportPathFor(chosen);
    if (path != chosen && QFileInfo::exists(path) && !AskYesNo(parent, ReplaceQuestionText(path))) {
        return QString();
    }
    return path;
}

}  // namespace

QString AskPdfFileName(QWidget* parent, const QString& title, const QString& proposed_path) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setWindowTitle(title);
    dialog.setAccessibleName(title);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QFileInfo proposed(proposed_path);
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    return ChosenPdfPath(parent, dialog);
}

void SetDataFileFlowUser(DataFileFlowUser user) {
    User() = std::move(user);
}

QString AskReportFileName(QWidget* parent, SettingsStore& settings, const QString& title,
                          const QString& proposed_name) {
    QFileDialog dialog(parent);
    SetUpDialog(dialog, title, LoadDirPath(settings));
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(proposed_name);
    const QString path = ChosenPdfPath(parent, dialog);
    if (!path.isEmpty()) {
        StoreDirPath(settings, path);
    }
    return path;
}

bool SaveDataFileFlow(QWidget* parent, SettingsStore& settings, const DataSet& data,
                      QString* saved_path) {
    const QString path = AskSaveFileName(parent, settings, DefaultFileName(data.hard_stat));
    if (path.isEmpty()) {
        return false;
    }
    OutputFailure failure;
    if (!WriteDataFile(path, data, &failure)) {
        ShowMessage(parent,
                    FailureWithReason(MessageText(58),
                                      OutputProblemText(failure.problem, failure.error_number)));
        return false;
    }
    if (saved_path != nullptr) {
        *saved_path = path;
    }
    return true;
}

bool OpenDataFileFlow(QWidget* parent, SettingsStore& settings,
                      const std::function<void(DataSet)>& open_window, QString* why) {
    const QString path = AskOpenFileName(parent, settings);
    const Opening opening = OpenOneDataFile(path, open_window);
    if (!opening.opened) {
        if (why != nullptr) {
            *why = opening.failure.isEmpty() ? QString() : Quoted(path) + u'\n' + opening.failure;
        }
        return false;
    }
    if (!opening.note.isEmpty()) {
        ShowMessage(parent, Quoted(path) + u'\n' + opening.note);
    }
    return true;
}

void OpenDataFiles(const std::vector<FileToOpen>& files,
                   const std::function<void(DataSet)>& open_window, QWidget* parent) {
    std::vector<std::pair<QString, Opening>> told;
    for (const FileToOpen& file : files) {
        Opening opening = OpenOneDataFile(file.path, open_window);
        if (!file.say_failure) {
            opening.failure.clear();  // a file that is not a data file is passed over
        }
        if (!opening.failure.isEmpty() || !opening.note.isEmpty()) {
            told.emplace_back(file.path, std::move(opening));
        }
    }
    const QString message = OpeningMessage(told);
    if (!message.isEmpty()) {
        ShowMessage(parent, message);
    }
}

void OpenDataFiles(const QStringList& paths, const std::function<void(DataSet)>& open_window) {
    std::vector<FileToOpen> files;
    for (const QString& path : paths) {
        files.push_back({path, false});
    }
    OpenDataFiles(files, open_window, nullptr);
}
