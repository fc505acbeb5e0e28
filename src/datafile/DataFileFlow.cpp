// The open and save flow of data files on the toolkit's file dialogs and message boxes; the
// naming rules it applies are in SaveNameRules.
#include "datafile/DataFileFlow.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "common/Identity.h"
#include "datafile/DataFile.h"
#include "datafile/SaveNameRules.h"
#include "dataview/DataSetInfo.h"
#include "text/LangageSet.h"

namespace {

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

// OpenDataFile with a known path: true when the file was read and handed to a window.
bool OpenOneDataFile(const QString& path, const std::function<void(DataSet)>& open_window) {
    if (!IsDataFilePath(path)) {
        return false;
    }
    // While a large file is read, the progress display is drawn, but no input, drop or file
    // list from another instance starts a second opening in the middle of this one.
    DataFileResult data = ReadDataFile(path, [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
    });
    if (!data) {
        // The reason is left out: the desktop says one message for every file that does not read.
        return false;
    }
    data->data_form_type = kFileData;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
    if (open_window) {
        open_window(WindowDataSet(std::move(*data)));
    }
    return true;
}

}  // namespace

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
    const QString chosen = FirstPath(RunFileDialog(dialog));
    if (chosen.isEmpty()) {
        return QString();
    }
    const QString path = ReportPathFor(chosen);
    // The dialog asked about the name it returned; a name made longer here is asked about here.
    if (path != chosen && QFileInfo::exists(path) && !AskYesNo(parent, ReplaceQuestionText(path))) {
        return QString();
    }
    StoreDirPath(settings, path);
    return path;
}

bool SaveDataFileFlow(QWidget* parent, SettingsStore& settings, const DataSet& data,
                      QString* saved_path) {
    const QString path = AskSaveFileName(parent, settings, DefaultFileName(data.hard_stat));
    if (path.isEmpty()) {
        return false;
    }
    if (!WriteDataFile(path, data)) {
        ShowMessage(parent, MessageText(58));
        return false;
    }
    if (saved_path != nullptr) {
        *saved_path = path;
    }
    return true;
}

bool OpenDataFileFlow(QWidget* parent, SettingsStore& settings,
                      const std::function<void(DataSet)>& open_window) {
    return OpenOneDataFile(AskOpenFileName(parent, settings), open_window);
}

void OpenDataFiles(const QStringList& paths, const std::function<void(DataSet)>& open_window) {
    // Failures are silent: a file that is not a data file, or cannot be read, is passed over.
    for (const QString& path : paths) {
        OpenOneDataFile(path, open_window);
    }
}
