// The naming rules between the file dialogs and the disk: the ".csv" mark, the save path, when
// the replace question is asked, the proposed name and the remembered dialog location.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "datafile/SaveNameRules.h"
#include "platform/SettingsStore.h"

namespace {

TEST(SaveNameRules, CsvMarkIsLowerCaseAnywhereInThePath) {
    struct Case {
        const char* path;
        bool data_file;
    };
    const Case cases[] = {
        {"", false},
        {"/data/log.csv", true},
        {"/data/LOG.CSV", false},
        {"/data/log.Csv", false},
        {"/data/log.txt", false},
        // Anywhere in the path, also in a folder name or before another extension.
        {"/data.csv/LOG.CSV", true},
        {"/data/log.csv.bak", true},
        {"/data/log.csvx", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDataFilePath(QString::fromUtf8(c.path)), c.data_file) << c.path;
    }
}

TEST(SaveNameRules, SavePathAppendsCsvWhenTheMarkIsMissing) {
    struct Case {
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        {"", ""},
        {"/d/0012_190111_100000", "/d/0012_190111_100000.csv"},
        {"/d/name.csv", "/d/name.csv"},
        // The upper-case extension is not the mark: ".csv" is appended after it.
        {"/d/name.CSV", "/d/name.CSV.csv"},
        {"/d/name.txt", "/d/name.txt.csv"},
        {"/d/名前", "/d/名前.csv"},
        {"/d.csv/name", "/d.csv/name"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SavePathFor(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written))
            << c.chosen;
    }
}

// The dialog confirms replacing only the name it returns; a file under the name with ".csv"
// appended would otherwise be replaced without a word.
TEST(SaveNameRules, ReplaceQuestionOnlyWhenTheAppendedNameExists) {
    struct Case {
        const char* chosen;
        bool save_path_exists;
        bool ask;
    };
    const Case cases[] = {
        {"/d/name", true, true},
        {"/d/name.CSV", true, true},
        {"/d/name", false, false},
        // Nothing appended: the dialog has already asked.
        {"/d/name.csv", true, false},
        {"", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NeedsReplaceQuestion(QString::fromUtf8(c.chosen), c.save_path_exists), c.ask)
            << c.chosen << " exists " << c.save_path_exists;
    }
    EXPECT_TRUE(ReplaceQuestionText("/d/name.csv").startsWith("name.csv "));
}

TEST(SaveNameRules, DialogPathIsCutAtTheFirstNul) {
    const QString raw = QStringLiteral("/d/name.csv") + QChar(u'\0') + QStringLiteral("junk");
    EXPECT_EQ(DialogPath(raw), "/d/name.csv");
    EXPECT_EQ(DialogPath("/d/name.csv"), "/d/name.csv");
}

TEST(SaveNameRules, ProposedNameIsTheDefaultNameWithCsv) {
    EXPECT_EQ(ProposedSaveName("0012_190111_100000"), "0012_190111_100000.csv");
    EXPECT_EQ(DataFileFilter(), QStringLiteral("csvﾌｧｲﾙ(*.csv)"));
}

TEST(SaveNameRules, DirPathStartsInTheProgramFolderAndRemembersTheLastFile) {
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("config"));
    // First run: nothing stored, the dialogs start in the program's folder.
    EXPECT_EQ(LoadDirPath(settings), QCoreApplication::applicationDirPath());
    EXPECT_EQ(DialogFolder(LoadDirPath(settings)), QCoreApplication::applicationDirPath());

    ASSERT_TRUE(QDir(dir.path()).mkpath("saved"));
    const QString file = dir.filePath("saved/0012_190111_100000.csv");
    ASSERT_TRUE(StoreDirPath(settings, file));
    EXPECT_EQ(LoadDirPath(settings), file);
    // A fresh store on the same folder (the next run) reads it back.
    EXPECT_EQ(LoadDirPath(SettingsStore(dir.filePath("config"))), file);
    // The dialog starts in the folder of the remembered file.
    EXPECT_EQ(DialogFolder(file), dir.filePath("saved"));
}

}  // namespace
