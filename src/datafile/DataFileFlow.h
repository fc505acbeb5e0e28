// The open and save flow of data files: the file dialogs with the remembered location, the
// reading of chosen, dropped or named files into data windows, and the choice of a save name.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "common/DataSet.h"

class QFileDialog;
class QWidget;
class SettingsStore;

// The save dialog with the proposed name (DefaultFileName of the data set's information) and
// the ".csv" rules, the replace question, the write; "DirPath" remembered. True when written.
// A failed write shows "ファイル保存できませんでした" here; a cancelled dialog, or No to the
// replace question, writes nothing and shows nothing.
bool SaveDataFileFlow(QWidget* parent, SettingsStore& settings, const DataSet& data,
                      QString* saved_path);
// The save dialog of a report: titled `title`, "*.pdf", the proposed name, in the remembered
// folder ("DirPath", stored again when a name is chosen). The path to write (".pdf" appended
// when missing, and then the replace question asked here), or an empty text when cancelled.
QString AskReportFileName(QWidget* parent, SettingsStore& settings, const QString& title,
                          const QString& proposed_name);
// The open dialog from the menu: reads the chosen file(s) and hands each data set to open_window.
// False when nothing could be opened (the caller shows "ファイル開けませんでした").
bool OpenDataFileFlow(QWidget* parent, SettingsStore& settings,
                      const std::function<void(DataSet)>& open_window);
// Files dropped on the main window or named on the command line: each data file opens, in the
// order of the list; a file that is not a data file (no ".csv" in its path, or not readable as
// one) is skipped without a word.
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
