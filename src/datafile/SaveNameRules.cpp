// The naming rules of data files: the ".csv" mark, the save path, the replace question, the
// proposed name and the remembered dialog location.
#include "datafile/SaveNameRules.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "common/Identity.h"
#include "platform/SettingsStore.h"
#include "text/LangageSet.h"

namespace {

// One mark serves both the lookup and the append, so any path that SavePathFor returns, unless
// empty, passes HasCsvMark.
const QString kCsvMark = QStringLiteral(".csv");

}  // namespace

bool HasCsvMark(const QString& path) {
    return path.contains(kCsvMark, Qt::CaseSensitive);
}

bool IsDataFilePath(const QString& path) {
    return !path.isEmpty() && HasCsvMark(path);
}

QString DialogPath(const QString& path) {
    // indexOf gives -1 when there is no NUL, so the path is kept whole; "a.csv\0x" becomes
    // "a.csv".
    const qsizetype nul = path.indexOf(QChar(u'\0'));
    return nul < 0 ? path : path.left(nul);
}

QString SavePathFor(const QString& chosen) {
    if (chosen.isEmpty() || HasCsvMark(chosen)) {
        return chosen;
    }
    return chosen + kCsvMark;
}

bool NeedsReplaceQuestion(const QString& chosen, bool save_path_exists) {
    // Same test as SavePathFor's append: "log" with "log.csv" on disk asks, while "log.csv" does
    // not, since the dialog already confirmed that name.
    return !chosen.isEmpty() && !HasCsvMark(chosen) && save_path_exists;
}

QString ReplaceQuestionText(const QString& save_path) {
    const QString name = QFileInfo(save_path).fileName();
    // Every language other than English gets the Japanese text.
    if (CurrentLanguage() == static_cast<int>(Language::English)) {
        return name + QStringLiteral(" already exists.\nDo you want to replace it?");
    }
    return name + QStringLiteral(" は既に存在します。\n置き換えますか？");
}

QString ProposedSaveName(const QString& default_name) {
    return default_name + kCsvMark;
}

QString DataFileFilter() {
    return MessageText(16);
}

QString LoadDirPath(const SettingsStore& settings) {
    // The fallback is a folder, so DialogFolder hands it back unchanged.
    return settings.Read(AppTitle(), AppTitle(), QStringLiteral("DirPath"),
                         QCoreApplication::applicationDirPath());
}

bool StoreDirPath(SettingsStore& settings, const QString& path) {
    return settings.Write(AppTitle(), AppTitle(), QStringLiteral("DirPath"), path);
}

QString DialogFolder(const QString& dir_path) {
    const QFileInfo info(dir_path);
    // Empty stays empty for the dialog's own default; a stored file path such as "/data/a.csv"
    // gives "/data".
    if (dir_path.isEmpty() || info.isDir()) {
        return dir_path;
    }
    return info.absolutePath();
}
