// The safe writer: what it keeps of a file it replaces, and what it leaves when it fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/SafeOutput.h"

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t Mode(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// A replaced file keeps its permissions (a private file stays private); a link keeps pointing
// at the file it named, which gets the new bytes.
TEST(SafeOutput, ReplacesThroughLinksKeepingPermissions) {
    QTemporaryDir dir;
    const QString target = dir.filePath("private.csv");
    ASSERT_EQ(WriteWholeFile(target, "old"), OutputProblem::None);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    const QString link = dir.filePath("link.csv");
    ASSERT_TRUE(QFile::link(target, link));

    EXPECT_EQ(WriteWholeFile(link, "new"), OutputProblem::None);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(Mode(target), 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"link.csv", "private.csv"}));
}

// A write that is given up (a check of what was written failed) or cannot be made leaves the
// old file and no temporary file, and names its problem.
TEST(SafeOutput, AFailureLeavesTheOldFileAndNothingElse) {
    QTemporaryDir dir;
    const QString target = dir.filePath("kept.csv");
    ASSERT_EQ(WriteWholeFile(target, "old"), OutputProblem::None);
    {
        SafeOutput out(target);
        ASSERT_TRUE(out.Open());
        ASSERT_TRUE(out.Write(QByteArray("half")));
        out.Fail(OutputProblem::NotComplete);
        EXPECT_FALSE(out.Commit());
        EXPECT_EQ(out.Problem(), OutputProblem::NotComplete);
    }
    {
        SafeOutput out(target);
        ASSERT_TRUE(out.Open());
        ASSERT_TRUE(out.Write(QByteArray("dropped")));
        // Going out of scope without Commit drops what was written.
    }
    const struct {
        QString path;
        OutputProblem problem;
    } cases[] = {
        {dir.filePath("missing/x.csv"), OutputProblem::FolderMissing},
        {dir.filePath("kept.csv/x.csv"), OutputProblem::FolderMissing},
        {dir.path(), OutputProblem::IsFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(WriteWholeFile(c.path, "x"), c.problem);
    }
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"kept.csv"}));
}

TEST(SafeOutput, AnOutputThatIsAnInputIsFound) {
    QTemporaryDir dir;
    const QString input = dir.filePath("data.csv");
    ASSERT_EQ(WriteWholeFile(input, "samples"), OutputProblem::None);
    ASSERT_TRUE(QFile::link(input, dir.filePath("soft.pdf")));
    ASSERT_EQ(::link(QFile::encodeName(input).constData(),
                     QFile::encodeName(dir.filePath("hard.pdf")).constData()),
              0);
    EXPECT_EQ(CheckOutputAgainstInputs(input, {input}), OutputProblem::SameAsInput);
    EXPECT_EQ(CheckOutputAgainstInputs(dir.filePath("soft.pdf"), {input}),
              OutputProblem::SameAsInput);
    EXPECT_EQ(CheckOutputAgainstInputs(dir.filePath("hard.pdf"), {input}),
              OutputProblem::SameAsInput);
    EXPECT_EQ(CheckOutputAgainstInputs(dir.filePath("new.pdf"), {input}), OutputProblem::None);
    EXPECT_EQ(CheckOutputAgainstInputs(dir.path(), {input}), OutputProblem::IsFolder);
}

}  // namespace
