// The open and save flow on its dialogs: what the dialogs are set up with, the ".csv" rules and
// the replace question on the disk, the remembered location, and which files open.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <deque>

#include "common/DayNumber.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileFlow.h"
#include "datafile/DataFileReader.h"
#include "datafile/SaveNameRules.h"
#include "platform/SettingsStore.h"
#include "platform/ShiftJisCodec.h"
#include "text/LangageSet.h"

namespace {

using F = HardStatusField;

// Ten samples from 2019-01-11 10:00:00 of logger "0012": proposed as "0012_190111_100000.csv".
DataSet Recording(double first_value = 20.0) {
    DataSet data;
    const double start = DayNumberFromParts(2019, 1, 11, 10, 0, 0);
    DataChannel temperature{kKindTemperatureC, {}};
    for (int i = 0; i < 10; ++i) {
        data.dates.push_back(start + i * 10.0 / 86400.0);
        temperature.values.push_back(first_value + i / 4.0);
    }
    data.channels.push_back(std::move(temperature));
    HardStatus& r = data.hard_stat;
    r[F::RecognitionName] = FieldValue::Text("0012");
    r[F::IntervalValue] = FieldValue::Integer(10);
    r[F::IntervalUnit] = FieldValue::Integer(0);
    r[F::FirstRecordTime] = FieldValue::DateTime(data.dates.front());
    r[F::LastRecordTime] = FieldValue::DateTime(data.dates.back());
    r[F::RecordCount] = FieldValue::Integer(10);
    return data;
}

// What a file dialog was set up with when it came up.
struct DialogSeen {
    QString title;
    QStringList filters;
    QString folder;
    QFileDialog::AcceptMode accept_mode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode file_mode = QFileDialog::AnyFile;
    bool native = true;
    QStringList selected;  // for the save dialog: the proposed name in its folder
};

// Answers the dialogs and questions of the flow from queues, and notes what it was shown.
class DataFileFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir_.path()).mkpath("config"));
        DataFileFlowUser user;
        user.run_file_dialog = [this](QFileDialog& dialog) {
            dialogs.push_back(
                {dialog.windowTitle(), dialog.nameFilters(), dialog.directory().absolutePath(),
                 dialog.acceptMode(), dialog.fileMode(),
                 !dialog.testOption(QFileDialog::DontUseNativeDialog), dialog.selectedFiles()});
            if (chosen.empty()) {
                return QStringList();  // cancelled
            }
            QStringList answer = chosen.front();
            chosen.pop_front();
            return answer;
        };
        user.ask_yes_no = [this](QWidget*, const QString& text) {
            questions << text;
            const bool yes = !answers.empty() && answers.front();
            if (!answers.empty()) {
                answers.pop_front();
            }
            return yes;
        };
        user.show_message = [this](QWidget*, const QString& text) { messages << text; };
        SetDataFileFlowUser(user);
    }
    void TearDown() override { SetDataFileFlowUser({}); }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    // A data file written by the writer, or plain bytes.
    QString DataFile(const QString& name, double first_value = 20.0) const {
        EXPECT_TRUE(WriteDataFile(Path(name), Recording(first_value)));
        return Path(name);
    }
    QString OtherFile(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }
    QByteArray Contents(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    SettingsStore settings{dir_.filePath("config")};
    std::deque<QStringList> chosen;  // dialog answers in order; none left = cancel
    std::deque<bool> answers;        // Yes/No answers in order; none left = No
    std::vector<DialogSeen> dialogs;
    QStringList questions;
    QStringList messages;
    QStringList whys;  // what the menu's open flow said about each file that did not open
};

TEST_F(DataFileFlowTest, SaveWritesUnderTheNameTheRulesGive) {
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"plain", "plain.csv"},
        {"upper.CSV", "upper.CSV.csv"},
        {"lower.csv", "lower.csv"},
        {"名前付き", "名前付き.csv"},
    };
    for (const Case& c : cases) {
        const QString typed = Path(QString::fromUtf8(c.typed));
        chosen.push_back({typed});
        QString saved;
        ASSERT_TRUE(SaveDataFileFlow(nullptr, settings, Recording(), &saved)) << c.typed;
        EXPECT_EQ(saved, Path(QString::fromUtf8(c.written))) << c.typed;
        const std::optional<DataSet> back = ReadDataFile(saved);
        ASSERT_TRUE(back.has_value()) << c.typed;
        EXPECT_EQ(back->SampleCount(), 10u);
        if (typed != saved) {
            EXPECT_FALSE(QFileInfo::exists(typed)) << c.typed;
        }
        // The next dialog starts from the file just saved.
        EXPECT_EQ(LoadDirPath(settings), saved);
    }
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DataFileFlowTest, DialogsAreSetUpAndStartWhereTheLastFileWasChosen) {
    ASSERT_TRUE(QDir(dir_.path()).mkpath("first"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("second"));
    ASSERT_TRUE(StoreDirPath(settings, Path("first/earlier.csv")));
    chosen.push_back({Path("second/saved.csv")});
    ASSERT_TRUE(SaveDataFileFlow(nullptr, settings, Recording(), nullptr));
    chosen.push_back({Path("second/saved.csv")});
    ASSERT_TRUE(OpenDataFileFlow(nullptr, settings, [](DataSet) {}));

    ASSERT_EQ(dialogs.size(), 2u);
    const DialogSeen& save = dialogs[0];
    EXPECT_EQ(save.title, "ファイルを保存する");
    EXPECT_EQ(save.filters, QStringList{"csvﾌｧｲﾙ(*.csv)"});
    EXPECT_EQ(save.folder, Path("first"));
    EXPECT_EQ(save.accept_mode, QFileDialog::AcceptSave);
    EXPECT_FALSE(save.native);
    EXPECT_EQ(save.selected, QStringList{Path("first/0012_190111_100000.csv")});
    const DialogSeen& open = dialogs[1];
    EXPECT_EQ(open.title, "ファイルを開く");
    EXPECT_EQ(open.filters, QStringList{"csvﾌｧｲﾙ(*.csv)"});
    // The save remembered its file: the open dialog starts in that folder.
    EXPECT_EQ(open.folder, Path("second"));
    EXPECT_EQ(open.accept_mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(open.file_mode, QFileDialog::ExistingFile);
    EXPECT_FALSE(open.native);
}

// The dialog only confirmed the name without ".csv"; the file under the appended name was
// replaced without a question.
TEST_F(DataFileFlowTest, ReplaceQuestionGuardsTheFileUnderTheAppendedName) {
    struct Case {
        const char* typed;
        bool existing;  // a file of the final name is there before the save
        std::deque<bool> answers;
        bool asked;
        bool written;
    };
    const Case cases[] = {
        {"asked_no", true, {false}, true, false},
        {"asked_yes", true, {true}, true, true},
        {"not_there", false, {}, false, true},
        // Typed with ".csv": the dialog itself asked.
        {"typed_in_full.csv", true, {}, false, true},
    };
    for (const Case& c : cases) {
        const QString typed = Path(QString::fromUtf8(c.typed));
        const QString final_path = SavePathFor(typed);
        const QByteArray old_bytes = "old contents\r\n";
        if (c.existing) {
            OtherFile(QFileInfo(final_path).fileName(), old_bytes);
        }
        questions.clear();
        answers = c.answers;
        chosen.push_back({typed});
        EXPECT_EQ(SaveDataFileFlow(nullptr, settings, Recording(), nullptr), c.written) << c.typed;
        EXPECT_EQ(questions.size(), c.asked ? 1 : 0) << c.typed;
        if (c.asked) {
            EXPECT_TRUE(questions.first().contains(QFileInfo(final_path).fileName()));
        }
        EXPECT_EQ(Contents(final_path) == old_bytes, !c.written) << c.typed;
        EXPECT_EQ(ReadDataFile(final_path).has_value(), c.written) << c.typed;
    }
}

// The print dialog's PDF file: ".pdf" appended after the dialog, and then a file of that name is
// asked about before the print replaces it (it used to be replaced without a word).
TEST_F(DataFileFlowTest, PdfNameMadeLongerIsAskedAbout) {
    const struct {
        const char* typed;
        bool existing;
        std::deque<bool> answers;
        bool asked;
        bool chosen;
    } cases[] = {
        {"print_no", true, {false}, true, false},
        {"print_yes", true, {true}, true, true},
        {"print_new", false, {}, false, true},
        {"typed_in_full.pdf", true, {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = Path(QString::fromUtf8(c.typed));
        const QString final_path = typed.endsWith(".pdf") ? typed : typed + ".pdf";
        if (c.existing) {
            OtherFile(QFileInfo(final_path).fileName(), "%PDF-old");
        }
        questions.clear();
        answers = c.answers;
        chosen.push_back({typed});
        const QString path = AskPdfFileName(nullptr, "print", Path("proposed.pdf"));
        EXPECT_EQ(path, c.chosen ? final_path : QString());
        EXPECT_EQ(questions.size(), c.asked ? 1 : 0);
        EXPECT_EQ(dialogs.back().filters, QStringList{"PDF (*.pdf)"});
    }
}

TEST_F(DataFileFlowTest, CancelledOrFailedSaveWritesNothing) {
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
    const QString remembered = LoadDirPath(settings);
    QString saved = "unchanged";
    // Cancelled: nothing written, nothing said, the location not remembered.
    EXPECT_FALSE(SaveDataFileFlow(nullptr, settings, Recording(), &saved));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), before);
    EXPECT_EQ(LoadDirPath(settings), remembered);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(saved, "unchanged");

    // A write that fails (the folder is gone) says so, and why.
    chosen.push_back({Path("gone/name")});
    EXPECT_FALSE(SaveDataFileFlow(nullptr, settings, Recording(), &saved));
    EXPECT_EQ(messages, QStringList{"ファイル保存できませんでした（フォルダがありません）"});
    EXPECT_EQ(saved, "unchanged");
}

TEST_F(DataFileFlowTest, DroppedFilesOpenInOrderAndOthersAreSkipped) {
    const QStringList dropped = {
        DataFile("first.csv", 10.0),
        OtherFile("notes.txt", "not a data file\r\n"),
        DataFile("second.csv", 20.0),
        // A data file, but without the lower-case mark: skipped.
        DataFile("upper.CSV", 99.0),
        OtherFile("broken.csv", "番号,日時\r\n"),
        Path("missing.csv"),
        DataFile("third.csv", 30.0),
    };
    std::vector<DataSet> opened;
    OpenDataFiles(dropped, [&opened](DataSet data) { opened.push_back(std::move(data)); });
    ASSERT_EQ(opened.size(), 3u);
    const double first_values[] = {10.0, 20.0, 30.0};
    const char* names[] = {"first.csv", "second.csv", "third.csv"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(opened[i].data_form_type, kFileData);
        EXPECT_EQ(opened[i].hard_stat[F::DataFileName].ToText(), names[i]);
        ASSERT_EQ(opened[i].channels.size(), 1u);
        EXPECT_DOUBLE_EQ(opened[i].channels[0].values.front(), first_values[i]);
    }
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DataFileFlowTest, MenuOpenFailsForCancelAndForFilesThatAreNotDataFiles) {
    struct Case {
        const char* what;
        QStringList chosen;  // empty: the dialog is cancelled
        bool opened;
        bool remembered;
    };
    const Case cases[] = {
        {"cancelled", {}, false, false},
        {"upper-case extension", {DataFile("upper.CSV")}, false, true},
        {"unreadable", {OtherFile("broken.csv", "番号,日時\r\n")}, false, true},
        {"data file", {DataFile("good.csv")}, true, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StoreDirPath(settings, Path("before.csv")));
        if (!c.chosen.isEmpty()) {
            chosen.push_back(c.chosen);
        }
        int windows = 0;
        QString why = QStringLiteral("unchanged");
        EXPECT_EQ(OpenDataFileFlow(
                      nullptr, settings, [&windows](DataSet) { ++windows; }, &why),
                  c.opened)
            << c.what;
        whys << why;
        EXPECT_EQ(windows, c.opened ? 1 : 0) << c.what;
        // The chosen file is remembered even when it cannot be opened.
        EXPECT_EQ(LoadDirPath(settings), c.remembered ? c.chosen.first() : Path("before.csv"))
            << c.what;
    }
    // The caller shows the failure; the flow itself says nothing, but tells why: the file, and
    // the reader's reason with its line (nothing for a cancelled dialog).
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(whys.size(), 4);
    EXPECT_EQ(whys[0], QString());
    EXPECT_EQ(whys[1], u'"' + Path("upper.CSV") + QStringLiteral("\"\n") + MessageText(230));
    EXPECT_EQ(whys[2], u'"' + Path("broken.csv") + QStringLiteral("\"\n") +
                           DataFileFailureText({DataFileFailure::NoTitleLine, 0}, 0));
    EXPECT_EQ(whys[3], QStringLiteral("unchanged"));
}

// Dates that go backwards used to be forced into order without a word: the file opens, and one
// message names the samples and the lines whose dates were forced, the first few and a count.
TEST_F(DataFileFlowTest, FileWithDatesForcedIntoOrderOpensAndSaysWhich) {
    QByteArray bytes = EncodeShiftJis(u"番号,日時,温度[℃]\r\n");
    for (int i = 0; i < 12; ++i) {
        // Samples 2, 4, 6, ... go back one minute: each is a run of its own.
        const int minute = i % 2 == 0 ? 10 + i : 10 + i - 2;
        bytes += QByteArray(" ") + QByteArray::number(i + 1) +
                 ",2024/05/01 10:" + QByteArray::number(minute).rightJustified(2, '0') +
                 ":00,20\r\n";
    }
    const QString path = OtherFile("back.csv", bytes);
    chosen.push_back({path});
    int windows = 0;
    ASSERT_TRUE(OpenDataFileFlow(nullptr, settings, [&windows](DataSet data) {
        ++windows;
        EXPECT_EQ(data.forced_dates.size(), 6u);
    }));
    EXPECT_EQ(windows, 1);
    ASSERT_EQ(messages.size(), 1);
    const QString& text = messages[0];
    EXPECT_TRUE(text.startsWith(u'"' + path + QStringLiteral("\"\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("6 点"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2 番目（3 行目）"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("6 番目（7 行目）"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("8 番目"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ほか 3 か所"))) << text.toStdString();

    // Dropped, it opens too, and says the same.
    messages.clear();
    OpenDataFiles(QStringList{path}, [&windows](DataSet) { ++windows; });
    EXPECT_EQ(windows, 2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], text);
}

// Files handed over by a second start used to be dropped without a word when they did not open:
// those are told in one message, each with why; dropped files stay silent.
TEST_F(DataFileFlowTest, NamedFilesThatDoNotOpenAreToldDroppedOnesAreNot) {
    const QString good = DataFile("good.csv");
    const QString broken = OtherFile("broken.csv", EncodeShiftJis(u"番号,日時\r\n"));
    const QString text = OtherFile("notes.txt", "text\r\n");
    const QString missing = Path("missing.csv");
    int windows = 0;
    const auto open = [&windows](DataSet) { ++windows; };
    OpenDataFiles({{good, true}, {broken, true}, {text, true}, {missing, false}}, open, nullptr);
    EXPECT_EQ(windows, 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("1 行目"))) << messages[0].toStdString();
    const QString expected =
        MessageText(57) + QStringLiteral("\n\n\"") + broken + QStringLiteral("\"\n") +
        DataFileFailureText({DataFileFailure::NoValueColumn, 1}, 0) + QStringLiteral("\n\n\"") +
        text + QStringLiteral("\"\n") + MessageText(230);
    EXPECT_EQ(messages[0], expected);

    messages.clear();
    OpenDataFiles({{broken, false}, {missing, false}}, open, nullptr);
    EXPECT_TRUE(messages.isEmpty());
    OpenDataFiles({{good, true}}, open, nullptr);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(windows, 2);
}

}  // namespace
