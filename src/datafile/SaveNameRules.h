// The naming rules of data files between the file dialogs and the disk: which paths are data
// files, the ".csv" appended to a save name, when to ask before replacing, the proposed name and
// the remembered dialog location ("DirPath").
#pragma once

#include <QString>

class SettingsStore;

// ".csv", looked for exactly as written (lower case) anywhere in a path: "a.csv.bak" and
// "x.csv/b.txt" have it, "A.CSV" has not.
bool HasCsvMark(const QString& path);

// Whether a path may be opened as a data file at all: not empty and with the ".csv" mark.
bool IsDataFilePath(const QString& path);

// A path as a file dialog hands it over: cut at its first NUL character.
QString DialogPath(const QString& path);

// The path a save writes to: the chosen path with ".csv" appended when it lacks the mark (so
// "name" and "name.CSV" become "name.csv" and "name.CSV.csv"); empty stays empty.
QString SavePathFor(const QString& chosen);

// True when the save must ask before writing: ".csv" was appended to the chosen name and a file
// of the final name exists (the dialog only confirmed replacing the name without ".csv").
bool NeedsReplaceQuestion(const QString& chosen, bool save_path_exists);

// The question asked then: "<file name> は既に存在します。置き換えますか？".
QString ReplaceQuestionText(const QString& save_path);

// The name the save dialog proposes: the data window's default file name followed by ".csv".
QString ProposedSaveName(const QString& default_name);

// The filter of both dialogs: "csvﾌｧｲﾙ(*.csv)".
QString DataFileFilter();

// The remembered "DirPath" (section AppTitle): the full path of the last file chosen in either
// dialog, or the program's own folder when none was stored yet.
QString LoadDirPath(const SettingsStore& settings);
// Stores a chosen file's full path as "DirPath"; false when the store could not be written.
bool StoreDirPath(SettingsStore& settings, const QString& path);

// The folder a dialog starts in for a remembered path: the path itself when it names a folder
// (the first-run default), else its folder part.
QString DialogFolder(const QString& dir_path);
