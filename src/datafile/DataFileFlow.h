// The open and save flow of data files: the file dialogs with the remembered location, the
// reading of chosen, dropped or named files into data windows, and the choice of a save name.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/DataSet.h"

class QFileDialog;
class QWidget;
class SettingsStore;

// The save dialog with the proposed name (DefaultFileName of the data set's information) and
// the ".csv" rules, the replace question, the write; "DirPath" remembered. True when written.
// A failed write shows "ファイル保存できませんでした" here, with why (disk full, no permission, …);
// a cancelled dialog, or No to the replace question, writes nothing and shows nothing.
bool SaveDataFileFlow(QWidget* parent, SettingsStore& settings, const DataSet& data,
                      QString* saved_path);
// The save dialog of a report: titled `title`, "*.pdf", the proposed name, in the remembered
// folder ("DirPath", stored again when a name is chosen). The path to write (".pdf" appended
// when missing, and then the replace question asked here), or an empty text when cancelled.
QString AskReportFileName(QWidget* parent, SettingsStore& settings, const QString& title,
                          const QString& proposed_name);
// The save dialog of a PDF the print dialog writes: titled `title`, "PDF (*.pdf)", starting at
// proposed_path. The path to write (".pdf" appended when missing, and then the replace question
// asked here), or an empty text when cancelled or answered No.
QString AskPdfFileName(QWidget* parent, const QString& title, const QString& proposed_path);
// The open dialog from the menu: reads the chosen file and hands its data set to open_window.
// False when nothing could be opened: the caller shows "ファイル開けませんでした", followed by
// `why` when it is given and not empty (the file and why it did not read, with the line the
// reader found; empty when the dialog was cancelled). A file whose samples' dates were forced
// into order opens, and a message says which samples (and on which lines) they are.
bool OpenDataFileFlow(QWidget* parent, SettingsStore& settings,
                      const std::function<void(DataSet)>& open_window, QString* why = nullptr);
// Files dropped on the main window, named on the command line or handed over by a second start:
// each data file opens, in the order of the list. One message (to parent) then tells, under
// "ファイル開けませんでした", each file marked say_failure that did not open and why (a path
// without ".csv" is not a data file), and which samples' dates were forced into order in the
// files that opened; the failures of files not so marked (a drop) are passed over silently.
struct FileToOpen {
    QString path;
    bool say_failure = false;
};
void OpenDataFiles(const std::vector<FileToOpen>& files,
                   const std::function<void(DataSet)>& open_window, QWidget* parent);
// The same for a dropped list: failures are silent.
void OpenDataFiles(const QStringList& paths, const std::function<void(DataSet)>& open_window);

// What the flows show the user, replaceable so that tests answer without a modal loop.
struct DataFileFlowUser {
    // Runs the set-up file dialog; the chosen paths, or none when it was cancelled. By default
    // the dialog runs modally and returns its selected files.
    std::function<QStringList(QFileDialog& dialog)> run_file_dialog;
    // A Yes/No question; true for Yes. By default a message box titled with the application
    // title.
    std::function<bool(QWidget* parent, const QString& text)> ask_yes_no;
    // A message with an OK button. By default a message box titled with the application title.
    std::function<void(QWidget* parent, const QString& text)> show_message;
};
// Installs the replacement; fields left empty keep their default, and an empty value restores
// every default.
void SetDataFileFlowUser(DataFileFlowUser user);
